// The tool's text as pure functions of their inputs: conversions between UTF-16 and a code page,
// numbers as the messages write them, and the layout of lines.
#include "arguments.h"
#include "case_name.h"
#include "japanese_glossary.h"
#include "line_layout.h"
#include "messages.h"
#include "text_conversion.h"
#include "tool_commands.h"
#include "tool_output.h"
#include "unique_resource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

std::string Utf8Of(const std::wstring& text)
{
    return AnsiFromWide(text, CP_UTF8);
}

// Redirected output names every character the code page lacks instead of a look-alike or "?".
struct EncodingCase {
    const char* name;
    std::wstring text;
    UINT codePage;
    std::string bytes;
};

void PrintTo(const EncodingCase& c, std::ostream* out)
{
    *out << c.name;
}

class RedirectedOutput : public testing::TestWithParam<EncodingCase> {};

TEST_P(RedirectedOutput, HoldsEveryCharacter)
{
    EXPECT_EQ(EncodeForCodePage(GetParam().text, GetParam().codePage), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, RedirectedOutput,
    testing::Values(EncodingCase{"AsciiAsItIs", L"Inbox - Quilpen", 932, "Inbox - Quilpen"},
                    EncodingCase{"JapaneseIn932", L"\u53D7\u4FE1 - Quilpen", 932, "\x8E\xF3\x90\x4D - Quilpen"},
                    EncodingCase{"DiaeresisNotIn932", L"Zo\u00EB", 932, "Zo<U+00EB>"},
                    EncodingCase{"DiaeresisIn1252", L"Zo\u00EB", 1252, "Zo\xEB"},
                    EncodingCase{"EnDashNoBestFitHyphen", L"a \u2013 Quilpen", 932, "a <U+2013> Quilpen"},
                    EncodingCase{"SurrogatePairAsOneCharacter", L"\U00020BB7\u91CE\u5BB6", 932,
                                 "<U+20BB7>\x96\xEC\x89\xC6"},
                    EncodingCase{"SurrogatePairInUtf8", L"\U00020BB7", CP_UTF8, "\xF0\xA0\xAE\xB7"}),
    CaseName());

// Numbers in the tool's words, written without printf.
TEST(NumberText, FixedPointRoundsToItsPlaces)
{
    const struct {
        double value;
        int decimals;
        const wchar_t* text;
    } cases[] = {{23.17, 1, L"23.2"}, {0.04, 1, L"0.0"},        {1.96, 1, L"2.0"}, {0.05, 2, L"0.05"},
                 {3.0, 0, L"3"},      {100000.4, 0, L"100000"}, {-2.5, 1, L"-2.5"}};
    for (const auto& c : cases) EXPECT_EQ(FixedPoint(c.value, c.decimals), c.text) << c.value;
}

TEST(NumberText, HexNumberIsUpperCaseAndAtLeastItsDigits)
{
    EXPECT_EQ(HexNumber(0xEB, 4), L"00EB");
    EXPECT_EQ(HexNumber(0x20BB7, 4), L"20BB7");
    EXPECT_EQ(HexNumber(0, 4), L"0000");
    EXPECT_EQ(HexNumber(0x685C1CA0, 8), L"685C1CA0");
    EXPECT_EQ(HexNumber(0x7FF6A0001000ull, 16), L"00007FF6A0001000");
}

// What GetWindowTextA gives for a title, in any ANSI code page: also in UTF-8, where Windows' "Use
// Unicode UTF-8" setting puts it, and which refuses the default-character check.
TEST(AnsiFromWide, GivesTheBytesAndWhetherACharacterWasLostInEveryCodePage)
{
    const struct {
        const wchar_t* text;
        UINT codePage;
        const char* bytes;
        bool lost;
    } cases[] = {{L"Inbox - Quilpen", 932, "Inbox - Quilpen", false},
                 {L"\u53D7\u4FE1", 932, "\x8E\xF3\x90\x4D", false},
                 {L"\u2013", 932, "?", true},
                 {L"Zo\u00EB", 1252, "Zo\xEB", false},
                 {L"Zo\u00EB", CP_UTF8, "Zo\xC3\xAB", false},
                 {L"\U00020BB7", CP_UTF8, "\xF0\xA0\xAE\xB7", false},
                 {L"", 932, "", false}};
    for (const auto& c : cases) {
        bool lost = !c.lost;
        EXPECT_EQ(AnsiFromWide(c.text, c.codePage, &lost), c.bytes) << c.codePage;
        EXPECT_EQ(lost, c.lost) << c.codePage;
    }
}

TEST(CodePoints, NameEachCharacterAPairAsOne)
{
    EXPECT_EQ(CodePointsText(L"\u00EB"), L"U+00EB");
    EXPECT_EQ(CodePointsText(L"\U00020BB7\u91CE"), L"U+20BB7 U+91CE");
    EXPECT_EQ(CodePointsText(std::wstring(1, static_cast<wchar_t>(0xD842))), L"U+D842") << "a lone half";
    EXPECT_EQ(CharacterUnits(L"\U0001F4E7x", 0), 2u);
    EXPECT_EQ(CharacterUnits(L"\U0001F4E7x", 2), 1u);
}

TEST(NumberText, HexBytesAndHandlesAsTheToolShowsThem)
{
    EXPECT_EQ(HexBytes("\x81\x5B Q"), L"81 5B 20 51");
    EXPECT_EQ(HexBytes(""), L"");
    EXPECT_EQ(HandleText(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x1002A))), L"0x0001002A");
    EXPECT_EQ(Thousands(1023), L"1,023");
    EXPECT_EQ(Thousands(999), L"999");
    EXPECT_EQ(Thousands(1234567), L"1,234,567");
}

