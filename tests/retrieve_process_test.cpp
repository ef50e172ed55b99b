// Retreive against a real stand-in mail client in a separate process.
#include "case_name.h"
#include "clock.h"
#include "code_page.h"
#include "desktop_windows.h"
#include "plugin_library.h"
#include "standin_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr unsigned long RETRIEVE_COMMAND = 32786;
constexpr DWORD SETTLE_MS = 500;  // long enough for a posted message to be handled and logged

// Polls until at least count commands are logged, and gives up after 5 seconds. The extra settle
// time after success lets a surplus command reach the log too, so callers can then check for an
// exact number.
bool WaitForCommands(const StandInLog& log, size_t count)
{
    const double deadline = NowMs() + 5000;
    while (log.Commands().size() < count) {
        if (NowMs() > deadline) return false;
        Sleep(10);
    }
    Sleep(SETTLE_MS);
    return true;
}

class RetrieveAcrossProcesses : public testing::Test {
protected:
    // A zero result means a window was found, so the fatal assertion keeps the test body from
    // running against a foreign window.
    void SetUp() override { ASSERT_NE(plugin_.Retrieve(), 0) << "a mail-client window is already on the desktop"; }
    PluginLibrary plugin_;
};

TEST_F(RetrieveAcrossProcesses, EachCallPostsExactlyOneRetrieveCommand)
{
    StandInLog standIn;
    standIn.Start("");
    for (size_t call = 1; call <= 3; ++call) {
        EXPECT_EQ(plugin_.Retrieve(), 0);
        // The log is cumulative: after the second call it must hold two commands, not one.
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

class StandInTitle : public RetrieveAcrossProcesses, public testing::WithParamInterface<StandInTitleCase> {};

TEST_P(StandInTitle, IsRecognisedInAnotherProcessByTheSameRules)
{
    // Skips before any process is started.
    if (GetParam().codePage932Title) SKIP_UNLESS_ANSI_CODE_PAGE_932();
    StandInLog standIn;
    standIn.Start(GetParam().arguments);
    EXPECT_EQ(plugin_.Retrieve() == 0, GetParam().passes);
    // A plain sleep, because rows that must fail have no command to wait for.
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

TEST_F(RetrieveAcrossProcesses, WithNoMailClientNothingIsPostedAnywhere)
{
    StandInLog other;
    other.Start("--no-mail-window");
    // The trailing " 2" keeps this title from ending in "- Quilpen".
    TestWindow ownWindow("Inbox - Quilpen 2");
    EXPECT_NE(plugin_.Retrieve(), 0);
    Sleep(SETTLE_MS);
    EXPECT_TRUE(other.Commands().empty());
    EXPECT_TRUE(TakePostedCommands(ownWindow.handle()).empty());
}

TEST_F(RetrieveAcrossProcesses, ABusyMailClientDoesNotMakeTheCallWait)
{
    constexpr DWORD BUSY_MS = 4000;
    StandInLog standIn;
    standIn.Start("--busy " + std::to_string(BUSY_MS), "busy ");

    const double start = NowMs();
    EXPECT_EQ(plugin_.Retrieve(), 0);
    const double elapsed = NowMs() - start;
    // The limit is 2000 ms, half the busy time.
    EXPECT_LT(elapsed, BUSY_MS / 2.0) << "Retreive waited for the blocked UI thread";
    EXPECT_TRUE(standIn.Lines("busy-end").empty()) << "the stand-in was no longer busy when the call returned";

    // The command waits in the queue and is handled once the thread is free again.
    ASSERT_TRUE(standIn.WaitForLine("busy-end", BUSY_MS * 2));
    ASSERT_TRUE(WaitForCommands(standIn, 1));
    EXPECT_EQ(standIn.Commands().size(), 1u);
}

}  // namespace
