// The troubleshooting host, run as a user runs it, against real windows, a real stand-in and bad plug-ins.
#include "case_name.h"
#include "child_process.h"
#include "clock.h"
#include "code_page.h"
#include "desktop_windows.h"
#include "host_tool_run.h"
#include "mail_client_contract.h"
#include "plugin_library.h"
#include "standin_log.h"
#include "title_cases.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Utf8FromAnsi(const std::string& bytes)
{
    return Utf8(WideFromCodePage(bytes, CP_ACP));
}

// A window's entry in the listing: its own line and the indented lines below it, a wrapped
// line's continuation joined back to it: the window line's goes on 4 columns in (its verdict, after
// two blanks), a reason's 8.
std::string EntryFor(const std::string& output, HWND window)
{
    const size_t at = output.find("] " + WindowHandleText(window) + " ");
    if (at == std::string::npos) return "";
    size_t end = output.find('\n', at);
    while (end != std::string::npos && output.compare(end + 1, 4, "    ") == 0) end = output.find('\n', end + 1);
    std::string entry = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
    for (size_t wrap; (wrap = entry.find("\n        ")) != std::string::npos;) entry.replace(wrap, 9, " ");
    for (size_t wrap = 0; (wrap = entry.find("\n    ", wrap)) != std::string::npos;) {
        if (entry[wrap + 5] == ' ') {
            ++wrap;
            continue;
        }
        entry.replace(wrap, 5, "  ");
    }
    return entry;
}

// The lines after the listing's window entries, a wrapped line's continuation joined back to it.
std::string SummaryOf(const std::string& output)
{
    const size_t at = output.find(" top-level windows: ");
    std::string summary = output.substr(at == std::string::npos ? 0 : output.rfind('\n', at) + 1);
    for (size_t wrap; (wrap = summary.find("\n    ")) != std::string::npos;)
        summary.replace(wrap, summary.find_first_not_of(' ', wrap + 1) - wrap, " ");
    for (size_t wrap; (wrap = summary.find("\n  (")) != std::string::npos;) summary.replace(wrap, 3, " (");
    return summary;
}

// Whether the text shows a byte above 7F as "<8E>".
bool HasHighByteMark(const std::string& text)
{
    for (size_t at = text.find('<'); at != std::string::npos && at + 3 < text.size(); at = text.find('<', at + 1)) {
        const auto hex = [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        };
        if (text[at + 1] >= '8' && hex(text[at + 1]) && hex(text[at + 2]) && text[at + 3] == '>') return true;
    }
    return false;
}

// Every row of the title table as a real window at once, and one listing of them all: one run of
// the tool instead of one per row.
class HostWindowsListing : public testing::TestWithParam<TitleCase> {
public:
    static void SetUpTestSuite()
    {
        for (const TitleCase& row : TitleCases()) {
            if (NeedsCodePage932(row) && GetACP() != 932) continue;
            windows_.push_back(MakeTitleWindow(row));
            handles_.push_back(windows_.back()->handle());
        }
        output_ = RunHost("windows --all --lang en").output;
    }
    static void TearDownTestSuite() { windows_.clear(); }

protected:
    static HWND HandleOf(const char* name)
    {
        size_t index = 0;
        for (const TitleCase& row : TitleCases()) {
            if (NeedsCodePage932(row) && GetACP() != 932) continue;
            if (strcmp(row.name, name) == 0) return handles_[index];
            ++index;
        }
        return nullptr;
    }

    static inline std::vector<std::unique_ptr<TestWindow>> windows_;
    static inline std::vector<HWND> handles_;
    static inline std::string output_;
};