// Where a line breaks: a table of texts, each laid out at a width, as a user reads the lines.
struct WrapCase {
    const char* name;
    std::wstring text;
    size_t columns;
    std::wstring lines;
};

void PrintTo(const WrapCase& c, std::ostream* out)
{
    *out << c.name;
}

class LineLayout : public testing::TestWithParam<WrapCase> {};

TEST_P(LineLayout, BreaksOnlyWhereAReaderExpectsIt)
{
    EXPECT_EQ(Wrapped(GetParam().text, GetParam().columns, L"  "), GetParam().lines);
}

const std::wstring BREAK(1, BREAK_MARK);
const std::wstring KEPT_BLANK(1, NO_BREAK_BLANK);

INSTANTIATE_TEST_SUITE_P(
    Texts, LineLayout,
    testing::Values(
        WrapCase{"FitsAsItIs", L"watch ended", 20, L"watch ended"},
        // A line takes every column it is given, and not one more.
        WrapCase{"FillsTheWholeWidth", L"watch ended", 11, L"watch ended"},
        WrapCase{"OneColumnOverBreaks", L"watch ended", 10, L"watch\n  ended"},
        WrapCase{"AtABlankBetweenWords", L"the started program has ended", 20, L"the started program\n  has ended"},
        WrapCase{"TheIndentStaysOnTheFirstLine", L"      near miss: letter case", 20,
                 L"      near miss:\n  letter case"},
        WrapCase{"ANumberStaysWithItsUnit", L"wait for 16 s", 11, L"wait\n  for 16 s"},
        WrapCase{"ANumberStaysWithItsLabel", L"program quilpen.exe, pid 276", 26, L"program quilpen.exe,\n  pid 276"},
        WrapCase{"ACountStaysWithItsNoun", L"12 top-level windows: 1 near miss", 24,
                 L"12 top-level windows:\n  1 near miss"},
        WrapCase{"ANoBreakBlankHoldsTwoWords", L"started (process" + KEPT_BLANK + L"ID 380), running", 20,
                 L"started\n  (process ID 380),\n  running"},
        WrapCase{"ATitleStaysWhole", L"title \"" + Whole(L"Inbox - Quilpen") + L"\" is long", 20,
                 L"title\n  \"Inbox - Quilpen\"\n  is long"},
        WrapCase{"HexBytesStayWhole", L"the look-alike U+30FC (" + Whole(L"81 5B") + L") stands there", 27,
                 L"the look-alike U+30FC\n  (81 5B) stands there"},
        WrapCase{"APieceWiderThanTheLineGetsALineOfItsOwn",
                 L"path " + Whole(L"C:\\Program Files\\Quilpen\\quilpen.exe") + L" exists", 20,
                 L"path\n  C:\\Program Files\\Quilpen\\quilpen.exe\n  exists"},
        WrapCase{"ALineFeedStartsAParagraph", L"Execute starts: x\n  then it waits", 40,
                 L"Execute starts: x\n  then it waits"},
        // Japanese: between phrases (a mark, or after "、" and "。"), never at a blank inside a phrase.
        WrapCase{"JapaneseAfterTheComma", L"起動したプログラムは終了しています、判定に通るウィンドウを待っています", 40,
                 L"起動したプログラムは終了しています、\n  判定に通るウィンドウを待っています"},
        WrapCase{"JapaneseAtAMark", L"プラグインと同じく" + BREAK + L"300 ミリ秒ごとに調べます", 24,
                 L"プラグインと同じく\n  300 ミリ秒ごとに調べます"},
        WrapCase{"JapaneseNotInsideAWord", L"このツールはプラグインが起動するところを確かめられませんでした", 30,
                 L"このツールはプラグインが起動するところを確かめられませんでした"},
        WrapCase{"JapaneseNotBetweenANumberAndItsCounter", L"受け取るのは最初の 1 つだけです", 22,
                 L"受け取るのは最初の 1 つだけです"},
        WrapCase{"JapaneseNotBeforeAParticle", L"Retreive は 0.5 ミリ秒で 0 を返しました", 16,
                 L"Retreive は 0.5 ミリ秒で 0 を返しました"},
        WrapCase{"JapaneseNotBeforeTheClosingPunctuation", L"終了します" + BREAK + L"。次へ", 8,
                 L"終了します。\n  次へ"},
        WrapCase{"JapaneseBesideAPathKeptWhole",
                 L"プログラム " + Whole(L"C:\\Quilpen\\quilpen.exe") + L"、プロセス ID 380", 20,
                 L"プログラム\n  C:\\Quilpen\\quilpen.exe、\n  プロセス ID 380"},
        WrapCase{"AMarkBeforeABlankBreaksThere", L"バージョンは不明です" + BREAK + L" (RtlGetVersion)", 22,
                 L"バージョンは不明です\n  (RtlGetVersion)"},
        WrapCase{"JapaneseKeepsTheParticleAfterAPath", Whole(L"C:\\Tivorn\\quilpen32.dll") + L" は読み込めません", 24,
                 L"C:\\Tivorn\\quilpen32.dll は読み込めません"},
        WrapCase{"AMarkMakesTheBlanksBeforeItABreak", L"受信トレイ  " + BREAK + Whole(L"対象外: 末尾") + L"  x", 17,
                 L"受信トレイ\n  対象外: 末尾  x"},
        WrapCase{"AMarkInsideAWholePieceIsNoBreak", Whole(L"ab" + BREAK + L"cd") + L" ef", 3, L"abcd\n  ef"}),
    CaseName());

