// The host tool's analysis as a pure function: window facts in, findings out, no window needed;
// then the findings in words in both languages, the printers on surveys made up here, and the facts
// that only a hook can fake.
#include "analysis.h"
#include "case_name.h"
#include "desktop_windows.h"
#include "execute_report.h"
#include "line_layout.h"
#include "messages.h"
#include "module_patch.h"
#include "rendering.h"
#include "survey.h"
#include "text_conversion.h"
#include "title_cases.h"
#include "watch.h"
#include "window_facts.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks the tool's judging and its wording on window facts built in memory, then on a few real
// windows. Helpers build a title character by character, and Facts or FactsOfRow turns it into one
// window's facts. Analyze gives the findings for one window, Judge gives the survey of a whole
// desktop, and the printed lines are compared with literal text in English and Japanese. The
// made-up windows take their handles from one counter, and a copy keeps its handle, so two surveys
// can hold the same window. The integrity test also depends on two hooks that share one global
// token handle.
constexpr size_t COLUMNS = FILE_LINE_COLUMNS;  // the tool's lines in a file or a pipe

// Characters as code page 932 gives them; the tables below never ask the system to convert.
TitleCharacter Character(const std::wstring& original, const std::string& bytes, const std::wstring& read)
{
    // One character is held in three forms: the text in the window, the bytes the conversion made
    // of it, and what those bytes read back as. For U+53D7 these are U+53D7, 8E F3 and U+53D7; for
    // an en dash the code page cannot hold they are U+2013, 3F and a question mark. The lost and
    // cut marks keep their defaults here, and Lost and CutAfterFirstByte set them.
    TitleCharacter character;
    character.original = original;
    character.bytes = bytes;
    character.read = read;
    return character;
}

// Makes one character of each byte, with the same code unit as its original and as its reading.
// That fits ASCII text and control characters; a double-byte character has to come from
// DoubleByte, or its two bytes would count as two characters.
std::vector<TitleCharacter> Plain(const std::string& text)
{
    std::vector<TitleCharacter> characters;
    for (const char c : text) {
        // The cast through unsigned char comes first because plain char may be signed. A byte E9
        // would otherwise be widened to the code unit FFE9 instead of 00E9.
        const std::wstring unit(1, static_cast<wchar_t>(static_cast<unsigned char>(c)));
        characters.push_back(Character(unit, std::string(1, c), unit));
    }
    return characters;
}

// The bytes are written out by the caller and taken as given, so a case does not depend on the
// code pages of the system it runs on. The character reads back as itself, which means it is
// neither lost nor cut.
TitleCharacter DoubleByte(const wchar_t* original, const char* bytes)
{
    return Character(original, bytes, original);
}

// Stands for a character the code page cannot hold: the byte is a plain question mark, and only
// the original and the lost mark still tell what it was. A test that uses it therefore proves that
// the finding was made from the original character, since the byte is the same for each lost one.
TitleCharacter Lost(const wchar_t* original)
{
    TitleCharacter character = Character(original, "?", L"?");
    character.lost = true;
    return character;
}

// Keeps the first byte alone, as when the limit on the bytes read falls in the middle of a
// double-byte character. The reading is empty because half a character stands for nothing; 8E F3
// cut this way leaves 8E, which the tests below expect to see shown as <8E>.
TitleCharacter CutAfterFirstByte(const wchar_t* original, const char* bytes)
{
    TitleCharacter character = Character(original, std::string(bytes, 1), L"");
    character.cut = true;
    return character;
}

// The left side is taken by value, so a shared constant such as INBOX_KANJI can start a chain of
// additions and stay as it was. Additions run from left to right, so the growing title is the left
// operand at each step.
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

// Needed only when a title starts with a single character, as in RECEIVE_KANJI + Plain("Quilpen").
// It wraps that character in a vector and hands over to the first overload; the rest of the chain
// then has a vector on its left.
std::vector<TitleCharacter> operator+(const TitleCharacter& a, const std::vector<TitleCharacter>& b)
{
    return std::vector<TitleCharacter>{a} + b;
}

// Counts bytes, not characters, which is what the limit on the bytes read is about: the seven
// characters of FULL_WIDTH_NAME give 14 bytes here. Both Facts and the findings built by With take
// their bytes from this.
std::string Bytes(const std::vector<TitleCharacter>& characters)
{
    std::string bytes;
    for (const TitleCharacter& character : characters) bytes += character.bytes;
    return bytes;
}

// The facts of a window with this title; one longer than the bytes read is cut as the plug-in cuts it.
WindowFacts Facts(const std::vector<TitleCharacter>& whole, ChildSurvey children = {})
{
    // The title is filled one character at a time so that the cut falls where the byte limit is.
    // With 1,022 letters and then 8E F3, one byte of room is left: the kanji is replaced by its
    // first byte, the title is full at 1,023, and the next character ends the loop. The room
    // cannot go below zero, because a character longer than the room is cut to one byte and no
    // character here has more than two.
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
    // The whole title is kept only when something was cut off. An empty wholeTitle thus means that
    // the bytes read are all there is, and a title of exactly 1,023 bytes leaves it empty. The
    // real reader is held to the same rule in the last tests.
    if (Bytes(whole).size() > facts.title.size()) {
        facts.wholeTitle = Bytes(whole);
        facts.wholeCharacters = whole;
    }
    // The form is decided from the bytes that were read, not from the whole title, because the
    // plug-in sees no more than those. A frame child counts only for the exact name and only at
    // depth 1, so a window titled "- Quilpen" gains nothing from having one.
    const TitleForm form = ClassifyTitle(facts.title);
    facts.check = {form, form == TitleForm::ExactName && children.frameDepth == 1};
    facts.children = children;
    return facts;
}

void ExpectFindings(const Findings& findings, Verdict verdict, const std::vector<ExpectedFinding>& reasons,
                    const std::vector<Reason>& details)
{
    // A near miss and a non-empty list of reasons must go together, so the expected list alone
    // says which of the two is wanted. An unexpected reason fails both here and at the size check
    // below.
    EXPECT_EQ(findings.verdict, verdict);
    EXPECT_EQ(findings.nearMiss, !reasons.empty());
    // The sizes are asserted before the loop because the loop indexes the findings by the expected
    // list. A failure here leaves only this helper, not the test that called it, so the details
    // are then not compared.
    ASSERT_EQ(findings.reasons.size(), reasons.size());
    for (size_t i = 0; i < reasons.size(); ++i) {
        const Finding& found = findings.reasons[i];
        const ExpectedFinding& expected = reasons[i];
        EXPECT_EQ(found.reason, expected.reason) << "reason " << i;
        EXPECT_EQ(found.wholeTitle, expected.wholeTitle) << "reason " << i;
        // A null pointer means that the case makes no claim about the bytes, and ANY_NUMBER does
        // the same for the number further down. An empty string would be a claim: that the finding
        // carries no bytes.
        if (expected.bytes != nullptr) {
            EXPECT_EQ(found.bytes, expected.bytes) << "reason " << i;
        }
        if (expected.number != ANY_NUMBER) {
            EXPECT_EQ(found.number, expected.number) << "reason " << i;
        }
    }
    // Details are compared by their kind and order only; their bytes and numbers are not looked at
    // here. The order counts, since the two vectors must be equal element by element.
    std::vector<Reason> found;
    for (const Finding& detail : findings.details) found.push_back(detail.reason);
    EXPECT_EQ(found, details);
}

// The children the test bed gives a window, as the survey of its children reads them.
ChildSurvey SurveyOf(Child child)
{
    // The first member is the classes of the direct children, the second the depth at which a
    // frame window was found, with 0 for none. A frame below a pane therefore shows the pane's
    // class and depth 2 or 3. The class in other letter case still has depth 1, as Windows
    // compares class names without regard to case, while a class one letter longer or shorter has
    // depth 0.
    ChildSurvey survey;
    switch (child) {
    case Child::None: break;
    case Child::DirectFrame: survey = {{"AfxMDIFrame42s"}, 1}; break;
    case Child::PlainChild: survey = {{"QuilpenTestPane"}, 0}; break;
    case Child::GrandchildFrame: survey = {{"QuilpenTestPane"}, 2}; break;
    case Child::GreatGrandchildFrame: survey = {{"QuilpenTestPane"}, 3}; break;
    case Child::DirectFrameOtherCase: survey = {{"afxmdiframe42s"}, 1}; break;
    case Child::DirectFrameClassLonger: survey = {{"AfxMDIFrame42sd"}, 0}; break;
    case Child::DirectFrameClassWithDigit: survey = {{"AfxMDIFrame42s2"}, 0}; break;
    case Child::DirectFrameClassOneShort: survey = {{"AfxMDIFrame42"}, 0}; break;
    }
    return survey;
}

std::wstring From932(const std::string& bytes)
{
    // MultiByteToWideChar treats a length of 0 as an error, and an empty string has no bytes to
    // convert, so it is answered here.
    if (bytes.empty()) return L"";
    std::wstring wide(bytes.size(), L'\0');
    // The buffer has one code unit per byte, which is enough because code page 932 does not make
    // more units than it has bytes. The string is then shrunk to the count the call returns: 8E F3
    // 90 4D starts with four units and ends with two. The explicit length also means that no
    // terminator is counted.
    wide.resize(static_cast<size_t>(MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0],
                                                        static_cast<int>(wide.size()))));
    return wide;
}

// The facts the tool reads of a row's window, from the row alone: the bytes are code page 932's.
WindowFacts FactsOfRow(const TitleCase& row)
{
    WindowFacts facts;
    facts.visible = row.visible;
    facts.title = std::string(TitleBytesRead(row));
    // A row gives its Unicode title only when that differs from what its bytes say. Otherwise the
    // bytes are converted back, so that the facts have both forms, as they would for a window that
    // was read.
    facts.wideTitle = row.wideTitle.empty() ? From932(row.title) : row.wideTitle;
    DescribeTitle(facts, 932);
    const TitleForm form = ClassifyTitle(facts.title);
    facts.check = {form, form == TitleForm::ExactName && HasDirectFrameChild(row.children)};
    // Children are surveyed for the exact name only. For any other form the survey stays at its
    // default even if the row gives the window a child, so an expected finding about children in
    // such a row would fail.
    if (form == TitleForm::ExactName) facts.children = SurveyOf(row.children);
    return facts;
}

// Runs over the shared table of titles, so the same rows that describe real windows are judged
// here without any window.
class SharedTitles : public testing::TestWithParam<TitleCase> {};

TEST_P(SharedTitles, GiveTheVerdictAndEveryReasonFromTheFactsAlone)
{
    const TitleCase& row = GetParam();
    // A Unicode title's bytes are those this system's code page 932 made of it under Wine.
    if (!row.wideTitle.empty() && GetACP() != 932) GTEST_SKIP() << "the row's bytes are code page 932's";
    // Analyze gets nothing but the facts derived from the row. Its answer is checked twice:
    // passing against the rule the row itself gives, and then the verdict with each reason and
    // detail against what the row lists.
    const Findings findings = Analyze(FactsOfRow(row));
    EXPECT_EQ(findings.passes, RowPasses(row));
    ExpectFindings(findings, row.verdict, row.reasons, row.details);
}

INSTANTIATE_TEST_SUITE_P(Titles, SharedTitles, testing::ValuesIn(TitleCases()), CaseName());

// One made-up window and what must be said of it. The facts are built when the case is built, so a
// case needs no setup of its own, and the two lists are given in the order in which the findings
// must come.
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
    // The findings must repeat the plug-in's own test as the facts hold it. An analysis that found
    // a reason against a window that passes, or let one through that does not, would mislead the
    // user about where the command goes.
    EXPECT_EQ(findings.passes, c.facts.check.passes());
    ExpectFindings(findings, c.verdict, c.reasons, c.details);
}

// Builds the survey for a title that is exactly the name. The depth is given separately from the
// classes, so a case can claim a frame two levels down while it lists only the direct child above
// it.
ChildSurvey Children(std::vector<std::string> classes, int frameDepth)
{
    ChildSurvey survey;
    survey.directChildClasses = std::move(classes);
    survey.frameDepth = frameDepth;
    return survey;
}

// The characters are given as pairs of a code point and its code page 932 bytes, which must agree
// with each other: a wrong pair would test a character that no title can hold. The second byte of
// the prolonged sound mark, 5B, is also the ASCII code of an opening bracket, so it shows whether
// a title is read by characters or by single bytes.
const TitleCharacter FULL_WIDTH_SPACE = DoubleByte(L"\u3000", "\x81\x40");
const TitleCharacter PROLONGED_SOUND_MARK = DoubleByte(L"\u30FC", "\x81\x5B");
const TitleCharacter RECEIVE_KANJI = DoubleByte(L"\u53D7", "\x8E\xF3");  // 受
const std::vector<TitleCharacter> INBOX_KANJI{DoubleByte(L"\u53D7", "\x8E\xF3"), DoubleByte(L"\u4FE1", "\x90\x4D"),
                                              DoubleByte(L"\u7BB1", "\x94\xA0")};
// The name in full-width letters looks the same to a reader but has 14 bytes, none of them equal
// to the seven ASCII bytes of the name. It serves the case in which the name itself, not what
// stands before it, keeps a title from passing.
const std::vector<TitleCharacter> FULL_WIDTH_NAME{DoubleByte(L"\uFF31", "\x82\x70"), DoubleByte(L"\uFF55", "\x82\x95"),
                                                  DoubleByte(L"\uFF49", "\x82\x89"), DoubleByte(L"\uFF4C", "\x82\x8C"),
                                                  DoubleByte(L"\uFF50", "\x82\x90"), DoubleByte(L"\uFF45", "\x82\x85"),
                                                  DoubleByte(L"\uFF4E", "\x82\x8E")};
const std::vector<TitleCharacter> HOW_TO_USE{DoubleByte(L"\u306E", "\x82\xCC"), DoubleByte(L"\u4F7F", "\x8E\x67"),
                                             DoubleByte(L"\u3044", "\x82\xA2"), DoubleByte(L"\u65B9", "\x95\xFB")};