TEST_P(HostWindowsListing, ShowsTheTitleAsReadTheVerdictAndWhyANearMissFails)
{
    const TitleCase& c = GetParam();
    if (NeedsCodePage932(c)) SKIP_UNLESS_ANSI_CODE_PAGE_932();
    const std::string entry = EntryFor(output_, HandleOf(c.name));
    ASSERT_FALSE(entry.empty()) << "the window is not listed";
    for (const char* words : c.explanation) EXPECT_NE(entry.find(words), std::string::npos) << words << "\n" << entry;
    if (!c.wideTitle.empty()) {
        EXPECT_NE(entry.find("  \"" + Utf8FromAnsi(c.title) + "\"  "), std::string::npos)
            << "the title as the plug-in reads it\n"
            << entry;
    }
    EXPECT_EQ(entry.find('\n') != std::string::npos, IsDetailed(c)) << entry;
    // Only of a title longer than the bytes read is the whole title said to fail too.
    if (c.title.size() <= TITLE_BYTES_READ) {
        EXPECT_EQ(entry.find("whole title"), std::string::npos) << entry;
    }
    // A character that is whole shows as itself; a byte mark above 7F is only the lone byte of a cut.
    const bool cut = std::find(c.details.begin(), c.details.end(), Reason::CutSplitCharacter) != c.details.end();
    EXPECT_EQ(HasHighByteMark(entry), cut) << entry;
}

INSTANTIATE_TEST_SUITE_P(Titles, HostWindowsListing, testing::ValuesIn(TitleCases()), CaseName());

TEST(HostWindowsListingScope, ListsThePassingWindowsAndTheNearMissesAndCountsTheRestUnlessAllIsGiven)
{
    TestWindow untitled("");
    TestWindow plain("Untitled - Notepad");
    TestWindow folder("quilpen32-1.0-win32");
    TestWindow nearMiss("Inbox - quilpen");
    TestWindow mailClient("Inbox - Quilpen");
    ChildResult result = RunHost("windows --lang en");
    EXPECT_EQ(result.exitCode, 0u);
    for (const TestWindow* unlisted : {&untitled, &plain, &folder})
        EXPECT_TRUE(EntryFor(result.output, unlisted->handle()).empty()) << result.output;
    EXPECT_NE(EntryFor(result.output, nearMiss.handle()).find("near miss: letter case"), std::string::npos)
        << result.output;
    EXPECT_FALSE(EntryFor(result.output, mailClient.handle()).empty()) << result.output;
    const std::string summary = SummaryOf(result.output);
    EXPECT_NE(summary.find("1 passes the mail-client test"), std::string::npos) << summary;
    EXPECT_NE(summary.find("others not listed (--all lists them)"), std::string::npos) << summary;
    EXPECT_NE(summary.find("this tool runs in session "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" on the desktop WinSta0\\Default"), std::string::npos) << summary;

    result = RunHost("windows --all --lang en");
    EXPECT_FALSE(EntryFor(result.output, untitled.handle()).empty()) << result.output;
    EXPECT_NE(EntryFor(result.output, plain.handle()).find("not it: does not end in"), std::string::npos)
        << result.output;
    EXPECT_NE(EntryFor(result.output, folder.handle()).find("not it: does not end in"), std::string::npos)
        << result.output;
    EXPECT_EQ(SummaryOf(result.output).find("not listed"), std::string::npos) << result.output;
}

TEST(HostWindowsListingScope, SaysWhyNoWindowPassesFromWhatItSees)
{
    TestWindow hidden("Untitled - Notepad");
    ChildResult result = RunHost("windows --lang en");
    std::string summary = SummaryOf(result.output);
    EXPECT_NE(summary.find("Retreive would post nothing and return non-zero"), std::string::npos) << summary;
    // A test session's desktop shows no window at all until one is shown.
    EXPECT_NE(summary.find("no window passes, and this tool sees no visible window at all: a tool (or a Tivorn) "
                           "started on another desktop or in session 0"),
              std::string::npos)
        << summary;

    TestWindow shown("Untitled - Notepad", true);
    TestWindow nearMiss("Inbox - Quilpen ", true);
    result = RunHost("windows --lang en");
    summary = SummaryOf(result.output);
    EXPECT_NE(summary.find("no window passes: the mail client is not running here, or its title does not pass; 1 near "
                           "miss comes close"),
              std::string::npos)
        << summary;
    EXPECT_EQ(summary.find("another desktop"), std::string::npos) << summary;
}