TEST(LineLayout, ShowsNoMarkAndCountsNoColumnForOne)
{
    const std::wstring marked = L"a" + BREAK + L"b" + KEPT_BLANK + Whole(L"c d");
    EXPECT_EQ(Unmarked(marked), L"ab c d");
    EXPECT_EQ(DisplayWidth(marked), 6u);
    EXPECT_EQ(Wrapped(marked, 80, L""), L"ab c d");
    EXPECT_EQ(DisplayWidth(L"受信 - Quilpen"), 14u) << "two columns for each full-width character";
    EXPECT_EQ(DisplayWidth(L"\U00020BB7"), 2u) << "a pair is one character";
    // A title's own no-break space is the title's, not a mark.
    EXPECT_EQ(Wrapped(Whole(L"a\u00A0b"), 80, L""), L"a\u00A0b");
}

TEST(LineEnds, EveryLineEndsAsWindowsToolsEndThem)
{
    const struct {
        const wchar_t* text;
        const wchar_t* ended;
    } cases[] = {{L"a\nb\n", L"a\r\nb\r\n"},
                 {L"a\r\nb", L"a\r\nb"},
                 {L"\n\n", L"\r\n\r\n"},
                 {L"no line end", L"no line end"},
                 {L"", L""},
                 {L"a\rb", L"a\rb"}};
    for (const auto& c : cases) EXPECT_EQ(WithLineEnds(c.text, WINDOWS_LINE_END), c.ended) << Utf8Of(c.text);
}