// Titles no window of the shared table has: what only the analysis itself must tell apart.
INSTANTIATE_TEST_SUITE_P(
    Titles, Analysis,
    testing::Values(
        AnalysisCase{"NameRightAfterKanji",
                     Facts(INBOX_KANJI + Plain("Quilpen")),
                     Verdict::WrongEnding,
                     {{Reason::NameAfterOther}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"NoHyphenAtTheStart",
                     Facts(Plain(" Quilpen")),
                     Verdict::NearMiss,
                     {{Reason::NoHyphen}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"ExactFrameClassOneLetterLessBesideAnother",
                     Facts(Plain("Quilpen"), Children({"Static", "AfxMDIFrame42"}, 0)),
                     Verdict::ExactWithoutFrame,
                     {{Reason::FrameClassOneOff}, {Reason::ChildClasses}},
                     {}},
        AnalysisCase{"ExactFrameClassOneLetterReplaced",
                     Facts(Plain("Quilpen"), Children({"AfxMDIFrame42x"}, 0)),
                     Verdict::ExactWithoutFrame,
                     {{Reason::FrameClassOneOff}},
                     {}},
        AnalysisCase{"CutInsideADoubleByteCharacterOfAPlainTitle",
                     Facts(Plain(std::string(1022, 'a')) + RECEIVE_KANJI + Plain(" z")),
                     Verdict::WrongEnding,
                     {},
                     {Reason::CutSplitCharacter}},
        AnalysisCase{"LongTitleCutInsideADoubleByteCharacterBeforeTheName",
                     Facts(Plain(std::string(1021, 'a')) + Plain(" ") + RECEIVE_KANJI + Plain("Quilpen")),
                     Verdict::WrongEnding,
                     {{Reason::ReadPartEnds}, {Reason::NameAfterOther, true}},
                     {Reason::CutSplitCharacter, Reason::LastBytesRead}},
        AnalysisCase{"StatusAfterTheNameInFullWidthBrackets",
                     Facts(Plain("Inbox - Quilpen") + DoubleByte(L"\uFF08", "\x81\x69") +
                           DoubleByte(L"\uFF12", "\x82\x51") + DoubleByte(L"\uFF09", "\x81\x6A")),
                     Verdict::WrongEnding,
                     {{Reason::CharactersAfterName}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"WaveDashBeforeTheName",
                     Facts(Plain("Inbox ") + DoubleByte(L"\u301C", "\x81\x60") + Plain(" Quilpen")),
                     Verdict::WrongEnding,
                     {{Reason::LookAlikeHyphen}},
                     {Reason::LastBytesRead}},
        // Titles of an ordinary desktop that only contain the name: plain non-matches.
        AnalysisCase{"BrowserTab",
                     Facts(Plain("Quilpen") + HOW_TO_USE + Plain(" - ") + INBOX_KANJI + Plain(" - Browser")),
                     Verdict::WrongEnding,
                     {},
                     {}},
        AnalysisCase{"ToolsConsoleInTheArchiveFolder",
                     Facts(Plain("C:\\Users\\kenji\\Downloads\\quilpen32-1.0-win32\\tivorn_host.exe  windows")),
                     Verdict::WrongEnding,
                     {},
                     {}},
        AnalysisCase{"ToolsOwnName", Facts(Plain("tivorn_host.exe")), Verdict::WrongEnding, {}, {}},
        AnalysisCase{"NameInsideAWord", Facts(Plain("Inbox - AntiQuilpen")), Verdict::WrongEnding, {}, {}},
        AnalysisCase{"LongWordAfterTheName", Facts(Plain("Quilpen Settings")), Verdict::WrongEnding, {}, {}},
        // Three characters after the name that are no status are still a near miss; a fourth makes it some other title.
        AnalysisCase{"MostCharactersAfterTheName",
                     Facts(Plain("Inbox - Quilpen...")),
                     Verdict::WrongEnding,
                     {{Reason::CharactersAfterName}},
                     {Reason::LastBytesRead}},
        AnalysisCase{"OneCharacterMoreAfterTheName", Facts(Plain("Inbox - Quilpen ...")), Verdict::WrongEnding, {}, {}},
        AnalysisCase{
            "BracketLeftOpenAfterTheName", Facts(Plain("Inbox - Quilpen [offline")), Verdict::WrongEnding, {}, {}}),
    CaseName());

// Which reason comes first (analysis.h): each reason that can come first does so once, with a
// reason or a form that would compete with it present.
struct PrecedenceCase {
    const char* name;
    // The facts are built so that two things are wrong with the window at once; a window with a
    // single fault could not show which reason wins.
    WindowFacts facts;
    Verdict verdict;
    Reason first;
    Reason competing;  // a later reason; the form when it is the verdict that competes
};

void PrintTo(const PrecedenceCase& c, std::ostream* out)
{
    *out << c.name;
}

class Precedence : public testing::TestWithParam<PrecedenceCase> {};

// Checks only the order of the reasons, not their full list. The first reason and the verdict must
// match exactly, while the competing reason may stand anywhere after the first.
TEST_P(Precedence, PutsTheRealReasonFirst)
{
    const PrecedenceCase& c = GetParam();
    const Findings findings = Analyze(c.facts);
    // Asserted, because the next line takes the front of the list, which an empty vector does not
    // have.
    ASSERT_FALSE(findings.reasons.empty());
    EXPECT_EQ(findings.reasons.front().reason, c.first);
    EXPECT_EQ(findings.verdict, c.verdict);
    if (c.competing == c.first) return;  // the form is the competitor: the verdict above says it
    // The search starts at index 1, so the first reason cannot count as the later one. A competing
    // reason that was dropped altogether fails here too: the user must be told both faults, with
    // the one to mend first at the head.
    bool later = false;
    for (size_t i = 1; i < findings.reasons.size(); ++i) later = later || findings.reasons[i].reason == c.competing;
    EXPECT_TRUE(later) << "the competing reason is said after the first";
}

// The long titles are counted to the byte. 1,012 letters, "- Quilpen" and two blanks make 1,023,
// so the bytes read end in blanks after the name, though the whole title of 1,032 bytes passes.
// 1,015 letters and " - quilpen" make 1,025, so the bytes read stop at "quilp" and the letter case
// shows only in the whole title. A change to these strings must keep the sums, or the cut falls
// elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Reasons, Precedence,
    testing::Values(
        // "Quilpen " with its frame child is 8 bytes, too short for either form, but the blank is what keeps it out.
        PrecedenceCase{"BlanksBeforeTheLength", Facts(Plain("Quilpen "), Children({"AfxMDIFrame42s"}, 1)),
                       Verdict::NearMiss, Reason::BlanksAfterName, Reason::BlanksAfterName},
        PrecedenceCase{"BlanksBeforeLetterCase", Facts(Plain("Inbox - quilpen ")), Verdict::WrongEnding,
                       Reason::BlanksAfterName, Reason::NameLetterCase},
        PrecedenceCase{"CharactersBeforeALookAlikeBlank",
                       Facts(Plain("Inbox -") + FULL_WIDTH_SPACE + Plain("Quilpen\r")), Verdict::WrongEnding,
                       Reason::CharactersAfterName, Reason::LookAlikeBlank},
        PrecedenceCase{"CarriageReturnBeforeTheLength", Facts(Plain("Quilpen\r")), Verdict::NearMiss,
                       Reason::CharactersAfterName, Reason::CharactersAfterName},
        PrecedenceCase{"LetterCaseBeforeTheBlank", Facts(Plain("Inbox -quilpen")), Verdict::WrongEnding,
                       Reason::NameLetterCase, Reason::NoBlankAfterHyphen},
        PrecedenceCase{"FullWidthNameBeforeTheHyphen",
                       Facts(Plain("Inbox ") + PROLONGED_SOUND_MARK + Plain(" ") + FULL_WIDTH_NAME),
                       Verdict::WrongEnding, Reason::NameFullWidth, Reason::LookAlikeHyphen},
        PrecedenceCase{"LookAlikeBlankBeforeTheHyphen",
                       Facts(Plain("Inbox ") + PROLONGED_SOUND_MARK + FULL_WIDTH_SPACE + Plain("Quilpen")),
                       Verdict::WrongEnding, Reason::LookAlikeBlank, Reason::LookAlikeHyphen},
        PrecedenceCase{"MissingBlankBeforeTheHyphen", Facts(Plain("Inbox ") + PROLONGED_SOUND_MARK + Plain("Quilpen")),
                       Verdict::WrongEnding, Reason::NoBlankAfterHyphen, Reason::LookAlikeHyphen},
        PrecedenceCase{"NameAfterOtherBeforeTheLength", Facts(RECEIVE_KANJI + Plain("Quilpen")), Verdict::NearMiss,
                       Reason::NameAfterOther, Reason::NameAfterOther},
        PrecedenceCase{"LookAlikeHyphenBeforeTheLength", Facts(Lost(L"\u2013") + Plain(" Quilpen")), Verdict::NearMiss,
                       Reason::LookAlikeHyphen, Reason::LookAlikeHyphen},
        PrecedenceCase{"NoHyphenBeforeTheLength", Facts(Plain(" Quilpen")), Verdict::NearMiss, Reason::NoHyphen,
                       Reason::NoHyphen},
        PrecedenceCase{"TheLengthIsTheForm", Facts(Plain("- Quilpen")), Verdict::TooShort, Reason::NameAloneTooShort,
                       Reason::NameAloneTooShort},
        PrecedenceCase{"ADeeperFrameBeforeTheChildren", Facts(Plain("Quilpen"), Children({"QuilpenTestPane"}, 2)),
                       Verdict::ExactWithoutFrame, Reason::FrameDeeper, Reason::ChildClasses},
        PrecedenceCase{"AFrameClassOneOffBeforeTheChildren",
                       Facts(Plain("Quilpen"), Children({"AfxMDIFrame42sd", "Static"}, 0)), Verdict::ExactWithoutFrame,
                       Reason::FrameClassOneOff, Reason::ChildClasses},
        PrecedenceCase{"NoChildrenIsTheForm", Facts(Plain("Quilpen")), Verdict::ExactWithoutFrame, Reason::NoChildren,
                       Reason::NoChildren},
        PrecedenceCase{"TheCutBeforeWhatTheBytesReadEndIn",
                       Facts(Plain(std::string(1012, 'a') + "- Quilpen  - Quilpen")), Verdict::WrongEnding,
                       Reason::EndingCutOff, Reason::EndingCutOff},
        PrecedenceCase{"TheBytesReadBeforeTheWholeTitle", Facts(Plain(std::string(1015, 'a') + " - quilpen")),
                       Verdict::WrongEnding, Reason::ReadPartEnds, Reason::NameLetterCase},
        PrecedenceCase{"SevenBytesInOrder", Facts(Plain("Qiulpen")), Verdict::NotExactName, Reason::ByteDiffers,
                       Reason::ByteDiffers}),
    CaseName());

// A plain test may carry the name of the parameterized fixture above, because the suites made from
// that fixture are registered under a prefix, as in Reasons/Precedence.
TEST(Precedence, SaysNothingOfTheBytesReadWhenTheWholeTitleWouldPass)
{
    // The first 1,023 bytes end in "- Quilpen  " (blanks after the name), but the whole title passes.
    const Findings findings = Analyze(Facts(Plain(std::string(1012, 'a') + "- Quilpen  - Quilpen")));
    // The count is the point here. The case in the table above would still pass if a second reason
    // about the trailing blanks followed the first, and a user would then look for blanks that the
    // whole title does not end in.
    ASSERT_EQ(findings.reasons.size(), 1u);
    EXPECT_EQ(findings.reasons.front().reason, Reason::EndingCutOff);
}

// Every blank and dash a Japanese Windows offers is a look-alike with a name of its own, in both languages.
struct LookAlikeCase {
    // The character is tried as a lost one in each row, even where code page 932 could hold it, so
    // that it has to be recognized by its code point.
    wchar_t character;
    bool dash;
    // Must contain " U+" after the name: the test splits the text there, and the Japanese text is
    // searched for the part from that blank on.
    const wchar_t* english;
};

// Puts each character in the place it imitates. A dash goes between blanks, as in "Inbox ?
// Quilpen", and a blank goes right after a real hyphen, as in "Inbox -?Quilpen", so the rest of
// the ending is right and one reason is expected. The byte is a question mark both times, and the
// reason has to tell a dash from a blank by the original character.
TEST(LookAlikes, NameEveryBlankAndDashAJapaneseWindowsOffers)
{
    const LookAlikeCase cases[] = {
        {0x00A0, false, L"no-break space U+00A0"},
        {0x2000, false, L"en quad U+2000"},
        {0x2001, false, L"em quad U+2001"},
        {0x2002, false, L"en space U+2002"},
        {0x2003, false, L"em space U+2003"},
        {0x2004, false, L"three-per-em space U+2004"},
        {0x2005, false, L"four-per-em space U+2005"},
        {0x2006, false, L"six-per-em space U+2006"},
        {0x2007, false, L"figure space U+2007"},
        {0x2008, false, L"punctuation space U+2008"},
        {0x2009, false, L"thin space U+2009"},
        {0x200A, false, L"hair space U+200A"},
        {0x200B, false, L"zero-width space U+200B"},
        {0x202F, false, L"narrow no-break space U+202F"},
        {0x3000, false, L"full-width space U+3000"},
        {0xFEFF, false, L"zero-width no-break space (byte order mark) U+FEFF"},
        {0x00AD, true, L"soft hyphen U+00AD"},
        {0x2010, true, L"hyphen U+2010"},
        {0x2011, true, L"non-breaking hyphen U+2011"},
        {0x2012, true, L"figure dash U+2012"},
        {0x2013, true, L"en dash U+2013"},
        {0x2014, true, L"em dash U+2014"},
        {0x2015, true, L"horizontal bar U+2015"},
        {0x2212, true, L"minus sign U+2212"},
        {0x2500, true, L"box-drawing horizontal line U+2500"},
        {0x301C, true, L"wave dash U+301C"},
        {0x30FC, true, L"prolonged sound mark U+30FC"},
        {0xFE63, true, L"small hyphen-minus U+FE63"},
        {0xFF0D, true, L"full-width hyphen-minus U+FF0D"},
        {0xFF5E, true, L"full-width tilde U+FF5E"},
        {0xFF70, true, L"half-width prolonged sound mark U+FF70"},
    };
    for (const LookAlikeCase& c : cases) {
        const std::wstring character(1, c.character);
        const WindowFacts facts = c.dash ? Facts(Plain("Inbox ") + Lost(character.c_str()) + Plain(" Quilpen"))
                                         : Facts(Plain("Inbox -") + Lost(character.c_str()) + Plain("Quilpen"));
        const Findings findings = Analyze(facts);
        // An assertion inside the loop ends the test at the first character that gives no reason
        // or several. The English name is put in the message, as the facts alone would not say
        // which row it was.
        ASSERT_EQ(findings.reasons.size(), 1u) << testing::PrintToString(std::wstring(c.english));
        EXPECT_EQ(findings.reasons.front().reason, c.dash ? Reason::LookAlikeHyphen : Reason::LookAlikeBlank);
        const std::wstring english = ReasonText(Language::English, findings.reasons.front(), 932);
        EXPECT_NE(english.find(c.english), std::wstring::npos) << testing::PrintToString(english);
        // Takes the name without its code point: "en dash U+2013" gives "en dash". The Japanese
        // text must contain " U+2013" but not "en dash", which catches a character that has a name
        // in the English table only and falls back to it in the other language.
        const std::wstring name(c.english, static_cast<size_t>(wcsstr(c.english, L" U+") - c.english));
        const std::wstring japanese = ReasonText(Language::Japanese, findings.reasons.front(), 932);
        EXPECT_NE(japanese.find(wcsstr(c.english, L" U+")), std::wstring::npos) << testing::PrintToString(japanese);
        EXPECT_EQ(japanese.find(name), std::wstring::npos) << "named in English: " << testing::PrintToString(japanese);
    }
}

// The two levels are 1000 hex apart, which is also what the hook near the end adds to a token's
// level. A window raised that way from medium is thus at the level called HIGH here.
constexpr DWORD MEDIUM = SECURITY_MANDATORY_MEDIUM_RID;
constexpr DWORD HIGH = SECURITY_MANDATORY_HIGH_RID;
// The process id given to the tool itself. StartFailureBox uses the same id, which is how a
// message box is recognized as one shown inside this tool's process.
constexpr DWORD TOOL_PID = 4000;

// Where a tool runs that a user started as usual.
ToolPlace UsersDesktop(DWORD level = MEDIUM)
{
    // Session 1 with WinSta0 and Default is the ordinary place, so a case that starts from here
    // changes only the part it is about. Session 0 would not do as a default, because services run
    // there and the tool warns about it.
    ToolPlace place;
    place.pid = TOOL_PID;
    place.sessionKnown = true;
    place.session = 1;
    place.station = L"WinSta0";
    place.desktop = L"Default";
    place.integrity = {true, level};
    return place;
}

// Moves the tool to another session or desktop and leaves its process id and integrity level
// alone. An overload of the same name further down builds findings; the argument types keep the
// two apart.
ToolPlace With(ToolPlace place, DWORD session, const wchar_t* station, const wchar_t* desktop)
{
    place.session = session;
    place.station = station;
    place.desktop = desktop;
    return place;
}

// A window of a made-up desktop: a handle and a program of its own.
WindowFacts Window(const char* title, bool visible, bool hung = false, DWORD level = MEDIUM, DWORD pid = 500)
{
    // The counter lives across calls, so each made-up window has a handle no other one has: the
    // first is 0x10012, the next 0x10014. The step of 2 leaves the odd values free for GhostOf,
    // which takes the hung window's handle plus 1. A step of 1 would let a ghost share its handle
    // with the next window.
    static ULONG_PTR nextHandle = 0x10010;
    WindowFacts facts = Facts(Plain(title));
    facts.window = reinterpret_cast<HWND>(nextHandle += 2);
    facts.pid = pid;
    facts.visible = visible;
    facts.hung = hung;
    facts.className = L"QuilpenStandInMain";
    facts.process.image = L"C:\\Program Files\\Quilpen\\quilpen.exe";
    // The level is marked as known, because a comparison of levels makes sense only when both were
    // read. The default is the tool's own default level, so an ordinary window brings no warning
    // about it.
    facts.process.integrity = {true, level};
    return facts;
}

WindowFacts Shown(const char* title)
{
    return Window(title, true);
}

// Windows' ghost of a hung window: its class, the title with " (Not Responding)" after it.
WindowFacts GhostOf(const WindowFacts& hung)
{
    // The ghost is built from the hung window's title, so the two can be matched, but it belongs
    // to another process and has another handle and class. Its title ends in ")" and thus fails
    // the test, which is why the hung window behind it stays the target.
    WindowFacts ghost = Facts(Plain(hung.title + " (Not Responding)"));
    ghost.window = reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(hung.window) + 1);
    ghost.pid = 88;
    ghost.visible = true;
    ghost.className = L"Ghost";
    ghost.process.image = L"C:\\Windows\\System32\\dwm.exe";
    return ghost;
}

// Changes the class alone and keeps the handle and title. It turns a ghost into an ordinary window
// that merely has a ghost's title.
WindowFacts Changed(WindowFacts facts, const wchar_t* className)
{
    facts.className = className;
    return facts;
}

// A desktop of windows with these facts, in enumeration order.
struct DesktopCase {
    const char* name;
    // The order matters: windows are judged in the order given here, and the first that passes is
    // the target.
    std::vector<WindowFacts> windows;
    ToolPlace place;
    size_t target;  // the window that gets the command; NO_WINDOW for none
    std::vector<Warning> warnings;
};

void PrintTo(const DesktopCase& c, std::ostream* out)
{
    *out << c.name;
}

class DesktopAnalysis : public testing::TestWithParam<DesktopCase> {};

// Judges the whole desktop at once, since most of these warnings depend on more than one fact: the
// place of the tool, the other windows, or the two integrity levels. The list of warnings is
// compared with its order, so a hidden and hung target must give the hidden warning first.
TEST_P(DesktopAnalysis, NamesTheTargetAndWarnsWhenTheCommandWouldNotAct)
{
    const DesktopCase& c = GetParam();
    const Survey survey = Judge(c.place, c.windows);
    EXPECT_EQ(survey.desktop.target, c.target);
    EXPECT_EQ(survey.desktop.warnings, c.warnings);
    // Every warning has words in both languages.
    for (const Warning warning : survey.desktop.warnings) {
        // Only that some words exist is checked here; what they say is left to the tests on the
        // lines themselves.
        for (const Language language : {Language::English, Language::Japanese})
            EXPECT_FALSE(WarningLines(language, survey, warning).empty());
    }
}

// One shared object rather than a fresh window per use, because a ghost and its hung window must
// come from the same facts. Each call to Window would give a new handle.
const WindowFacts HUNG_TARGET = Window("Inbox - Quilpen", true, true);

// The cases come in pairs that differ in one fact. A ghost's title on an ordinary class, or a
// ghost of some other title, gives no ghost warning; both together do. A target at the high level
// brings a warning only while the tool is at medium: at the same level, or with the tool above the
// target, nothing is said. With no target, the reason depends on whether the tool is on the user's
// desktop and sees any visible window.
INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopAnalysis,
    testing::Values(
        DesktopCase{"OneShownTarget", {Shown("Untitled - Notepad"), Shown("Inbox - Quilpen")}, UsersDesktop(), 1, {}},
        DesktopCase{"NothingPassesOnTheUsersDesktop",
                    {Shown("Untitled - Notepad"), Shown("Inbox - quilpen")},
                    UsersDesktop(),
                    NO_WINDOW,
                    {Warning::NoMailClient}},
        DesktopCase{"NothingVisibleAtAll",
                    {Window("Untitled - Notepad", false)},
                    UsersDesktop(),
                    NO_WINDOW,
                    {Warning::ToolOnAnotherDesktop}},
        DesktopCase{"NothingPassesInSessionZero",
                    {Shown("Untitled - Notepad")},
                    With(UsersDesktop(), 0, L"Service-0x0-3e7$", L"Default"),
                    NO_WINDOW,
                    {Warning::ToolOnAnotherDesktop}},
        DesktopCase{"NothingPassesOnAnotherDesktop",
                    {Shown("Untitled - Notepad")},
                    With(UsersDesktop(), 1, L"WinSta0", L"Winlogon"),
                    NO_WINDOW,
                    {Warning::ToolOnAnotherDesktop}},
        DesktopCase{"DesktopNamesInOtherLetterCase",
                    {Shown("Untitled - Notepad")},
                    With(UsersDesktop(), 1, L"winsta0", L"default"),
                    NO_WINDOW,
                    {Warning::NoMailClient}},
        DesktopCase{"TwoPass",
                    {Shown("Inbox - Quilpen"), Shown("Drafts - Quilpen")},
                    UsersDesktop(),
                    0,
                    {Warning::SeveralPass}},
        DesktopCase{"HiddenTarget", {Window("Inbox - Quilpen", false)}, UsersDesktop(), 0, {Warning::TargetHidden}},
        DesktopCase{"HungTarget", {HUNG_TARGET}, UsersDesktop(), 0, {Warning::TargetHung}},
        DesktopCase{"HiddenTargetNotResponding",
                    {Window("Inbox - Quilpen", false, true)},
                    UsersDesktop(),
                    0,
                    {Warning::TargetHidden, Warning::TargetHung}},
        DesktopCase{"HungTargetBehindItsGhost",
                    {GhostOf(HUNG_TARGET), HUNG_TARGET},
                    UsersDesktop(),
                    1,
                    {Warning::TargetHung, Warning::TargetBehindGhost}},
        DesktopCase{"GhostsTitleOnAnOrdinaryWindow",
                    {Changed(GhostOf(HUNG_TARGET), L"QuilpenStandInMain"), HUNG_TARGET},
                    UsersDesktop(),
                    1,
                    {Warning::TargetHung}},
        DesktopCase{"GhostClassOfAnotherTitle",
                    {GhostOf(Shown("Untitled - Notepad")), HUNG_TARGET},
                    UsersDesktop(),
                    1,
                    {Warning::TargetHung}},
        DesktopCase{"TargetRunsAsAdministrator",
                    {Window("Inbox - Quilpen", true, false, HIGH)},
                    UsersDesktop(),
                    0,
                    {Warning::TargetHigherIntegrity}},
        DesktopCase{
            "BothRunAsAdministrator", {Window("Inbox - Quilpen", true, false, HIGH)}, UsersDesktop(HIGH), 0, {}},
        DesktopCase{"ToolRunsAsAdministrator", {Shown("Inbox - Quilpen")}, UsersDesktop(HIGH), 0, {}}),
    CaseName());