TEST(HostWindowsListingOrder, MarksOnlyTheFirstMailClientWindowAsRetreivesTargetAndWarnsOfTheOther)
{
    TestWindow older("Older - Quilpen");
    TestWindow newer("Newer - Quilpen");
    const ChildResult result = RunHost("windows --lang en");
    const std::string olderEntry = EntryFor(result.output, older.handle());
    const std::string newerEntry = EntryFor(result.output, newer.handle());
    const size_t olderAt = result.output.find("] " + WindowHandleText(older.handle()) + " ");
    const size_t newerAt = result.output.find("] " + WindowHandleText(newer.handle()) + " ");
    ASSERT_FALSE(olderEntry.empty());
    ASSERT_FALSE(newerEntry.empty());
    const std::string& first = olderAt < newerAt ? olderEntry : newerEntry;
    const std::string& second = olderAt < newerAt ? newerEntry : olderEntry;
    EXPECT_NE(first.find("<== Retreive posts here"), std::string::npos);
    EXPECT_EQ(second.find("<== Retreive posts here"), std::string::npos);
    const HWND target = olderAt < newerAt ? older.handle() : newer.handle();
    const std::string summary = SummaryOf(result.output);
    EXPECT_NE(summary.find("Retreive would post to " + WindowHandleText(target)), std::string::npos) << summary;
    EXPECT_NE(summary.find("warning: 2 windows pass; only the first in enumeration order gets the command"),
              std::string::npos)
        << summary;
}

// What only a real window shows: its program, its visibility, a Unicode title.
TEST(HostTarget, NamesTheProgramAndThePidAndWarnsOfAHiddenTarget)
{
    TestWindow hidden("Inbox - Quilpen");
    ChildResult result = RunHost("windows --lang en");
    std::string summary = SummaryOf(result.output);
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    EXPECT_NE(summary.find("Retreive would post to " + WindowHandleText(hidden.handle()) + " \"Inbox - Quilpen\""),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find(std::string("  program ") + self + ", pid " + std::to_string(GetCurrentProcessId())),
              std::string::npos)
        << summary;
    const std::string program = std::string(self).substr(std::string(self).find_last_of('\\') + 1);
    EXPECT_NE(summary.find("warning: the target is hidden: the command goes to this hidden window of " + program +
                           " (pid " + std::to_string(GetCurrentProcessId()) + "), not to a visible one"),
              std::string::npos)
        << summary;
    EXPECT_NE(EntryFor(result.output, hidden.handle())
                  .find(" pid " + std::to_string(GetCurrentProcessId()) + " " + program + " hidden 15 bytes"),
              std::string::npos)
        << "the program on the window's line\n"
        << result.output;

    TestWindow shown("Inbox - Quilpen", true);
    result = RunHost("windows --lang en");
    summary = SummaryOf(result.output);
    EXPECT_NE(summary.find("Retreive would post to " + WindowHandleText(shown.handle())), std::string::npos) << summary;
    EXPECT_NE(summary.find("warning: 2 windows pass"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("the target is hidden"), std::string::npos) << summary;
}

TEST(HostTarget, ShowsAUnicodeTitleAsTheWindowHoldsItAndAsThePluginReadsIt)
{
    SKIP_UNLESS_ANSI_CODE_PAGE_932();
    TestWindow window("");
    SetWindowLongPtrW(window.handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcW));
    SetWindowTextW(window.handle(), L"\U00020BB7\u91CE\u5BB6 \u2013 Quilpen");  // 𠮷野家 – Quilpen
    const ChildResult result = RunHost("windows --lang en");
    const std::string entry = EntryFor(result.output, window.handle());
    EXPECT_NE(entry.find(u8"\"??\u91CE\u5BB6 ? Quilpen\""), std::string::npos) << entry;  // a pair is two "?"
    EXPECT_NE(entry.find("en dash U+2013, which the ANSI code page 932 cannot hold"), std::string::npos) << entry;
    EXPECT_NE(entry.find("U+20BB7, which the ANSI code page 932 cannot hold"), std::string::npos) << entry;
}

