/*
 * Explains why a window does or does not pass as the mail client, working from facts already
 * gathered about it. Analyze takes one window: it turns the outcome of the title check into a
 * verdict and, when the window fails, looks for reasons a user would overlook, by reducing each
 * character to what it looks like and comparing the text around the name with the bytes the rule
 * wants. AnalyzeDesktop then takes the windows together with their findings, index for index,
 * picks the first passing one as the target, pairs ghost windows with the windows behind them and
 * collects the warnings.
 */
#include "analysis.h"

#include "look_alikes.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::string_view NAME(MAIL_CLIENT_EXACT_TITLE, MAIL_CLIENT_EXACT_TITLE_LENGTH);
constexpr std::string_view FRAME_CLASS(MAIL_CLIENT_FRAME_CLASS);
constexpr size_t ENDING_BYTES_SHOWN = 16;
constexpr size_t MOST_CHARACTERS_AFTER_NAME = 3;  // more, and the name starts some other title
constexpr size_t MOST_DIFFERENT_CHARACTERS = 2;   // more, and seven bytes are some other title

Verdict FormVerdict(const WindowCheck& check, size_t length)
{
    switch (check.form) {
    case TitleForm::Ending: return Verdict::Ending;
    // The exact name does not settle it: the same title passes or fails by whether a direct frame
    // child exists.
    case TitleForm::ExactName: return check.directFrameChild ? Verdict::ExactWithFrame : Verdict::ExactWithoutFrame;
    case TitleForm::LetterCase: return Verdict::LetterCase;
    case TitleForm::WrongEnding: return Verdict::WrongEnding;
    case TitleForm::NotExactName: return Verdict::NotExactName;
    case TitleForm::TooShort: break;
    }
    // Only TooShort reaches this line; a length of 0 is told apart so that an untitled window is
    // not described as having a short title.
    return length == 0 ? Verdict::NoTitle : Verdict::TooShort;
}