// Each line gets a newline after it, the last one too. Code that walks the text line by line
// relies on this, since it looks for the end of each line and would skip one that has none.
std::wstring Concatenated(const std::vector<std::wstring>& lines)
{
    std::wstring text;
    for (const std::wstring& line : lines) text += line + L"\n";
    return text;
}

// The lines as one text, a wrapped line's continuation joined back to it.
std::wstring Joined(const std::vector<std::wstring>& lines)
{
    // A newline followed by four or more blanks is taken for a wrap and becomes one blank; a
    // newline with fewer blanks stays, so a text that starts a new line with two blanks is still
    // seen as two lines. Each replacement removes one newline, so the loop ends. A non-blank is
    // found each time, because the text ends in a newline.
    std::wstring joined;
    for (const std::wstring& line : lines) joined += line + L"\n";
    // An entry's detail lines continue after 8 blanks, the target's lines after 4 or more.
    for (size_t at; (at = joined.find(L"\n    ")) != std::wstring::npos;)
        joined.replace(at, joined.find_first_not_of(L' ', at + 1) - at, L" ");
    return joined;
}

// A line wrapped at 120 columns joined back into one.
std::wstring Unwrapped(std::wstring text)
{
    // Stronger than Joined: each newline goes, with the blanks after it, whatever their number.
    // Text that ends in a newline ends in one blank afterwards, as nothing but the end follows it.
    // Blanks at the very start are kept, so the expected lines below still begin with their
    // indent.
    for (size_t at; (at = text.find(L'\n')) != std::wstring::npos;) {
        const size_t next = text.find_first_not_of(L' ', at + 1);
        text.replace(at, (next == std::wstring::npos ? text.size() : next) - at, L" ");
    }
    return text;
}

// Needed for expectations that print the text when they fail; a search result compared with npos
// would say nothing about what was found instead.
bool Contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

TEST(DesktopWarnings, SayWhyNothingPassesOnlyWhereTheFactsPointThere)
{
    // The second window is a near miss by letter case alone, so the text must both say that
    // nothing passes and count one near miss. The tool stands on the user's own desktop here, so
    // the text must not blame another desktop.
    const Survey users = Judge(UsersDesktop(), {Shown("Untitled - Notepad"), Shown("Inbox - quilpen")});
    const std::wstring english = Joined(TargetLines(Language::English, users, COLUMNS));
    EXPECT_TRUE(
        Contains(english, L"the mail client is not running here, or its title does not pass; 1 near miss comes close"))
        << testing::PrintToString(english);
    EXPECT_FALSE(Contains(english, L"another desktop")) << testing::PrintToString(english);
    const std::wstring none =
        Joined(TargetLines(Language::English, Judge(UsersDesktop(), {Shown("Untitled - Notepad")}), COLUMNS));
    EXPECT_TRUE(Contains(none, L"no window is a near miss")) << testing::PrintToString(none);

    // Each row puts the tool somewhere and says whether the one window it sees is visible. The
    // last two rows combine both causes, and there the place must be named and the lack of visible
    // windows left out.
    const struct {
        ToolPlace place;
        bool visible;
        const wchar_t* english;
    } elsewhere[] = {
        {With(UsersDesktop(), 0, L"Service-0x0-3e7$", L"Default"), true,
         L"this tool runs in session 0, where services run"},
        {With(UsersDesktop(), 1, L"WinSta0", L"Winlogon"), true,
         L"this tool runs on the desktop WinSta0\\Winlogon, not on the user's WinSta0\\Default"},
        {UsersDesktop(), false, L"this tool sees no visible window at all"},
        // Another desktop shows this tool none of the user's windows: that, not the windows it sees, is the reason.
        {With(UsersDesktop(), 0, L"Service-0x0-3e7$", L"Default"), false,
         L"this tool runs in session 0, where services run"},
        {With(UsersDesktop(), 1, L"WinSta0", L"Winlogon"), false,
         L"this tool runs on the desktop WinSta0\\Winlogon, not on the user's WinSta0\\Default"},
    };
    const std::wstring noWindows = L"this tool sees no visible window at all";
    for (const auto& c : elsewhere) {
        const std::wstring text =
            Joined(TargetLines(Language::English, Judge(c.place, {Window("Untitled - Notepad", c.visible)}), COLUMNS));
        EXPECT_TRUE(Contains(text, c.english)) << testing::PrintToString(text);
        EXPECT_TRUE(Contains(text, L"started on another desktop or in session 0")) << testing::PrintToString(text);
        // One side is a std::wstring, so this compares the text and not the two pointers. Only the
        // row that expects the sentence about visible windows is spared the check that it is
        // absent.
        if (c.english != noWindows) {
            EXPECT_FALSE(Contains(text, noWindows)) << testing::PrintToString(text);
        }
    }
}

// The same two windows are judged in both orders. With the visible window first, the hidden one is
// not the target and must not be mentioned; with the hidden one first, the command goes there, and
// the warning has to name its program and process id so that the user can find it.
TEST(DesktopWarnings, SayPlainlyWhereAHiddenTargetsCommandGoes)
{
    WindowFacts hidden = Window("Inbox - Quilpen", false);
    // Another program than the mail client, since that is the situation the advice at the end of
    // the warning is for. Only the file name checker.exe may be shown, not the folder.
    hidden.process.image = L"C:\\Tools\\Mail Checker\\checker.exe";
    hidden.pid = 712;
    const Survey survey = Judge(UsersDesktop(), {Shown("Drafts - Quilpen"), hidden});
    const Survey first = Judge(UsersDesktop(), {hidden, Shown("Drafts - Quilpen")});
    EXPECT_EQ(Joined(TargetLines(Language::English, survey, COLUMNS)).find(L"hidden"), std::wstring::npos);
    const std::wstring english = Joined(TargetLines(Language::English, first, COLUMNS));
    EXPECT_TRUE(Contains(english,
                         L"warning: the target is hidden: the command goes to this hidden window of checker.exe "
                         L"(pid 712), not to a visible one; if it is not the mail client's own window, close "
                         L"that program"))
        << testing::PrintToString(english);
}

// A warning wrapped in a narrow console goes on further in than it starts, so it reads as one.
TEST(DesktopWarnings, GoOnFurtherInThanTheyStartWhenWrapped)
{
    const Survey survey = Judge(UsersDesktop(), {Shown("Inbox - Quilpen"), Shown("Drafts - Quilpen")});
    // At 60 columns the warning has to be wrapped. The wrapped text stays one element of the
    // vector with newlines inside it, which is why the test looks for a newline in the line it
    // found.
    const std::vector<std::wstring> lines = TargetLines(Language::English, survey, 60);
    const auto warning = std::find_if(lines.begin(), lines.end(), [](const std::wstring& line) {
        return line.find(L"warning:") != std::wstring::npos;
    });
    ASSERT_NE(warning, lines.end()) << testing::PrintToString(lines);
    // The prefix is 13 characters long: four blanks, "warning:" and one more blank.
    EXPECT_EQ(warning->compare(0, 13, L"    warning: "), 0) << testing::PrintToString(*warning);
    ASSERT_NE(warning->find(L'\n'), std::wstring::npos) << "60 columns hold no warning whole";
    // Steps from newline to newline. The position of the first non-blank after a newline, less the
    // newline's own position and 1, is the number of blanks, and it must be 6 against the 4 of the
    // first line.
    for (size_t at = warning->find(L'\n'); at != std::wstring::npos; at = warning->find(L'\n', at + 1))
        EXPECT_EQ(warning->find_first_not_of(L' ', at + 1) - at - 1, 6u) << testing::PrintToString(*warning);
}

