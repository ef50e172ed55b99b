#include "execute_report.h"

#include "mail_client_contract.h"
#include "number_text.h"
#include "rendering.h"
#include "text_format.h"

#include <algorithm>
#include <iterator>

namespace {

std::wstring Number(size_t value)
{
    return std::to_wstring(value);
}

// A program's exit code as a user looks it up: decimal, and an NTSTATUS value (0xC000013A) in hex too.
std::wstring ExitCodeText(DWORD code)
{
    const std::wstring decimal = std::to_wstring(code);
    return code <= 0xFFFF ? decimal : decimal + L" (0x" + HexNumber(code, 8) + L")";
}

std::wstring Joined(const std::vector<std::wstring>& texts)
{
    std::wstring joined;
    for (const std::wstring& text : texts) joined += (joined.empty() ? L"" : L", ") + text;
    return joined;
}

bool OwnMessageBoxUp(const Survey& survey)
{
    return std::any_of(survey.windows.begin(), survey.windows.end(), [&](const WindowFacts& window) {
        return window.pid == survey.place.pid && window.visible && window.className == L"#32770";
    });
}

std::wstring ExecuteMeaning(Language language, int result)
{
    switch (result) {
    case EXECUTE_STARTED: return Say<Msg::ExecuteMeaningStarted>(language);
    case EXECUTE_START_FAILED: return Say<Msg::ExecuteMeaningStartFailed>(language);
    case EXECUTE_NO_MAIL_CLIENT_WINDOW: return Say<Msg::ExecuteMeaningNoWindow>(language);
    default: return Say<Msg::ExecuteMeaningUnknown>(language);
    }
}

std::wstring OriginLine(Language language, WindowOrigin origin, const StartedFacts& started)
{
    switch (origin) {
    case WindowOrigin::StartedProgram: return Say<Msg::OriginStarted>(language);
    case WindowOrigin::StartedByIt:
        return Say<Msg::OriginStartedByIt>(language, ProgramName(language, started.program.image),
                                           Number(started.program.pid));
    case WindowOrigin::AlreadyThere: return Say<Msg::OriginAlreadyThere>(language);
    case WindowOrigin::OtherProgram: return Say<Msg::OriginOther>(language);
    case WindowOrigin::NotKnown: break;
    }
    return Say<Msg::OriginNotKnown>(language);
}

// One program's windows in the survey, each entry indented under the program's line.
void AddProgramWindows(Language language, const Survey& survey, const ProgramFacts& program, bool startedOne,
                       std::vector<std::wstring>& lines)
{
    const std::wstring name = ProgramName(language, program.image);
    const std::wstring pid = Number(program.pid);
    if (!program.running) {
        lines.push_back(Say<Msg::StartedProgramEnded>(language, name, pid, ExitCodeText(program.exitCode)));
        return;
    }
    std::vector<std::wstring> entries;
    for (size_t i = 0; i < survey.windows.size(); ++i) {
        if (survey.windows[i].pid != program.pid) continue;
        const std::vector<std::wstring> entry = EntryLines(language, survey, i, L"");
        std::transform(entry.begin(), entry.end(), std::back_inserter(entries),
                       [](const std::wstring& line) { return L"  " + line; });
    }
    if (entries.empty()) {
        lines.push_back(startedOne ? Say<Msg::StartedProgramNoWindows>(language, name, pid)
                                   : Say<Msg::StartedByItNoWindows>(language, name, pid));
        return;
    }
    lines.push_back(startedOne ? Say<Msg::StartedProgramWindows>(language, name, pid)
                               : Say<Msg::StartedByItWindows>(language, name, pid));
    lines.insert(lines.end(), entries.begin(), entries.end());
}

std::wstring WhatExecuteWaitsFor(Language language, const Survey& survey, unsigned seconds)
{
    const std::wstring waited = Number(seconds);
    if (OwnMessageBoxUp(survey)) return Say<Msg::StillWaitingForBox>(language, waited);
    const StartedFacts& started = survey.started;
    if (!started.known) return Say<Msg::StillWaiting>(language, waited);
    if (!started.program.running) return Say<Msg::StillWaitingProgramEnded>(language, waited);
    const std::wstring name = ProgramName(language, started.program.image);
    const std::wstring pid = Number(started.program.pid);
    if (started.idle == InputIdle::NotYet)
        return Say<Msg::StillWaitingForIdle>(language, waited, name, pid, Number(INPUT_IDLE_WAIT_MS / 1000));
    return Say<Msg::StillWaitingForWindow>(language, waited, name, pid);
}

}  // namespace

