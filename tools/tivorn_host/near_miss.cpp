/*
 * Puts into words why a window passes or fails the mail client test. Explain sets the verdict
 * first. For a failure it then surveys the child windows if the title is exactly the name;
 * otherwise it looks at the ending of a cut title, and if that gives no reason, at the title as a
 * user would read it. That last step makes one look-alike character per TitleCharacter, so one
 * index serves both vectors. The helpers append to a shared Explanation, and their order matters
 * because ShortExplanation shows just the first reason.
 */
#include "near_miss.h"

#include "text_format.h"

#include <string.h>

#include <algorithm>
#include <iterator>

namespace {

constexpr char NAME[] = "Quilpen";
// sizeof counts the terminating zero, so 8 - 1 = 7 letters.
constexpr size_t NAME_LENGTH = sizeof NAME - 1;

// The length serves to tell an empty title from a short one, as both arrive as TooShort. A form
// without a case here drops out of the switch to the bare "not it".
const char* VerdictText(const WindowCheck& check, size_t length)
{
    switch (check.form) {
    case TitleForm::Ending: return "MAIL CLIENT: the title ends in \"- Quilpen\"";
    case TitleForm::ExactName:
        return check.directFrameChild
                   ? "MAIL CLIENT: titled exactly \"Quilpen\", with a direct child of class AfxMDIFrame42s"
                   : "not it: titled exactly \"Quilpen\", but no direct child of class AfxMDIFrame42s";
    case TitleForm::LetterCase: return "not it: \"Quilpen\" in another letter case (the test is case-sensitive)";
    case TitleForm::WrongEnding: return "not it: the title does not end in \"- Quilpen\"";
    case TitleForm::NotExactName: return "not it: 7 bytes, but not \"Quilpen\"";
    case TitleForm::TooShort:
        return length == 0 ? "not it: no title"
                           : "not it: too short (10 or more bytes ending in \"- Quilpen\", or exactly \"Quilpen\")";
    }
    return "not it";
}

// These names are also data: LooksLike takes a character for a blank when its name contains
// "space" and for a hyphen otherwise. A new entry must follow that wording, and nullptr means the
// character imitates neither.
const char* CharacterName(wchar_t unit)
{
    switch (unit) {
    case 0x00A0: return "no-break space";
    case 0x2002: return "en space";
    case 0x2003: return "em space";
    case 0x2009: return "thin space";
    case 0x200B: return "zero-width space";
    case 0x202F: return "narrow no-break space";
    case 0x3000: return "full-width space";
    case 0x2010: return "hyphen";
    case 0x2011: return "non-breaking hyphen";
    case 0x2012: return "figure dash";
    case 0x2013: return "en dash";
    case 0x2014: return "em dash";
    case 0x2015: return "horizontal bar";
    case 0x2212: return "minus sign";
    case 0x30FC: return "prolonged sound mark";
    case 0xFE63: return "small hyphen-minus";
    case 0xFF0D: return "full-width hyphen-minus";
    default: return nullptr;
    }
}

bool IsFullWidthLetter(wchar_t unit)
{
    return (unit >= 0xFF21 && unit <= 0xFF3A) || (unit >= 0xFF41 && unit <= 0xFF5A);
}

// The ASCII character a user would take this one for; the character itself when there is none.
wchar_t LooksLike(const TitleCharacter& character)
{
    // A character that arrived as one ASCII byte and was not lost stands for itself. The cast to
    // unsigned char matters where char is signed: byte 0x81 would be negative there and pass as
    // less than 0x80.
    if (character.bytes.size() == 1 && !character.lost && static_cast<unsigned char>(character.bytes[0]) < 0x80) {
        return static_cast<wchar_t>(character.bytes[0]);
    }
    // A surrogate pair has no single unit to compare. The 0 matches no letter, blank or hyphen,
    // yet still fills the character's place so that later indexes stay right.
    if (character.original.size() != 1) return 0;
    const wchar_t unit = character.original[0];
    // The full-width forms lie 0xFEE0 above ASCII: 0xFF31 gives 0x51, "Q", and 0xFF0D gives 0x2D,
    // "-".
    if (unit >= 0xFF01 && unit <= 0xFF5E) return static_cast<wchar_t>(unit - 0xFEE0);  // full-width ASCII
    const char* name = CharacterName(unit);
    if (name == nullptr) return unit;
    return strstr(name, "space") != nullptr ? L' ' : L'-';
}

// Writes each code point as U+ and hex digits, and puts the name in front when the character is a
// single unit that CharacterName knows.
std::string UnitText(const std::wstring& original)
{
    std::string text;
    for (size_t i = 0; i < original.size(); ++i) {
        const wchar_t unit = original[i];
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < original.size();
        if (pair) {
            // Each surrogate carries ten bits. D842 DFB7 gives 0x10000 + (0x42 << 10) + 0x3B7 =
            // 0x20BB7, written "U+20BB7".
            const unsigned long code = 0x10000ul + ((unit - 0xD800ul) << 10) + (original[i + 1] - 0xDC00ul);
            text += Format("U+%05lX", code);
            ++i;
        } else {
            text += Format("U+%04lX", static_cast<unsigned long>(unit));
        }
    }
    const char* name = original.size() == 1 ? CharacterName(original[0]) : nullptr;
    return name == nullptr ? text : Format("%s (%s)", name, text.c_str());
}

std::string Printable(const std::string& bytes)
{
    std::string text;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and turn into
    // dots, which would spoil double-byte text.
    for (const char byte : bytes) text += static_cast<unsigned char>(byte) < 0x20 ? '.' : byte;
    return text;
}

// What one character is and what the plug-in got for it, for instance
// "en dash (U+2013), which the ANSI code page 932 cannot hold: it became "?" (3F)".
std::string Describe(const TitleCharacter& character)
{
    const std::string hex = HexBytes(character.bytes);
    const std::string what = UnitText(character.original);
    // The order of the tests decides the wording: a lost character is reported as lost even if it
    // is marked as a look-alike too.
    if (character.lost) {
        return Format("%s, which the ANSI code page %u cannot hold: it became \"%s\" (%s)", what.c_str(), GetACP(),
                      Printable(character.bytes).c_str(), hex.c_str());
    }
    if (character.lookAlike) {
        return Format("%s, which became the look-alike \"%s\" (%s)", what.c_str(), Printable(character.bytes).c_str(),
                      hex.c_str());
    }
    // A named character that converted intact is given by name and bytes, because its printed form
    // is easily mistaken for a plain blank or hyphen.
    if (character.original.size() == 1 && CharacterName(character.original[0]) != nullptr) {
        return Format("%s, bytes %s", what.c_str(), hex.c_str());
    }
    return Format("\"%s\" (%s)", Printable(character.bytes).c_str(), hex.c_str());
}

// Joins the bytes of the characters from "from" up to but not including "to". The caller must keep
// "to" within the vector, as nothing is checked here.
std::string JoinedBytes(const std::vector<TitleCharacter>& characters, size_t from, size_t to)
{
    std::string bytes;
    for (size_t i = from; i < to; ++i) bytes += characters[i].bytes;
    return bytes;
}

// Folds A to Z alone, whatever the locale. Full-width letters match too because LooksLike has
// already turned them into ASCII.
bool SameLetterIgnoringCase(wchar_t a, char b)
{
    const auto lower = [](wchar_t c) {
        return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    };
    return lower(a) == lower(static_cast<wchar_t>(b));
}

// Where the last "Quilpen" starts as a user reads it (any letter case, full-width letters too), or npos.
size_t FindName(const std::vector<wchar_t>& looks)
{
    // Counts down so that the last occurrence wins. With 10 characters start begins at 4 and the
    // body sees 3, 2, 1, 0; with fewer than 7 it begins at 0 and the body never runs, so
    // looks[start + i] stays in range.
    for (size_t start = looks.size() >= NAME_LENGTH ? looks.size() - NAME_LENGTH + 1 : 0; start-- > 0;) {
        bool same = true;
        for (size_t i = 0; i < NAME_LENGTH && same; ++i) same = SameLetterIgnoringCase(looks[start + i], NAME[i]);
        if (same) return start;
    }
    return std::string::npos;
}

// Compares the real bytes at the place FindName found, since the match there ignored letter case
// and width. Equal bytes add no reason: the name itself is then not what fails.
void ExplainName(const std::vector<TitleCharacter>& characters, size_t at, Explanation& explanation)
{
    const std::string bytes = JoinedBytes(characters, at, at + NAME_LENGTH);
    if (bytes == NAME) return;
    bool fullWidth = false;
    for (size_t i = at; i < at + NAME_LENGTH; ++i) {
        // One full-width letter among the seven is enough to choose the full-width wording over
        // the letter-case one.
        fullWidth = fullWidth || (characters[i].original.size() == 1 && IsFullWidthLetter(characters[i].original[0]));
    }
    if (fullWidth) {
        explanation.reasons.push_back(Format("\"Quilpen\" is written in full-width letters (%s): other bytes than "
                                             "the ASCII letters the test compares (51 75 69 6C 70 65 6E)",
                                             HexBytes(bytes).c_str()));
    } else {
        explanation.reasons.push_back(
            Format("letter case: the title has \"%s\", the test wants \"Quilpen\" exactly", Printable(bytes).c_str()));
    }
}

// end is the index just past the name; when the name closes the title there is nothing to report.
void ExplainAfterName(const std::vector<TitleCharacter>& characters, size_t end, Explanation& explanation)
{
    if (end >= characters.size()) return;
    const std::string after = JoinedBytes(characters, end, characters.size());
    // Just byte 20 counts as a blank here. Two trailing blanks are reported as 2 and "20 20",
    // while a full-width space has other bytes and goes to the second wording.
    if (after.find_first_not_of(' ') == std::string::npos) {
        explanation.reasons.push_back(Format("%lu blank(s) after \"Quilpen\" (%s): the title must end with its \"n\"",
                                             Count(after.size()), HexBytes(after).c_str()));
    } else {
        explanation.reasons.push_back(Format("%lu more byte(s) after \"Quilpen\": \"%s\" (%s); the title must end "
                                             "in \"- Quilpen\"",
                                             Count(after.size()), Printable(after).c_str(), HexBytes(after).c_str()));
    }
}

// Checks the two places before the name, first by look and then by bytes, and can add more than
// one reason. at must be at least 1, because looks[at - 1] is read at once; ExplainTitle sees to
// that.
void ExplainBeforeName(const std::vector<TitleCharacter>& characters, const std::vector<wchar_t>& looks, size_t at,
                       Explanation& explanation)
{
    const bool hasBlank = looks[at - 1] == L' ';
    // For "X - Quilpen" at is 4 and looks[3] is a blank, so dash is 3 and looks[2] is the hyphen.
    // For "X -Quilpen" at is 3, dash stays 3, and looks[2] is again the hyphen.
    const size_t dash = hasBlank ? at - 1 : at;  // one past the hyphen's place
    const bool hasDash = dash > 0 && looks[dash - 1] == L'-';
    // It reads as a blank, but the test compares bytes, so a no-break or full-width space ends up
    // here.
    if (hasBlank && characters[at - 1].bytes != " ") {
        explanation.reasons.push_back("instead of the blank (20) before \"Quilpen\" there is " +
                                      Describe(characters[at - 1]));
    }
    if (!hasBlank) {
        explanation.reasons.push_back(hasDash ? std::string("no blank between the hyphen and \"Quilpen\"")
                                              : "\"Quilpen\" follows " + Describe(characters[at - 1]) +
                                                    " where the test wants \"- \"");
    }
    if (hasDash && characters[dash - 1].bytes != "-") {
        explanation.reasons.push_back("the hyphen before \"Quilpen\" is a look-alike: " +
                                      Describe(characters[dash - 1]) + "; the test wants the hyphen-minus \"-\" (2D)");
    }
    if (hasBlank && !hasDash) {
        // For the title " Quilpen" at is 1 and dash is 0: no character stands before the blank, so
        // there is none to describe.
        explanation.reasons.push_back(dash > 0 ? "no hyphen before \" Quilpen\": it follows " +
                                                     Describe(characters[dash - 1])
                                               : std::string("no hyphen before \" Quilpen\""));
    }
}

// Seven bytes one or two away from "Quilpen" ("Quilpem"): name the bytes that differ.
void ExplainSevenBytes(const std::string& title, Explanation& explanation)
{
    constexpr size_t MOST_DIFFERENCES = 2;  // more, and it is some other seven-byte title
    std::string differences;
    size_t count = 0;
    // The title must hold at least NAME_LENGTH bytes. ExplainTitle calls this for NotExactName
    // alone, the form whose verdict speaks of 7 bytes.
    for (size_t i = 0; i < NAME_LENGTH; ++i) {
        if (title[i] == NAME[i]) continue;
        ++count;
        // The differences share one reason, joined by "; ". "Quilpem" gives: byte 7 is 6D ("m")
        // where "Quilpen" has 6E ("n").
        differences += Format(
            "%sbyte %lu is %02X (\"%c\") where \"Quilpen\" has %02X (\"%c\")", differences.empty() ? "" : "; ",
            Count(i + 1), static_cast<unsigned>(static_cast<unsigned char>(title[i])),
            static_cast<unsigned char>(title[i]) < 0x20 ? '.' : title[i], static_cast<unsigned>(NAME[i]), NAME[i]);
    }
    if (count == 0 || count > MOST_DIFFERENCES) return;
    explanation.nearMiss = true;
    explanation.reasons.push_back(differences);
}

// Looks for the name as a user reads it and, where found, lets the helpers report what differs
// around and within it.
void ExplainTitle(const WindowFacts& facts, Explanation& explanation)
{
    const std::vector<TitleCharacter>& characters = facts.characters;
    std::vector<wchar_t> looks;
    std::transform(characters.begin(), characters.end(), std::back_inserter(looks), LooksLike);
    const size_t at = FindName(looks);
    if (at == std::string::npos) {
        // Without a readable name, a seven-byte title can still be a near miss by one or two wrong
        // bytes; other titles stay plain failures with no reasons.
        if (facts.check.form == TitleForm::NotExactName) ExplainSevenBytes(facts.title, explanation);
        return;
    }
    explanation.nearMiss = true;
    // What follows the name is reported first, so ShortExplanation prefers it to a fault in the
    // name or before it.
    ExplainAfterName(characters, at + NAME_LENGTH, explanation);
    ExplainName(characters, at, explanation);
    if (at > 0) ExplainBeforeName(characters, looks, at, explanation);
    // This catches a title with nothing wrong but its length: "- Quilpen" has the right name,
    // blank and hyphen, but is 9 bytes where the test wants 10.
    if (explanation.reasons.empty() && facts.title.size() < 10) {
        explanation.reasons.push_back(Format("\"%s\" alone is %lu bytes: the test wants 10 or more, ending in "
                                             "\"- Quilpen\"",
                                             Printable(facts.title).c_str(), Count(facts.title.size())));
    }
}

// Explain calls this when the title is exactly the name but the check failed, so the title needs
// no further reason and the child windows must supply it.
void ExplainFrame(HWND window, Explanation& explanation)
{
    const ChildSurvey survey = SurveyChildren(window);
    explanation.nearMiss = true;
    // Depth 1 is a direct child, so a depth of 2 or more means the wanted class exists but lies
    // too deep for the test.
    if (survey.frameDepth > 1) {
        explanation.reasons.push_back(Format("its AfxMDIFrame42s window is at depth %d (%s), but the test looks only "
                                             "at direct children (depth 1)",
                                             survey.frameDepth,
                                             survey.frameDepth == 2 ? "a grandchild" : "below a grandchild"));
    }
    if (survey.directChildClasses.empty()) {
        explanation.reasons.push_back("it has no child windows at all");
        return;
    }
    std::string classes;
    for (const std::string& name : survey.directChildClasses) classes += (classes.empty() ? "" : ", ") + name;
    explanation.reasons.push_back("its direct children's classes: " + classes);
}

// Adds a reason only if the name, in any ASCII letter case, occurs in the ending of the full
// title. Otherwise it leaves the explanation untouched, and Explain goes on to examine the part
// that was read.
void ExplainLongTitle(const WindowFacts& facts, Explanation& explanation)
{
    std::string ending = facts.fullAnsiEnding;
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (ending.find("quilpen") == std::string::npos) return;
    explanation.nearMiss = true;
    explanation.reasons.push_back(Format("the title is %lu bytes, but the plug-in reads only the first 1,023: its "
                                         "ending \"%s\" (%s) lies beyond them",
                                         Count(facts.fullAnsiLength), Printable(facts.fullAnsiEnding).c_str(),
                                         HexBytes(facts.fullAnsiEnding).c_str()));
}

// Describes each lost or look-alike character in the whole title, not just those near the name;
// the result is empty when there are none.
std::string LostCharacters(const WindowFacts& facts)
{
    std::string changes;
    for (const TitleCharacter& character : facts.characters) {
        if (!character.lost && !character.lookAlike) continue;
        if (!changes.empty()) changes += "; ";
        changes += Describe(character);
    }
    return changes;
}

}  // namespace