TEST(HostTarget, WarnsThatANotRespondingTargetGetsTheCommandOnlyOnceItResponds)
{
    constexpr DWORD BUSY_MS = 9000;
    constexpr DWORD HUNG_AFTER_MS = 5000;  // a thread that took no message for 5 s is not responding
    StandInLog standIn;
    standIn.Start("--busy " + std::to_string(BUSY_MS), "busy ");
    Sleep(HUNG_AFTER_MS + 700);
    const ChildResult result = RunHost("windows --lang en");
    const std::string entry = EntryFor(result.output, standIn.LoggedWindow());
    EXPECT_NE(entry.find("shown, not responding"), std::string::npos) << result.output;
    const std::string summary = SummaryOf(result.output);
    EXPECT_NE(summary.find("standin_mail_client.exe, pid "), std::string::npos) << summary;
    EXPECT_NE(summary.find("warning: the target is not responding; the command is queued and acts once the program "
                           "responds"),
              std::string::npos)
        << summary;
}

// Windows' ghost of a hung window: a window of class "Ghost" over it, titled as it is with the words
// for "Not Responding" after the title. Wine makes no ghosts, so this test makes one of that class.
class GhostWindow {
public:
    explicit GhostWindow(const char* title)
    {
        WNDCLASSA ghostClass{};
        ghostClass.lpfnWndProc = DefWindowProcA;
        ghostClass.hInstance = GetModuleHandleA(nullptr);
        ghostClass.lpszClassName = "Ghost";
        RegisterClassA(&ghostClass);  // once per program: a second call fails, and the class is there
        window_ = CreateWindowExA(0, "Ghost", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 120, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~GhostWindow() { DestroyWindow(window_); }
    GhostWindow(const GhostWindow&) = delete;
    GhostWindow& operator=(const GhostWindow&) = delete;
    HWND handle() const { return window_; }

private:
    HWND window_;
};

TEST(HostTarget, NamesWindowsGhostAndSendsTheCommandToTheWindowBehindIt)
{
    TestWindow hung("Inbox - Quilpen", true);
    GhostWindow ghost("Inbox - Quilpen (Not Responding)");
    ASSERT_NE(ghost.handle(), nullptr);
    const ChildResult result = RunHost("windows --lang en");
    const std::string entry = EntryFor(result.output, ghost.handle());
    EXPECT_NE(entry.find("this is Windows' ghost of the window " + WindowHandleText(hung.handle())), std::string::npos)
        << result.output;
    EXPECT_NE(entry.find("a command goes to the hung window behind it, not to the ghost"), std::string::npos) << entry;
    const std::string summary = SummaryOf(result.output);
    EXPECT_NE(summary.find("Retreive would post to " + WindowHandleText(hung.handle())), std::string::npos) << summary;
    EXPECT_NE(summary.find("warning: Windows shows its ghost " + WindowHandleText(ghost.handle()) +
                           " \"Inbox - Quilpen (Not Responding)\" in the target's place"),
              std::string::npos)
        << summary;
}

TEST(HostWindowsInJapanese, SaysTheVerdictsTheReasonsAndTheTargetInJapanese)
{
    TestWindow nearMiss("Inbox - quilpen");
    TestWindow mailClient("Inbox - Quilpen", true);
    const ChildResult result = RunHost("windows --lang ja");
    const std::string target = EntryFor(result.output, mailClient.handle());
    EXPECT_NE(target.find(u8"\u30E1\u30FC\u30EB \u30AF\u30E9\u30A4\u30A2\u30F3\u30C8: "), std::string::npos)
        << target;  // メール クライアント
    EXPECT_NE(target.find(u8"<== Retreive \u306E\u9001\u308A\u5148"), std::string::npos) << target;  // の送り先
    const std::string other = EntryFor(result.output, nearMiss.handle());
    EXPECT_NE(other.find(u8"\u5BFE\u8C61\u5916: "), std::string::npos) << other;  // 対象外
    EXPECT_NE(other.find(u8"\u60DC\u3057\u3044\u5019\u88DC: \u5927\u6587\u5B57\u3068\u5C0F\u6587\u5B57"),
              std::string::npos)
        << other;  // 惜しい候補: 大文字と小文字
    const std::string summary = SummaryOf(result.output);
    EXPECT_NE(summary.find(u8"Retreive \u306E\u9001\u308A\u5148: " + WindowHandleText(mailClient.handle())),
              std::string::npos)
        << result.output;
    EXPECT_NE(summary.find(u8"\u30BB\u30C3\u30B7\u30E7\u30F3"), std::string::npos) << summary;  // セッション
    EXPECT_EQ(result.output.find("not it"), std::string::npos) << result.output;
}

// The watch's own clock, "+   1.234 s", at the start of an output line; negative when there is none.
double WatchSeconds(const std::string& line)
{
    return line.compare(0, 1, "+") == 0 ? atof(line.c_str() + 1) : -1;
}

// The output's lines, a window line's continuation (4 columns in, its verdict when the line is
// full) joined back to it.
std::vector<std::string> LinesOf(const std::string& output)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = output.substr(start, end - start);
        if (!lines.empty() && line.compare(0, 4, "    ") == 0 && line[4] != ' ') lines.back() += "  " + line.substr(4);
        else lines.push_back(line);
    }
    return lines;
}

