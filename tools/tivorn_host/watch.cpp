/*
 * Compares each survey of the desktop with the one before it and turns the differences into
 * stamped, wrapped lines. Watch takes a first survey and prints the start lines; then, on a fixed
 * schedule, it surveys again, prints what WatchChangeLines returns and keeps the new survey as the
 * past of the next round. Windows are matched between surveys by handle, and what comes and goes
 * between two rounds leaves no line.
 */
#include "watch.h"

#include "clock.h"
#include "console_stop.h"
#include "line_layout.h"
#include "rendering.h"
#include "text_conversion.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::wstring CONTINUED = L"      ";  // a wrapped line of the watch's own goes on under the event

HWND TargetWindow(const Survey& survey)
{
    const WindowFacts* target = TargetOf(survey);
    return target != nullptr ? target->window : nullptr;
}

// Where Retreive would post, after what stands before it on the line.
std::wstring TargetChange(Language language, const Survey& survey, const std::wstring& lead, size_t columns)
{
    const WindowFacts* target = TargetOf(survey);
    if (target == nullptr) return FormatMessageText(language, Msg::WatchNoTarget, nullptr, 0);
    const size_t used = DisplayWidth(lead);
    return TargetText(language, *target, columns > used ? columns - used : 0);
}

// The title compared is the ANSI one the plug-in reads, so a change past its 1,023 bytes, or
// between two characters that both turn into "?", is none here. The check is compared as well
// because the verdict on an exact name also rests on a child window, which can come or go while
// the title stays.
bool Changed(const WindowFacts& before, const WindowFacts& now)
{
    return before.title != now.title || before.check.passes() != now.check.passes() ||
           before.check.form != now.check.form;
}

// Searches by handle, as a window's place in the list shifts whenever the order of the windows
// does; NO_WINDOW means that the survey does not have it.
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