TEST(DesktopWarnings, NameTheGhostAndSendTheCommandToTheHungWindowBehindIt)
{
    const WindowFacts ghost = GhostOf(HUNG_TARGET);
    const Survey survey = Judge(UsersDesktop(), {ghost, HUNG_TARGET});
    // Asserted first, as the two lines below take the front element. The ghost and the hung window
    // are given as positions in the list of windows, here 0 and 1, and not as handles.
    ASSERT_EQ(survey.desktop.ghosts.size(), 1u);
    EXPECT_EQ(survey.desktop.ghosts.front().ghost, 0u);
    EXPECT_EQ(survey.desktop.ghosts.front().hung, 1u);
    EXPECT_TRUE(IsListed(survey, 0)) << "the ghost of a listed window is listed";
    const std::wstring entry = Joined(EntryLines(Language::English, survey, 0, L"[1] ", COLUMNS));
    EXPECT_TRUE(Contains(entry, L"this is Windows' ghost of the window " + HandleText(HUNG_TARGET.window) +
                                    L", which does not respond"))
        << testing::PrintToString(entry);
    EXPECT_TRUE(Contains(entry, L"with \" (Not Responding)\" after the title")) << testing::PrintToString(entry);
    const std::wstring target = Joined(TargetLines(Language::English, survey, COLUMNS));
    // The command is said to go to the hung window although the ghost comes first in the list and
    // stands in its place on the screen. The command would have no effect in the ghost, which
    // belongs to another program.
    EXPECT_TRUE(Contains(target, L"Retreive would post to " + HandleText(HUNG_TARGET.window)));
    EXPECT_TRUE(Contains(target, L"warning: Windows shows its ghost " + HandleText(ghost.window) +
                                     L" \"Inbox - Quilpen (Not Responding)\" in the target's place"))
        << testing::PrintToString(target);

    // Japanese Windows writes its own suffix; a ghost of a window that is not listed is not listed either.
    WindowFacts japaneseGhost = ghost;
    // Changes the Unicode title only; the bytes still end in the English suffix. The suffix in the
    // text is thus accepted in Japanese as well.
    japaneseGhost.wideTitle = L"Inbox - Quilpen (\u5FDC\u7B54\u306A\u3057)";
    EXPECT_EQ(Judge(UsersDesktop(), {japaneseGhost, HUNG_TARGET}).desktop.ghosts.size(), 1u);
    // The two calls to Shown make two different windows with the same title, and the second is not
    // marked as hung. They are still paired, so neither the handle nor the hung mark is needed for
    // it. The window behind this ghost is no near miss, and a ghost without a listed window would
    // only add noise to the list.
    const Survey plain = Judge(UsersDesktop(), {GhostOf(Shown("Untitled - Notepad")), Shown("Untitled - Notepad")});
    EXPECT_EQ(plain.desktop.ghosts.size(), 1u);
    EXPECT_FALSE(IsListed(plain, 0));
}

struct RenderingCase {
    // A finding made by hand and the full text for it in both languages. The finding need not be
    // one that a single title would give, so a text can be tested on the values that are hard to
    // word.
    const char* name;
    Finding finding;
    const wchar_t* english;
    const wchar_t* japanese;
};

Finding With(Reason reason, std::vector<TitleCharacter> characters, size_t number = 0, bool wholeTitle = false,
             std::vector<std::string> texts = {})
{
    // The bytes must be taken before the characters are moved into the finding; in the other order
    // Bytes would be given an emptied vector. Callers set only what the text for their reason
    // uses, and the rest stays zero, false or empty.
    Finding finding(reason);
    finding.bytes = Bytes(characters);
    finding.characters = std::move(characters);
    finding.number = number;
    finding.wholeTitle = wholeTitle;
    finding.texts = std::move(texts);
    return finding;
}

// For a finding that has bytes but no characters. The first half of a double-byte character is
// such a case: there is no character to name, so the text has to show the byte itself as <8E>.
Finding OfBytes(Reason reason, const std::string& bytes, size_t number)
{
    Finding finding(reason);
    finding.bytes = bytes;
    finding.number = number;
    return finding;
}

void PrintTo(const RenderingCase& c, std::ostream* out)
{
    *out << c.name;
}

class Rendering : public testing::TestWithParam<RenderingCase> {};

// The texts are compared whole, so a change of wording, punctuation or grouping in either language
// shows up here. The code page is passed in because it is named in the text about lost characters.
TEST_P(Rendering, SaysTheFindingInBothLanguages)
{
    EXPECT_EQ(Unmarked(ReasonText(Language::English, GetParam().finding, 932)), GetParam().english);
    EXPECT_EQ(Unmarked(ReasonText(Language::Japanese, GetParam().finding, 932)), GetParam().japanese);
}

const TitleCharacter HIRAGANA_I = DoubleByte(L"\u3044", "\x82\xA2");  // い

// Byte positions count from 1: "Quilpen" has its last letter at 7, and a double-byte character at
// 6 covers 6 and 7, so it is set against "en" with 65 6E. Neighbouring visible characters share
// one pair of quotes, as in " x" (20 78), while a tab after them is named by itself. A repeated
// character is counted over the whole title even if others stand between: four dashes, three of
// them U+2013, give two entries.
INSTANTIATE_TEST_SUITE_P(
    Findings, Rendering,
    testing::Values(
        RenderingCase{"CarriageReturnNamed", With(Reason::CharactersAfterName, Plain("\r")),
                      L"1 more character after \"Quilpen\": carriage return (0D); the title must end in \"- Quilpen\"",
                      L"\"Quilpen\" の後にさらに 1 文字あります: 復帰 (CR) (0D)。タイトルは \"- Quilpen\" "
                      L"で終わる必要があります"},
        RenderingCase{"LineFeedNamed", With(Reason::CharactersAfterName, Plain("\n")),
                      L"1 more character after \"Quilpen\": line feed (0A); the title must end in \"- Quilpen\"",
                      L"\"Quilpen\" の後にさらに 1 文字あります: 改行 (LF) (0A)。タイトルは \"- Quilpen\" "
                      L"で終わる必要があります"},
        RenderingCase{"FullWidthSpaceNamed", With(Reason::CharactersAfterName, {FULL_WIDTH_SPACE}),
                      L"1 more character after \"Quilpen\": full-width space U+3000 (81 40); the title must end in "
                      L"\"- Quilpen\"",
                      L"\"Quilpen\" の後にさらに 1 文字あります: 全角スペース U+3000 (81 40)。タイトルは \"- Quilpen\" "
                      L"で終わる必要があります"},
        RenderingCase{
            "VisibleCharactersQuoted", With(Reason::CharactersAfterName, Plain(" x") + Plain("\t")),
            L"3 more characters after \"Quilpen\": \" x\" (20 78), tab (09); the title must end in \"- Quilpen\"",
            L"\"Quilpen\" の後にさらに 3 文字あります: \" x\" (20 78)、タブ (09)。タイトルは \"- Quilpen\" "
            L"で終わる必要があります"},
        RenderingCase{
            "LostEnDash", With(Reason::LookAlikeHyphen, {Lost(L"\u2013")}),
            L"the hyphen before \"Quilpen\" is a look-alike: en dash U+2013, which the ANSI code page 932 "
            L"cannot hold: it became \"?\" (3F); the test wants the hyphen-minus \"-\" (2D)",
            L"\"Quilpen\" の前のハイフンは、よく似た別の文字です: エン ダッシュ U+2013 は ANSI コード ページ 932 "
            L"にない文字のため、"
            L"\"?\" (3F) になりました。判定が求めるのは半角のハイフンマイナス \"-\" (2D) です"},
        // The same character several times in a title is said once, with how often.
        RenderingCase{
            "ARepeatedCharacterSaidOnce",
            With(Reason::CharactersReadOtherwise, {Lost(L"\u2013"), Lost(L"\u2014"), Lost(L"\u2013"), Lost(L"\u2013")}),
            L"en dash U+2013 (3 times), which the ANSI code page 932 cannot hold: it became \"?\" (3F); em "
            L"dash U+2014, which the ANSI code page 932 cannot hold: it became \"?\" (3F)",
            L"エン ダッシュ U+2013 (3 か所) は ANSI コード ページ 932 にない文字のため、\"?\" (3F) "
            L"になりました。エム ダッシュ U+2014 は ANSI コード ページ 932 にない文字のため、\"?\" (3F) "
            L"になりました"},
        // The classes a one-off reason named are not listed again.
        RenderingCase{"TheOtherChildClasses", With(Reason::ChildClasses, {}, 1, false, {"Static", "Button"}),
                      L"its other direct children's classes: Static, Button",
                      L"ほかの直接の子ウィンドウのクラス: Static、Button"},
        RenderingCase{"CutSplitACharacter", OfBytes(Reason::CutSplitCharacter, "\x8E", 1023),
                      L"the 1,023 bytes read end in <8E>, the first byte of a double-byte character: the cut split it",
                      L"読み取られた 1,023 バイトは <8E> で終わります。これは 2 バイト文字の 1 "
                      L"バイト目で、文字の途中で読み取りが切れています"},
        RenderingCase{
            "EndingCutOff", With(Reason::EndingCutOff, Plain("aaa- Quilpen"), 1024),
            L"the title is 1,024 bytes, but the plug-in reads only the first 1,023: its ending \"aaa- Quilpen\" "
            L"(61 61 61 2D 20 51 75 69 6C 70 65 6E) lies beyond them",
            L"タイトルは 1,024 バイトですが、プラグインは最初の 1,023 バイトしか読みません。末尾の \"aaa- Quilpen\" "
            L"(61 61 61 2D 20 51 75 69 6C 70 65 6E) は、その先にあります"},
        // A double-byte character whole shows as itself, never as the bytes "<82><A2>".
        RenderingCase{
            "EndingCutOffAfterADoubleByteCharacter", With(Reason::EndingCutOff, HIRAGANA_I + Plain("- Quilpen"), 1030),
            L"the title is 1,030 bytes, but the plug-in reads only the first 1,023: its ending \"\u3044- Quilpen\" "
            L"(82 A2 2D 20 51 75 69 6C 70 65 6E) lies beyond them",
            L"タイトルは 1,030 バイトですが、プラグインは最初の 1,023 バイトしか読みません。末尾の "
            L"\"\u3044- Quilpen\" (82 A2 2D 20 51 75 69 6C 70 65 6E) は、その先にあります"},
        RenderingCase{"ByteDiffers", With(Reason::ByteDiffers, Plain("m"), 7, false, {"n"}),
                      L"byte 7 is 6D (\"m\") where \"Quilpen\" has 6E (\"n\")",
                      L"7 バイト目が 6D (\"m\") ですが、\"Quilpen\" では 6E (\"n\") です"},
        RenderingCase{"DoubleByteCharacterDiffers", With(Reason::ByteDiffers, {HIRAGANA_I}, 6, false, {"en"}),
                      L"bytes 6 and 7 are 82 A2 (\"\u3044\") where \"Quilpen\" has 65 6E (\"en\")",
                      L"6 バイト目と 7 バイト目が 82 A2 (\"\u3044\") ですが、\"Quilpen\" では 65 6E (\"en\") です"},
        RenderingCase{"WholeTitleLetterCase", With(Reason::NameLetterCase, Plain("quilpen"), 0, true),
                      L"the whole title would fail too: letter case: the title has \"quilpen\", the test wants "
                      L"\"Quilpen\" exactly",
                      L"タイトル全体でも判定に通りません: 大文字と小文字: タイトルは \"quilpen\" "
                      L"ですが、判定は大文字と小文字まで同じ "
                      L"\"Quilpen\" を求めます"}),
    CaseName());

// The full texts stand side by side for the same verdicts, so that a Japanese line attached to the
// wrong verdict is noticed. A near miss needs a wording of its own in both languages, since it
// also covers windows that fail for the length.
TEST(RenderingVerdicts, MeanTheSameInBothLanguages)
{
    const auto said = [](Language language, Verdict verdict) {
        return Unmarked(VerdictText(language, verdict));
    };
    EXPECT_EQ(said(Language::English, Verdict::Ending), L"MAIL CLIENT: ends in \"- Quilpen\"");
    EXPECT_EQ(said(Language::Japanese, Verdict::Ending), L"メール クライアント: 末尾が \"- Quilpen\" です");
    EXPECT_EQ(said(Language::English, Verdict::WrongEnding), L"not it: does not end in \"- Quilpen\"");
    EXPECT_EQ(said(Language::Japanese, Verdict::WrongEnding), L"対象外: 末尾が \"- Quilpen\" ではありません");
    EXPECT_EQ(said(Language::English, Verdict::NearMiss), L"not it: near miss");
    EXPECT_EQ(said(Language::Japanese, Verdict::NearMiss), L"対象外: 惜しい候補");
}

// A cut character reads as nothing, so its byte is shown in angle brackets. The same goes for
// control characters: a carriage return printed as it is would break the line in the listing, and
// the user would not see what keeps the title from passing.
TEST(RenderingTitles, ShowBytesNoCharacterStandsForAsBytes)
{
    EXPECT_EQ(ShownTitle(Language::English, Plain("ab") + CutAfterFirstByte(L"\u53D7", "\x8E\xF3"), 120), L"ab<8E>");
    EXPECT_EQ(ShownTitle(Language::English, Plain("Inbox - Quilpen\r\n"), 120), L"Inbox - Quilpen<0D><0A>");
}

// The title is 1,014 letters and the 9 bytes of the ending, together exactly the 1,023 that are
// read, so nothing is cut off in reading. What gets shortened is only the display, and its mark
// must say that bytes were left out.
TEST(RenderingTitles, KeepTheBytesTheTestComparesHoweverLittleRoomThereIs)
{
    const std::vector<TitleCharacter> passing = Plain(std::string(1014, 'a') + "- Quilpen");
    // The last ten characters are the shortest ending that can pass, and they must survive even
    // when the room is just 10 columns. The result is then longer than the room, because the mark
    // is still added: the evidence comes before the width.
    for (const size_t columns : {size_t{10}, size_t{30}, size_t{60}}) {
        const std::wstring shown = ShownTitle(Language::English, passing, columns);
        EXPECT_EQ(shown.compare(shown.size() - 10, 10, L"a- Quilpen"), 0) << testing::PrintToString(shown);
        EXPECT_NE(shown.find(L" bytes ...]"), std::wstring::npos) << testing::PrintToString(shown);
    }
}

