// The title rules, one real window per case, through the DLL's own Retreive: the result and
// whether that window, and only that window, got the retrieve command.
#include "case_name.h"
#include "code_page.h"
#include "desktop_windows.h"
#include "plugin_library.h"
#include "title_cases.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr WPARAM RETRIEVE_COMMAND = 32786;

const std::string CP932_INBOX = "\x8E\xF3\x90\x4D\x94\xA0";  // 受信箱

class TitleRule : public testing::TestWithParam<TitleCase> {
protected:
    // A result of 0 here would mean that some window already passes, so no row could tell its own
    // window's effect from that one's. The ASSERT ends the row before its window is made.
    void SetUp() override { ASSERT_NE(plugin_.Retrieve(), 0) << "a mail-client window is already on the desktop"; }
    PluginLibrary plugin_;
};

TEST_P(TitleRule, DecidesWhetherTheWindowGetsTheRetrieveCommand)
{
    const TitleCase& c = GetParam();
    if (NeedsCodePage932(c)) SKIP_UNLESS_ANSI_CODE_PAGE_932();
    const std::unique_ptr<TestWindow> window = MakeTitleWindow(c);

    const int result = plugin_.Retrieve();
    const std::vector<PostedCommand> commands = TakePostedCommands(window->handle());
    if (RowPasses(c)) {
        EXPECT_EQ(result, 0);
        // Fatal on a wrong count, because the next lines read commands[0].
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].wParam, RETRIEVE_COMMAND);
        EXPECT_EQ(commands[0].lParam, 0);
    } else {
        EXPECT_NE(result, 0);
        EXPECT_TRUE(commands.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Titles, TitleRule, testing::ValuesIn(TitleCases()), CaseName());

TEST(TitleRuleSetting, AnsiCodePageIs932SoDoubleByteTitlesAreRealCharacters)
{
    SKIP_UNLESS_ANSI_CODE_PAGE_932();
    TestWindow window(CP932_INBOX + " - Quilpen");
    wchar_t wide[32] = {};
    GetWindowTextW(window.handle(), wide, 32);
    // Six ANSI bytes must come back as three UTF-16 characters; under another code page the same
    // bytes would read as different characters.
    EXPECT_STREQ(wide, L"\u53D7\u4FE1\u7BB1 - Quilpen");
}

BOOL CALLBACK StopAtFirstOfThisTestsWindows(HWND window, LPARAM firstAddress)
{
    char title[32];
    GetWindowTextA(window, title, sizeof title);
    const std::string text(title);
    if (text == "Older - Quilpen" || text == "Quilpen" || text == "Newer - Quilpen") {
        *reinterpret_cast<HWND*>(firstAddress) = window;
        // FALSE ends the enumeration, so the handle stored is the first match and no later window
        // overwrites it.
        return FALSE;
    }
    return TRUE;
}

// Creation order is not taken as enumeration order: EnumWindows itself says which of the three
// comes first, and that one must hold the single command.
TEST(TitleRuleOrder, OnlyTheFirstWindowInEnumerationOrderGetsTheCommand)
{
    PluginLibrary plugin;
    TestWindow older("Older - Quilpen");
    TestWindow exact("Quilpen");
    // The exact title passes only with a frame child, so without it this window could not compete
    // for the command.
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

}  // namespace
