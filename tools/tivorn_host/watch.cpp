#include "watch.h"

#include "clock.h"
#include "console_text.h"
#include "text_format.h"
#include "unique_resource.h"
#include "window_listing.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// What the plug-in's test saw of one window at the last poll: all the state kept per window.
struct SeenWindow {
    std::string title;
    // cppcheck-suppress unusedStructMember ; compared through the map's iterators
    WindowCheck check;
};
using Desktop = std::unordered_map<HWND, SeenWindow>;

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

struct Poll {
    std::vector<HWND> order;  // enumeration order, which is the order Retreive tests them in
    Desktop desktop;
    HWND postTarget = nullptr;
    size_t passing = 0;
};

Poll TakePoll()
{
    Poll poll;
    poll.order = TopLevelWindows();
    for (HWND window : poll.order) {
        char title[TITLE_BUFFER_BYTES];
        size_t length = 0;
        const WindowCheck check = CheckMailClientWindow(window, title, length);
        if (check.passes()) {
            ++poll.passing;
            if (poll.postTarget == nullptr) poll.postTarget = window;
        }
        poll.desktop.emplace(window, SeenWindow{std::string(title, length), check});
    }
    return poll;
}

// Every line of one poll carries the poll's time, measured from the start of the watch.
std::string Stamp(double sinceStartMs)
{
    return Format("+%8.3f s  ", sinceStartMs / 1000.0);
}

std::string TargetText(const Poll& poll)
{
    if (poll.postTarget == nullptr) return "Retreive would post nothing (no window passes the mail-client test)";
    const SeenWindow& target = poll.desktop.at(poll.postTarget);
    return "Retreive would post to " + HandleText(poll.postTarget) + " \"" + ShownTitle(target.title) + "\"";
}

void PrintChanges(const Poll& before, const Poll& now, const std::string& stamp, bool all)
{
    for (HWND window : now.order) {
        const auto seen = now.desktop.find(window);
        if (seen == now.desktop.end()) continue;
        const auto earlier = before.desktop.find(window);
        const bool appeared = earlier == before.desktop.end();
        if (!appeared && earlier->second.title == seen->second.title &&
            earlier->second.check.passes() == seen->second.check.passes() &&
            earlier->second.check.form == seen->second.check.form)
            continue;
        if (!all && seen->second.title.empty() && (appeared || earlier->second.title.empty())) continue;
        const WindowFacts facts = ReadWindowFacts(window);
        PrintAnsi(stamp + (appeared ? "appeared  " : "retitled  ") + WindowLine(facts) + "  " +
                  ShortExplanation(Explain(facts)) + "\n");
    }
    for (HWND window : before.order) {
        const auto earlier = before.desktop.find(window);
        if (now.desktop.count(window) != 0 || (!all && earlier->second.title.empty())) continue;
        PrintAnsi(stamp + "gone      " + HandleText(window) + "  \"" + ShownTitle(earlier->second.title) + "\"\n");
    }
    if (now.postTarget != before.postTarget) PrintAnsi(stamp + TargetText(now) + "\n");
}

}  // namespace

int Watch(DWORD seconds, bool all)
{
    const UniqueHandle stop(CreateEventA(nullptr, TRUE, FALSE, StopEventName(GetCurrentProcessId()).c_str()));
    SetConsoleCtrlHandler(StopOnCtrlC, TRUE);
    const double startMs = NowMs();
    Poll poll = TakePoll();
    PrintAnsi(Format("watching %lu top-level windows, %lu pass the mail-client test; ", Count(poll.desktop.size()),
                     Count(poll.passing)) +
              TargetText(poll) + "\n");
    PrintAnsi(seconds == 0 ? Format("polling every %lu ms until Ctrl+C\n", static_cast<unsigned long>(POLL_INTERVAL_MS))
                           : Format("polling every %lu ms for %lu s (Ctrl+C ends sooner)\n",
                                    static_cast<unsigned long>(POLL_INTERVAL_MS), static_cast<unsigned long>(seconds)));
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
        Poll next = TakePoll();
        PrintChanges(poll, next, Stamp(pollMs), all);
        poll = std::move(next);
    }
    SetConsoleCtrlHandler(StopOnCtrlC, FALSE);
    PrintAnsi(Stamp(NowMs() - startMs) + (interrupted ? "watch stopped by Ctrl+C\n" : "watch ended\n"));
    return 0;
}
