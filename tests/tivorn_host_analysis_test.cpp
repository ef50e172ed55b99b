// The host tool's analysis as a pure function: window facts in, findings out, no window needed;
// then the findings in words in both languages, and the facts that only a hook can fake.
#include "analysis.h"
#include "case_name.h"
#include "desktop_windows.h"
#include "module_patch.h"
#include "rendering.h"
#include "text_format.h"
#include "window_facts.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Characters as code page 932 gives them; the table below never asks the system to convert.
TitleCharacter Character(const std::wstring& original, const std::string& bytes, const std::wstring& read)
{
    TitleCharacter character;
    character.original = original;
    character.bytes = bytes;
    character.read = read;
    return character;
}

std::vector<TitleCharacter> Plain(const std::string& text)
{
    std::vector<TitleCharacter> characters;
    for (const char c : text) {
        const std::wstring unit(1, static_cast<wchar_t>(static_cast<unsigned char>(c)));
        characters.push_back(Character(unit, std::string(1, c), unit));
    }
    return characters;
}

TitleCharacter DoubleByte(const wchar_t* original, const char* bytes)
{
    return Character(original, bytes, original);
}

TitleCharacter Lost(const wchar_t* original)
{
    TitleCharacter character = Character(original, "?", L"?");
    character.lost = true;
    return character;
}

TitleCharacter BecameLookAlike(const wchar_t* original, const char* bytes)
{
    TitleCharacter character = Character(original, bytes, std::wstring(bytes, bytes + strlen(bytes)));
    character.lookAlike = true;
    return character;
}

TitleCharacter CutAfterFirstByte(const wchar_t* original, const char* bytes)
{
    TitleCharacter character = Character(original, std::string(bytes, 1), L"");
    character.cut = true;
    return character;
}

