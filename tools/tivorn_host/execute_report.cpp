/*
 * Turns surveys and results into the lines the user reads before, during and after the wait. The
 * words come from the message table through Say, while the judgement of a wait or of a window's
 * origin comes from WhatExecuteWaitsFor and OriginOf. Each finished text is then wrapped to the
 * columns given, so one element of a returned vector may hold several screen lines joined by line
 * feeds. Nothing is printed here and no state is kept between calls.
 */
#include "execute_report.h"

#include "line_layout.h"
#include "mail_client_contract.h"
#include "rendering.h"
#include "text_conversion.h"

#include <algorithm>
#include <iterator>

namespace {

std::wstring Number(unsigned long long value)
{
    return Decimal(value);
}

// Lines of execute's own go on two blanks in; those that start indented, two blanks further.
std::wstring Laid(const std::wstring& text, size_t columns)
{
    return Wrapped(text, columns, std::wstring(IndentOf(text) + 2, L' '));
}

// A program's exit code as a user looks it up: decimal, and an NTSTATUS value (0xC000013A) in hex too.
std::wstring ExitCodeText(DWORD code)
{
    const std::wstring decimal = std::to_wstring(code);
    // Codes up to 65535 stay plain decimal, so 1 gives "1"; 0xC000013A gives 3221225786 with the
    // hex form in brackets.
    return code <= 0xFFFF ? decimal : decimal + L" (0x" + HexNumber(code, 8) + L")";
}

std::wstring ExecuteMeaning(Language language, int result)
{
    switch (result) {
    case EXECUTE_STARTED: return Say<Msg::ExecuteMeaningStarted>(language);
    case EXECUTE_START_FAILED: return Say<Msg::ExecuteMeaningStartFailed>(language);
    case EXECUTE_NO_MAIL_CLIENT_WINDOW: return Say<Msg::ExecuteMeaningNoWindow>(language);
    // The result is whatever int the plug-in returned, so a value outside the contract still gets
    // a meaning line.
    default: return Say<Msg::ExecuteMeaningUnknown>(language);
    }
}

std::wstring OriginLine(Language language, WindowOrigin origin, const StartedFacts& started)
{
    switch (origin) {
    case WindowOrigin::StartedProgram: return Say<Msg::OriginStarted>(language);
    case WindowOrigin::StartedByIt:
        // Names the started program, not the window's own, which the WaitEndedBy line before it
        // has already named.
        return Say<Msg::OriginStartedByIt>(language, ProgramName(language, started.program.image),
                                           Number(started.program.pid));
    case WindowOrigin::AlreadyThere: return Say<Msg::OriginAlreadyThere>(language);
    case WindowOrigin::OtherProgram: return Say<Msg::OriginOther>(language);
    // NotKnown leaves the switch for the return below, which also gives the function a result on
    // every path. Without a default, a compiler that checks enum switches can point out an
    // enumerator not handled here.
    case WindowOrigin::NotKnown: break;
    }
    return Say<Msg::OriginNotKnown>(language);
}

// One program's windows in the survey, each entry indented under the program's line.
void AddProgramWindows(Language language, const Survey& survey, const ProgramFacts& program, bool startedOne,
                       size_t columns, std::vector<std::wstring>& lines)
{
    const std::wstring name = ProgramName(language, program.image);
    const std::wstring pid = Number(program.pid);
    // An ended program gets this one line and no window list; the exit code is read only when
    // exitCodeKnown says it was obtained.
    if (!program.running) {
        lines.push_back(Laid(program.exitCodeKnown
                                 ? Say<Msg::StartedProgramEnded>(language, name, pid, ExitCodeText(program.exitCode))
                                 : Say<Msg::StartedProgramEndedCodeNotKnown>(language, name, pid),
                             columns));
        return;
    }
    // The entries are gathered before any heading is added, because the heading's wording depends
    // on whether there are any.
    std::vector<std::wstring> entries;
    for (size_t i = 0; i < survey.windows.size(); ++i) {
        // The entry is laid out two columns narrower to make room for the indent added below: 80
        // columns leave 78. The test matters because size_t is unsigned, and 1 - 2 would wrap to a
        // huge width.
        if (survey.windows[i].pid != program.pid) continue;
        // Each entry two columns in, below its program's line.
        const std::vector<std::wstring> entry = EntryLines(language, survey, i, L"", columns > 2 ? columns - 2 : 0);
        std::transform(entry.begin(), entry.end(), std::back_inserter(entries), [](const std::wstring& line) {
            std::wstring indented = L"  ";
            // An entry line can itself contain line feeds, so the indent is repeated after each
            // one: "a\nb" becomes "  a\n  b".
            for (const wchar_t unit : line) indented += unit == L'\n' ? std::wstring(L"\n  ") : std::wstring(1, unit);
            return indented;
        });
    }
    if (entries.empty()) {
        lines.push_back(Laid(startedOne ? Say<Msg::StartedProgramNoWindows>(language, name, pid)
                                        : Say<Msg::StartedByItNoWindows>(language, name, pid),
                             columns));
        return;
    }
    lines.push_back(Laid(startedOne ? Say<Msg::StartedProgramWindows>(language, name, pid)
                                    : Say<Msg::StartedByItWindows>(language, name, pid),
                         columns));
    lines.insert(lines.end(), entries.begin(), entries.end());
}

std::wstring WaitText(Language language, const Survey& survey, unsigned seconds)
{
    const std::wstring waited = Number(seconds);
    // Bound before it is clear that a start was seen. Only the idle and window messages read it,
    // and WhatExecuteWaitsFor gives those answers only for a known, running program.
    const ProgramFacts& program = survey.started.program;
    switch (WhatExecuteWaitsFor(survey)) {
    case WaitingFor::StartFailureBox: return Say<Msg::StillWaitingForBox>(language, waited);
    case WaitingFor::StartNotSeen: return Say<Msg::StillWaiting>(language, waited);
    case WaitingFor::ProgramEnded: return Say<Msg::StillWaitingProgramEnded>(language, waited);
    case WaitingFor::ProgramNotIdle:
        return Say<Msg::StillWaitingForIdle>(language, waited, ProgramName(language, program.image),
                                             Number(program.pid), Number(INPUT_IDLE_WAIT_MS / 1000));
    case WaitingFor::WindowOfProgram: break;
    }
    return Say<Msg::StillWaitingForWindow>(language, waited, ProgramName(language, program.image), Number(program.pid));
}

}  // namespace

