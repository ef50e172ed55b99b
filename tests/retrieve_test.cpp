// Retreive: the title rule for every row of the title table, the window part on real windows,
// only the first mail-client window in enumeration order, the post, a failing enumeration and the
// title read.
#include "case_name.h"
#include "code_page.h"
#include "desktop_windows.h"
#include "failing_enumeration.h"
#include "mail_client.h"
#include "module_patch.h"
#include "no_mail_client.h"
#include "plugin_library.h"
#include "relied_on_values.h"
#include "standin_log.h"
#include "title_cases.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string CP932_INBOX = "\x8E\xF3\x90\x4D\x94\xA0";  // 受信箱

// The rule alone, on the bytes the window part would read: no window, no system call.
class TitleRule : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleRule, NamesTheFormOfTheTitleBytes)
{
    const TitleCase& c = GetParam();
    EXPECT_EQ(ClassifyTitle(TitleBytesRead(c)), c.form);
}

INSTANTIATE_TEST_SUITE_P(Titles, TitleRule, testing::ValuesIn(TitleCases()), CaseName());

// The rows marked as windows, through the DLL's own Retreive: the result and whether that window,
// and only that window, got the retrieve command.
class TitleWindow : public NoMailClientOnTheDesktop<testing::TestWithParam<TitleCase>> {};