bool IsAsciiLetterOrDigit(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

wchar_t AsciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool IsFullWidthLetter(const TitleCharacter& character)
{
    // The full-width letters are single UTF-16 units, so a surrogate pair cannot be one.
    if (character.original.size() != 1) return false;
    const wchar_t unit = character.original[0];
    return (unit >= 0xFF21 && unit <= 0xFF3A) || (unit >= 0xFF41 && unit <= 0xFF5A);
}

// The ASCII character a user would take this one for; L'\0' for one that shows nothing; the
// character itself when it looks like no ASCII character.
wchar_t LooksLike(const TitleCharacter& character)
{
    // A plain ASCII byte speaks for itself, but not when the character was cut or lost: a lost one
    // may have become "?" in the bytes, which is not what the user sees in the title.
    if (!character.cut && !character.lost && character.bytes.size() == 1 &&
        static_cast<unsigned char>(character.bytes[0]) >= 0x20 && static_cast<unsigned char>(character.bytes[0]) < 0x80)
        return static_cast<wchar_t>(character.bytes[0]);
    // Stands for a surrogate pair or a character with no original; it equals no ASCII character,
    // so no comparison below takes it for a letter, blank or hyphen.
    if (character.original.size() != 1) return 0xFFFF;
    const wchar_t unit = character.original[0];
    // The table first: the full-width tilde is read as a dash, not as the "~" it is a form of.
    const LookAlike* lookAlike = FindLookAlike(unit);
    if (lookAlike != nullptr) return lookAlike->looksLike;
    // The full-width forms lie at a fixed distance from ASCII: U+FF21 less 0xFEE0 is 0x41, "A".
    if (unit >= 0xFF01 && unit <= 0xFF5E) return static_cast<wchar_t>(unit - 0xFEE0);  // full-width ASCII
    return unit;
}

bool IsBlankOrInvisible(wchar_t looks)
{
    return looks == L' ' || looks == L'\0';
}

bool IsDigit(wchar_t looks)
{
    return looks >= L'0' && looks <= L'9';
}

struct BracketPair {
    wchar_t opening;
    wchar_t closing;  // cppcheck-suppress unusedStructMember ; read through the iterator find_if returns
};

// The bracket that closes this one, or L'\0'; the full-width ASCII ones look like their ASCII forms already.
wchar_t ClosingBracket(wchar_t opening)
{
    constexpr BracketPair PAIRS[] = {{L'(', L')'},           {L'[', L']'},           {L'<', L'>'},
                                     {L'{', L'}'},           {L'\u3010', L'\u3011'}, {L'\u300C', L'\u300D'},
                                     {L'\u300E', L'\u300F'}, {L'\u3014', L'\u3015'}, {L'\u3008', L'\u3009'}};
    const auto pair = std::find_if(std::begin(PAIRS), std::end(PAIRS),
                                   [opening](const BracketPair& candidate) { return candidate.opening == opening; });
    return pair != std::end(PAIRS) ? pair->closing : L'\0';
}

// A status the program writes after its name: a number (" 2") or a bracketed word (" [オフライン]",
// "(1)"), after any blanks.
bool IsStatusText(std::vector<wchar_t>::const_iterator from, std::vector<wchar_t>::const_iterator to)
{
    while (from != to && IsBlankOrInvisible(*from)) ++from;
    // Blanks alone are no status; the caller accepts those by a test of its own.
    if (from == to) return false;
    if (std::all_of(from, to, IsDigit)) return true;
    const wchar_t closing = ClosingBracket(*from);
    // The last character must close the first one: "(1)" is a status, "(1) x" is not.
    return closing != L'\0' && to - from >= 2 && *(to - 1) == closing;
}

std::string JoinedBytes(const std::vector<TitleCharacter>& characters, size_t from, size_t to)
{
    std::string bytes;
    for (size_t i = from; i < to; ++i) bytes += characters[i].bytes;
    return bytes;
}

std::string LastBytes(const std::string& bytes)
{
    // A title of 16 bytes or fewer is returned whole.
    return bytes.substr(bytes.size() > ENDING_BYTES_SHOWN ? bytes.size() - ENDING_BYTES_SHOWN : 0);
}

// The whole characters that hold the last bytes shown, so none is shown as a lone byte of its own.
std::vector<TitleCharacter> LastCharacters(const std::vector<TitleCharacter>& characters)
{
    size_t from = characters.size();
    for (size_t bytes = 0; from > 0 && bytes < ENDING_BYTES_SHOWN; bytes += characters[from - 1].bytes.size()) --from;
    return std::vector<TitleCharacter>(characters.begin() + static_cast<std::ptrdiff_t>(from), characters.end());
}

// A finding about these characters: the characters to show, their bytes for the hex.
Finding OfCharacters(Reason reason, std::vector<TitleCharacter> characters, bool wholeTitle)
{
    Finding finding(reason);
    finding.wholeTitle = wholeTitle;
    // The bytes are collected before the characters are moved into the finding, since the move
    // leaves the vector without them.
    for (const TitleCharacter& character : characters) finding.bytes += character.bytes;
    finding.characters = std::move(characters);
    return finding;
}

Finding Make(Reason reason, bool wholeTitle)
{
    Finding finding(reason);
    finding.wholeTitle = wholeTitle;
    return finding;
}

Finding About(Reason reason, const TitleCharacter* character, bool wholeTitle)
{
    Finding finding = Make(reason, wholeTitle);
    // A null character means there is none to show, as when nothing stands before the blank in "
    // Quilpen".
    if (character != nullptr) finding.characters.push_back(*character);
    return finding;
}

// Where the last "Quilpen" starts as a user reads it (any letter case, full-width letters too), or npos.
size_t FindName(const std::vector<wchar_t>& looks)
{
    // Tries the last possible start first and walks back. "Inbox - Quilpen" has 15 characters and
    // the name 7, so the count starts at 9 and the first start tried is 8, where the name is.
    // Looks shorter than the name give 0, and the loop never runs; decrementing inside the
    // condition keeps the unsigned index from wrapping in the body.
    for (size_t start = looks.size() >= NAME.size() ? looks.size() - NAME.size() + 1 : 0; start-- > 0;) {
        bool same = true;
        for (size_t i = 0; i < NAME.size() && same; ++i)
            same = AsciiLower(looks[start + i]) == AsciiLower(static_cast<wchar_t>(NAME[i]));
        if (same) return start;
    }
    return std::string::npos;
}

// Whether the name found there ends the title but for a small change: a longer word that merely
// starts or ends with the name, or more than a few characters after it, is some other title.
bool NameEndsTheTitle(const std::vector<wchar_t>& looks, size_t at)
{
    const size_t end = at + NAME.size();
    // Looks are already reduced to ASCII, so a full-width letter before the name also makes it
    // part of a longer word.
    if (at > 0 && IsAsciiLetterOrDigit(looks[at - 1])) return false;
    if (end == looks.size()) return true;
    const auto after = looks.begin() + static_cast<std::ptrdiff_t>(end);
    if (std::all_of(after, looks.end(), IsBlankOrInvisible) || IsStatusText(after, looks.end())) return true;
    // "Quilpen!!!" is still close, with three characters after the name. "Quilpen!!!!" has too
    // many, and "Quilpens" continues the word.
    return looks.size() - end <= MOST_CHARACTERS_AFTER_NAME && !IsAsciiLetterOrDigit(looks[end]);
}

void AfterName(const std::vector<TitleCharacter>& characters, size_t end, bool whole, std::vector<Finding>& reasons)
{
    if (end >= characters.size()) return;
    const std::string after = JoinedBytes(characters, end, characters.size());
    // Compares bytes, not looks: only plain blanks count here. A wide or invisible character goes
    // on to the next finding, which names it.
    if (after.find_first_not_of(' ') == std::string::npos) {
        Finding finding = Make(Reason::BlanksAfterName, whole);
        finding.bytes = after;
        reasons.push_back(finding);
        return;
    }
    Finding finding = Make(Reason::CharactersAfterName, whole);
    finding.characters.assign(characters.begin() + static_cast<std::ptrdiff_t>(end), characters.end());
    reasons.push_back(finding);
}

void NameItself(const std::vector<TitleCharacter>& characters, size_t at, bool whole, std::vector<Finding>& reasons)
{
    const std::string bytes = JoinedBytes(characters, at, at + NAME.size());
    // The name was found by its looks, ignoring case; only these exact bytes leave nothing to
    // report about it.
    if (bytes == NAME) return;
    // One full-width letter is enough to choose that reason over letter case, even if the case
    // differs too.
    const bool fullWidth =
        std::any_of(characters.begin() + static_cast<std::ptrdiff_t>(at),
                    characters.begin() + static_cast<std::ptrdiff_t>(at + NAME.size()), IsFullWidthLetter);
    reasons.push_back(
        OfCharacters(fullWidth ? Reason::NameFullWidth : Reason::NameLetterCase,
                     std::vector<TitleCharacter>(characters.begin() + static_cast<std::ptrdiff_t>(at),
                                                 characters.begin() + static_cast<std::ptrdiff_t>(at + NAME.size())),
                     whole));
}

// Needs at > 0, which the caller checks, because the character before the name is read at once. In
// "Inbox - Quilpen" the name is at 8, the blank at 7 and the hyphen at 6, so dash is 7. In "Inbox
// -Quilpen" no blank is found, dash stays at the name's own place, 7, and the hyphen at 6 is still
// recognised, which gives NoBlankAfterHyphen.
void BeforeName(const std::vector<TitleCharacter>& characters, const std::vector<wchar_t>& looks, size_t at, bool whole,
                std::vector<Finding>& reasons)
{
    const bool hasBlank = looks[at - 1] == L' ';
    const size_t dash = hasBlank ? at - 1 : at;  // one past the hyphen's place
    const bool hasDash = dash > 0 && looks[dash - 1] == L'-';
    // It looks like a blank, but its bytes are not the one the rule compares; the hyphen is tested
    // the same way below.
    if (hasBlank && characters[at - 1].bytes != " ")
        reasons.push_back(About(Reason::LookAlikeBlank, &characters[at - 1], whole));
    if (!hasBlank) {
        reasons.push_back(hasDash ? Make(Reason::NoBlankAfterHyphen, whole)
                                  : About(Reason::NameAfterOther, &characters[at - 1], whole));
    }
    if (hasDash && characters[dash - 1].bytes != "-")
        reasons.push_back(About(Reason::LookAlikeHyphen, &characters[dash - 1], whole));
    if (hasBlank && !hasDash)
        reasons.push_back(About(Reason::NoHyphen, dash > 0 ? &characters[dash - 1] : nullptr, whole));
}

// What keeps a title of these characters from ending in "- Quilpen" when a user would read it so;
// nothing when it is not that close.
std::vector<Finding> EndingReasons(const std::vector<TitleCharacter>& characters, bool whole)
{
    std::vector<wchar_t> looks;
    // One entry per character, so an index into looks is also an index into characters. The
    // helpers rely on this.
    std::transform(characters.begin(), characters.end(), std::back_inserter(looks), LooksLike);
    const size_t at = FindName(looks);
    std::vector<Finding> reasons;
    if (at == std::string::npos || !NameEndsTheTitle(looks, at)) return reasons;
    AfterName(characters, at + NAME.size(), whole, reasons);
    NameItself(characters, at, whole, reasons);
    if (at > 0) BeforeName(characters, looks, at, whole, reasons);
    const std::string bytes = JoinedBytes(characters, 0, characters.size());
    // A title such as "- Quilpen" has nothing wrong before, in or after the name. If it is also no
    // longer than the required ending, its length is the reason left to give.
    if (reasons.empty() && bytes.size() <= MAIL_CLIENT_TITLE_ENDING_LENGTH) {
        Finding finding = OfCharacters(Reason::NameAloneTooShort, characters, whole);
        finding.number = bytes.size();
        reasons.push_back(finding);
    }
    return reasons;
}

// Seven bytes one or two characters away from "Quilpen" ("Quilpem", "Qiulpen", "Quilpい"): each
// character whose bytes differ from the name's bytes in the same places.
std::vector<Finding> DifferentCharacters(const std::vector<TitleCharacter>& characters)
{
    std::vector<Finding> reasons;
    size_t at = 0;
    for (const TitleCharacter& character : characters) {
        const size_t size = character.bytes.size();
        // Anything that runs past the name's seven bytes makes the comparison meaningless, so all
        // differences found so far are dropped. This also keeps the compare and substr below
        // within the name.
        if (at + size > NAME.size()) return {};
        if (NAME.compare(at, size, character.bytes) != 0) {
            Finding finding = OfCharacters(Reason::ByteDiffers, {character}, false);
            // The place is counted from 1: "Quilpem" differs at offset 6, so the number is 7 and
            // the text is the expected "n".
            finding.number = at + 1;
            finding.texts.emplace_back(NAME.substr(at, size));
            reasons.push_back(finding);
        }
        at += size;
    }
    // "Qiulpen" has two differing characters and is kept; a third empties the list. A double-byte
    // character counts once, though it covers two of the name's bytes.
    if (reasons.size() > MOST_DIFFERENT_CHARACTERS) reasons.clear();
    return reasons;
}

// One character inserted, left out or replaced, ignoring letter case as class names do.
bool OneCharacterOff(std::string_view a, std::string_view b)
{
    // From here on a is the longer one, so an inserted character and a left-out one are the same
    // case.
    if (a.size() < b.size()) std::swap(a, b);
    if (a.size() - b.size() > 1) return false;
    const auto same = [](char x, char y) {
        return AsciiLower(static_cast<wchar_t>(x)) == AsciiLower(static_cast<wchar_t>(y));
    };
    size_t i = 0;
    while (i < b.size() && same(a[i], b[i])) ++i;
    // The shorter one matched throughout. With equal lengths the two are the same name, perhaps in
    // other letter case, and not one off; otherwise the extra character is the last one of a.
    if (i == b.size()) return a.size() != b.size();
    const size_t skipA = i + 1;
    // With equal lengths the differing character is skipped on both sides, as a replacement.
    // Otherwise only a skips it: "Frame" and "Fame" part at index 1, and "ame" is then compared
    // with "ame".
    const size_t skipB = a.size() == b.size() ? i + 1 : i;
    return std::equal(a.begin() + static_cast<std::ptrdiff_t>(skipA), a.end(),
                      b.begin() + static_cast<std::ptrdiff_t>(skipB), b.end(), same);
}

std::vector<Finding> FrameReasons(const ChildSurvey& survey)
{
    std::vector<Finding> reasons;
    if (survey.frameDepth > 1) {
        Finding finding(Reason::FrameDeeper);
        finding.number = static_cast<size_t>(survey.frameDepth);
        reasons.push_back(finding);
    }
    for (const std::string& name : survey.directChildClasses) {
        if (!OneCharacterOff(name, FRAME_CLASS)) continue;
        Finding finding(Reason::FrameClassOneOff);
        finding.texts.push_back(name);
        reasons.push_back(finding);
    }
    // Added whatever was found above, so the list is never empty and an exact name without its
    // frame always counts as a near miss.
    Finding children(survey.directChildClasses.empty() ? Reason::NoChildren : Reason::ChildClasses);
    children.texts = survey.directChildClasses;
    reasons.push_back(children);
    return reasons;
}

// A title longer than the bytes read: the cut is the reason only when the whole title would pass.
std::vector<Finding> LongTitleReasons(const WindowFacts& facts, std::vector<Finding> readReasons)
{
    // The reasons found in the part that was read are dropped here: with the whole title passing,
    // the cut alone explains the failure.
    if (ClassifyTitle(facts.wholeTitle) == TitleForm::Ending) {
        Finding finding = OfCharacters(Reason::EndingCutOff, LastCharacters(facts.wholeCharacters), false);
        finding.number = facts.wholeTitle.size();
        return {finding};
    }
    const std::vector<Finding> wholeReasons = EndingReasons(facts.wholeCharacters, true);
    if (wholeReasons.empty()) return readReasons;
    // The whole title comes close but the part read does not, so a finding about where reading
    // stopped goes first; without it the reasons about the whole title would seem to contradict
    // the bytes read.
    if (readReasons.empty()) {
        Finding finding = OfCharacters(Reason::ReadPartEnds, LastCharacters(facts.characters), false);
        finding.number = facts.wholeTitle.size();
        readReasons.push_back(finding);
    }
    readReasons.insert(readReasons.end(), wholeReasons.begin(), wholeReasons.end());
    return readReasons;
}

std::vector<Finding> NearMissReasons(const WindowFacts& facts)
{
    // With the exact name the title is not at fault, so only the child windows can explain the
    // failure.
    if (facts.check.form == TitleForm::ExactName) return FrameReasons(facts.children);
    std::vector<Finding> reasons = EndingReasons(facts.characters, false);
    // Tried only when the search for the name found nothing, since a misspelt name such as
    // "Quilpem" is not found by its looks.
    if (reasons.empty() && facts.check.form == TitleForm::NotExactName) reasons = DifferentCharacters(facts.characters);
    if (!facts.wholeTitle.empty()) reasons = LongTitleReasons(facts, reasons);
    return reasons;
}

}  // namespace