unsigned StillWaitingLinesDue(double waitedMs)
{
    // The cast drops the fraction: 2999 ms gives 0 lines, 3000 gives 1, 7500 gives 2. Zero and
    // negative waits are answered first, as converting a negative double to unsigned is undefined
    // once it reaches -1.
    return waitedMs <= 0 ? 0u : static_cast<unsigned>(waitedMs / STILL_WAITING_EVERY_MS);
}

double MsUntilNextStillWaitingLine(double waitedMs)
{
    // At 7500 ms two lines are due, so the third comes at 9000 and the answer is 1500. Exactly on
    // a multiple, such as 3000, the answer is a full 3000 and not 0, because that line already
    // counts as due.
    return (StillWaitingLinesDue(waitedMs) + 1) * STILL_WAITING_EVERY_MS - (waitedMs > 0 ? waitedMs : 0);
}

std::vector<std::wstring> ExecuteStartLines(Language language, const ExecuteStart& start, const Survey& before,
                                            size_t columns)
{
    std::vector<std::wstring> lines;
    if (start.lostCharacters) {
        // Whole keeps the command line in one piece when the text is wrapped, and drops any layout
        // marks that the user's text happens to contain.
        lines.push_back(
            Laid(Say<Msg::ExecuteLostCharacters>(language, Number(start.ansiCodePage), Whole(start.given)), columns));
    }
    // With no paths tried first there is nothing to warn of, and the list of existing ones is left
    // out as well.
    if (!start.unquoted.triedFirst.empty()) {
        lines.push_back(Laid(Say<Msg::ExecuteUnquotedPath>(language, ListOf(language, start.unquoted.triedFirst),
                                                           Whole(start.unquoted.program), Whole(start.unquoted.quoted)),
                             columns));
        std::transform(
            start.existing.begin(), start.existing.end(), std::back_inserter(lines), [&](const std::wstring& path) {
                return Laid(Say<Msg::ExecuteUnquotedPathExists>(language, Whole(path), Whole(start.unquoted.program)),
                            columns);
            });
    }
    lines.push_back(Laid(Say<Msg::ExecuteStarts>(language, Whole(start.given), Number(INPUT_IDLE_WAIT_MS / 1000),
                                                 Number(POLL_INTERVAL_MS), Number(MAIL_CLIENT_WAIT_LIMIT_MS / 1000)),
                         columns));
    // TargetOf gives null when no window in the survey is a target, so the pointer is checked
    // before use.
    const WindowFacts* target = TargetOf(before);
    if (target != nullptr) {
        lines.push_back(
            Laid(Say<Msg::ExecuteTargetAlreadyUp>(language, HandleText(target->window),
                                                  Whole(ShownTitle(language, target->characters, 60)),
                                                  ProgramName(language, target->process.image), Number(target->pid)),
                 columns));
    }
    return lines;
}