std::vector<TitleCharacter> operator+(std::vector<TitleCharacter> a, const std::vector<TitleCharacter>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<TitleCharacter> operator+(std::vector<TitleCharacter> a, const TitleCharacter& b)
{
    a.push_back(b);
    return a;
}

std::string Bytes(const std::vector<TitleCharacter>& characters)
{
    std::string bytes;
    for (const TitleCharacter& character : characters) bytes += character.bytes;
    return bytes;
}

// The facts of a window with this title; one longer than the bytes read is cut as the plug-in cuts it.
WindowFacts Facts(const std::vector<TitleCharacter>& whole, ChildSurvey children = {})
{
    WindowFacts facts;
    facts.codePage = 932;
    facts.visible = true;
    for (const TitleCharacter& character : whole) {
        facts.wideTitle += character.original;
        const size_t room = TITLE_BYTES_READ - facts.title.size();
        if (room == 0) break;
        TitleCharacter read = character;
        if (read.bytes.size() > room) read = CutAfterFirstByte(character.original.c_str(), character.bytes.c_str());
        facts.title += read.bytes;
        facts.characters.push_back(read);
    }
    if (Bytes(whole).size() > facts.title.size()) {
        facts.wholeTitle = Bytes(whole);
        facts.wholeCharacters = whole;
    }
    const TitleForm form = ClassifyTitle(facts.title);
    facts.check = {form, form == TitleForm::ExactName && children.frameDepth == 1};
    facts.children = children;
    return facts;
}

constexpr size_t ANY = static_cast<size_t>(-1);

struct ExpectedFinding {
    Reason reason;
    bool wholeTitle = false;
    const char* bytes = nullptr;  // checked when given
    size_t number = ANY;          // checked when given
};

struct AnalysisCase {
    const char* name;
    WindowFacts facts;
    Verdict verdict;
    std::vector<ExpectedFinding> reasons;  // none: not a near miss
    std::vector<Reason> details;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const AnalysisCase& c, std::ostream* out)
{
    *out << c.name;
}

class Analysis : public testing::TestWithParam<AnalysisCase> {};

TEST_P(Analysis, GivesTheVerdictAndEveryReasonFromTheFactsAlone)
{
    const AnalysisCase& c = GetParam();
    const Findings findings = Analyze(c.facts);
    EXPECT_EQ(findings.verdict, c.verdict);
    EXPECT_EQ(findings.passes, c.facts.check.passes());
    EXPECT_EQ(findings.nearMiss, !c.reasons.empty());
    ASSERT_EQ(findings.reasons.size(), c.reasons.size());
    for (size_t i = 0; i < c.reasons.size(); ++i) {
        const Finding& found = findings.reasons[i];
        const ExpectedFinding& expected = c.reasons[i];
        EXPECT_EQ(found.reason, expected.reason) << "reason " << i;
        EXPECT_EQ(found.wholeTitle, expected.wholeTitle) << "reason " << i;
        if (expected.bytes != nullptr) {
            EXPECT_EQ(found.bytes, expected.bytes) << "reason " << i;
        }
        if (expected.number != ANY) {
            EXPECT_EQ(found.number, expected.number) << "reason " << i;
        }
    }
    std::vector<Reason> details;
    for (const Finding& detail : findings.details) details.push_back(detail.reason);
    EXPECT_EQ(details, c.details);
}

ChildSurvey Children(std::vector<std::string> classes, int frameDepth)
{
    ChildSurvey survey;
    survey.directChildClasses = std::move(classes);
    survey.frameDepth = frameDepth;
    return survey;
}

const TitleCharacter FULL_WIDTH_SPACE = DoubleByte(L"\u3000", "\x81\x40");
const TitleCharacter INBOX_KANJI_LAST = DoubleByte(L"\u7BB1", "\x94\xA0");  // 箱
const TitleCharacter RECEIVE_KANJI = DoubleByte(L"\u53D7", "\x8E\xF3");     // 受
const std::vector<TitleCharacter> INBOX_KANJI{DoubleByte(L"\u53D7", "\x8E\xF3"), DoubleByte(L"\u4FE1", "\x90\x4D"),
                                              INBOX_KANJI_LAST};
const std::vector<TitleCharacter> FULL_WIDTH_NAME{DoubleByte(L"\uFF31", "\x82\x70"), DoubleByte(L"\uFF55", "\x82\x95"),
                                                  DoubleByte(L"\uFF49", "\x82\x89"), DoubleByte(L"\uFF4C", "\x82\x8C"),
                                                  DoubleByte(L"\uFF50", "\x82\x90"), DoubleByte(L"\uFF45", "\x82\x85"),
                                                  DoubleByte(L"\uFF4E", "\x82\x8E")};
const std::vector<TitleCharacter> LONG_START = Plain(std::string(1015, 'a'));
const std::vector<TitleCharacter> HOW_TO_USE{DoubleByte(L"\u306E", "\x82\xCC"), DoubleByte(L"\u4F7F", "\x8E\x67"),
                                             DoubleByte(L"\u3044", "\x82\xA2"), DoubleByte(L"\u65B9", "\x95\xFB")};

INSTANTIATE_TEST_SUITE_P(
    Titles, Analysis,
    testing::Values(
        AnalysisCase{"Ending", Facts(Plain("Inbox - Quilpen")), Verdict::Ending, {}, {}},
        AnalysisCase{"ExactWithFrame",
                     Facts(Plain("Quilpen"), Children({"AfxMDIFrame42s"}, 1)),
                     Verdict::ExactWithFrame,
                     {},
                     {}},
        AnalysisCase{"EndingAloneTooShort",
                     Facts(Plain("- Quilpen")),
                     Verdict::TooShort,
                     {{Reason::NameAloneTooShort, false, "- Quilpen", 9}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"BlanksAfterName",
                     Facts(Plain("Inbox - Quilpen  ")),
                     Verdict::WrongEnding,
                     {{Reason::BlanksAfterName, false, "  "}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"CarriageReturnAfterName",
                     Facts(Plain("Inbox - Quilpen\r")),
                     Verdict::WrongEnding,
                     {{Reason::CharactersAfterName}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"FullWidthSpaceAfterName",
                     Facts(Plain("Inbox - Quilpen") + FULL_WIDTH_SPACE),
                     Verdict::WrongEnding,
                     {{Reason::CharactersAfterName}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"ThreeCharactersAfterName",
                     Facts(Plain("Quilpen 32")),
                     Verdict::WrongEnding,
                     {{Reason::CharactersAfterName}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"LetterCase",
                     Facts(Plain("Inbox - quilpen")),
                     Verdict::LetterCase,
                     {{Reason::NameLetterCase, false, "quilpen"}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"FullWidthName",
                     Facts(Plain("Inbox - ") + FULL_WIDTH_NAME),
                     Verdict::WrongEnding,
                     {{Reason::NameFullWidth}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"FullWidthSpaceBeforeName",
                     Facts(Plain("Inbox -") + FULL_WIDTH_SPACE + Plain("Quilpen")),
                     Verdict::WrongEnding,
                     {{Reason::LookAlikeBlank}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"HyphenWithoutBlank",
                     Facts(Plain("Inbox -Quilpen")),
                     Verdict::WrongEnding,
                     {{Reason::NoBlankAfterHyphen}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"NameRightAfterKanji",
                     Facts(INBOX_KANJI + Plain("Quilpen")),
                     Verdict::WrongEnding,
                     {{Reason::NameAfterOther}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"FullWidthHyphenMinus",
                     Facts(Plain("Inbox ") + DoubleByte(L"\uFF0D", "\x81\x7C") + Plain(" Quilpen")),
                     Verdict::WrongEnding,
                     {{Reason::LookAlikeHyphen}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"EnDashLost",
                     Facts(Plain("Inbox ") + Lost(L"\u2013") + Plain(" Quilpen")),
                     Verdict::WrongEnding,
                     {{Reason::LookAlikeHyphen}},
                     {Reason::CharactersReadOtherwise, Reason::LastBytesRead}},
        AnalysisCase{"NoHyphenAfterKanji",
                     Facts(INBOX_KANJI + Plain(" Quilpen")),
                     Verdict::WrongEnding,
                     {{Reason::NoHyphen}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"NoHyphenAtTheStart",
                     Facts(Plain(" Quilpen")),
                     Verdict::TooShort,
                     {{Reason::NoHyphen}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"SevenBytesOneLetterOff",
                     Facts(Plain("Quilpem")),
                     Verdict::NotExactName,
                     {{Reason::ByteDiffers, false, "m", 7}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"ExactFrameOnGrandchild",
                     Facts(Plain("Quilpen"), Children({"QuilpenTestPane"}, 2)),
                     Verdict::ExactWithoutFrame,
                     {{Reason::FrameDeeper, false, nullptr, 2}, {Reason::ChildClasses}},
                     {}},
        AnalysisCase{"ExactFrameClassOneLetterMore",
                     Facts(Plain("Quilpen"), Children({"AfxMDIFrame42sd"}, 0)),
                     Verdict::ExactWithoutFrame,
                     {{Reason::FrameClassOneOff}, {Reason::ChildClasses}},
                     {}},
        AnalysisCase{"ExactFrameClassOneLetterLess",
                     Facts(Plain("Quilpen"), Children({"Static", "AfxMDIFrame42"}, 0)),
                     Verdict::ExactWithoutFrame,
                     {{Reason::FrameClassOneOff}, {Reason::ChildClasses}},
                     {}},
        AnalysisCase{"ExactFrameClassOneLetterReplaced",
                     Facts(Plain("Quilpen"), Children({"AfxMDIFrame42x"}, 0)),
                     Verdict::ExactWithoutFrame,
                     {{Reason::FrameClassOneOff}, {Reason::ChildClasses}},
                     {}},
        AnalysisCase{
            "ExactWithoutChildren", Facts(Plain("Quilpen")), Verdict::ExactWithoutFrame, {{Reason::NoChildren}}, {}},
        AnalysisCase{"EndingBeyondTheBytesRead",
                     Facts(LONG_START + Plain("- Quilpen")),
                     Verdict::WrongEnding,
                     {{Reason::EndingCutOff, false, "aaaaaaa- Quilpen", 1024}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"LongTitleEndingInX",
                     Facts(LONG_START + Plain(" - Quilpen x")),
                     Verdict::WrongEnding,
                     {{Reason::ReadPartEnds, false, "aaaaaaaa - Quilp", 1027}, {Reason::CharactersAfterName, true}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"LongTitleInLowerCase",
                     Facts(LONG_START + Plain(" - quilpen")),
                     Verdict::WrongEnding,
                     {{Reason::ReadPartEnds}, {Reason::NameLetterCase, true, "quilpen"}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"LongTitleEndingInAFullWidthSpace",
                     Facts(LONG_START + Plain(" - Quilpen") + FULL_WIDTH_SPACE),
                     Verdict::WrongEnding,
                     {{Reason::ReadPartEnds}, {Reason::CharactersAfterName, true}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"LongTitleEndingInAKanji",
                     Facts(LONG_START + Plain("- Quilpen") + RECEIVE_KANJI),
                     Verdict::WrongEnding,
                     {{Reason::ReadPartEnds}, {Reason::CharactersAfterName, true}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"CutInsideADoubleByteCharacter",
                     Facts(Plain(std::string(1022, 'a')) + RECEIVE_KANJI + Plain(" - Quilpen")),
                     Verdict::WrongEnding,
                     {{Reason::EndingCutOff, false, nullptr, 1034}},
                     {Reason::CutSplitCharacter, Reason::LastBytesRead}},
        AnalysisCase{"CutInsideADoubleByteCharacterOfAPlainTitle",
                     Facts(Plain(std::string(1022, 'a')) + RECEIVE_KANJI + Plain(" z")),
                     Verdict::WrongEnding,
                     {},
                     {Reason::CutSplitCharacter}},
        AnalysisCase{"LookAlikeLetterPasses",
                     Facts(Plain("Inbox - Quilp") + BecameLookAlike(L"\u00E9", "e") + Plain("n")),
                     Verdict::Ending,
                     {},
                     {Reason::CharactersReadOtherwise}},
        // Titles of an ordinary desktop that only contain the name: plain non-matches.
        AnalysisCase{"ExplorerFolder", Facts(Plain("quilpen32-1.0-win32")), Verdict::WrongEnding, {}, {}},
        AnalysisCase{"ArchiveName", Facts(Plain("quilpen32-1.0-win32.zip")), Verdict::WrongEnding, {}, {}},
        AnalysisCase{"BrowserTab",
                     Facts(Plain("Quilpen") + HOW_TO_USE + Plain(" - ") + INBOX_KANJI + Plain(" - Browser")),
                     Verdict::WrongEnding,
                     {},
                     {}},
        AnalysisCase{"ToolsConsole",
                     Facts(Plain("C:\\Windows\\system32\\cmd.exe - tivorn_host  windows")),
                     Verdict::WrongEnding,
                     {},
                     {}},
        AnalysisCase{"ToolsConsoleInTheArchiveFolder",
                     Facts(Plain("C:\\Users\\kenji\\Downloads\\quilpen32-1.0-win32\\tivorn_host.exe  windows")),
                     Verdict::WrongEnding,
                     {},
                     {}},
        AnalysisCase{"ToolsOwnName", Facts(Plain("tivorn_host.exe")), Verdict::WrongEnding, {}, {}},
        AnalysisCase{"NameFirst", Facts(Plain("Quilpen - Inbox")), Verdict::WrongEnding, {}, {}},
        AnalysisCase{"NameInsideAWord", Facts(Plain("Inbox - AntiQuilpen")), Verdict::WrongEnding, {}, {}},
        AnalysisCase{"SevenOtherBytes", Facts(Plain("Inbox 7")), Verdict::NotExactName, {}, {}},
        AnalysisCase{"Untitled", Facts(Plain("")), Verdict::NoTitle, {}, {}}),
    CaseName());

// A desktop of windows with these facts, in enumeration order.
struct DesktopCase {
    const char* name;
    std::vector<WindowFacts> desktop;
    DWORD ownLevel;
    size_t target;  // index of the window that gets the command; ANY for none
    std::vector<Warning> warnings;
};

WindowFacts Window(const char* title, bool visible, bool hung, DWORD level)
{
    WindowFacts facts = Facts(Plain(title));
    facts.visible = visible;
    facts.hung = hung;
    facts.process.integrity = {true, level};
    return facts;
}

void PrintTo(const DesktopCase& c, std::ostream* out)
{
    *out << c.name;
}

class DesktopAnalysis : public testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopAnalysis, NamesTheTargetAndWarnsWhenTheCommandWouldNotAct)
{
    const DesktopCase& c = GetParam();
    std::vector<Findings> findings;
    for (const WindowFacts& facts : c.desktop) findings.push_back(Analyze(facts));
    const DesktopFindings summary = AnalyzeDesktop(c.desktop, findings, {true, c.ownLevel});
    EXPECT_EQ(summary.target, c.target == ANY ? nullptr : &c.desktop[c.target]);
    EXPECT_EQ(summary.warnings, c.warnings);
}

constexpr DWORD MEDIUM = SECURITY_MANDATORY_MEDIUM_RID;
constexpr DWORD HIGH = SECURITY_MANDATORY_HIGH_RID;

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopAnalysis,
    testing::Values(
        DesktopCase{"OneShownTarget",
                    {Window("Untitled - Notepad", true, false, MEDIUM), Window("Inbox - Quilpen", true, false, MEDIUM)},
                    MEDIUM,
                    1,
                    {}},
        DesktopCase{"NothingPasses",
                    {Window("Untitled - Notepad", true, false, MEDIUM)},
                    MEDIUM,
                    ANY,
                    {Warning::NothingPasses}},
        DesktopCase{"TwoPass",
                    {Window("Inbox - Quilpen", true, false, MEDIUM), Window("Drafts - Quilpen", true, false, MEDIUM)},
                    MEDIUM,
                    0,
                    {Warning::SeveralPass}},
        DesktopCase{
            "HiddenTarget", {Window("Inbox - Quilpen", false, false, MEDIUM)}, MEDIUM, 0, {Warning::TargetHidden}},
        DesktopCase{"HungTarget", {Window("Inbox - Quilpen", true, true, MEDIUM)}, MEDIUM, 0, {Warning::TargetHung}},
        DesktopCase{"TargetRunsAsAdministrator",
                    {Window("Inbox - Quilpen", true, false, HIGH)},
                    MEDIUM,
                    0,
                    {Warning::TargetHigherIntegrity}},
        DesktopCase{"BothRunAsAdministrator", {Window("Inbox - Quilpen", true, false, HIGH)}, HIGH, 0, {}},
        DesktopCase{"ToolRunsAsAdministrator", {Window("Inbox - Quilpen", true, false, MEDIUM)}, HIGH, 0, {}}),
    CaseName());

struct RenderingCase {
    const char* name;
    Finding finding;
    const wchar_t* english;
    const wchar_t* japanese;
};

Finding With(Reason reason, std::vector<TitleCharacter> characters, std::string bytes = "", size_t number = 0,
             bool wholeTitle = false)
{
    Finding finding(reason);
    finding.characters = std::move(characters);
    finding.bytes = std::move(bytes);
    finding.number = number;
    finding.wholeTitle = wholeTitle;
    return finding;
}

void PrintTo(const RenderingCase& c, std::ostream* out)
{
    *out << c.name;
}

class Rendering : public testing::TestWithParam<RenderingCase> {};

TEST_P(Rendering, SaysTheFindingInBothLanguages)
{
    EXPECT_EQ(ReasonText(Language::English, GetParam().finding, 932), GetParam().english);
    EXPECT_EQ(ReasonText(Language::Japanese, GetParam().finding, 932), GetParam().japanese);
}

INSTANTIATE_TEST_SUITE_P(
    Findings, Rendering,
    testing::Values(
        RenderingCase{
            "CarriageReturnNamed", With(Reason::CharactersAfterName, Plain("\r")),
            L"1 more character(s) after \"Quilpen\": carriage return (0D); the title must end in \"- Quilpen\"",
            L"\"Quilpen\" の後にさらに 1 文字あります: 復帰 (CR) (0D)。タイトルは \"- Quilpen\" "
            L"で終わる必要があります"},
        RenderingCase{"FullWidthSpaceNamed", With(Reason::CharactersAfterName, {FULL_WIDTH_SPACE}),
                      L"1 more character(s) after \"Quilpen\": full-width space U+3000 (81 40); the title must end in "
                      L"\"- Quilpen\"",
                      L"\"Quilpen\" の後にさらに 1 文字あります: 全角スペース U+3000 (81 40)。タイトルは \"- Quilpen\" "
                      L"で終わる必要があります"},
        RenderingCase{
            "VisibleCharactersQuoted", With(Reason::CharactersAfterName, Plain(" x") + Plain("\t")),
            L"3 more character(s) after \"Quilpen\": \" x\" (20 78), tab (09); the title must end in \"- Quilpen\"",
            L"\"Quilpen\" の後にさらに 3 文字あります: \" x\" (20 78), タブ (09)。タイトルは \"- Quilpen\" "
            L"で終わる必要があります"},
        RenderingCase{"LostEnDash", With(Reason::LookAlikeHyphen, {Lost(L"\u2013")}),
                      L"the hyphen before \"Quilpen\" is a look-alike: en dash U+2013, which the ANSI code page 932 "
                      L"cannot hold: it became \"?\" (3F); the test wants the hyphen-minus \"-\" (2D)",
                      L"\"Quilpen\" の前のハイフンは似た別の文字です: EN ダッシュ U+2013。ANSI コード ページ 932 "
                      L"にない文字のため "
                      L"\"?\" (3F) になりました。テストが求めるのは半角のハイフンマイナス \"-\" (2D) です"},
        RenderingCase{"CutSplitACharacter", With(Reason::CutSplitCharacter, {}, "\x8E", 1023),
                      L"the 1,023 bytes read end in <8E>, the first byte of a double-byte character: the cut split it",
                      L"読み取られた 1,023 バイトは <8E> で終わります。これは 2 バイト文字の 1 "
                      L"バイト目で、読み取りの区切りが文字を分断しました"},
        RenderingCase{
            "EndingCutOff", With(Reason::EndingCutOff, {}, "aaa- Quilpen", 1024),
            L"the title is 1024 bytes, but the plug-in reads only the first 1,023: its ending \"aaa- Quilpen\" "
            L"(61 61 61 2D 20 51 75 69 6C 70 65 6E) lies beyond them",
            L"タイトルは 1024 バイトですが、プラグインは最初の 1,023 バイトしか読みません。末尾の \"aaa- Quilpen\" "
            L"(61 61 61 2D 20 51 75 69 6C 70 65 6E) はその先にあります"},
        RenderingCase{
            "WholeTitleLetterCase", With(Reason::NameLetterCase, {}, "quilpen", 0, true),
            L"the whole title would fail too: letter case: the title has \"quilpen\", the test wants "
            L"\"Quilpen\" exactly",
            L"タイトル全体でも通りません: 大文字と小文字: タイトルは \"quilpen\" ですが、テストは大文字・小文字も同じ "
            L"\"Quilpen\" を求めます"}),
    CaseName());

TEST(RenderingVerdicts, MeanTheSameInBothLanguages)
{
    EXPECT_EQ(VerdictText(Language::English, Verdict::Ending), L"MAIL CLIENT: ends in \"- Quilpen\"");
    EXPECT_EQ(VerdictText(Language::Japanese, Verdict::Ending), L"メール クライアント: 末尾が \"- Quilpen\" です");
    EXPECT_EQ(VerdictText(Language::English, Verdict::WrongEnding), L"not it: does not end in \"- Quilpen\"");
    EXPECT_EQ(VerdictText(Language::Japanese, Verdict::WrongEnding), L"対象外: 末尾が \"- Quilpen\" ではありません");
}

TEST(RenderingTitles, ShowBytesNoCharacterStandsForAsBytes)
{
    EXPECT_EQ(ShownTitle(Language::English, Plain("ab") + CutAfterFirstByte(L"\u53D7", "\x8E\xF3"), 120), L"ab<8E>");
    EXPECT_EQ(ShownTitle(Language::English, Plain("Inbox - Quilpen\r\n"), 120), L"Inbox - Quilpen<0D><0A>");
}

TEST(RenderingTitles, KeepTheLineOfALongTitleWithin120ColumnsInBothLanguages)
{
    const WindowFacts facts = Facts(Plain(std::string(1022, 'a')) + RECEIVE_KANJI + Plain(" - Quilpen"));
    const Findings findings = Analyze(facts);
    for (const Language language : {Language::English, Language::Japanese}) {
        const std::wstring line = WindowLine(language, L"[1234] ", facts, findings, false);
        EXPECT_LE(DisplayWidth(line), LINE_COLUMNS) << testing::PrintToString(line);
        EXPECT_NE(line.find(L"<8E>\"  "), std::wstring::npos) << testing::PrintToString(line);
        for (const std::wstring& detail : DetailLines(language, facts, findings)) {
            size_t start = 0;
            for (size_t end; (end = detail.find(L'\n', start)) != std::wstring::npos; start = end + 1)
                EXPECT_LE(end - start, LINE_COLUMNS);
            EXPECT_LE(DisplayWidth(detail.substr(start)), LINE_COLUMNS);
        }
    }
}

// A thread that has not taken its messages for a while owns windows that count as not responding.
void AnswerMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Windows refuses a post to a program of a higher integrity level. Wine has no such levels, so a
// hook on the facts code's own imports raises the level of every token opened for another process
// handle than this process's pseudo handle: the window's process, as the facts code opens it.
using OpenProcessTokenFunction = BOOL(WINAPI*)(HANDLE, DWORD, PHANDLE);
using GetTokenInformationFunction = BOOL(WINAPI*)(HANDLE, TOKEN_INFORMATION_CLASS, LPVOID, DWORD, PDWORD);

HANDLE g_windowProcessToken = nullptr;

FARPROC Advapi32(const char* name)
{
    return GetProcAddress(GetModuleHandleA("advapi32.dll"), name);
}

BOOL WINAPI OpenProcessTokenNoted(HANDLE process, DWORD access, PHANDLE token)
{
    const auto real = reinterpret_cast<OpenProcessTokenFunction>(reinterpret_cast<void*>(Advapi32("OpenProcessToken")));
    const BOOL opened = real(process, access, token);
    if (opened && process != GetCurrentProcess()) g_windowProcessToken = *token;
    return opened;
}

BOOL WINAPI GetTokenInformationRaised(HANDLE token, TOKEN_INFORMATION_CLASS kind, LPVOID buffer, DWORD size,
                                      PDWORD needed)
{
    const auto real =
        reinterpret_cast<GetTokenInformationFunction>(reinterpret_cast<void*>(Advapi32("GetTokenInformation")));
    const BOOL got = real(token, kind, buffer, size, needed);
    if (got && kind == TokenIntegrityLevel && token == g_windowProcessToken && buffer != nullptr) {
        const PSID sid = static_cast<TOKEN_MANDATORY_LABEL*>(buffer)->Label.Sid;
        *GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1u) += 0x1000;  // one level up
    }
    return got;
}

// The lines as one text, a wrapped line's continuation joined back to it.
std::wstring Joined(const std::vector<std::wstring>& lines)
{
    std::wstring joined;
    for (const std::wstring& line : lines) joined += line + L"\n";
    for (size_t at; (at = joined.find(L"\n    ")) != std::wstring::npos;) joined.replace(at, 5, L" ");
    return joined;
}

TEST(IntegrityLevels, AWindowOfAHigherLevelGetsTheWarningAndTheCure)
{
    TestWindow window("Inbox - Quilpen", true);
    AnswerMessages();
    const IntegrityLevel own = OwnIntegrityLevel();
    ASSERT_TRUE(own.known) << "the token's integrity level cannot be read";
    ProcessCache unhooked;
    const WindowFacts same = ReadWindowFacts(window.handle(), unhooked);
    EXPECT_EQ(same.process.integrity.rid, own.rid);
    EXPECT_TRUE(AnalyzeDesktop({same}, {Analyze(same)}, own).warnings.empty());

    const HMODULE facts = GetModuleHandleA(nullptr);  // the facts code is linked into this program
    ImportHook open(facts, "advapi32.dll", "OpenProcessToken", reinterpret_cast<void*>(OpenProcessTokenNoted));
    ImportHook read(facts, "advapi32.dll", "GetTokenInformation", reinterpret_cast<void*>(GetTokenInformationRaised));
    ProcessCache hooked;
    const WindowFacts higher = ReadWindowFacts(window.handle(), hooked);
    ASSERT_TRUE(higher.process.integrity.known);
    EXPECT_GT(higher.process.integrity.rid, OwnIntegrityLevel().rid);
    const std::vector<WindowFacts> desktop{higher};  // the findings point into it
    const DesktopFindings summary = AnalyzeDesktop(desktop, {Analyze(higher)}, OwnIntegrityLevel());
    EXPECT_EQ(summary.warnings, std::vector<Warning>{Warning::TargetHigherIntegrity});
    const std::wstring english = Joined(TargetLines(Language::English, summary, OwnIntegrityLevel()));
    EXPECT_NE(english.find(L"Windows refuses a post from a lower level (ERROR_ACCESS_DENIED), yet Retreive returns 0"),
              std::wstring::npos);
    EXPECT_NE(english.find(L"cure: run Tivorn and the mail client at the same level"), std::wstring::npos);
    const std::wstring japanese = Joined(TargetLines(Language::Japanese, summary, OwnIntegrityLevel()));
    EXPECT_NE(japanese.find(L"整合性レベル"), std::wstring::npos);
    EXPECT_NE(japanese.find(L"同じレベルで実行してください"), std::wstring::npos);
}

TEST(WindowFactsOfARealWindow, NameItsProgramAndReadItOnce)
{
    TestWindow window("Inbox - Quilpen", true);
    AnswerMessages();
    ProcessCache processes;
    const WindowFacts facts = ReadWindowFacts(window.handle(), processes);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    EXPECT_EQ(lstrcmpiW(facts.process.image.c_str(), self), 0) << facts.process.image.size();
    EXPECT_EQ(facts.pid, GetCurrentProcessId());
    EXPECT_TRUE(facts.visible);
    EXPECT_FALSE(facts.hung);
    EXPECT_TRUE(facts.check.passes());
    EXPECT_EQ(processes.size(), 1u) << "the process is read once and kept";
}

}  // namespace