// The lines of a window's entry keep within the columns in both languages: a long title is shortened
// but keeps the bytes the test compares, and where its program's name and the verdict leave it no
// room, the verdict goes on a line below.
TEST(RenderingTitles, KeepEveryLineOfALongTitlesEntryWithinTheColumnsInBothLanguages)
{
    // The widths and program names are chosen to leave the title much room, little or none. An
    // empty path makes the line say that the program is unknown, which takes room as well.
    const struct {
        size_t columns;
        const wchar_t* image;
    } cases[] = {
        {COLUMNS, L"C:\\q.exe"},
        {COLUMNS, L""},
        {COLUMNS, L"C:\\Program Files\\Mail Checker\\mail-checker-deluxe-edition-2024.exe"},
        {79, L"C:\\q.exe"},
        {79, L"C:\\Program Files\\Mail Checker\\mail-checker-deluxe-edition-2024.exe"},
        {59, L"C:\\q.exe"},
    };
    for (const auto& c : cases) {
        // The kanji starts at byte 1,023, so only its first byte is read, and the name lies beyond
        // the cut. The whole title is 1,034 bytes: 1,022 letters, two bytes of kanji and the ten
        // of " - Quilpen". The verdict is the one for the bytes read.
        WindowFacts facts = Facts(Plain(std::string(1022, 'a')) + RECEIVE_KANJI + Plain(" - Quilpen"));
        facts.process.image = c.image;
        const Survey survey = Judge(UsersDesktop(), {facts});
        for (const Language language : {Language::English, Language::Japanese}) {
            const std::vector<std::wstring> lines = EntryLines(language, survey, 0, L"[1234] ", c.columns);
            const std::wstring entry = Concatenated(lines);
            const std::string where = std::to_string(c.columns) + " columns, " + testing::PrintToString(entry);
            size_t start = 0;
            // A line of an entry may have newlines inside it, so the entry is put together first
            // and then split at each one. The width is measured in display columns instead of
            // characters, as the Japanese text must keep to the same limit.
            for (size_t end; (end = entry.find(L'\n', start)) != std::wstring::npos; start = end + 1)
                EXPECT_LE(DisplayWidth(entry.substr(start, end - start)), c.columns) << where;
            // The closing quote right after the byte shows that the shortening took the middle and
            // not the end. The verdict below is searched for in one piece, so it may move to a
            // line of its own but may not be broken by a wrap.
            EXPECT_NE(entry.find(L"<8E>\""), std::wstring::npos) << "the bytes the test compares, " << where;
            EXPECT_NE(entry.find(Unmarked(VerdictText(language, Verdict::WrongEnding))), std::wstring::npos) << where;
        }
    }
    // A title that leaves the verdict room has it on its own line.
    WindowFacts fits = Shown("Inbox - Quilpen");
    // A short program name leaves the verdict its room. Without this the longer default path could
    // push the verdict down, and the check for a single line would test the path instead.
    fits.process.image = L"C:\\q.exe";
    const Survey inbox = Judge(UsersDesktop(), {fits});
    for (const Language language : {Language::English, Language::Japanese})
        EXPECT_EQ(EntryLines(language, inbox, 0, L"[1] ", COLUMNS, false).front().find(L'\n'), std::wstring::npos)
            << testing::PrintToString(EntryLines(language, inbox, 0, L"[1] ", COLUMNS, false).front());
}

// A folder window named like the mail client has a title that is exactly the name, so the title
// alone would not tell the user what it is. The program's name on the line does: here
// explorer.exe, given without its folder.
TEST(RenderingWindows, NameTheProgramOnEveryWindowLine)
{
    WindowFacts folder = Shown("Quilpen");
    folder.process.image = L"C:\\Windows\\explorer.exe";
    folder.pid = 3312;
    const Survey survey = Judge(UsersDesktop(), {folder});
    const std::wstring english = EntryLines(Language::English, survey, 0, L"[1] ", COLUMNS).front();
    EXPECT_TRUE(Contains(english, L"[1] " + HandleText(folder.window) +
                                      L" pid 3312 explorer.exe shown 7 bytes  "
                                      L"\"Quilpen\""))
        << testing::PrintToString(english);
    EXPECT_TRUE(Contains(EntryLines(Language::Japanese, survey, 0, L"", COLUMNS).front(),
                         L"プロセス ID 3312 explorer.exe 表示 7 バイト"));
    // A process that could not be opened has no path. The line must then say so in words, for an
    // empty gap would shift the columns and look like a fault in the list.
    folder.process.image.clear();
    EXPECT_TRUE(Contains(EntryLines(Language::English, Judge(UsersDesktop(), {folder}), 0, L"", COLUMNS).front(),
                         L"pid 3312 (program unknown) shown"));
}

// A program that takes no messages leaves its hidden windows as unanswered as its shown ones: the
// command waits in the queue either way, and a hidden target is warned of for both.
TEST(RenderingWindows, SayAHiddenWindowIsNotRespondingAsAShownOne)
{
    for (const bool visible : {true, false}) {
        // Both windows are hung and only their visibility differs, so the state has to combine the
        // two facts. The number 15 is the length of "Inbox - Quilpen" in bytes.
        const Survey survey = Judge(UsersDesktop(), {Window("Inbox - Quilpen", visible, true)});
        const std::wstring english = EntryLines(Language::English, survey, 0, L"[1] ", COLUMNS).front();
        EXPECT_TRUE(Contains(english, visible ? L" quilpen.exe shown, not responding 15 bytes"
                                              : L" quilpen.exe hidden, not responding 15 bytes"))
            << testing::PrintToString(english);
        const std::wstring japanese = EntryLines(Language::Japanese, survey, 0, L"[1] ", COLUMNS).front();
        EXPECT_TRUE(Contains(japanese, visible ? L" quilpen.exe 表示、応答なし 15 バイト"
                                               : L" quilpen.exe 非表示、応答なし 15 バイト"))
            << testing::PrintToString(japanese);
        const std::wstring target = Joined(TargetLines(Language::English, survey, COLUMNS));
        // The warning about a hidden target must follow the visibility, while the one about the
        // queue must come both times. One does not replace the other.
        EXPECT_EQ(Contains(target, L"warning: the target is hidden: "), !visible) << testing::PrintToString(target);
        EXPECT_TRUE(Contains(target, L"warning: the target is not responding; the command is queued"))
            << testing::PrintToString(target);
    }
}

// What a watch prints between two surveys of a made-up desktop: each warning when it comes, and
// when it goes, as `windows` says it.
struct WatchWarningCase {
    const char* name;
    // Two states of one desktop. Both are built from the same global windows, so their handles
    // agree and the comparison sees a window that changed instead of one that went and another
    // that came.
    std::vector<WindowFacts> quiet;
    std::vector<WindowFacts> warned;
    Warning warning;
};

void PrintTo(const WatchWarningCase& c, std::ostream* out)
{
    *out << c.name;
}

// Gives a later state of the same window. Title, handle and process id are kept, and only the
// level's value is replaced, so it still counts as known if it was known before.
WindowFacts Changed(WindowFacts facts, bool visible, bool hung, DWORD level)
{
    facts.visible = visible;
    facts.hung = hung;
    facts.process.integrity.rid = level;
    return facts;
}

const WindowFacts INBOX = Shown("Inbox - Quilpen");
const WindowFacts DRAFTS = Shown("Drafts - Quilpen");
// The stamp is passed to the printer ready made, so no clock is involved and the expected text can
// begin with it.
const std::wstring STAMP = L"+   1.200 s  ";

class WatchWarnings : public testing::TestWithParam<WatchWarningCase> {};

// Walks a warning through its whole life: it is announced with the words of the listing, it is
// declared over by its short name, and a watch that begins while it holds says it at the start.
// The announcement must not be repeated when it goes, or a user would take it for a new one.
TEST_P(WatchWarnings, ComeAndGoAsInTheListing)
{
    const WatchWarningCase& c = GetParam();
    const Survey quiet = Judge(UsersDesktop(), c.quiet);
    const Survey warned = Judge(UsersDesktop(), c.warned);
    // Exactly one warning is asked for, because the checks below look for this one text. A second
    // warning in the same survey would leave it open which of them a line stands for.
    ASSERT_EQ(warned.desktop.warnings, std::vector<Warning>{c.warning});
    // In the listing the line starts with an indent; in a watch the stamp takes its place. The
    // leading blanks are therefore removed before the search, and the wraps as well, since the
    // stamp moves them to other words.
    const std::wstring said = Unmarked(WarningLines(Language::English, warned, c.warning).front());
    const std::wstring came =
        Unwrapped(Concatenated(WatchChangeLines(Language::English, quiet, warned, STAMP, false, COLUMNS)));
    EXPECT_TRUE(Contains(came, STAMP + said.substr(said.find_first_not_of(L' ')))) << testing::PrintToString(came);
    const std::wstring went =
        Unwrapped(Concatenated(WatchChangeLines(Language::English, warned, quiet, STAMP, false, COLUMNS)));
    EXPECT_TRUE(Contains(went, STAMP + L"warning over: " + WarningName(Language::English, c.warning)))
        << testing::PrintToString(went);
    EXPECT_FALSE(Contains(went, said)) << testing::PrintToString(went);
    const std::wstring start = Unwrapped(Concatenated(WatchStartLines(Language::English, warned, COLUMNS)));
    EXPECT_TRUE(Contains(start, said.substr(said.find_first_not_of(L' ')))) << testing::PrintToString(start);
    EXPECT_TRUE(
        Contains(Unwrapped(Concatenated(WatchChangeLines(Language::Japanese, warned, quiet, STAMP, false, COLUMNS))),
                 L"警告は解消しました: "));
}

// A warning about a ghost is not in the table, since its target is hung too and the survey would
// have two warnings, against the assertion of a single one in the test.
INSTANTIATE_TEST_SUITE_P(
    Warnings, WatchWarnings,
    testing::Values(
        WatchWarningCase{"SeveralPass", {INBOX}, {INBOX, DRAFTS}, Warning::SeveralPass},
        WatchWarningCase{"TargetHidden", {INBOX}, {Changed(INBOX, false, false, MEDIUM)}, Warning::TargetHidden},
        WatchWarningCase{"TargetHung", {INBOX}, {Changed(INBOX, true, true, MEDIUM)}, Warning::TargetHung},
        WatchWarningCase{
            "TargetHigherIntegrity", {INBOX}, {Changed(INBOX, true, false, HIGH)}, Warning::TargetHigherIntegrity}),
    CaseName());

// Both windows appear between the same two surveys, once in each order. The target has to change
// with the order, so a printer that picked it by title or by handle would fail one of the two
// rounds, and the second window may only be counted in the warning.
TEST(WatchChanges, NameTheFirstPassingWindowAsTheOneRetreivePostsTo)
{
    const Survey empty = Judge(UsersDesktop(), {Shown("Untitled - Notepad")});
    for (const bool inboxFirst : {true, false}) {
        const Survey both =
            Judge(UsersDesktop(), inboxFirst ? std::vector<WindowFacts>{Shown("Untitled - Notepad"), INBOX, DRAFTS}
                                             : std::vector<WindowFacts>{Shown("Untitled - Notepad"), DRAFTS, INBOX});
        const WindowFacts& first = inboxFirst ? INBOX : DRAFTS;
        const WindowFacts& second = inboxFirst ? DRAFTS : INBOX;
        const std::wstring lines = Joined(WatchChangeLines(Language::English, empty, both, STAMP, false, COLUMNS));
        EXPECT_TRUE(Contains(lines, STAMP + L"Retreive would post to " + HandleText(first.window) + L" \"" +
                                        WideFromAscii(first.title) + L"\""))
            << testing::PrintToString(lines);
        EXPECT_FALSE(Contains(lines, L"Retreive would post to " + HandleText(second.window)));
        EXPECT_TRUE(Contains(lines, STAMP + L"warning: 2 windows pass")) << testing::PrintToString(lines);
    }
}

// The window exists only in the earlier survey, so everything in the line has to come from there.
// By the time it is printed, the window cannot be asked any more for its program.
TEST(WatchChanges, NameTheProgramOfAWindowThatWent)
{
    WindowFacts folder = Shown("quilpen32-1.0-win32");
    folder.process.image = L"C:\\Windows\\explorer.exe";
    const std::wstring lines = Joined(WatchChangeLines(Language::English, Judge(UsersDesktop(), {folder}),
                                                       Judge(UsersDesktop(), {}), STAMP, false, COLUMNS));
    EXPECT_TRUE(Contains(lines, STAMP + L"gone      " + HandleText(folder.window) +
                                    L" pid 500 explorer.exe  "
                                    L"\"quilpen32-1.0-win32\""))
        << testing::PrintToString(lines);
}

// Execute's report on surveys made up here: whose the window is that ended the wait.
StartedFacts StartedProgram(DWORD pid, std::vector<DWORD> children = {}, bool running = true)
{
    // A default StartedFacts means that it is not known which program was started; this one is
    // marked as known. The exit code is known exactly when the program has ended, but its value
    // keeps its default, so a test that prints it sets it afterwards. The children are all
    // running, whatever the program that started them does.
    StartedFacts started;
    started.known = true;
    started.program.pid = pid;
    started.program.image = L"C:\\Program Files\\Quilpen\\launcher.exe";
    started.program.running = running;
    started.program.exitCodeKnown = !running;
    for (const DWORD child : children) {
        ProgramFacts program;
        program.pid = child;
        program.image = L"C:\\Program Files\\Quilpen\\quilpen.exe";
        program.running = true;
        started.startedByIt.push_back(program);
    }
    return started;
}

// Gives the window to another process and keeps its handle. That also makes it possible to build a
// handle that was given out a second time.
WindowFacts OfProgram(WindowFacts window, DWORD pid)
{
    window.pid = pid;
    return window;
}

// Four windows, one for each origin: process 300 was up before, 600 is the started program, 601
// was started by that one, and 700 has nothing to do with it. Being there before comes first and
// needs no knowledge of the started program; for any other window that knowledge is needed, or the
// origin is not known.
TEST(ExecuteReport, SaysWhoseTheWindowIsThatEndedTheWait)
{
    const WindowFacts there = OfProgram(INBOX, 300);
    const Survey before = Judge(UsersDesktop(), {there});
    const StartedFacts started = StartedProgram(600, {601});
    const WindowFacts own = OfProgram(DRAFTS, 600);
    const WindowFacts child = OfProgram(Shown("Outbox - Quilpen"), 601);
    const WindowFacts other = OfProgram(Shown("Sent - Quilpen"), 700);
    EXPECT_EQ(OriginOf(there, before, started), WindowOrigin::AlreadyThere);
    EXPECT_EQ(OriginOf(own, before, started), WindowOrigin::StartedProgram);
    EXPECT_EQ(OriginOf(child, before, started), WindowOrigin::StartedByIt);
    EXPECT_EQ(OriginOf(other, before, started), WindowOrigin::OtherProgram);
    EXPECT_EQ(OriginOf(own, before, StartedFacts{}), WindowOrigin::NotKnown);
    EXPECT_EQ(OriginOf(there, before, StartedFacts{}), WindowOrigin::AlreadyThere);
    // The same handle in another process is another window: Windows gives a handle out again.
    EXPECT_EQ(OriginOf(OfProgram(there, 600), before, started), WindowOrigin::StartedProgram);

    // The older window comes first in the list and is therefore the one that ended the wait,
    // although the started program now has a passing window too. The report has to say so, since a
    // user would otherwise take the success for the started program's.
    const Survey after = Judge(UsersDesktop(), {there, own}, started);
    const std::wstring report =
        Joined(ExecuteReportLines(Language::English, EXECUTE_STARTED, 1500, before, after, COLUMNS));
    EXPECT_TRUE(Contains(report,
                         L"Execute returned 0 after 1.5 s (1500 ms):\n  the program was started, and a window that "
                         L"passes the mail-client test is up"))
        << testing::PrintToString(report);
    EXPECT_TRUE(Contains(report, L"the window that ended the wait: " + HandleText(there.window) +
                                     L" \"Inbox - Quilpen\" (quilpen.exe, pid 300)"))
        << testing::PrintToString(report);
    EXPECT_TRUE(
        Contains(report, L"it was there before Execute started the program, so it is not the started program's"))
        << testing::PrintToString(report);
    const std::wstring byChild = Joined(ExecuteReportLines(Language::English, EXECUTE_STARTED, 1500, before,
                                                           Judge(UsersDesktop(), {child}, started), COLUMNS));
    EXPECT_TRUE(
        Contains(byChild, L"it belongs to a program that the started program launcher.exe (process ID 600) started"))
        << testing::PrintToString(byChild);
}