unsigned StillWaitingLinesDue(double waitedMs)
{
    return waitedMs <= 0 ? 0u : static_cast<unsigned>(waitedMs / STILL_WAITING_EVERY_MS);
}

double MsUntilNextStillWaitingLine(double waitedMs)
{
    return (StillWaitingLinesDue(waitedMs) + 1) * STILL_WAITING_EVERY_MS - (waitedMs > 0 ? waitedMs : 0);
}

std::vector<std::wstring> ExecuteStartLines(Language language, const ExecuteStart& start, const Survey& before)
{
    std::vector<std::wstring> lines;
    if (start.lostCharacters)
        lines.push_back(Say<Msg::ExecuteLostCharacters>(language, Number(start.ansiCodePage), start.given));
    if (!start.unquoted.triedFirst.empty()) {
        lines.push_back(Say<Msg::ExecuteUnquotedPath>(language, Joined(start.unquoted.triedFirst),
                                                      start.unquoted.program, start.unquoted.quoted));
        std::transform(start.existing.begin(), start.existing.end(), std::back_inserter(lines),
                       [&](const std::wstring& path) {
                           return Say<Msg::ExecuteUnquotedPathExists>(language, path, start.unquoted.program);
                       });
    }
    lines.push_back(Say<Msg::ExecuteStarts>(language, start.given, Number(INPUT_IDLE_WAIT_MS / 1000),
                                            Number(POLL_INTERVAL_MS), Number(MAIL_CLIENT_WAIT_LIMIT_MS / 1000)));
    const WindowFacts* target = TargetOf(before);
    if (target != nullptr) {
        lines.push_back(Say<Msg::ExecuteTargetAlreadyUp>(
            language, Ascii(HandleText(target->window)), ShownTitle(language, target->characters, 60),
            ProgramName(language, target->process.image), Number(target->pid)));
    }
    return lines;
}

std::wstring StillWaitingLine(Language language, const Survey& survey, unsigned seconds)
{
    return Wrapped(WhatExecuteWaitsFor(language, survey, seconds), LINE_COLUMNS, L"      ");
}

std::wstring StartedProgramEndedLine(Language language, const ProgramFacts& program)
{
    return Say<Msg::StartedProgramEndedNow>(language, ProgramName(language, program.image), Number(program.pid),
                                            ExitCodeText(program.exitCode), Number(MAIL_CLIENT_WAIT_LIMIT_MS / 1000));
}

std::wstring InterruptedLine(Language language, double waitedMs, int exitCode)
{
    return Say<Msg::ExecuteInterrupted>(language, FixedPoint(waitedMs / 1000.0, 1), std::to_wstring(exitCode));
}

WindowOrigin OriginOf(const WindowFacts& window, const Survey& before, const StartedFacts& started)
{
    const bool wasThere = std::any_of(before.windows.begin(), before.windows.end(), [&](const WindowFacts& earlier) {
        return earlier.window == window.window && earlier.pid == window.pid;
    });
    if (wasThere) return WindowOrigin::AlreadyThere;
    if (!started.known) return WindowOrigin::NotKnown;
    if (window.pid == started.program.pid) return WindowOrigin::StartedProgram;
    const bool startedByIt = std::any_of(started.startedByIt.begin(), started.startedByIt.end(),
                                         [&](const ProgramFacts& program) { return program.pid == window.pid; });
    return startedByIt ? WindowOrigin::StartedByIt : WindowOrigin::OtherProgram;
}

std::vector<std::wstring> ExecuteReportLines(Language language, int result, double elapsedMs, const Survey& before,
                                             const Survey& after)
{
    std::vector<std::wstring> lines{
        Say<Msg::ExecuteReturned>(language, std::to_wstring(result), FixedPoint(elapsedMs / 1000.0, 1),
                                  FixedPoint(elapsedMs, 0), ExecuteMeaning(language, result))};
    const WindowFacts* target = TargetOf(after);
    if (result == EXECUTE_STARTED && target != nullptr) {
        lines.push_back(Say<Msg::WaitEndedBy>(language, Ascii(HandleText(target->window)),
                                              ShownTitle(language, target->characters, 60),
                                              ProgramName(language, target->process.image), Number(target->pid)));
        lines.push_back(OriginLine(language, OriginOf(*target, before, after.started), after.started));
    }
    if (result != EXECUTE_NO_MAIL_CLIENT_WINDOW) return lines;
    if (!after.started.known) {
        lines.push_back(Say<Msg::StartedProgramUnseen>(language));
        return lines;
    }
    AddProgramWindows(language, after, after.started.program, true, lines);
    for (const ProgramFacts& program : after.started.startedByIt)
        AddProgramWindows(language, after, program, false, lines);
    return lines;
}