Findings Analyze(const WindowFacts& facts)
{
    Findings findings;
    findings.verdict = FormVerdict(facts.check, facts.title.size());
    findings.passes = facts.check.passes();
    if (!findings.passes) findings.reasons = NearMissReasons(facts);
    findings.nearMiss = !findings.reasons.empty();
    // A short title that was explained is better described as a near miss, except when its
    // shortness is itself the explanation. The nearMiss test must come before front(), which needs
    // a reason to exist.
    if (findings.verdict == Verdict::TooShort && findings.nearMiss &&
        findings.reasons.front().reason != Reason::NameAloneTooShort)
        findings.verdict = Verdict::NearMiss;
    if (!facts.characters.empty() && facts.characters.back().cut) {
        Finding finding(Reason::CutSplitCharacter);
        finding.bytes = facts.characters.back().bytes;
        finding.number = facts.title.size();
        findings.details.push_back(finding);
    }
    Finding otherwise(Reason::CharactersReadOtherwise);
    std::copy_if(facts.characters.begin(), facts.characters.end(), std::back_inserter(otherwise.characters),
                 [](const TitleCharacter& character) { return character.lost || character.lookAlike; });
    // Left out for a window that is neither passing nor close, where characters read differently
    // would explain nothing.
    if (!otherwise.characters.empty() && (findings.nearMiss || findings.passes)) findings.details.push_back(otherwise);
    // For an exact name the bytes are already right, so showing them would not help.
    if (findings.nearMiss && facts.check.form != TitleForm::ExactName) {
        Finding finding(Reason::LastBytesRead);
        finding.bytes = LastBytes(facts.title);
        findings.details.push_back(finding);
    }
    return findings;
}