TEST(ExecuteReport, ListsTheStartedProgramsOwnWindowsWhenNoneCameUpInTime)
{
    // The started program has ended, while the one it started still runs and owns a window. This
    // is how a launcher looks from outside, and the report must follow the children, or it would
    // have nothing to list.
    StartedFacts started = StartedProgram(600, {601}, false);
    // The code is above what a signed 32-bit number can hold, so it shows whether it is printed
    // unsigned: 3221225786, with the hexadecimal form beside it.
    started.program.exitCode = 0xC000013A;
    const Survey after = Judge(
        UsersDesktop(), {OfProgram(Shown("Quilpen Mail"), 601), OfProgram(Shown("Untitled - Notepad"), 700)}, started);
    const std::wstring report = Joined(ExecuteReportLines(Language::English, EXECUTE_NO_MAIL_CLIENT_WINDOW, 100000,
                                                          Judge(UsersDesktop(), {}), after, COLUMNS));
    EXPECT_TRUE(Contains(report,
                         L"the started program launcher.exe (process ID 600) has ended with exit code 3221225786 "
                         L"(0xC000013A)"))
        << testing::PrintToString(report);
    // The same report once more with its newlines kept. The text above was joined for searching,
    // and there the place of a window on its own line below its program would not be certain.
    const std::wstring lines = Concatenated(ExecuteReportLines(Language::English, EXECUTE_NO_MAIL_CLIENT_WINDOW, 100000,
                                                               Judge(UsersDesktop(), {}), after, COLUMNS));
    EXPECT_TRUE(
        Contains(lines, L"the program quilpen.exe (process ID 601), which the started program started, has these "
                        L"top-level windows:\n  " +
                            HandleText(after.windows[0].window) + L" pid 601 quilpen.exe shown"))
        << "each window indented below its program: " << testing::PrintToString(lines);
    EXPECT_TRUE(Contains(report, L"\"Quilpen Mail\"  not it")) << testing::PrintToString(report);
    EXPECT_FALSE(Contains(report, L"Untitled")) << "another program's window";
    // Windows did not give the exit code: no number stands for it.
    started.program.exitCodeKnown = false;
    // Zero is what a careless printer would show for an unknown code, and it would read as
    // success. The report must say that the code is not known, and the text "exit code 0" must not
    // occur.
    started.program.exitCode = 0;
    const std::wstring unknown =
        Joined(ExecuteReportLines(Language::English, EXECUTE_NO_MAIL_CLIENT_WINDOW, 100000, Judge(UsersDesktop(), {}),
                                  Judge(UsersDesktop(), {}, started), COLUMNS));
    EXPECT_TRUE(
        Contains(unknown, L"the started program launcher.exe (process ID 600) has ended; its exit code is not known"))
        << testing::PrintToString(unknown);
    EXPECT_FALSE(Contains(unknown, L"exit code 0")) << testing::PrintToString(unknown);
    // No facts about the started program are given at all. The report then has to admit that,
    // instead of saying that the program has ended or has no windows.
    const std::wstring unseen =
        Joined(ExecuteReportLines(Language::English, EXECUTE_NO_MAIL_CLIENT_WINDOW, 100000, Judge(UsersDesktop(), {}),
                                  Judge(UsersDesktop(), {}), COLUMNS));
    EXPECT_TRUE(Contains(unseen, L"which program Execute started is not known")) << testing::PrintToString(unseen);
}

// What Execute waits for, said from a survey taken while it waits.
struct StillWaitingCase {
    const char* name;
    std::vector<WindowFacts> windows;
    StartedFacts started;
    // Checked apart from the text, because two states can share nearly the same words.
    WaitingFor waitingFor;  // what the surveys say Execute waits for
    const wchar_t* english;
};

void PrintTo(const StillWaitingCase& c, std::ostream* out)
{
    *out << c.name;
}

// Class #32770 is the one Windows gives to dialogs and message boxes, and the process id is the
// tool's own. Both are needed, for other programs show boxes of this class as well; with process
// id 900 the same box means nothing, and the line only says that the wait goes on.
WindowFacts StartFailureBox()
{
    WindowFacts box = Shown("Error");
    box.pid = TOOL_PID;
    box.className = L"#32770";
    return box;
}

// Sets only how far the started program has come with its first wait for input, which decides
// which of Execute's two waits is running.
StartedFacts WithIdle(StartedFacts started, InputIdle idle)
{
    started.idle = idle;
    return started;
}

class StillWaiting : public testing::TestWithParam<StillWaitingCase> {};

// The decision and the sentence are checked on the same survey. The elapsed time is passed in as 6
// seconds, so the line does not depend on a clock.
TEST_P(StillWaiting, SaysWhatExecuteWaitsFor)
{
    const StillWaitingCase& c = GetParam();
    const Survey survey = Judge(UsersDesktop(), c.windows, c.started);
    EXPECT_EQ(WhatExecuteWaitsFor(survey), c.waitingFor);
    EXPECT_EQ(Unwrapped(StillWaitingLine(Language::English, survey, 6, COLUMNS)), c.english);
}

// The cases follow the order of the waits: a box that has to be closed, the program that is not
// idle yet, then the wait for a window. A program without a message queue is treated as an idle
// one, since waiting for its input cannot work, and both give the same line. A program that has
// ended is said to have ended, but the wait for a window goes on.
INSTANTIATE_TEST_SUITE_P(
    Waits, StillWaiting,
    testing::Values(
        StillWaitingCase{
            "TheStartFailureBox",
            {StartFailureBox()},
            StartedFacts{},
            WaitingFor::StartFailureBox,
            L"  ... 6 s: the start-failure box is on screen; Execute returns once it is closed (press OK)"},
        StillWaitingCase{"AnotherProgramsBox",
                         {OfProgram(StartFailureBox(), 900)},
                         StartedFacts{},
                         WaitingFor::StartNotSeen,
                         L"  ... still waiting after 6 s"},
        StillWaitingCase{"NotIdleYet",
                         {},
                         WithIdle(StartedProgram(600), InputIdle::NotYet),
                         WaitingFor::ProgramNotIdle,
                         L"  ... 6 s: the started program launcher.exe (process ID 600) is not idle yet; Execute waits "
                         L"for that first (up to 100 s)"},
        StillWaitingCase{
            "Idle",
            {},
            WithIdle(StartedProgram(600), InputIdle::Idle),
            WaitingFor::WindowOfProgram,
            L"  ... 6 s: waiting for a mail-client window; the started program launcher.exe (process ID 600) is "
            L"running"},
        StillWaitingCase{
            "NoMessageQueue",
            {},
            WithIdle(StartedProgram(600), InputIdle::NoMessageQueue),
            WaitingFor::WindowOfProgram,
            L"  ... 6 s: waiting for a mail-client window; the started program launcher.exe (process ID 600) is "
            L"running"},
        StillWaitingCase{"Ended",
                         {},
                         StartedProgram(600, {}, false),
                         WaitingFor::ProgramEnded,
                         L"  ... 6 s: waiting for a mail-client window; the started program has ended"}),
    CaseName());

// This line is printed the moment the program ends, so it must also say that Execute has not given
// up. It is tested with a code and without one, and the second time the stored value is 0, which
// must not be printed.
TEST(StillWaiting, SaysAtOnceThatTheStartedProgramEndedWithItsExitCodeOrThatItIsNotKnown)
{
    ProgramFacts ended = StartedProgram(600, {}, false).program;
    ended.exitCode = 7;
    EXPECT_EQ(Unwrapped(StartedProgramEndedLine(Language::English, ended, COLUMNS)),
              L"  the started program launcher.exe (process ID 600) ended with exit code 7; Execute still waits for a "
              L"window that passes the mail-client test (up to 100 s)");
    // GetExitCodeProcess failed: the code the record holds is no answer of Windows'.
    ended.exitCodeKnown = false;
    ended.exitCode = 0;
    EXPECT_EQ(Unwrapped(StartedProgramEndedLine(Language::English, ended, COLUMNS)),
              L"  the started program launcher.exe (process ID 600) ended; its exit code is not known; Execute still "
              L"waits for a window that passes the mail-client test (up to 100 s)");
    EXPECT_TRUE(Contains(StartedProgramEndedLine(Language::Japanese, ended, COLUMNS), L"(終了コードはわかりません)"));
}

// Each language orders a message's values its own way through numbered placeholders; a count of
// placeholders cannot see two of them swapped. Each message with several values has its Japanese
// line here, with values a user would see in it.
struct JapaneseLine {
    Msg id;
    // In the order of the placeholder numbers, which need not be the order in which they appear in
    // the Japanese sentence. For RetrievePosted the values are 0 and 0.8, and the sentence has 0.8
    // first.
    std::vector<std::wstring> values;
    const wchar_t* japanese;
};