// Where the output goes decides its width and its code page; chcp does nothing under Wine, so the
// code pages are inputs here.
TEST(OutputShapes, AConsoleIsAsWideAsItsWindowAFileTakesTheConsolesCodePageOrTheAnsiOne)
{
    const struct {
        const char* where;
        bool console;
        size_t consoleColumns;
        UINT consoleCodePage;
        UINT ansiCodePage;
        size_t columns;
        UINT codePage;
    } cases[] = {
        {"a double-clicked console of 80 columns", true, 80, 932, 932, 79, 932},
        {"a Command Prompt of 120 columns", true, 120, 932, 932, 119, 932},
        {"a console whose width cannot be read", true, 0, 437, 1252, 79, 437},
        {"a file, after chcp 437 on a Japanese system", false, 0, 437, 932, FILE_LINE_COLUMNS, 437},
        {"a pipe, after chcp 65001", false, 0, 65001, 1252, FILE_LINE_COLUMNS, 65001},
        {"a file, no console at all", false, 0, 0, 932, FILE_LINE_COLUMNS, 932},
        {"a pipe, no console, Western Windows", false, 0, 0, 1252, FILE_LINE_COLUMNS, 1252},
    };
    for (const auto& c : cases) {
        const OutputShape shape = ShapeOf(c.console, c.consoleColumns, c.consoleCodePage, c.ansiCodePage);
        EXPECT_EQ(shape.console, c.console) << c.where;
        EXPECT_EQ(shape.columns, c.columns) << c.where;
        EXPECT_EQ(shape.codePage, c.codePage) << c.where;
    }
}