TEST_P(TitleWindow, DecidesWhetherTheWindowGetsTheRetrieveCommand)
{
    const TitleCase& c = GetParam();
    if (NeedsCodePage932(c)) SKIP_UNLESS_ANSI_CODE_PAGE_932();
    const std::unique_ptr<TestWindow> window = MakeTitleWindow(c);

    const int result = plugin_.Retrieve();
    const std::vector<PostedCommand> commands = TakePostedCommands(window->handle());
    if (RowPasses(c)) {
        EXPECT_EQ(result, 0);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].wParam, RETRIEVE_COMMAND);
        EXPECT_EQ(commands[0].lParam, 0);
    } else {
        EXPECT_NE(result, 0);
        EXPECT_TRUE(commands.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Titles, TitleWindow, testing::ValuesIn(WindowRows()), CaseName());

// The window part on its own: it reads what the rule is given, and finds the frame child itself.
class WindowVerdict : public testing::TestWithParam<TitleCase> {};

TEST_P(WindowVerdict, NamesTheRuleThatDecidedAndReadsTheFirst1023Bytes)
{
    const TitleCase& c = GetParam();
    if (NeedsCodePage932(c)) SKIP_UNLESS_ANSI_CODE_PAGE_932();
    const std::unique_ptr<TestWindow> window = MakeTitleWindow(c);
    char title[TITLE_BUFFER_BYTES];
    size_t length = 0;
    const WindowCheck check = CheckMailClientWindow(window->handle(), title, length);
    EXPECT_EQ(check.form, c.form);
    EXPECT_EQ(check.passes(), RowPasses(c));
    EXPECT_EQ(std::string(title, length), TitleBytesRead(c));
    EXPECT_EQ(IsMailClientWindow(window->handle()), RowPasses(c));
}

INSTANTIATE_TEST_SUITE_P(Verdicts, WindowVerdict, testing::ValuesIn(WindowRows()), CaseName());

TEST(TitleRuleSetting, AnsiCodePageIs932SoDoubleByteTitlesAreRealCharacters)
{
    SKIP_UNLESS_ANSI_CODE_PAGE_932();
    TestWindow window(CP932_INBOX + " - Quilpen");
    wchar_t wide[32] = {};
    GetWindowTextW(window.handle(), wide, 32);
    EXPECT_STREQ(wide, L"\u53D7\u4FE1\u7BB1 - Quilpen");
}

TEST(WindowTest, AClosedWindowCountsAsAnEmptyTitle)
{
    HWND stale;
    {
        TestWindow window("Inbox - Quilpen");
        stale = window.handle();
        EXPECT_TRUE(IsMailClientWindow(stale));
    }
    EXPECT_FALSE(IsMailClientWindow(stale));
    char title[TITLE_BUFFER_BYTES];
    size_t length = 99;
    EXPECT_EQ(CheckMailClientWindow(stale, title, length).form, TitleForm::TooShort);
    EXPECT_EQ(length, 0u);
}

BOOL CALLBACK StopAtFirstOfThisTestsWindows(HWND window, LPARAM firstAddress)
{
    char title[32];
    GetWindowTextA(window, title, sizeof title);
    const std::string text(title);
    if (text == "Older - Quilpen" || text == "Quilpen" || text == "Newer - Quilpen") {
        *reinterpret_cast<HWND*>(firstAddress) = window;
        return FALSE;
    }
    return TRUE;
}

TEST(FirstMatchOnly, OnlyTheFirstWindowInEnumerationOrderGetsTheCommand)
{
    PluginLibrary plugin;
    TestWindow older("Older - Quilpen");
    TestWindow exact("Quilpen");
    exact.AddChild(FRAME_CHILD_CLASS_NAME);
    TestWindow newer("Newer - Quilpen");

    HWND first = nullptr;
    EnumWindows(StopAtFirstOfThisTestsWindows, reinterpret_cast<LPARAM>(&first));
    ASSERT_NE(first, nullptr);

    EXPECT_EQ(plugin.Retrieve(), 0);
    for (HWND window : {older.handle(), exact.handle(), newer.handle()}) {
        EXPECT_EQ(TakePostedCommands(window).size(), window == first ? 1u : 0u);
    }
}

// Retreive against a real stand-in mail client in a separate process.
constexpr DWORD SETTLE_MS = 500;  // long enough for a posted message to be handled and logged

bool WaitForCommands(const StandInLog& log, size_t count)
{
    if (!WaitUntil(5000, [&] { return log.Commands().size() >= count; })) return false;
    Sleep(SETTLE_MS);
    return true;
}

class RetrieveAcrossProcesses : public NoMailClientOnTheDesktop<> {};

TEST_F(RetrieveAcrossProcesses, OnlyTheFirstOfTwoMailClientsInEnumerationOrderGetsTheCommand)
{
    StandInLog first;
    first.Start("--title \"First - Quilpen\"");
    StandInLog second;
    second.Start("--title Quilpen --frame-child");
    HWND firstWindow = first.LoggedWindow();
    HWND secondWindow = second.LoggedWindow();
    ASSERT_NE(firstWindow, nullptr);
    ASSERT_NE(secondWindow, nullptr);

    HWND enumeratedFirst = nullptr;
    for (HWND window = GetTopWindow(nullptr); window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
        if (window == firstWindow || window == secondWindow) {
            enumeratedFirst = window;
            break;
        }
    }
    ASSERT_NE(enumeratedFirst, nullptr);

    EXPECT_EQ(plugin_.Retrieve(), 0);
    Sleep(SETTLE_MS);
    EXPECT_EQ(first.Commands().size(), enumeratedFirst == firstWindow ? 1u : 0u);
    EXPECT_EQ(second.Commands().size(), enumeratedFirst == secondWindow ? 1u : 0u);
}

TEST_F(RetrieveAcrossProcesses, EachCallPostsExactlyOneRetrieveCommand)
{
    StandInLog standIn;
    standIn.Start("");
    for (size_t call = 1; call <= 3; ++call) {
        EXPECT_EQ(plugin_.Retrieve(), 0);
        ASSERT_TRUE(WaitForCommands(standIn, call));
        const std::vector<LoggedCommand> commands = standIn.Commands();
        ASSERT_EQ(commands.size(), call);
        EXPECT_EQ(commands.back().wParam, RETRIEVE_COMMAND);
        EXPECT_EQ(commands.back().lParam, 0);
    }
}

struct StandInTitleCase {
    const char* name;
    const char* arguments;
    bool passes;
    bool codePage932Title = false;
};

class StandInTitle : public NoMailClientOnTheDesktop<testing::TestWithParam<StandInTitleCase>> {};

TEST_P(StandInTitle, IsRecognisedInAnotherProcessByTheSameRules)
{
    if (GetParam().codePage932Title) SKIP_UNLESS_ANSI_CODE_PAGE_932();
    StandInLog standIn;
    standIn.Start(GetParam().arguments);
    EXPECT_EQ(plugin_.Retrieve() == 0, GetParam().passes);
    Sleep(SETTLE_MS);
    EXPECT_EQ(standIn.Commands().size(), GetParam().passes ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, StandInTitle,
    testing::Values(StandInTitleCase{"ExactTitleWithFrameChild", "--title Quilpen --frame-child", true},
                    StandInTitleCase{"ExactTitleWithoutFrameChild", "--title Quilpen", false},
                    StandInTitleCase{"DoubleByteTitle", "--title \"\x8E\xF3\x90\x4D\x94\xA0 - Quilpen\"", true, true},
                    StandInTitleCase{"NotAMailClientWindow", "--no-mail-window", false}),
    CaseName());

TEST_F(RetrieveAcrossProcesses, WithNoMailClientNothingIsPostedAnywhere)
{
    StandInLog other;
    other.Start("--no-mail-window");
    TestWindow ownWindow("Inbox - Quilpen 2");
    EXPECT_NE(plugin_.Retrieve(), 0);
    Sleep(SETTLE_MS);
    EXPECT_TRUE(other.Commands().empty());
    EXPECT_TRUE(TakePostedCommands(ownWindow.handle()).empty());
    // A post to no window is a thread message to the caller: the host would get a stray menu command.
    MSG stray;
    EXPECT_FALSE(PeekMessageA(&stray, reinterpret_cast<HWND>(-1), WM_COMMAND, WM_COMMAND, PM_REMOVE))
        << "WM_COMMAND " << stray.wParam << " was posted to the calling thread";
}

TEST_F(RetrieveAcrossProcesses, ABusyMailClientDoesNotMakeTheCallWait)
{
    constexpr DWORD BUSY_MS = 4000;
    StandInLog standIn;
    standIn.Start("--busy " + std::to_string(BUSY_MS), "busy ");

    const double start = NowMs();
    EXPECT_EQ(plugin_.Retrieve(), 0);
    const double elapsed = NowMs() - start;
    EXPECT_LT(elapsed, BUSY_MS / 2.0) << "Retreive waited for the blocked UI thread";
    EXPECT_TRUE(standIn.Lines("busy-end").empty()) << "the stand-in was no longer busy when the call returned";

    // The command waits in the queue and is handled once the thread is free again.
    ASSERT_TRUE(standIn.WaitForLine("busy-end", BUSY_MS * 2));
    ASSERT_TRUE(WaitForCommands(standIn, 1));
    EXPECT_EQ(standIn.Commands().size(), 1u);
}

// PostMessageA as the plug-in calls it, with the target window destroyed first.
std::atomic<int> postsSeen{0};
std::atomic<BOOL> lastPostResult{TRUE};

BOOL WINAPI DestroyThenPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++postsSeen;
    DestroyWindow(window);
    const BOOL posted = PostMessageA(window, message, wParam, lParam);
    lastPostResult = posted;
    return posted;
}

TEST(RefusedPost, AMailClientWindowDestroyedBetweenTheTestAndThePostStillCountsAsFound)
{
    PluginLibrary plugin;
    const ImportHook hook(plugin.module(), "user32.dll", "PostMessageA", reinterpret_cast<void*>(DestroyThenPost));
    HWND window = CreateWindowExA(0, "STATIC", "Closing - Quilpen", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(plugin.Retrieve(), 0);  // a window was found; that the post then failed goes unreported
    EXPECT_EQ(postsSeen, 1);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(lastPostResult) << "the post reached a destroyed window";
    EXPECT_TRUE(TakePostedCommands(window).empty());
}

TEST(EnumerationFailure, RetreiveReturnsNonZeroAndPostsNothingThenPostsOnceItWorksAgain)
{
    PluginLibrary plugin;
    TestWindow mailClient("Inbox - Quilpen");
    const FailingEnumeration enumeration(plugin.module(), 1);
    EXPECT_NE(plugin.Retrieve(), 0);
    EXPECT_TRUE(TakePostedCommands(mailClient.handle()).empty());

    EXPECT_EQ(plugin.Retrieve(), 0);
    const std::vector<PostedCommand> posted = TakePostedCommands(mailClient.handle());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, RETRIEVE_COMMAND);
    EXPECT_EQ(enumeration.Calls(), 2);
}

// The counts the plug-in hands to GetWindowTextA. The system is asked for no more than the
// plug-in's 1,024 bytes, so a count too large fails the check below instead of overrunning the
// plug-in's stack.
std::mutex titleReadsMutex;
std::vector<int> titleReadCounts;

int WINAPI RecordingGetWindowTextA(HWND window, LPSTR text, int count)
{
    {
        std::lock_guard<std::mutex> lock(titleReadsMutex);
        titleReadCounts.push_back(count);
    }
    return GetWindowTextA(window, text, count < TITLE_READ_BUFFER_BYTES ? count : TITLE_READ_BUFFER_BYTES);
}

// GetWindowTextA as it may answer for a window that closes during the read: bytes in the buffer,
// and 0, the failure, returned.
HWND windowWhoseReadFails = nullptr;

int WINAPI FailingAfterWritingGetWindowTextA(HWND window, LPSTR text, int count)
{
    if (window != windowWhoseReadFails) return GetWindowTextA(window, text, count);
    lstrcpynA(text, "Inbox - Quilpen", count);
    return 0;
}

TEST(TitleRead, AReadThatFailsCountsAsAnEmptyTitleWhateverTheBufferHolds)
{
    PluginLibrary plugin;
    TestWindow window("Inbox - Quilpen");
    windowWhoseReadFails = window.handle();
    ImportHook hook(plugin.module(), "user32.dll", "GetWindowTextA",
                    reinterpret_cast<void*>(FailingAfterWritingGetWindowTextA));
    EXPECT_NE(plugin.Retrieve(), 0);
    EXPECT_TRUE(TakePostedCommands(window.handle()).empty());
}

TEST(TitleRead, AsksTheSystemForNoMoreThanTheBuffersThousandAndTwentyFourBytes)
{
    PluginLibrary plugin;
    TestWindow longTitle(std::string(3000, 'a') + " - Quilpen");
    TestWindow shortTitle("Notes");
    titleReadCounts.clear();
    ImportHook hook(plugin.module(), "user32.dll", "GetWindowTextA", reinterpret_cast<void*>(RecordingGetWindowTextA));
    EXPECT_NE(plugin.Retrieve(), 0) << "a title cut at 1,023 bytes no longer ends in \"- Quilpen\"";
    std::lock_guard<std::mutex> lock(titleReadsMutex);
    ASSERT_GE(titleReadCounts.size(), 2u);
    const std::set<int> counts(titleReadCounts.begin(), titleReadCounts.end());
    EXPECT_EQ(counts, std::set<int>{TITLE_READ_BUFFER_BYTES});
}

}  // namespace