// The watch is ready once it has made its stop event, just before its first poll: a window made
// after that is one it must see appear.
bool WaitForWatchOfThisProcess(DWORD timeoutMs)
{
    return static_cast<bool>(OpenHostStopEvent(timeoutMs));
}

double LoggedTime(const std::string& line)
{
    return atof(line.c_str() + line.find_last_of(' ') + 1);
}

TEST(HostWatch, ShowsEachChangeOfTheStandInsWindowOnceWithinOnePollAndWhereRetreiveWouldPost)
{
    constexpr double POLL_MS = 300;
    constexpr double ALLOWANCE_MS = 250;  // one enumeration plus scheduling under Wine
    StandInLog standIn;
    ChildResult result{0, "", false};
    std::thread watch([&result] { result = RunHost("watch 5 --lang en"); });
    std::string problem = WaitForWatchOfThisProcess(20000) ? "" : "the watch did not start";
    try {
        if (problem.empty()) {
            standIn.Start("--delay 300 --retitle 600 Inbox --retitle 600 \"Inbox - Quilpen\" --close-after 600",
                          "idle ");
        }
    } catch (const std::exception& error) {
        problem = error.what();
    }
    watch.join();
    ASSERT_TRUE(problem.empty()) << problem;
    EXPECT_EQ(result.exitCode, 0u);
    ASSERT_FALSE(standIn.Lines("closed ").empty()) << "the stand-in did not get through its schedule";

    const std::string window = standIn.Lines("window ").front();
    const HWND handle = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(strtoull(window.c_str() + 7, nullptr, 16)));
    const std::string text = WindowHandleText(handle);
    const std::vector<std::string> retitles = standIn.Lines("retitled ");
    ASSERT_EQ(retitles.size(), 2u);
    struct Expected {
        const char* event;
        const char* verdict;
        double loggedMs;
        std::string retreive;
    };
    const Expected expected[] = {
        {"appeared  ", "\"Inbox - Quilpen\"  MAIL CLIENT", standIn.TimeOf("window "), "Retreive would post to " + text},
        {"retitled  ", "\"Inbox\"  not it", LoggedTime(retitles[0]), "Retreive would post nothing"},
        {"retitled  ", "\"Inbox - Quilpen\"  MAIL CLIENT", LoggedTime(retitles[1]), "Retreive would post to " + text},
        {"gone      ", "\"Inbox - Quilpen\"", standIn.TimeOf("closed "), "Retreive would post nothing"},
    };

    const std::vector<std::string> lines = LinesOf(result.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("watching "), std::string::npos) << result.output;
    EXPECT_NE(lines[0].find("Retreive would post nothing"), std::string::npos) << result.output;
    std::vector<size_t> found;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(text) != std::string::npos && lines[i].find("Retreive") == std::string::npos)
            found.push_back(i);
    }
    ASSERT_EQ(found.size(), 4u) << result.output;
    std::vector<double> delays;
    for (size_t i = 0; i < 4; ++i) {
        const std::string& line = lines[found[i]];
        EXPECT_NE(line.find(expected[i].event + text), std::string::npos) << line;
        EXPECT_NE(line.find(expected[i].verdict), std::string::npos) << line;
        // The stand-in's own IME window may come and go in the same poll, before Retreive's line.
        size_t retreive = found[i] + 1;
        while (retreive < lines.size() && lines[retreive].find("Retreive would") == std::string::npos) ++retreive;
        ASSERT_LT(retreive, lines.size()) << result.output;
        EXPECT_NE(lines[retreive].find(expected[i].retreive), std::string::npos) << result.output;
        EXPECT_EQ(WatchSeconds(lines[retreive]), WatchSeconds(line)) << "Retreive's line belongs to the same poll";
        delays.push_back(WatchSeconds(line) * 1000 - expected[i].loggedMs);
    }
    // The watch's clock starts at an unknown moment, so only the spread of the delays is known: each
    // change shows within one poll of when the stand-in made it.
    const auto range = std::minmax_element(delays.begin(), delays.end());
    EXPECT_LE(*range.second - *range.first, POLL_MS + ALLOWANCE_MS) << result.output;
    EXPECT_NE(lines.back().find("watch ended"), std::string::npos) << result.output;
}