// Every message, in both languages, breaks into lines of a narrow console: its Japanese marks the
// places between phrases where a line may break, so that no phrase is wider than such a line.
TEST(MessageLayout, EveryMessageFitsANarrowConsoleInBothLanguages)
{
    constexpr size_t COLUMNS = 56;  // a narrow console, less the indent a line may start with
    const std::wstring values[10] = {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10"};
    for (unsigned id = 0; id < static_cast<unsigned>(Msg::Count); ++id) {
        for (const Language language : {Language::English, Language::Japanese}) {
            const std::wstring text =
                Wrapped(FormatMessageText(language, static_cast<Msg>(id), values, 10), COLUMNS, L"");
            size_t start = 0;
            for (size_t end = 0; end != std::wstring::npos; start = end + 1) {
                end = text.find(L'\n', start);
                const std::wstring line =
                    text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
                EXPECT_LE(DisplayWidth(line), COLUMNS) << "message " << id << ": " << Utf8Of(line);
            }
        }
    }
}

// The usage in both languages, on every console from narrower than the usual 80 columns to a wide
// one: no line wider than the console, but for a piece that no line breaks inside.
TEST(MessageLayout, TheUsageFitsEveryConsoleWidthInBothLanguages)
{
    for (const Language language : {Language::English, Language::Japanese}) {
        for (size_t columns = 60; columns <= 120; ++columns) {
            const std::wstring usage = UsageText(ToolCommandTable(), language, columns);
            for (size_t start = 0, end = 0; end != std::wstring::npos; start = end + 1) {
                end = usage.find(L'\n', start);
                const std::wstring line = usage.substr(start, end == std::wstring::npos ? end : end - start);
                const size_t text = line.find_first_not_of(L' ');
                if (text == std::wstring::npos || line.find(L' ', text) == std::wstring::npos) continue;
                EXPECT_LE(DisplayWidth(line), columns) << columns << " columns: " << Utf8Of(line);
            }
        }
    }
}

// The glossary's forms a text uses instead of the glossary's word: "file:line: form (term)" each. A
// form found inside one of the term's own words is that word ("Ctrl+C" in "Ctrl+C キー").
std::vector<std::string> GlossaryForms(const std::wstring& text, const std::string& where)
{
    std::vector<std::string> found;
    for (const GlossaryTerm& term : JAPANESE_GLOSSARY) {
        for (const wchar_t* form : term.instead) {
            if (form == nullptr) continue;
            const std::wstring other = form;
            for (size_t at = text.find(other); at != std::wstring::npos; at = text.find(other, at + 1)) {
                bool insideTheWord = false;
                for (const wchar_t* word : term.words) {
                    if (word == nullptr) continue;
                    const std::wstring own = word;
                    for (size_t w = text.find(own, at >= own.size() ? at - own.size() : 0);
                         w != std::wstring::npos && w <= at; w = text.find(own, w + 1)) {
                        insideTheWord = insideTheWord || at + other.size() <= w + own.size();
                    }
                }
                if (!insideTheWord) found.push_back(where + ": \"" + Utf8Of(other) + "\" for " + Utf8Of(term.thing));
            }
        }
    }
    return found;
}

// A message's Japanese as it reads: the break marks left out, a no-break blank as a blank, the
// placeholders kept ("{0} 秒").
std::wstring AsRead(const wchar_t* japanese)
{
    std::wstring text = japanese;
    for (size_t at; (at = text.find(L"{/}")) != std::wstring::npos;) text.erase(at, 3);
    for (size_t at; (at = text.find(L"{_}")) != std::wstring::npos;) text.replace(at, 3, L" ");
    return text;
}

std::string FileBesideThisProgram(const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.erase(folder.find_last_of(L'\\') + 1);
    const UniqueFile file(CreateFileW((folder + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string bytes;
    char buffer[4096];
    for (DWORD read = 0; file && ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0;)
        bytes.append(buffer, read);
    return bytes;
}

// One word for one thing: no Japanese message and no line of README.ja.txt uses a form the
// glossary rules out.
TEST(JapaneseGlossary, NoMessageAndNoLineOfTheReadmeUsesAFormItRulesOut)
{
    std::vector<std::string> found;
    for (unsigned id = 0; id < static_cast<unsigned>(Msg::Count); ++id) {
        const std::vector<std::string> more =
            GlossaryForms(AsRead(message_check::TABLE[id].japanese), "message " + std::to_string(id));
        found.insert(found.end(), more.begin(), more.end());
    }
    const std::string readme = FileBesideThisProgram(L"README.ja.txt");
    ASSERT_FALSE(readme.empty()) << "README.ja.txt was not copied beside the tests";
    const std::wstring text = WideFromCodePage(readme, 932);
    size_t line = 1;
    for (size_t start = 0; start < text.size(); ++line) {
        const size_t end = text.find(L'\n', start);
        const std::vector<std::string> more =
            GlossaryForms(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start),
                          "README.ja.txt:" + std::to_string(line));
        found.insert(found.end(), more.begin(), more.end());
        start = end == std::wstring::npos ? text.size() : end + 1;
    }
    EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
}

// The check finds a ruled-out form where it stands, and not inside the glossary's own word.
TEST(JapaneseGlossary, FindsAFormOnlyOutsideTheWordItselfHolds)
{
    EXPECT_EQ(GlossaryForms(L"Ctrl+C キーを押します", "x").size(), 0u);
    EXPECT_EQ(GlossaryForms(L"Ctrl+C を押します", "x").size(), 1u);
    EXPECT_EQ(GlossaryForms(L"惜しい例: 大文字と小文字", "x").size(), 1u);
    EXPECT_EQ(GlossaryForms(L"受信コマンドをポストしました", "x").size(), 1u);
    // The Latin name of a character is ruled out with its noun, not as letters inside another word.
    EXPECT_EQ(GlossaryForms(L"EM ダッシュ U+2014", "x").size(), 1u);
    EXPECT_EQ(GlossaryForms(L"ANSI コード ページ 932、OEM コード ページ 437", "x").size(), 0u);
}

}  // namespace
