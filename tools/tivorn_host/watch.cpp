#include "watch.h"

#include "clock.h"
#include "console_stop.h"
#include "console_text.h"
#include "rendering.h"
#include "text_format.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every line of one poll carries the poll's time, measured from the start of the watch.
std::wstring Stamp(double sinceStartMs)
{
    return Ascii(Format("+%8.3f s  ", sinceStartMs / 1000.0));
}

std::wstring TargetText(Language language, const Survey& survey)
{
    const WindowFacts* target = TargetOf(survey);
    if (target == nullptr) return FormatMessageText(language, Msg::WatchNoTarget, nullptr, 0);
    return Say<Msg::TargetLine>(language, Ascii(HandleText(target->window)),
                                ShownTitle(language, target->characters, LINE_COLUMNS / 2));
}

HWND TargetWindow(const Survey& survey)
{
    const WindowFacts* target = TargetOf(survey);
    return target != nullptr ? target->window : nullptr;
}

bool Changed(const WindowFacts& before, const WindowFacts& now)
{
    return before.title != now.title || before.check.passes() != now.check.passes() ||
           before.check.form != now.check.form;
}

size_t IndexOf(const Survey& survey, HWND window)
{
    for (size_t i = 0; i < survey.windows.size(); ++i) {
        if (survey.windows[i].window == window) return i;
    }
    return NO_WINDOW;
}

bool Has(const Survey& survey, Warning warning)
{
    const std::vector<Warning>& warnings = survey.desktop.warnings;
    return std::find(warnings.begin(), warnings.end(), warning) != warnings.end();
}

std::wstring WithoutIndent(const std::wstring& line)
{
    const size_t start = line.find_first_not_of(L' ');
    return start == std::wstring::npos ? std::wstring() : line.substr(start);
}

void AddWarningLines(Language language, const Survey& survey, Warning warning, const std::wstring& stamp,
                     std::vector<std::wstring>& lines)
{
    // A wrapped line goes on under the text, past the stamp.
    const std::wstring continuation(DisplayWidth(stamp) + 2, L' ');
    const std::vector<std::wstring> said = WarningLines(language, survey, warning);
    std::transform(said.begin(), said.end(), std::back_inserter(lines), [&](const std::wstring& line) {
        return Wrapped(stamp + WithoutIndent(line), LINE_COLUMNS, continuation);
    });
}

// Said when nothing passes; the line that names the new target says when that is over.
bool IsAboutNoTarget(Warning warning)
{
    return warning == Warning::ToolOnAnotherDesktop || warning == Warning::NoMailClient;
}

// A warning is said again when it came, when the target it is about changed, and when the count it
// names changed; "over" when it went.
void AddWarningChanges(Language language, const Survey& before, const Survey& now, const std::wstring& stamp,
                       std::vector<std::wstring>& lines)
{
    const bool targetChanged = TargetWindow(before) != TargetWindow(now);
    for (const Warning warning : before.desktop.warnings) {
        if (!Has(now, warning) && !IsAboutNoTarget(warning))
            lines.push_back(stamp + Say<Msg::WatchWarningOver>(language, WarningName(language, warning)));
    }
    for (const Warning warning : now.desktop.warnings) {
        const bool countChanged = warning == Warning::SeveralPass && before.desktop.passing != now.desktop.passing;
        const bool nearMissesChanged =
            warning == Warning::NoMailClient && before.desktop.nearMisses != now.desktop.nearMisses;
        if (!Has(before, warning) || targetChanged || countChanged || nearMissesChanged)
            AddWarningLines(language, now, warning, stamp, lines);
    }
}

}  // namespace

std::vector<std::wstring> WatchStartLines(Language language, const Survey& survey)
{
    std::vector<std::wstring> lines{Say<Msg::WatchStart>(language, std::to_wstring(survey.windows.size()),
                                                         std::to_wstring(survey.desktop.passing),
                                                         TargetText(language, survey))};
    for (const Warning warning : survey.desktop.warnings) AddWarningLines(language, survey, warning, L"", lines);
    return lines;
}

std::vector<std::wstring> WatchChangeLines(Language language, const Survey& before, const Survey& now,
                                           const std::wstring& stamp, bool all)
{
    std::vector<std::wstring> lines;
    for (size_t i = 0; i < now.windows.size(); ++i) {
        const WindowFacts& facts = now.windows[i];
        const size_t earlier = IndexOf(before, facts.window);
        const bool appeared = earlier == NO_WINDOW;
        if (!appeared && !Changed(before.windows[earlier], facts)) continue;
        if (!all && facts.title.empty() && (appeared || before.windows[earlier].title.empty())) continue;
        const Msg event = appeared ? Msg::WatchAppeared : Msg::WatchRetitled;
        // The watch names the target in a line of its own, once per change, not on each window's line.
        const std::vector<std::wstring> entry =
            EntryLines(language, now, i, stamp + FormatMessageText(language, event, nullptr, 0), false);
        lines.insert(lines.end(), entry.begin(), entry.end());
    }
    for (const WindowFacts& facts : before.windows) {
        if (IndexOf(now, facts.window) != NO_WINDOW || (!all && facts.title.empty())) continue;
        lines.push_back(stamp + Say<Msg::WatchGone>(language, Ascii(HandleText(facts.window)),
                                                    std::to_wstring(facts.pid),
                                                    ProgramName(language, facts.process.image),
                                                    ShownTitle(language, facts.characters, 80)));
    }
    if (TargetWindow(now) != TargetWindow(before)) lines.push_back(stamp + TargetText(language, now));
    AddWarningChanges(language, before, now, stamp, lines);
    return lines;
}

int Watch(DWORD seconds, bool all, Language language)
{
    const ConsoleStop stop;
    const double startMs = NowMs();
    Survey survey = TakeSurvey();
    for (const std::wstring& line : WatchStartLines(language, survey)) Print(line + L"\n");
    const std::wstring interval = std::to_wstring(POLL_INTERVAL_MS);
    Print((seconds == 0 ? Say<Msg::WatchUntilCtrlC>(language, interval)
                        : Say<Msg::WatchForSeconds>(language, interval, std::to_wstring(seconds))) +
          L"\n");
    bool interrupted = false;
    for (unsigned long round = 1;; ++round) {
        const double due = startMs + static_cast<double>(round) * POLL_INTERVAL_MS;
        if (seconds != 0 && due - startMs > seconds * 1000.0) break;
        const double wait = due - NowMs();
        if (WaitForSingleObject(stop.event(), wait > 0 ? static_cast<DWORD>(wait) : 0) == WAIT_OBJECT_0) {
            interrupted = true;
            break;
        }
        const double pollMs = NowMs() - startMs;
        Survey next = TakeSurvey();
        for (const std::wstring& line : WatchChangeLines(language, survey, next, Stamp(pollMs), all))
            Print(line + L"\n");
        survey = std::move(next);
    }
    Print(Stamp(NowMs() - startMs) +
          FormatMessageText(language, interrupted ? Msg::WatchStopped : Msg::WatchEnded, nullptr, 0) + L"\n");
    return 0;
}