std::wstring StillWaitingLine(Language language, const Survey& survey, unsigned seconds, size_t columns)
{
    // The continuation indent is a fixed six blanks here, not derived from the text's own indent
    // as in Laid.
    return Wrapped(WaitText(language, survey, seconds), columns, L"      ");
}

std::wstring StartedProgramEndedLine(Language language, const ProgramFacts& program, size_t columns)
{
    const std::wstring name = ProgramName(language, program.image);
    const std::wstring pid = Number(program.pid);
    const std::wstring limit = Number(MAIL_CLIENT_WAIT_LIMIT_MS / 1000);
    return Laid(program.exitCodeKnown
                    ? Say<Msg::StartedProgramEndedNow>(language, name, pid, ExitCodeText(program.exitCode), limit)
                    : Say<Msg::StartedProgramEndedNowCodeNotKnown>(language, name, pid, limit),
                columns);
}

std::wstring InterruptedLine(Language language, double waitedMs, int exitCode, size_t columns)
{
    // The exit code is signed, so it goes through to_wstring: Number takes an unsigned value and
    // would show -1 as 18446744073709551615. The result in ExecuteReportLines is handled the same
    // way.
    return Laid(Say<Msg::ExecuteInterrupted>(language, FixedPoint(waitedMs / 1000.0, 1), std::to_wstring(exitCode)),
                columns);
}

std::vector<std::wstring> ExecuteReportLines(Language language, int result, double elapsedMs, const Survey& before,
                                             const Survey& after, size_t columns)
{
    std::vector<std::wstring> lines{
        Laid(Say<Msg::ExecuteReturned>(language, std::to_wstring(result), FixedPoint(elapsedMs / 1000.0, 1),
                                       FixedPoint(elapsedMs, 0), ExecuteMeaning(language, result)),
             columns)};
    // The target is looked up in the survey taken after the call. Should that survey have none,
    // the report stays at the result line even for EXECUTE_STARTED.
    const WindowFacts* target = TargetOf(after);
    if (result == EXECUTE_STARTED && target != nullptr) {
        lines.push_back(Laid(Say<Msg::WaitEndedBy>(language, HandleText(target->window),
                                                   Whole(ShownTitle(language, target->characters, 60)),
                                                   ProgramName(language, target->process.image), Number(target->pid)),
                             columns));
        // The two surveys play different parts: before tells whether the window was already there,
        // while the facts of the start must come from after, since the start happened between
        // them.
        lines.push_back(Laid(OriginLine(language, OriginOf(*target, before, after.started), after.started), columns));
    }
    // From here on only the timeout is left; every other result has its full report by now.
    if (result != EXECUTE_NO_MAIL_CLIENT_WINDOW) return lines;
    // Without a known start the program's fields mean nothing, so one line says so and the window
    // lists are skipped.
    if (!after.started.known) {
        lines.push_back(Laid(Say<Msg::StartedProgramUnseen>(language), columns));
        return lines;
    }
    // The started program comes first, then those it started; the flag only picks the wording of
    // the headings.
    AddProgramWindows(language, after, after.started.program, true, columns, lines);
    for (const ProgramFacts& program : after.started.startedByIt)
        AddProgramWindows(language, after, program, false, columns, lines);
    return lines;
}