Explanation Explain(const WindowFacts& facts)
{
    Explanation explanation;
    explanation.verdict = VerdictText(facts.check, facts.title.size());
    explanation.lostCharacters = LostCharacters(facts);
    // The verdict and the lost characters are filled in before this return, so a passing window
    // reports them too.
    if (facts.check.passes()) return explanation;
    if (facts.check.form == TitleForm::ExactName) {
        ExplainFrame(facts.window, explanation);
        return explanation;
    }
    // A full length above the bytes in title means the title was cut when read.
    if (facts.fullAnsiLength > facts.title.size()) ExplainLongTitle(facts, explanation);
    // Runs only if the long title gave no reason; the cut text would otherwise add misleading ones
    // about its own end.
    if (explanation.reasons.empty()) ExplainTitle(facts, explanation);
    if (explanation.nearMiss) {
        constexpr size_t ENDING_BYTES = 16;
        // A 20-byte title gives from = 4. The comparison keeps the unsigned subtraction from
        // wrapping for titles shorter than 16 bytes.
        const size_t from = facts.title.size() > ENDING_BYTES ? facts.title.size() - ENDING_BYTES : 0;
        explanation.endingBytes = HexBytes(facts.title.substr(from));
    }
    return explanation;
}

std::string ShortExplanation(const Explanation& explanation)
{
    // Both tests are needed: ExplainTitle sets nearMiss as soon as it finds the name, before any
    // reason exists, and front() needs a non-empty vector.
    if (!explanation.nearMiss || explanation.reasons.empty()) return explanation.verdict;
    return explanation.verdict + "; near miss: " + explanation.reasons.front();
}
