#include "watch.h"

#include "analysis.h"
#include "clock.h"
#include "console_text.h"
#include "rendering.h"
#include "text_format.h"
#include "unique_resource.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The console calls this on a thread of its own, with no way to pass context, so it reaches the
// watch through an event named after this process.
std::string StopEventName(DWORD pid)
{
    return Format("Local\\tivorn_host-watch-stop-%lu", static_cast<unsigned long>(pid));
}

BOOL WINAPI StopOnCtrlC(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    const UniqueHandle stop(OpenEventA(EVENT_MODIFY_STATE, FALSE, StopEventName(GetCurrentProcessId()).c_str()));
    if (stop) SetEvent(stop.get());
    return TRUE;
}

// One poll: every window's facts in enumeration order, which is the order Retreive tests them in.
struct Poll {
    std::vector<WindowFacts> windows;
    std::vector<Findings> findings;
    std::unordered_map<HWND, size_t> index;
    const WindowFacts* target = nullptr;
    size_t passing = 0;
};

Poll TakePoll(ProcessCache& processes)
{
    Poll poll;
    poll.windows = ReadDesktop(processes);
    for (size_t i = 0; i < poll.windows.size(); ++i) {
        poll.findings.push_back(Analyze(poll.windows[i]));
        poll.index.emplace(poll.windows[i].window, i);
        if (!poll.findings.back().passes) continue;
        ++poll.passing;
        if (poll.target == nullptr) poll.target = &poll.windows[i];
    }
    return poll;
}

HWND TargetOf(const Poll& poll)
{
    return poll.target != nullptr ? poll.target->window : nullptr;
}

// Every line of one poll carries the poll's time, measured from the start of the watch.
std::wstring Stamp(double sinceStartMs)
{
    return Ascii(Format("+%8.3f s  ", sinceStartMs / 1000.0));
}

std::wstring TargetText(Language language, const Poll& poll)
{
    if (poll.target == nullptr) return FormatMessageText(language, Msg::WatchNoTarget, nullptr, 0);
    return Say<Msg::TargetLine>(language, Ascii(HandleText(poll.target->window)),
                                ShownTitle(language, poll.target->characters, LINE_COLUMNS / 2));
}

bool Changed(const WindowFacts& before, const WindowFacts& now)
{
    return before.title != now.title || before.check.passes() != now.check.passes() ||
           before.check.form != now.check.form;
}

void PrintChanges(Language language, const Poll& before, const Poll& now, const std::wstring& stamp, bool all)
{
    for (size_t i = 0; i < now.windows.size(); ++i) {
        const WindowFacts& facts = now.windows[i];
        const auto earlier = before.index.find(facts.window);
        const bool appeared = earlier == before.index.end();
        if (!appeared && !Changed(before.windows[earlier->second], facts)) continue;
        if (!all && facts.title.empty() && (appeared || before.windows[earlier->second].title.empty())) continue;
        const Msg event = appeared ? Msg::WatchAppeared : Msg::WatchRetitled;
        Print(WindowLine(language, stamp + FormatMessageText(language, event, nullptr, 0), facts, now.findings[i],
                         false) +
              L"\n");
        for (const std::wstring& line : DetailLines(language, facts, now.findings[i])) Print(line + L"\n");
    }
    for (const WindowFacts& facts : before.windows) {
        if (now.index.count(facts.window) != 0 || (!all && facts.title.empty())) continue;
        Print(
            stamp +
            Say<Msg::WatchGone>(language, Ascii(HandleText(facts.window)), ShownTitle(language, facts.characters, 80)) +
            L"\n");
    }
    if (TargetOf(now) != TargetOf(before)) Print(stamp + TargetText(language, now) + L"\n");
}

}  // namespace

int Watch(DWORD seconds, bool all, Language language)
{
    const UniqueHandle stop(CreateEventA(nullptr, TRUE, FALSE, StopEventName(GetCurrentProcessId()).c_str()));
    SetConsoleCtrlHandler(StopOnCtrlC, TRUE);
    const double startMs = NowMs();
    ProcessCache processes;
    Poll poll = TakePoll(processes);
    Print(Say<Msg::WatchStart>(language, std::to_wstring(poll.windows.size()), std::to_wstring(poll.passing),
                               TargetText(language, poll)) +
          L"\n");
    const std::wstring interval = std::to_wstring(POLL_INTERVAL_MS);
    Print((seconds == 0 ? Say<Msg::WatchUntilCtrlC>(language, interval)
                        : Say<Msg::WatchForSeconds>(language, interval, std::to_wstring(seconds))) +
          L"\n");
    bool interrupted = false;
    for (unsigned long round = 1;; ++round) {
        const double due = startMs + static_cast<double>(round) * POLL_INTERVAL_MS;
        if (seconds != 0 && due - startMs > seconds * 1000.0) break;
        const double wait = due - NowMs();
        if (WaitForSingleObject(stop.get(), wait > 0 ? static_cast<DWORD>(wait) : 0) == WAIT_OBJECT_0) {
            interrupted = true;
            break;
        }
        const double pollMs = NowMs() - startMs;
        Poll next = TakePoll(processes);
        PrintChanges(language, poll, next, Stamp(pollMs), all);
        poll = std::move(next);
    }
    SetConsoleCtrlHandler(StopOnCtrlC, FALSE);
    Print(Stamp(NowMs() - startMs) +
          FormatMessageText(language, interrupted ? Msg::WatchStopped : Msg::WatchEnded, nullptr, 0) + L"\n");
    return 0;
}