std::wstring GhostSuffix(const std::wstring& ghostTitle)
{
    // Searches from the end, so brackets in the title itself stay: "Inbox (2) - Quilpen (Not
    // Responding)" gives " (Not Responding)", with its leading blank. The words are not compared,
    // so the system's language does not matter. A suffix needs a title before it and at least one
    // character inside the brackets, hence the four units.
    const size_t open = ghostTitle.rfind(L" (");
    if (open == std::wstring::npos || open == 0 || ghostTitle.size() < open + 4 || ghostTitle.back() != L')')
        return std::wstring();
    return ghostTitle.substr(open);
}

namespace {

bool IsGhostClass(const std::wstring& className)
{
    // The size is tested first because the comparison runs for the length of the class name and
    // would otherwise read past the literal.
    return className.size() == 5 && std::equal(className.begin(), className.end(), L"ghost",
                                               [](wchar_t a, wchar_t b) { return AsciiLower(a) == b; });
}

// The window whose title the ghost's is, without the suffix; a hung one before any other.
size_t HungWindowBehind(const std::vector<WindowFacts>& windows, size_t ghost)
{
    if (!IsGhostClass(windows[ghost].className)) return NO_WINDOW;
    const std::wstring& title = windows[ghost].wideTitle;
    const std::wstring suffix = GhostSuffix(title);
    if (suffix.empty()) return NO_WINDOW;
    const std::wstring original = title.substr(0, title.size() - suffix.size());
    size_t found = NO_WINDOW;
    for (size_t i = 0; i < windows.size(); ++i) {
        // Other ghosts are skipped too, since two of them could carry matching titles without
        // either being the real window.
        if (i == ghost || windows[i].wideTitle != original || IsGhostClass(windows[i].className)) continue;
        if (windows[i].hung) return i;
        // Remembers the first window with the title that is not hung, and goes on looking for a
        // hung one.
        if (found == NO_WINDOW) found = i;
    }
    return found;
}

// An unknown station or desktop name counts as the user's, so a failed lookup does not raise a
// warning about another desktop.
bool IsUsersDesktop(const ToolPlace& place)
{
    // Window station and desktop names compare ignoring case, as Windows compares them.
    return place.station.empty() || place.desktop.empty() ||
           (lstrcmpiW(place.station.c_str(), L"WinSta0") == 0 && lstrcmpiW(place.desktop.c_str(), L"Default") == 0);
}

// Why a tool that finds no passing window may be looking at another desktop than the user's.
OtherDesktop WhyAnotherDesktop(const std::vector<WindowFacts>& windows, const ToolPlace& place)
{
    // Session 0 holds services and not the user's windows, so it explains the result whatever the
    // desktop is called and is tested first.
    if (place.sessionKnown && place.session == 0) return OtherDesktop::SessionZero;
    if (!IsUsersDesktop(place)) return OtherDesktop::NotTheUsersDesktop;
    const bool anyVisible =
        std::any_of(windows.begin(), windows.end(), [](const WindowFacts& window) { return window.visible; });
    return anyVisible ? OtherDesktop::None : OtherDesktop::NoVisibleWindow;
}

}  // namespace

