// The wait after a start, and the window test on windows that come and go. These call the
// mail-client code directly, so the wait's bound can be set short.
#include "case_name.h"
#include "clock.h"
#include "code_page.h"
#include "desktop_windows.h"
#include "mail_client.h"
#include "standin_log.h"
#include "title_cases.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr double POLL_MS = 300;
constexpr double ENUMERATION_ALLOWANCE_MS = 250;  // one enumeration plus scheduling under Wine

class WindowWait : public testing::Test {
protected:
    // A bound of 0 asks about the desktop as it is now. A window already up would let the waits
    // below return early, whatever they started.
    void SetUp() override { ASSERT_FALSE(WaitForMailClientWindow(0)) << "a mail-client window is already up"; }
};

TEST_F(WindowWait, ReturnsAfterOneTestWithoutSleepingWhenTheWindowIsThere)
{
    StandInLog standIn;
    standIn.Start("");
    const double start = NowMs();
    EXPECT_TRUE(WaitForMailClientWindow(10000));
    // A wait that slept even once would take at least one poll, so finishing below 300 ms shows
    // that the first test was enough.
    EXPECT_LT(NowMs() - start, POLL_MS) << "the wait slept although the window was there";
}

TEST_F(WindowWait, NoticesAWindowThatAppearsLaterWithinOnePoll)
{
    StandInLog standIn;
    standIn.Start("--delay 1000", "idle ");
    // No window may be in creation yet, or the wait could succeed on its first test and never
    // poll.
    ASSERT_TRUE(standIn.Lines("creating ").empty());
    EXPECT_TRUE(WaitForMailClientWindow(20000));
    // The time is taken before the log is read, so reading it does not count against the wait.
    const double returned = NowMs();
    const double creating = standIn.TimeOf("creating ");
    ASSERT_GT(creating, 0) << "returned before the stand-in began to create its window";
    EXPECT_GE(returned, creating);
    // The window may appear just after a test, which costs one full poll, plus the allowance: at
    // most 550 ms.
    EXPECT_LE(returned - creating, POLL_MS + ENUMERATION_ALLOWANCE_MS);
}

TEST_F(WindowWait, GivesUpAtItsBoundAndSaysSo)
{
    StandInLog standIn;
    standIn.Start("--no-mail-window");
    // This window keeps a wait that looked at the title alone from passing the test.
    TestWindow notYet("Quilpen");  // the exact title, but no frame child
    constexpr DWORD LIMIT_MS = 1000;
    const double start = NowMs();
    EXPECT_FALSE(WaitForMailClientWindow(LIMIT_MS));
    const double elapsed = NowMs() - start;
    EXPECT_GE(elapsed, LIMIT_MS - 20.0);  // GetTickCount's own granularity
    // The last sleep may begin just before the bound, so up to 1550 ms is accepted.
    EXPECT_LE(elapsed, LIMIT_MS + POLL_MS + ENUMERATION_ALLOWANCE_MS);
}

TEST(WindowTest, AClosedWindowCountsAsAnEmptyTitle)
{
    HWND stale;
    {
        // The inner scope destroys the window, leaving a handle that names nothing.
        TestWindow window("Inbox - Quilpen");
        stale = window.handle();
        EXPECT_TRUE(IsMailClientWindow(stale));
    }
    EXPECT_FALSE(IsMailClientWindow(stale));
    char title[1024];
    // Starts at a wrong value, so the check for 0 below shows that the call really wrote it.
    size_t length = 99;
    EXPECT_EQ(CheckMailClientWindow(stale, title, length).form, TitleForm::TooShort);
    EXPECT_EQ(length, 0u);
}

class WindowVerdict : public testing::TestWithParam<TitleCase> {};

TEST_P(WindowVerdict, NamesTheRuleThatDecidedAndReadsTheFirst1023Bytes)
{
    const TitleCase& c = GetParam();
    if (NeedsCodePage932(c)) SKIP_UNLESS_ANSI_CODE_PAGE_932();
    const std::unique_ptr<TestWindow> window = MakeTitleWindow(c);
    // Room for 1023 bytes and the terminator, which is why the expected title is cut at 1023.
    char title[1024];
    size_t length = 0;
    const WindowCheck check = CheckMailClientWindow(window->handle(), title, length);
    EXPECT_EQ(check.form, c.form);
    EXPECT_EQ(check.passes(), RowPasses(c));
    EXPECT_EQ(std::string(title, length), c.title.substr(0, 1023));
    EXPECT_EQ(IsMailClientWindow(window->handle()), RowPasses(c));
}

INSTANTIATE_TEST_SUITE_P(Verdicts, WindowVerdict, testing::ValuesIn(TitleCases()), CaseName());

}  // namespace