// Each line's own indent is cut off and the stamp put in its place. At the start of the watch the
// stamp is empty, so a wrapped line goes on after two blanks.
void AddWarningLines(Language language, const Survey& survey, Warning warning, const std::wstring& stamp,
                     size_t columns, std::vector<std::wstring>& lines)
{
    // A wrapped line goes on under the text, past the stamp.
    const std::wstring continuation(DisplayWidth(stamp) + 2, L' ');
    const std::vector<std::wstring> said = WarningLines(language, survey, warning);
    std::transform(said.begin(), said.end(), std::back_inserter(lines), [&](const std::wstring& line) {
        return Wrapped(stamp + line.substr(IndentOf(line)), columns, continuation);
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
                       size_t columns, std::vector<std::wstring>& lines)
{
    // By handle: a target that is only retitled has not changed, while a new one makes every
    // warning that still applies be said again.
    const bool targetChanged = TargetWindow(before) != TargetWindow(now);
    for (const Warning warning : before.desktop.warnings) {
        if (!Has(now, warning) && !IsAboutNoTarget(warning)) {
            lines.push_back(Wrapped(stamp + Say<Msg::WatchWarningOver>(language, WarningName(language, warning)),
                                    columns, CONTINUED));
        }
    }
    for (const Warning warning : now.desktop.warnings) {
        const bool countChanged = warning == Warning::SeveralPass && before.desktop.passing != now.desktop.passing;
        const bool nearMissesChanged =
            warning == Warning::NoMailClient && before.desktop.nearMisses != now.desktop.nearMisses;
        if (!Has(before, warning) || targetChanged || countChanged || nearMissesChanged)
            AddWarningLines(language, now, warning, stamp, columns, lines);
    }
}

// The line of a window that went: its handle, process, program and last title.
std::wstring GoneLine(Language language, const WindowFacts& facts, const std::wstring& stamp, size_t columns)
{
    const auto line = [&](const std::wstring& title) {
        return stamp + Say<Msg::WatchGone>(language, HandleText(facts.window), Decimal(facts.pid),
                                           ProgramName(language, facts.process.image), Whole(title));
    };
    // The line is built once without a title to measure what the rest takes. With 100 columns and
    // 60 used the title gets 40; with 80 used it still gets 30, and the line wraps rather than
    // lose the title.
    const size_t used = DisplayWidth(line(L""));
    return Wrapped(line(ShownTitle(language, facts.characters, columns > used + 30 ? columns - used : 30)), columns,
                   CONTINUED);
}

}  // namespace

std::wstring WatchStamp(Language language, double sinceStartMs)
{
    const std::wstring seconds = FixedPoint(sinceStartMs / 1000.0, 3);
    // Pads to eight characters so that the stamps line up: 12.345 has six and gets two blanks.
    // From 10000.000 on there is no padding; the size test keeps the unsigned subtraction from
    // wrapping round.
    const std::wstring padding(seconds.size() < 8 ? 8 - seconds.size() : 0, NO_BREAK_BLANK);
    return Say<Msg::WatchStamp>(language, padding + seconds);
}

std::vector<std::wstring> WatchStartLines(Language language, const Survey& survey, size_t columns)
{
    const size_t windows = survey.windows.size();
    const size_t passing = survey.desktop.passing;
    // The target stands inside a longer sentence here, so it is given half the width instead of
    // what a lead leaves over.
    const std::wstring start = Say<Msg::WatchStart>(
        language, SayCounted<Msg::CountWindowsOne, Msg::CountWindowsMany>(language, windows, Decimal(windows)),
        SayCounted<Msg::CountPassingOne, Msg::CountPassingMany>(language, passing, Decimal(passing)),
        TargetChange(language, survey, L"", columns / 2));
    std::vector<std::wstring> lines{Wrapped(start, columns, L"  ")};
    for (const Warning warning : survey.desktop.warnings)
        AddWarningLines(language, survey, warning, L"", columns, lines);
    return lines;
}

std::vector<std::wstring> WatchChangeLines(Language language, const Survey& before, const Survey& now,
                                           const std::wstring& stamp, bool all, size_t columns)
{
    std::vector<std::wstring> lines;
    for (size_t i = 0; i < now.windows.size(); ++i) {
        const WindowFacts& facts = now.windows[i];
        const size_t earlier = IndexOf(before, facts.window);
        const bool appeared = earlier == NO_WINDOW;
        if (!appeared && !Changed(before.windows[earlier], facts)) continue;
        // Without all, a window is passed over only if it has no title now and had none before;
        // one that gains or loses its title is still told.
        if (!all && facts.title.empty() && (appeared || before.windows[earlier].title.empty())) continue;
        const Msg event = appeared ? Msg::WatchAppeared : Msg::WatchRetitled;
        // The watch names the target in a line of its own, once per change, not on each window's line.
        const std::vector<std::wstring> entry =
            EntryLines(language, now, i, stamp + FormatMessageText(language, event, nullptr, 0), columns, false);
        lines.insert(lines.end(), entry.begin(), entry.end());
    }
    for (const WindowFacts& facts : before.windows) {
        if (IndexOf(now, facts.window) != NO_WINDOW || (!all && facts.title.empty())) continue;
        lines.push_back(GoneLine(language, facts, stamp, columns));
    }
    // Comes after the windows' lines and before the warnings: AddWarningChanges leaves out the end
    // of a warning about a missing target because this line has just named the new one.
    if (TargetWindow(now) != TargetWindow(before))
        lines.push_back(Wrapped(stamp + TargetChange(language, now, stamp, columns), columns, CONTINUED));
    AddWarningChanges(language, before, now, stamp, columns, lines);
    return lines;
}

int Watch(DWORD seconds, bool all, Language language, const ToolOutput& out)
{
    const ConsoleStop stop;
    const size_t columns = out.columns();
    const double startMs = NowMs();
    Survey survey = TakeSurvey();
    out.PrintLines(WatchStartLines(language, survey, columns));
    const std::wstring interval = std::to_wstring(POLL_INTERVAL_MS);
    out.Print(Wrapped(seconds == 0 ? Say<Msg::WatchUntilCtrlC>(language, interval)
                                   : Say<Msg::WatchForSeconds>(language, interval, std::to_wstring(seconds)),
                      columns, L"  ") +
              L"\n");
    bool interrupted = false;
    for (unsigned long round = 1;; ++round) {
        // Each round is due at a multiple of the interval from the start, not from the last round,
        // so the time a survey takes does not add up to a drift.
        const double due = startMs + static_cast<double>(round) * POLL_INTERVAL_MS;
        // Ends at the first round due past the limit, without waiting out the rest: with an
        // interval of 400 ms and a limit of 1 second, rounds run at 400 and 800 ms and the one at
        // 1,200 ends the watch. A round due exactly at the limit still runs.
        if (seconds != 0 && due - startMs > seconds * 1000.0) break;
        const double wait = due - NowMs();
        // A round that is already late waits 0 ms, which still looks at the stop event, so the
        // watch can be stopped even when surveys take longer than the interval.
        if (WaitForSingleObject(stop.event(), wait > 0 ? static_cast<DWORD>(wait) : 0) == WAIT_OBJECT_0) {
            interrupted = true;
            break;
        }
        // Taken before the survey, so the stamp tells when the look began, not when it was done.
        const double pollMs = NowMs() - startMs;
        Survey next = TakeSurvey();
        out.PrintLines(WatchChangeLines(language, survey, next, WatchStamp(language, pollMs), all, columns));
        survey = std::move(next);
    }
    out.Print(WatchStamp(language, NowMs() - startMs) +
              FormatMessageText(language, interrupted ? Msg::WatchStopped : Msg::WatchEnded, nullptr, 0) + L"\n");
    return 0;
}