// Built once, at the first call, and handed out by reference, so the two tests below share one
// table: one checks each line in it, the other that no message lacks a line.
const std::vector<JapaneseLine>& JapaneseLines()
{
    // The values differ from one another wherever a swap could go unseen; two equal values would
    // hide it. One value contains the text %1 itself, as a Windows error message can: it must come
    // out as it is, so values that were put in may not be searched for placeholders again.
    static const std::vector<JapaneseLine> lines = {
        {Msg::UsageExitCodes,
         {L"100", L"101", L"130"},
         L"終了コードは、retrieve と execute ではエクスポートの戻り値、info、windows、watch では 0 "
         L"です。使い方の誤りは "
         L"100、プラグインを使えないとき (見つからない、フォルダーかプログラムである、DLL "
         L"ではない、ビット数が違う、エクスポートがない) は 101、Ctrl+C キーで execute の待機をやめたときは 130 "
         L"です。コマンド プロンプトで echo %ERRORLEVEL% と入力すると表示されます。"},
        {Msg::OptionTakesNoValue, {L"--all", L"/ALL:yes"}, L"--all には値を指定できません: /ALL:yes"},
        {Msg::OptionNotMilliseconds,
         {L"/dismiss-box:soon", L"soon"},
         L"/dismiss-box:soon にはミリ秒数を 0 以上の整数で指定してください。指定された値: soon"},
        {Msg::LanguageNotKnown, {L"--lang", L"de"}, L"--lang には ja か en を指定してください。指定された値: de"},
        {Msg::ReasonBlanksAfterNameOne,
         {L"1", L"Quilpen", L"20", L"n"},
         L"\"Quilpen\" の後に空白が 1 個あります (20)。タイトルは \"Quilpen\" の \"n\" で終わる必要があります"},
        {Msg::ReasonCharactersAfterNameOne,
         {L"1", L"Quilpen", L"復帰 (CR) (0D)", L"- Quilpen"},
         L"\"Quilpen\" の後にさらに 1 文字あります: 復帰 (CR) (0D)。タイトルは \"- Quilpen\" で終わる必要があります"},
        {Msg::CharacterTimes, {L"U+1F4E7", L"3"}, L"U+1F4E7 (3 か所)"},
        {Msg::UnknownOption, {L"info", L"--all"}, L"「info」には使えないオプションです: --all"},
        {Msg::CannotOpen,
         {L"C:\\Tivorn\\quilpen32.dll", L"指定されたファイルが見つかりません。 (エラー 2)"},
         L"C:\\Tivorn\\quilpen32.dll を開けません: 指定されたファイルが見つかりません。 (エラー 2)"},
        {Msg::OtherBitness,
         {L"C:\\Tivorn\\quilpen32.dll", L"32", L"64", L"quilpen32-1.0-win32.zip", L"quilpen32-1.0-win64.zip"},
         L"C:\\Tivorn\\quilpen32.dll:\n32 ビット版の Tivorn は、この 64 ビット版の DLL "
         L"を読み込めません。quilpen32-1.0-win32.zip の quilpen32.dll をインストールしてください。このツールは 32 "
         L"ビット版です。64 ビット版の Tivorn には、quilpen32-1.0-win64.zip の tivorn_host.exe を使ってください。"},
        {Msg::OtherMachine,
         {L"C:\\Tivorn\\quilpen32.dll", L"ARM64", L"32", L"quilpen32-1.0-win32.zip"},
         L"C:\\Tivorn\\quilpen32.dll:\nARM64 用の DLL のため、32 ビット版の Tivorn "
         L"では読み込めません。quilpen32-1.0-win32.zip の quilpen32.dll をインストールしてください"},
        {Msg::DidNotLoad,
         {L"C:\\Tivorn\\quilpen32.dll", L"%1 は有効な Win32 アプリケーションではありません。 (エラー 193)"},
         L"C:\\Tivorn\\quilpen32.dll を読み込めませんでした: %1 は有効な Win32 アプリケーションではありません。 "
         L"(エラー 193)"},
        {Msg::NotATivornPlugin,
         {L"C:\\Tivorn\\other.dll", L"Execute、Retreive"},
         L"C:\\Tivorn\\other.dll は Tivorn のプラグインではありません。次の関数をエクスポートしていません: "
         L"Execute、Retreive"},
        {Msg::SystemError, {L"アクセスが拒否されました。", L"5"}, L"アクセスが拒否されました。 (エラー 5)"},
        {Msg::PluginLine,
         {L"C:\\Tivorn\\quilpen32.dll", L"1.0.0.0"},
         L"プラグイン      C:\\Tivorn\\quilpen32.dll  (ファイル バージョン 1.0.0.0)"},
        {Msg::PluginText,
         {L"AboutName     ", L"About Dll for Quilpen32"},
         L"AboutName       \"About Dll for Quilpen32\""},
        {Msg::ExportRow, {L"4  ", L"Execute         ", L"6B8C1230"}, L"  @4   Execute          6B8C1230"},
        {Msg::RetrievePosted,
         {L"0", L"0.8"},
         L"Retreive は 0.8 ミリ秒で 0 "
         L"を返しました。判定に通るウィンドウを見つけ、受信コマンドを送りました。戻り値からわかるのはここまでです。Wind"
         L"ows がコマンドを届けたかどうか、メール クライアントがメールを受信したかどうかはわかりません。"},
        {Msg::RetrieveNothing,
         {L"1", L"0.6"},
         L"Retreive は 0.6 ミリ秒で 1 を返しました。何も送っていません (理由は tivorn_host windows "
         L"で確かめてください)"},
        {Msg::RetrieveUnknown,
         {L"7", L"0.5"},
         L"Retreive は 0.5 ミリ秒で 7 を返しました。このツールが想定していない戻り値です"},
        {Msg::ExecuteStarts,
         {L"C:\\Quilpen\\quilpen.exe /check", L"100", L"300", L"100"},
         L"Execute が起動するコマンド ライン: C:\\Quilpen\\quilpen.exe /check\n  "
         L"続いて、そのプログラムが入力待ちになるまで (最大 100 秒)、次にメール クライアントのウィンドウが現れるまで "
         L"(300 ミリ秒ごとに調べて最大 100 秒) 待ちます。Ctrl+C キーを押すと、待つのをやめてこのツールを終了します。"},
        {Msg::ExecuteLostCharacters,
         {L"932", L"C:\\Zo?\\quilpen.exe"},
         L"コマンド ラインに、ANSI コード ページ 932 にない文字があります。プラグインは ANSI "
         L"の文字列として受け取るため、次のコマンド ラインが渡されます: C:\\Zo?\\quilpen.exe"},
        {Msg::ExecuteUnquotedPath,
         {L"C:\\Program.exe", L"C:\\Program Files\\Quilpen\\quilpen.exe",
          L"\"C:\\Program Files\\Quilpen\\quilpen.exe\" /check"},
         L"プログラムのパスに空白があり、二重引用符で囲まれていません。Windows は、コマンド "
         L"ラインの先頭から各空白の手前までを順にプログラムのパスとみなすため、C:\\Program Files\\Quilpen\\quilpen.exe "
         L"より先に "
         L"C:\\Program.exe を試します。その名前のプログラムがあればそちらが起動し、メッセージ "
         L"ボックスには出ない理由で起動に失敗することもあります。パスを二重引用符で囲んでください:\n    \"C:\\Program "
         L"Files\\Quilpen\\quilpen.exe\" /check"},
        {Msg::ExecuteUnquotedPathExists,
         {L"C:\\Program.exe", L"C:\\Program Files\\Quilpen\\quilpen.exe"},
         L"  C:\\Program.exe があります。Windows は C:\\Program Files\\Quilpen\\quilpen.exe "
         L"ではなく、こちらを起動します"},
        {Msg::ExecuteTargetAlreadyUp,
         {L"0x0003004E", L"受信トレイ - Quilpen", L"quilpen.exe", L"360"},
         L"判定に通るウィンドウが既にあります: 0x0003004E \"受信トレイ - Quilpen\" (quilpen.exe、プロセス ID 360)\n  "
         L"起動したプログラムが何を表示しても、Execute はウィンドウを待ち始めるとすぐに戻ります"},
        {Msg::StillWaitingForIdle,
         {L"6", L"quilpen.exe", L"380", L"100"},
         L"  ... 6 秒経過: 起動したプログラム quilpen.exe (プロセス ID 380) は、まだ入力待ちになっていません。Execute "
         L"はまずそれを待ちます (最大 100 秒)"},
        {Msg::StillWaitingForWindow,
         {L"9", L"quilpen.exe", L"380"},
         L"  ... 9 秒経過: 判定に通るウィンドウを待っています。起動したプログラム quilpen.exe (プロセス ID 380) "
         L"は実行中です"},
        {Msg::StartedProgramEndedNow,
         {L"launcher.exe", L"380", L"7", L"100"},
         L"  起動したプログラム launcher.exe (プロセス ID 380) は、終了コード 7 で終了しました。Execute "
         L"は判定に通るウィンドウを引き続き待ちます (最大 100 秒)"},
        {Msg::ExecuteInterrupted,
         {L"12.5", L"130"},
         L"12.5 秒後に Ctrl+C キーで待つのをやめました。Execute "
         L"はまだ戻っていなかったため、結果はわかりません。このツールは終了コード 130 で終了します"},
        {Msg::ExecuteReturned,
         {L"2", L"100.5", L"100479", L"プログラムは起動しましたが…"},
         L"Execute は 100.5 秒 (100479 ミリ秒) 後に 2 を返しました:\n  プログラムは起動しましたが…"},
        {Msg::WaitEndedBy,
         {L"0x0003004E", L"受信トレイ - Quilpen", L"quilpen.exe", L"360"},
         L"待機を終わらせたウィンドウ: 0x0003004E \"受信トレイ - Quilpen\" (quilpen.exe、プロセス ID 360)"},
        {Msg::OriginStartedByIt,
         {L"launcher.exe", L"380"},
         L"  このウィンドウは、起動したプログラム launcher.exe (プロセス ID 380) がさらに起動したプログラムのものです"},
        {Msg::StartedProgramWindows,
         {L"quilpen.exe", L"380"},
         L"起動したプログラム quilpen.exe (プロセス ID 380) のトップレベル ウィンドウ:"},
        {Msg::StartedProgramNoWindows,
         {L"quilpen.exe", L"380"},
         L"起動したプログラム quilpen.exe (プロセス ID 380) には、トップレベル ウィンドウがありません"},
        {Msg::StartedProgramEnded,
         {L"quilpen.exe", L"380", L"3221225786 (0xC000013A)"},
         L"起動したプログラム quilpen.exe (プロセス ID 380) は、終了コード 3221225786 (0xC000013A) で終了しています"},
        {Msg::StartedProgramEndedCodeNotKnown,
         {L"quilpen.exe", L"380"},
         L"起動したプログラム quilpen.exe (プロセス ID 380) は終了しています (終了コードはわかりません)"},
        {Msg::StartedProgramEndedNowCodeNotKnown,
         {L"launcher.exe", L"380", L"100"},
         L"  起動したプログラム launcher.exe (プロセス ID 380) は終了しました (終了コードはわかりません)。Execute "
         L"は判定に通るウィンドウを引き続き待ちます (最大 100 秒)"},
        {Msg::StartedByItWindows,
         {L"quilpen.exe", L"384"},
         L"起動したプログラムがさらに起動したプログラム quilpen.exe (プロセス ID 384) のトップレベル ウィンドウ:"},
        {Msg::StartedByItNoWindows,
         {L"quilpen.exe", L"384"},
         L"起動したプログラムがさらに起動したプログラム quilpen.exe (プロセス ID 384) には、トップレベル "
         L"ウィンドウがありません"},
        {Msg::StartFailureBox,
         {L"エラー", L"C:\\Quilpen\\quilpn.exe の起動に失敗しました"},
         L"起動失敗のメッセージ ボックス [エラー]: C:\\Quilpen\\quilpn.exe の起動に失敗しました"},
        {Msg::VerdictEnding, {L"メール クライアント", L"- Quilpen"}, L"メール クライアント: 末尾が \"- Quilpen\" です"},
        {Msg::VerdictExactWithFrame,
         {L"メール クライアント", L"Quilpen", L"AfxMDIFrame42s"},
         L"メール クライアント: ちょうど \"Quilpen\" で、AfxMDIFrame42s の直接の子ウィンドウがあります"},
        {Msg::VerdictExactWithoutFrame,
         {L"対象外", L"Quilpen", L"AfxMDIFrame42s"},
         L"対象外: ちょうど \"Quilpen\" ですが、AfxMDIFrame42s の直接の子ウィンドウがありません"},
        {Msg::VerdictLetterCase,
         {L"対象外", L"Quilpen"},
         L"対象外: 大文字と小文字だけが \"Quilpen\" と違います (判定は大文字と小文字を区別します)"},
        {Msg::VerdictWrongEnding, {L"対象外", L"- Quilpen"}, L"対象外: 末尾が \"- Quilpen\" ではありません"},
        {Msg::VerdictNotExactName,
         {L"対象外", L"7", L"Quilpen"},
         L"対象外: 7 バイトですが、\"Quilpen\" ではありません"},
        {Msg::VerdictTooShort,
         {L"対象外", L"10", L"- Quilpen", L"Quilpen"},
         L"対象外: 短すぎます (\"- Quilpen\" で終わる 10 バイト以上か、ちょうど \"Quilpen\" であることが必要です)"},
        {Msg::WindowLine,
         {L"0x0003004E", L"368", L"explorer.exe", L"表示", L"16 バイト", L"Inbox - Quilpen "},
         L"0x0003004E プロセス ID 368 explorer.exe 表示 16 バイト  \"Inbox - Quilpen \""},
        {Msg::ReasonLine, {L"惜しい候補", L"大文字と小文字"}, L"惜しい候補: 大文字と小文字"},
        {Msg::ReasonBlanksAfterNameMany,
         {L"2", L"Quilpen", L"20 20", L"n"},
         L"\"Quilpen\" の後に空白が 2 個あります (20 20)。タイトルは \"Quilpen\" の \"n\" で終わる必要があります"},
        {Msg::ReasonCharactersAfterNameMany,
         {L"3", L"Quilpen", L"\" 32\" (20 33 32)", L"- Quilpen"},
         L"\"Quilpen\" の後にさらに 3 文字あります: \" 32\" (20 33 32)。タイトルは \"- Quilpen\" "
         L"で終わる必要があります"},
        {Msg::ReasonNameLetterCase,
         {L"quilpen", L"Quilpen"},
         L"大文字と小文字: タイトルは \"quilpen\" ですが、判定は大文字と小文字まで同じ \"Quilpen\" を求めます"},
        {Msg::ReasonNameFullWidth,
         {L"Quilpen", L"82 70 82 95", L"51 75"},
         L"\"Quilpen\" が全角文字で書かれています (82 70 82 95)。判定が比べる半角英字 (51 75) とは別のバイトです"},
        {Msg::ReasonLookAlikeBlank,
         {L"Quilpen", L"全角スペース U+3000 (81 40)"},
         L"\"Quilpen\" の前の空白 (20) の代わりに、全角スペース U+3000 (81 40) があります"},
        {Msg::ReasonNameAfterOther,
         {L"Quilpen", L"\"箱\" (94 A0)"},
         L"\"Quilpen\" の前が \"箱\" (94 A0) です。判定は \"- \" を求めます"},
        {Msg::ReasonLookAlikeHyphen,
         {L"Quilpen", L"長音記号 U+30FC (81 5B)"},
         L"\"Quilpen\" の前のハイフンは、よく似た別の文字です: 長音記号 U+30FC (81 "
         L"5B)。判定が求めるのは半角のハイフンマイナス \"-\" (2D) です"},
        {Msg::ReasonNoHyphen,
         {L"Quilpen", L"\"箱\" (94 A0)"},
         L"\" Quilpen\" の前にハイフンがありません。前にあるのは \"箱\" (94 A0) です"},
        {Msg::ReasonNameAloneTooShort,
         {L"- Quilpen", L"9", L"10", L"- Quilpen"},
         L"\"- Quilpen\" だけでは 9 バイトです。判定は、\"- Quilpen\" で終わる 10 バイト以上を求めます"},
        {Msg::ReasonByteDiffers,
         {L"7", L"6D", L"m", L"Quilpen", L"6E", L"n"},
         L"7 バイト目が 6D (\"m\") ですが、\"Quilpen\" では 6E (\"n\") です"},
        {Msg::ReasonBytesDiffer,
         {L"6", L"7", L"82 A2", L"い", L"Quilpen", L"65 6E", L"en"},
         L"6 バイト目と 7 バイト目が 82 A2 (\"い\") ですが、\"Quilpen\" では 65 6E (\"en\") です"},
        {Msg::ReasonFrameDeeper,
         {L"AfxMDIFrame42s", L"2", L"孫ウィンドウ"},
         L"AfxMDIFrame42s ウィンドウは深さ 2 (孫ウィンドウ) にありますが、判定は直接の子ウィンドウ (深さ 1) "
         L"しか見ません"},
        {Msg::ReasonFrameClassOneOff,
         {L"AfxMDIFrame42sd", L"AfxMDIFrame42s"},
         L"直接の子ウィンドウのクラスが AfxMDIFrame42sd で、AfxMDIFrame42s と 1 文字違います"},
        {Msg::ReasonEndingCutOff,
         {L"1,024", L"1,023", L"aaa- Quilpen", L"61 61 61 2D"},
         L"タイトルは 1,024 バイトですが、プラグインは最初の 1,023 バイトしか読みません。末尾の \"aaa- Quilpen\" (61 "
         L"61 61 2D) は、その先にあります"},
        {Msg::ReasonReadPartEnds,
         {L"1,023", L"1,027", L"aaa - Quilp", L"61 61 61 20"},
         L"プラグインはタイトルの 1,027 バイトのうち、最初の 1,023 バイトしか読みません。その末尾は \"aaa - Quilp\" "
         L"(61 61 61 20) です"},
        {Msg::DetailCutSplitCharacter,
         {L"1,023", L"<8E>"},
         L"読み取られた 1,023 バイトは <8E> で終わります。これは 2 バイト文字の 1 "
         L"バイト目で、文字の途中で読み取りが切れています"},
        {Msg::DetailCharactersReadOtherwise,
         {L"Inbox – Quilpen",
          L"エン ダッシュ U+2013 は ANSI コード ページ 932 にない文字のため、\"?\" (3F) になりました"},
         L"ウィンドウのタイトルは \"Inbox – Quilpen\" ですが、プラグインは別の文字として読みます: エン ダッシュ U+2013 "
         L"は ANSI コード ページ 932 にない文字のため、\"?\" (3F) になりました"},
        {Msg::DetailGhost,
         {L"0x0003004E", L" (応答なし)"},
         L"これは、応答していないウィンドウ 0x0003004E の代わりに Windows が表示するゴースト "
         L"ウィンドウで、タイトルの後に \" (応答なし)\" "
         L"が付いています。コマンドはゴーストではなく、その後ろにある応答していないウィンドウに送られます"},
        {Msg::CharacterLost,
         {L"エン ダッシュ U+2013", L"932", L"?", L"3F"},
         L"エン ダッシュ U+2013 は ANSI コード ページ 932 にない文字のため、\"?\" (3F) になりました"},
        {Msg::CharacterBecameLookAlike,
         {L"U+00E9", L"e", L"65"},
         L"U+00E9 は、よく似た別の文字 \"e\" (65) になりました"},
        {Msg::CharacterWithBytes, {L"タブ", L"09"}, L"タブ (09)"},
        {Msg::CharacterQuoted, {L".", L"2E"}, L"\".\" (2E)"},
        {Msg::SummaryCounts,
         {L"トップレベル ウィンドウ 10 個", L"判定に通るもの 1 個", L"惜しい候補 2 個", L"一覧にないその他 7 個"},
         L"トップレベル ウィンドウ 10 個: 判定に通るもの 1 個、惜しい候補 2 個、一覧にないその他 7 個 (--all "
         L"を付けるとすべて表示します)"},
        {Msg::SummaryCountsAll,
         {L"トップレベル ウィンドウ 10 個", L"判定に通るもの 1 個", L"惜しい候補 2 個"},
         L"トップレベル ウィンドウ 10 個: 判定に通るもの 1 個、惜しい候補 2 個"},
        {Msg::WhereToolRuns,
         {L"1", L"WinSta0\\Default", L"中"},
         L"このツールは、セッション 1 のデスクトップ WinSta0\\Default で、整合性レベル「中」で動作しています"},
        {Msg::TargetLine,
         {L"0x0003004E", L"受信トレイ - Quilpen"},
         L"Retreive の送り先: 0x0003004E \"受信トレイ - Quilpen\""},
        {Msg::TargetProgram,
         {L"C:\\Program Files\\Quilpen\\quilpen.exe", L"360"},
         L"  プログラム C:\\Program Files\\Quilpen\\quilpen.exe、プロセス ID 360"},
        {Msg::WarningHidden,
         {L"checker.exe", L"712"},
         L"  警告: 送り先は非表示のウィンドウです。コマンドは表示されているウィンドウではなく、checker.exe (プロセス "
         L"ID 712) のこの非表示のウィンドウに送られます。メール "
         L"クライアントのウィンドウでなければ、そのプログラムを終了してください"},
        {Msg::WarningGhost,
         {L"0x00050010", L"受信トレイ - Quilpen (応答なし)"},
         L"  警告: 送り先の代わりに、Windows がゴースト ウィンドウ 0x00050010 \"受信トレイ - Quilpen (応答なし)\" "
         L"を表示しています。コマンドはゴーストではなく、その後ろにある応答していない送り先に送られます"},
        {Msg::WarningHigherIntegrity,
         {L"高 (管理者として実行)", L"中"},
         L"  警告: 送り先のプログラムは整合性レベル「高 "
         L"(管理者として実行)」、このツールは「中」で実行されています。Windows "
         L"は低いレベルから送られたコマンドを拒否します (ERROR_ACCESS_DENIED) が、Retreive は 0 を返します"},
        {Msg::WatchGone,
         {L"0x0003004E", L"360", L"quilpen.exe", L"受信トレイ - Quilpen"},
         L"消えました  0x0003004E プロセス ID 360 quilpen.exe  \"受信トレイ - Quilpen\""},
        {Msg::WatchStart,
         {L"トップレベル ウィンドウ 12 個", L"判定に通るもの 1 個",
          L"Retreive の送り先: 0x0003004E \"受信トレイ - Quilpen\""},
         L"トップレベル ウィンドウ 12 個を監視しています (判定に通るもの 1 個)。Retreive の送り先: 0x0003004E "
         L"\"受信トレイ - Quilpen\""},
        {Msg::WatchForSeconds, {L"300", L"60"}, L"60 秒間、300 ミリ秒ごとに調べます (Ctrl+C キーで早く終わります)"},
        // report
        {Msg::UsageReportExitCodes,
         {L"110", L"111", L"112", L"113", L"114", L"115", L"116"},
         L"report では、ファイルが既にあるときは 110、ファイルがフォルダーのときは "
         L"111、フォルダーに書き込めないときは "
         L"112、パスが長すぎるときは 113、フォルダーがないときは 114、Windows が受け付けない名前 (NUL "
         L"などのデバイス) "
         L"のときは 115、書き込めなかったときは 116 です。"},
        {Msg::ReportFolderNotWritable,
         {L"C:\\Windows\\report.txt", L"アクセスが拒否されました。 (エラー 5)"},
         L"C:\\Windows\\report.txt を作成できません。このユーザーはそのフォルダーに書き込めません "
         L"(アクセスが拒否されました。 (エラー 5))。ドキュメントなど、別のフォルダーを指定してください"},
        {Msg::ReportPathTooLong,
         {L"C:\\a\\b.txt", L"300", L"259"},
         L"C:\\a\\b.txt は、Windows がこのツールから受け付ける長さを超えています (300 文字、最大 259 文字)。短いパスを"
         L"指定してください"},
        {Msg::ReportFolderMissing,
         {L"D:\\Desktp\\r.txt", L"指定されたパスが見つかりません。 (エラー 3)"},
         L"D:\\Desktp\\r.txt のフォルダーがありません (指定されたパスが見つかりません。 (エラー 3))。パスを確かめて"
         L"ください"},
        {Msg::ReportWriteFailed,
         {L"E:\\r.txt", L"ディスクに十分な空き領域がありません。 (エラー 112)"},
         L"E:\\r.txt に書き込めませんでした (ディスクに十分な空き領域がありません。 (エラー 112))。書きかけのファイルは"
         L"残していません"},
        {Msg::ReportTool,
         {L"1.0.0.0", L"32 ビット (WOW64)"},
         L"tivorn_host.exe、ファイル バージョン 1.0.0.0、32 ビット (WOW64)"},
        {Msg::ReportWindowsBitsWow64,
         {L"64", L"32"},
         L"64 ビット版 Windows。この 32 ビットのツールは WOW64 で実行されています"},
        {Msg::ReportWindowsBitsNative,
         {L"64", L"64"},
         L"64 ビット版 Windows。この 64 ビットのツールは WOW64 では実行されていません"},
        {Msg::ReportCodePages, {L"932", L"437"}, L"ANSI コード ページ 932、OEM コード ページ 437"},
        {Msg::ReportLanguage, {L"ja-JP", L"0411", L"en-US"}, L"Windows の表示言語 ja-JP (0x0411)、地域の形式 en-US"},
        {Msg::ReportSession,
         {L"1", L"WinSta0\\Default"},
         L"セッション 1、ウィンドウ ステーションとデスクトップ WinSta0\\Default"},
        {Msg::ReportIntegrity, {L"中", L"管理者特権なし"}, L"整合性レベル 中。管理者特権なし"},
        {Msg::ReportMachine, {L"64 ビット", L"AA64"}, L"64 ビット (マシンの種類 0xAA64)"},
        {Msg::ReportMarkZone, {L"3", L"インターネット"}, L"Zone.Identifier は ZoneId=3 (インターネット) です"},
        {Msg::ReportMarkZoneWithAddresses,
         {L"4", L"制限付きサイト"},
         L"Zone.Identifier は ZoneId=4 (制限付きサイト) です。取得元のアドレスも記録されていますが、このレポートには"
         L"含めていません"},
        {Msg::ReportNotifierProcess,
         {L"C:\\Tivorn\\tivorn.exe", L"1234", L"32 ビット (WOW64)"},
         L"C:\\Tivorn\\tivorn.exe、プロセス ID 1234、32 ビット (WOW64)"},
        {Msg::ReportUnseenOtherBitness,
         {L"57", L"quilpen32-1.0-win64.zip"},
         L"64 ビットのプロセス 57 個は調べていません。32 ビットのツールはそのモジュールを読み取れません。"
         L"quilpen32-1.0-win64.zip の tivorn_host.exe なら調べられます"},
        {Msg::ReportProgram,
         {L"quilpen.exe", L"1764", L"32 ビット", L"高 (管理者として実行)", L"1"},
         L"quilpen.exe、プロセス ID 1764、32 ビット、整合性レベル 高 (管理者として実行)、セッション 1"},
    };
    return lines;
}