DesktopFindings AnalyzeDesktop(const std::vector<WindowFacts>& windows, const std::vector<Findings>& findings,
                               const ToolPlace& place)
{
    DesktopFindings summary;
    summary.windows = windows.size();
    // Stops at the shorter list, since windows[i] and findings[i] are read as one window.
    for (size_t i = 0; i < windows.size() && i < findings.size(); ++i) {
        // Done before the windows that do not pass are skipped, because a ghost is recorded
        // whether or not it passes.
        const size_t hung = HungWindowBehind(windows, i);
        if (hung != NO_WINDOW) summary.ghosts.push_back({i, hung});
        if (findings[i].nearMiss) ++summary.nearMisses;
        if (!findings[i].passes) continue;
        ++summary.passing;
        // The first passing window in list order stays the target; later ones only raise the
        // count.
        if (summary.target == NO_WINDOW) summary.target = i;
    }
    if (summary.target == NO_WINDOW) {
        summary.otherDesktop = WhyAnotherDesktop(windows, place);
        summary.warnings.push_back(summary.otherDesktop != OtherDesktop::None ? Warning::ToolOnAnotherDesktop
                                                                              : Warning::NoMailClient);
        // The warnings below describe the target, so they cannot be worked out without one.
        return summary;
    }
    const WindowFacts& target = windows[summary.target];
    if (summary.passing > 1) summary.warnings.push_back(Warning::SeveralPass);
    if (!target.visible) summary.warnings.push_back(Warning::TargetHidden);
    if (target.hung) summary.warnings.push_back(Warning::TargetHung);
    for (const Ghost& ghost : summary.ghosts) {
        // Several ghosts may point at the target; the first is kept.
        if (ghost.hung == summary.target && summary.targetGhost == NO_WINDOW) summary.targetGhost = ghost.ghost;
    }
    if (summary.targetGhost != NO_WINDOW) summary.warnings.push_back(Warning::TargetBehindGhost);
    const IntegrityLevel& level = target.process.integrity;
    // Windows blocks most messages posted to a process of higher integrity, for example from
    // medium (0x2000) to high (0x3000). Both levels must be known, or the comparison would mean
    // nothing.
    if (level.known && place.integrity.known && level.rid > place.integrity.rid)
        summary.warnings.push_back(Warning::TargetHigherIntegrity);
    return summary;
}