// While the desktop changes all the time, every poll prints a line: their stamps lie one poll
// interval apart, the interval the plug-in polls at while Execute waits.
TEST(HostWatch, PollsAsOftenAsThePluginDoes)
{
    constexpr double ALLOWANCE_MS = 100;  // scheduling under Wine; a poll of 500 ms lies far outside
    StandInLog standIn;
    ChildResult result{0, "", false};
    std::thread watch([&result] { result = RunHost("watch 4 --lang en"); });
    std::string problem = WaitForWatchOfThisProcess(20000) ? "" : "the watch did not start";
    try {
        if (problem.empty()) standIn.Start("--churn 3000", "churned ");
    } catch (const std::exception& error) {
        problem = error.what();
    }
    watch.join();
    ASSERT_TRUE(problem.empty()) << problem;
    std::vector<double> polls;
    for (const std::string& line : LinesOf(result.output)) {
        const double seconds = WatchSeconds(line);
        if (seconds < 0 || line.find("watch ended") != std::string::npos) continue;
        if (polls.empty() || seconds != polls.back()) polls.push_back(seconds);
    }
    std::vector<double> gaps;
    for (size_t i = 1; i < polls.size(); ++i) gaps.push_back((polls[i] - polls[i - 1]) * 1000);
    ASSERT_GE(gaps.size(), 5u) << result.output.substr(0, 4000);
    std::sort(gaps.begin(), gaps.end());
    EXPECT_NEAR(gaps[gaps.size() / 2], POLL_INTERVAL_MS, ALLOWANCE_MS) << "the median time between two polls";
}

}  // namespace