TEST(JapaneseMessages, PutEachValueInItsOwnPlace)
{
    for (const JapaneseLine& line : JapaneseLines()) {
        const unsigned id = static_cast<unsigned>(line.id);
        // The count is asserted before the values are handed over as a pointer and a size. A
        // message that gained a placeholder would otherwise be formatted with too few values, and
        // the comparison would show a strange text instead of the cause.
        ASSERT_EQ(static_cast<size_t>(message_check::ArgumentCount(line.id)), line.values.size()) << "message " << id;
        EXPECT_EQ(Unmarked(FormatMessageText(Language::Japanese, line.id, line.values.data(), line.values.size())),
                  line.japanese)
            << "message " << id;
    }
}

TEST(JapaneseMessages, HaveALineHereForEveryMessageWithSeveralValues)
{
    // Goes over the numbers from 0 up to Count, so the messages must be numbered without gaps and
    // Count must stay the last. The table of texts is indexed with the same numbers.
    for (unsigned id = 0; id < static_cast<unsigned>(Msg::Count); ++id) {
        const Msg message = static_cast<Msg>(id);
        // With no value or a single one there is nothing to swap, so such a message needs no line.
        // A new message with two or more values fails this test until a line is added for it.
        if (message_check::ArgumentCount(message) < 2) continue;
        const auto& lines = JapaneseLines();
        const bool tested =
            std::any_of(lines.begin(), lines.end(), [&](const JapaneseLine& line) { return line.id == message; });
        EXPECT_TRUE(tested) << "message " << id << " ("
                            << testing::PrintToString(std::wstring(message_check::TABLE[id].english))
                            << ") has no Japanese line here";
    }
}

// A thread that has not taken its messages for a while owns windows that count as not responding.
void AnswerMessages()
{
    // Takes what is waiting for any window of the calling thread and returns as soon as the queue
    // is empty, since PeekMessageW does not wait. It has to run on the thread that created the
    // window; the messages of other threads are not seen.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Windows refuses a post to a program of a higher integrity level. Wine has no such levels, so a
// hook on the facts code's own imports raises the level of every token opened for another process
// handle than this process's pseudo handle: the window's process, as the facts code opens it.
using OpenProcessTokenFunction = BOOL(WINAPI*)(HANDLE, DWORD, PHANDLE);
using GetTokenInformationFunction = BOOL(WINAPI*)(HANDLE, TOKEN_INFORMATION_CLASS, LPVOID, DWORD, PDWORD);

// Links the two hooks: the first notes the token that was opened for the window's process, the
// second changes the answer for that token only. It holds a copy of the handle's value for
// comparing and is not closed here.
HANDLE g_windowProcessToken = nullptr;

// Fetches the real function from the library's export table. A plain call by name would go through
// this program's imports, which are the very thing that is hooked, and the hook would call itself
// without end.
FARPROC Advapi32(const char* name)
{
    return GetProcAddress(GetModuleHandleA("advapi32.dll"), name);
}

BOOL WINAPI OpenProcessTokenNoted(HANDLE process, DWORD access, PHANDLE token)
{
    const auto real = reinterpret_cast<OpenProcessTokenFunction>(reinterpret_cast<void*>(Advapi32("OpenProcessToken")));
    const BOOL opened = real(process, access, token);
    // The test window belongs to this same process, so process ids could not tell the two uses
    // apart. The handle can: the tool's own token is asked for with the pseudo handle that
    // GetCurrentProcess returns, the window's process with an opened one. The token is noted only
    // after a successful call, since it has no value otherwise.
    if (opened && process != GetCurrentProcess()) g_windowProcessToken = *token;
    return opened;
}

BOOL WINAPI GetTokenInformationRaised(HANDLE token, TOKEN_INFORMATION_CLASS kind, LPVOID buffer, DWORD size,
                                      PDWORD needed)
{
    const auto real =
        reinterpret_cast<GetTokenInformationFunction>(reinterpret_cast<void*>(Advapi32("GetTokenInformation")));
    const BOOL got = real(token, kind, buffer, size, needed);
    // The usual first call asks only for the size, with no buffer, and fails; there is nothing to
    // change then. Other kinds of information and other tokens go through untouched, so the tool's
    // own level stays as it is.
    if (got && kind == TokenIntegrityLevel && token == g_windowProcessToken && buffer != nullptr) {
        // The SID lies in the caller's buffer, so the change affects this one answer and not the
        // token. The level is its last part: medium, 2000 hex, becomes 3000 hex, which is high.
        const PSID sid = static_cast<TOKEN_MANDATORY_LABEL*>(buffer)->Label.Sid;
        *GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1u) += 0x1000;  // one level up
    }
    return got;
}

TEST(IntegrityLevels, AWindowOfAHigherLevelGetsTheWarningAndTheCure)
{
    TestWindow window("Inbox - Quilpen", true);
    // Without this the window could count as not responding after a slow run of other tests, and
    // the check below that there is no warning at all would fail for a reason that has nothing to
    // do with levels.
    AnswerMessages();
    // Read before the hooks are in place, and used for both surveys. The comparison is thus
    // between the tool's true level and, the second time, the raised one.
    const ToolPlace place = ReadToolPlace();
    ASSERT_TRUE(place.integrity.known) << "the token's integrity level cannot be read";
    ProcessCache unhooked;
    const WindowFacts same = ReadWindowFacts(window.handle(), unhooked);
    // The control for what follows: without hooks both levels agree and no warning comes. Only
    // then can a warning in the second half be put down to the raised level.
    EXPECT_EQ(same.process.integrity.rid, place.integrity.rid);
    EXPECT_TRUE(Judge(place, {same}).desktop.warnings.empty());

    const HMODULE facts = GetModuleHandleA(nullptr);  // the facts code is linked into this program
    ImportHook open(facts, "advapi32.dll", "OpenProcessToken", reinterpret_cast<void*>(OpenProcessTokenNoted));
    ImportHook read(facts, "advapi32.dll", "GetTokenInformation", reinterpret_cast<void*>(GetTokenInformationRaised));
    // A new cache is needed, because a cache reads each process once and keeps the result. With
    // the first one the window's process would not be opened again, the hooks would not be called,
    // and the level would stay as it was.
    ProcessCache hooked;
    const WindowFacts higher = ReadWindowFacts(window.handle(), hooked);
    ASSERT_TRUE(higher.process.integrity.known);
    EXPECT_GT(higher.process.integrity.rid, place.integrity.rid);
    const Survey survey = Judge(place, {higher});
    EXPECT_EQ(survey.desktop.warnings, std::vector<Warning>{Warning::TargetHigherIntegrity});
    const std::wstring english = Joined(TargetLines(Language::English, survey, COLUMNS));
    // The text must say both halves: that Windows refuses the post and that the function returns 0
    // all the same. Without the second half a user would trust the return value and look for the
    // fault in the mail client.
    EXPECT_NE(english.find(L"Windows refuses a post from a lower level (ERROR_ACCESS_DENIED), yet Retreive returns 0"),
              std::wstring::npos);
    EXPECT_NE(english.find(L"cure: run Tivorn and the mail client at the same level"), std::wstring::npos);
    const std::wstring japanese = Joined(TargetLines(Language::Japanese, survey, COLUMNS));
    EXPECT_NE(japanese.find(L"整合性レベル"), std::wstring::npos);
    EXPECT_NE(japanese.find(L"同じレベルで実行してください"), std::wstring::npos);
}

TEST(WindowFactsOfARealWindow, NameItsProgramAndClassAndReadItOnce)
{
    TestWindow window("Inbox - Quilpen", true);
    AnswerMessages();
    ProcessCache processes;
    const WindowFacts facts = ReadWindowFacts(window.handle(), processes);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // Compared without regard to letter case, since the two paths come from different calls and
    // Windows paths do not depend on case.
    EXPECT_EQ(lstrcmpiW(facts.process.image.c_str(), self), 0) << facts.process.image.size();
    EXPECT_EQ(facts.pid, GetCurrentProcessId());
    EXPECT_EQ(facts.className, L"QuilpenTestWindow");
    EXPECT_TRUE(facts.visible);
    EXPECT_FALSE(facts.hung);
    EXPECT_TRUE(facts.check.passes());
    // The cache starts empty, and one window has one process, so one entry must be there
    // afterwards. The facts of many windows of one program then cost one look at the process.
    EXPECT_EQ(processes.size(), 1u) << "the process is read once and kept";
}

TEST(WindowFactsOfARealWindow, HoldTheWholeTitleOnlyWhenItIsLongerThanTheBytesRead)
{
    // One byte below the limit, at it and one above: 1,022, 1,023 and 1,024. The last 9 bytes are
    // the ending, so at 1,024 the bytes read stop one letter short of the name's end and the title
    // fails, while the two shorter ones pass.
    for (const size_t length : {TITLE_BYTES_READ - 1, TITLE_BYTES_READ, TITLE_BYTES_READ + 1}) {
        TestWindow window(std::string(length - 9, 'a') + "- Quilpen");
        ProcessCache processes;
        const WindowFacts facts = ReadWindowFacts(window.handle(), processes);
        EXPECT_EQ(facts.title.size(), length > TITLE_BYTES_READ ? TITLE_BYTES_READ : length);
        // At the limit itself nothing is cut, so the whole title must be empty there too. A reader
        // that filled it whenever the buffer was full would fail in the middle round only.
        EXPECT_EQ(facts.wholeTitle.size(), length > TITLE_BYTES_READ ? length : 0u) << length;
        EXPECT_EQ(Analyze(facts).passes, length <= TITLE_BYTES_READ);
        // The whole title would pass, so no reason may claim a fault in it. The cut is the only
        // thing to report.
        for (const Finding& reason : Analyze(facts).reasons) EXPECT_FALSE(reason.wholeTitle) << length;
    }
}

// A window of this process whose thread is busy (here: waiting on another thread, as Execute's caller
// waits in the plug-in) never answers WM_GETTEXT; the survey reads it without asking it.
struct FactsRead {
    // Carries the window to the other thread and the facts back. It lives on the stack of the
    // test, and the test reads it only after it has waited for the thread.
    HWND window;
    WindowFacts facts;
};

DWORD WINAPI ReadFactsOnAnotherThread(void* parameter)
{
    FactsRead& read = *static_cast<FactsRead*>(parameter);
    // A cache of its own for this thread, so that nothing but the FactsRead is shared between the
    // two.
    ProcessCache processes;
    read.facts = ReadWindowFacts(read.window, processes);
    return 0;
}

TEST(WindowFactsOfARealWindow, ReadAWindowOfABusyThreadOfThisProcessWithoutWaitingForIt)
{
    // Created by the test's own thread, which is then the one that would have to answer a message
    // to this window. Asking from another thread is essential: a message sent within one thread is
    // a direct call and would not block.
    TestWindow window("Inbox - Quilpen");
    FactsRead read{window.handle(), {}};
    const HANDLE thread = CreateThread(nullptr, 0, ReadFactsOnAnotherThread, &read, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // This thread takes no message while it waits: a read that sent one would never end.
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0) << "the read waited for this thread's window";
    // Gives up the handle only; it neither ends the thread nor waits for it. The waiting is done
    // in the line above.
    CloseHandle(thread);
    EXPECT_EQ(read.facts.title, "Inbox - Quilpen");
    EXPECT_TRUE(read.facts.check.passes());
}

}  // namespace
