// The title rules, one real window per case, through the DLL's own Retreive: the result and
// whether that window, and only that window, got the retrieve command.
#include "case_name.h"
#include "code_page.h"
#include "desktop_windows.h"
#include "plugin_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr WPARAM RETRIEVE_COMMAND = 32786;

struct TitleCase {
    const char* name;
    std::string title;
    Child child;
    bool visible;
    bool passes;
};

const std::string CP932_INBOX = "\x8E\xF3\x90\x4D\x94\xA0";  // 受信箱

const TitleCase TITLE_CASES[] = {
    {"EndingAfterText", "Inbox - Quilpen", Child::None, false, true},
    {"EndingOnAShownWindow", "Inbox - Quilpen", Child::None, true, true},
    {"TenBytesEnding", "x- Quilpen", Child::None, false, true},
    {"EndingAloneIsNineBytes", "- Quilpen", Child::None, false, false},
    {"EndingWithClassIgnored", "Inbox - Quilpen", Child::DirectFrame, false, true},
    {"ExactTitleWithDirectFrameChild", "Quilpen", Child::DirectFrame, false, true},
    {"ExactTitleShownWithFrameChild", "Quilpen", Child::DirectFrame, true, true},
    {"ExactTitleWithoutChild", "Quilpen", Child::None, false, false},
    {"ExactTitleWithOtherChildClass", "Quilpen", Child::PlainChild, false, false},
    {"ExactTitleFrameOnlyOnGrandchild", "Quilpen", Child::GrandchildFrame, false, false},
    {"LowerCaseExactTitle", "quilpen", Child::DirectFrame, false, false},
    {"UpperCaseExactTitle", "QUILPEN", Child::DirectFrame, false, false},
    {"LowerCaseEnding", "Inbox - quilpen", Child::None, false, false},
    {"NameFirst", "Quilpen - Inbox", Child::None, false, false},
    {"IdentityText", "Quilpen 32", Child::DirectFrame, false, false},
    {"ExactTitleWithTrailingBlank", "Quilpen ", Child::DirectFrame, false, false},
    {"EndingWithTrailingBlank", "Inbox - Quilpen ", Child::None, false, false},
    {"HyphenWithoutBlank", "Inbox -Quilpen", Child::None, false, false},
    {"SixBytes", "Quilpe", Child::DirectFrame, false, false},
    {"Empty", "", Child::DirectFrame, false, false},
    {"DoubleByteTextBeforeEnding", CP932_INBOX + " - Quilpen", Child::None, false, true},
    {"DoubleByteTextWithoutEnding", CP932_INBOX + " Quilpen", Child::None, false, false},
    {"Exactly1023Bytes", std::string(1014, 'a') + "- Quilpen", Child::None, false, true},
    {"First1023BytesEndInEnding", std::string(1014, 'a') + "- Quilpen" + std::string(500, 'z'), Child::None, false,
     true},
    {"EndingBeyondThe1023BytesRead", std::string(1015, 'a') + "- Quilpen", Child::None, false, false},
};

class TitleRule : public testing::TestWithParam<TitleCase> {
protected:
    void SetUp() override { ASSERT_NE(plugin_.Retrieve(), 0) << "a mail-client window is already on the desktop"; }
    PluginLibrary plugin_;
};

TEST_P(TitleRule, DecidesWhetherTheWindowGetsTheRetrieveCommand)
{
    const TitleCase& c = GetParam();
    TestWindow window(c.title, c.visible);
    AddChildren(window, c.child);

    const int result = plugin_.Retrieve();
    const std::vector<PostedCommand> commands = TakePostedCommands(window.handle());
    if (c.passes) {
        EXPECT_EQ(result, 0);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].wParam, RETRIEVE_COMMAND);
        EXPECT_EQ(commands[0].lParam, 0);
    } else {
        EXPECT_NE(result, 0);
        EXPECT_TRUE(commands.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Titles, TitleRule, testing::ValuesIn(TITLE_CASES), CaseName());

TEST(TitleRuleSetting, AnsiCodePageIs932SoDoubleByteTitlesAreRealCharacters)
{
    SKIP_UNLESS_ANSI_CODE_PAGE_932();
    TestWindow window(CP932_INBOX + " - Quilpen");
    wchar_t wide[32] = {};
    GetWindowTextW(window.handle(), wide, 32);
    EXPECT_STREQ(wide, L"\u53D7\u4FE1\u7BB1 - Quilpen");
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

TEST(TitleRuleOrder, OnlyTheFirstWindowInEnumerationOrderGetsTheCommand)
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

}  // namespace
