/*
 * Turns the findings of a survey into lines of text in the chosen language. Titles go character by
 * character through ShownCharacter and ShownTitle, verdicts and reasons through VerdictText and
 * ReasonText; WindowLine and EntryLines join them for one window, and ListingLines adds the
 * summary, the target and its warnings. Pieces that must not part are passed through Whole and
 * permitted breaks carry BREAK_MARK, so text stays marked until Wrapped lays it out. Widths of
 * marked text are therefore measured only after Unmarked. Nothing here changes the survey.
 */
#include "rendering.h"

#include "line_layout.h"
#include "look_alikes.h"
#include "text_conversion.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

// CONTINUED is built from this constant, so it has to stay defined after it: constants of one
// source file are initialized in the order they appear.
const std::wstring INDENT = L"      ";  // a window's reasons and details, below its line
const std::wstring CONTINUED = INDENT + L"  ";
const std::wstring WINDOW_LINE_CONTINUED = L"    ";  // less than the reasons: still the window's own line
// A long title is shown with at least this many columns when the line has them: enough to tell
// one title from another, besides the bytes the test compares.
constexpr size_t TITLE_COLUMNS_WANTED = 30;

// The contract's words, which no line breaks inside ("- / Quilpen" would hide the blank).
const std::wstring NAME = Whole(WideFromAscii(MAIL_CLIENT_EXACT_TITLE));
const std::wstring ENDING = Whole(WideFromAscii(MAIL_CLIENT_TITLE_ENDING));
const std::wstring FRAME_CLASS = Whole(WideFromAscii(MAIL_CLIENT_FRAME_CLASS));
const std::wstring NAME_LAST_LETTER =
    Whole(WideFromAscii(std::string(1, MAIL_CLIENT_EXACT_TITLE[MAIL_CLIENT_EXACT_TITLE_LENGTH - 1])));

std::wstring Number(unsigned long long value)
{
    return Decimal(value);
}

// "81 5B": a character's bytes never part across two lines.
std::wstring Hex(const std::string& bytes)
{
    return Whole(HexBytes(bytes));
}

// "61 8E F3 20": each character's bytes kept whole, a line free to break between two characters.
std::wstring HexOf(const std::vector<TitleCharacter>& characters)
{
    std::wstring hex;
    for (const TitleCharacter& character : characters)
        hex += (hex.empty() ? L"" : std::wstring(L" ") + BREAK_MARK) + Hex(character.bytes);
    return hex;
}

std::wstring ByteMark(const std::string& bytes)
{
    return L"<" + HexBytes(bytes) + L">";
}

// One character as the plug-in reads it, on one line.
std::wstring ShownCharacter(const TitleCharacter& character)
{
    // A cut character is shown by its bytes alone, for instance <81>, instead of by its reading.
    if (character.cut) return ByteMark(character.bytes);
    std::wstring shown;
    for (const wchar_t unit : character.read) {
        // A control character is shown as its byte, a carriage return as <0D>, so that a title
        // cannot break or move the printed line. The cast loses nothing, since the unit is below
        // 0x20.
        shown += unit < 0x20 ? ByteMark(std::string(1, static_cast<char>(unit))) : std::wstring(1, unit);
    }
    return shown;
}

// The characters as the plug-in reads them, kept whole on a line.
std::wstring Shown(const std::vector<TitleCharacter>& characters)
{
    std::wstring shown;
    for (const TitleCharacter& character : characters) shown += ShownCharacter(character);
    return Whole(shown);
}

const LookAlike* NamedCharacter(const TitleCharacter& character)
{
    // Only an original of exactly one element is looked up; an empty or longer one counts as
    // unnamed. Callers may read original[0] once this returns a result.
    return character.original.size() == 1 ? FindLookAlike(character.original[0]) : nullptr;
}

// "en dash U+2013", "carriage return": a named character; a code point for any other.
std::wstring WhatItIs(Language language, const TitleCharacter& character)
{
    const LookAlike* named = NamedCharacter(character);
    if (named == nullptr) return CodePointsText(character.original);
    const std::wstring name = FormatMessageText(language, named->name, nullptr, 0);
    // ASCII characters go by name alone; the others get their code point as well, because several
    // of them can look the same on screen.
    return character.original[0] < 0x80 ? name : name + L" " + CodePointsText(character.original);
}

// What one character is and what the plug-in got for it, for instance
// "en dash U+2013, which the ANSI code page 932 cannot hold: it became "?" (3F)"; times: how often
// the title has it, said once.
std::wstring Describe(Language language, const TitleCharacter& character, unsigned codePage, size_t times = 1)
{
    const std::wstring hex = Hex(character.bytes);
    const std::wstring shown = Whole(ShownCharacter(character));
    std::wstring what = Whole(WhatItIs(language, character));
    if (times > 1) what = Say<Msg::CharacterTimes>(language, what, Number(times));
    // The order of these tests matters: a lost character can also have a name, and the loss, with
    // its code page, is what has to be told. The name with bytes comes next to last, and a plain
    // quotation is left for characters with nothing special about them.
    if (character.lost) return Say<Msg::CharacterLost>(language, what, Number(codePage), shown, hex);
    if (character.lookAlike) return Say<Msg::CharacterBecameLookAlike>(language, what, shown, hex);
    if (NamedCharacter(character) != nullptr) return Say<Msg::CharacterWithBytes>(language, what, hex);
    return Say<Msg::CharacterQuoted>(language, shown, hex);
}

std::wstring Separator(Language language)
{
    return FormatMessageText(language, Msg::ListSeparator, nullptr, 0);
}

// The characters read otherwise, each kind once: a title of three "📧" says so once, three times.
std::wstring DescribeReadOtherwise(Language language, const std::vector<TitleCharacter>& characters, unsigned codePage)
{
    // The pointers lead into the caller's vector, which outlives this call. A vector searched from
    // the front keeps the kinds in the order in which the title first shows them.
    std::vector<std::pair<const TitleCharacter*, size_t>> kinds;
    for (const TitleCharacter& character : characters) {
        const auto same = std::find_if(kinds.begin(), kinds.end(), [&](const auto& kind) {
            // Both sides must agree: two different originals may have become the same byte, such
            // as "?", and are still described separately.
            return kind.first->original == character.original && kind.first->bytes == character.bytes;
        });
        if (same != kinds.end()) ++same->second;
        else kinds.emplace_back(&character, 1);
    }
    std::wstring text;
    for (const auto& kind : kinds)
        text += (text.empty() ? L"" : FormatMessageText(language, Msg::ClauseSeparator, nullptr, 0)) +
                Describe(language, *kind.first, codePage, kind.second);
    return text;
}

// Ordinary characters in one quoted run with their bytes, each named one on its own:
// "" 32" (20 33 32)", "carriage return (0D)".
std::wstring DescribeRun(Language language, const std::vector<TitleCharacter>& characters, unsigned codePage)
{
    std::wstring text;
    std::wstring run;
    std::string runBytes;
    // Writes out the pending run as one quotation and empties the text and its bytes together, so
    // that the next run starts with neither. With no run pending it adds nothing, so two named
    // characters in a row leave no empty quotation between them.
    const auto flush = [&] {
        if (run.empty()) return;
        text +=
            (text.empty() ? L"" : Separator(language)) + Say<Msg::CharacterQuoted>(language, Whole(run), Hex(runBytes));
        run.clear();
        runBytes.clear();
    };
    for (const TitleCharacter& character : characters) {
        // A character joins the run only when it has no name, was not lost and is no look-alike;
        // any other needs a description of its own.
        if (NamedCharacter(character) == nullptr && !character.lost && !character.lookAlike) {
            run += ShownCharacter(character);
            runBytes += character.bytes;
            continue;
        }
        // The run so far comes before this character in the title, so it has to be written first.
        flush();
        text += (text.empty() ? L"" : Separator(language)) + Describe(language, character, codePage);
    }
    // A title part that ends in ordinary characters still has its last run pending here.
    flush();
    return text;
}

// The title as the window holds it, kept whole: a long one keeps its start and its end, so that it
// fits on a line of its own in a console of 80 columns.
std::wstring HeldTitle(const std::wstring& title)
{
    constexpr size_t KEPT = 32;
    // Up to 64 units are shown in full. With 65, the first 32 are kept, the index jumps from 32 to
    // 33, and units 33 to 64 give the last 32.
    const bool cut = title.size() > 2 * KEPT;
    std::wstring held;
    for (size_t i = 0; i < title.size(); ++i) {
        if (cut && i == KEPT) {
            held += L"[...]";
            // The loop body goes on with the unit at the new index, so the kept end is exactly
            // KEPT units long.
            i = title.size() - KEPT;
        }
        held += title[i] < 0x20 ? ByteMark(std::string(1, static_cast<char>(title[i]))) : std::wstring(1, title[i]);
    }
    return Whole(held);
}

std::vector<std::wstring> Widened(const std::vector<std::string>& texts)
{
    std::vector<std::wstring> wide;
    std::transform(texts.begin(), texts.end(), std::back_inserter(wide), WideFromAscii);
    return wide;
}

std::wstring Word(Language language, Msg id)
{
    return FormatMessageText(language, id, nullptr, 0);
}

std::wstring Indented(const std::wstring& text, size_t columns)
{
    // The first line starts at INDENT and wrapped ones two columns further in, which sets them
    // apart from the next reason.
    return Wrapped(INDENT + text, columns, CONTINUED);
}

std::wstring AnotherDesktopClause(Language language, const Survey& survey)
{
    switch (survey.desktop.otherDesktop) {
    case OtherDesktop::SessionZero: return Word(language, Msg::ClauseSessionZero);
    case OtherDesktop::NotTheUsersDesktop:
        return Say<Msg::ClauseNotTheUsersDesktop>(language, DesktopName(language, survey.place));
    // These two values share the clause after the switch.
    case OtherDesktop::NoVisibleWindow:
    case OtherDesktop::None: break;
    }
    return Word(language, Msg::ClauseNoVisibleWindow);
}

// "[... 1013 bytes ...]": the part of a long title left out.
std::wstring LeftOut(Language language, size_t bytes)
{
    return SayCounted<Msg::TitleBytesLeftOutOne, Msg::TitleBytesLeftOutMany>(language, bytes, Thousands(bytes));
}

}  // namespace

std::wstring DesktopName(Language language, const ToolPlace& place)
{
    // A name with one half missing would mislead, so either gap makes the whole name unknown.
    if (place.station.empty() || place.desktop.empty()) return Word(language, Msg::Unknown);
    return Whole(place.station + L"\\" + place.desktop);
}

std::wstring ListOf(Language language, const std::vector<std::wstring>& values)
{
    std::wstring list;
    // A line may break between two values but not inside one. An empty list gives an empty text.
    for (const std::wstring& value : values) list += (list.empty() ? L"" : Separator(language)) + Whole(value);
    return list;
}

std::wstring LevelName(Language language, const IntegrityLevel& level)
{
    if (!level.known) return Word(language, Msg::Unknown);
    // Only the exact values have names. A level in between, such as 0x2100, goes to the default
    // and is shown as a hexadecimal number.
    switch (level.rid) {
    case SECURITY_MANDATORY_LOW_RID: return Word(language, Msg::IntegrityLow);
    case SECURITY_MANDATORY_MEDIUM_RID: return Word(language, Msg::IntegrityMedium);
    case SECURITY_MANDATORY_HIGH_RID: return Word(language, Msg::IntegrityHigh);
    case SECURITY_MANDATORY_SYSTEM_RID: return Word(language, Msg::IntegritySystem);
    default: return Say<Msg::IntegrityOther>(language, HexNumber(level.rid, 4));
    }
}

std::wstring ShownTitle(Language language, const std::vector<TitleCharacter>& characters, size_t columns)
{
    std::wstring whole;
    for (const TitleCharacter& character : characters) whole += ShownCharacter(character);
    // Measured in display columns and not in characters, since one East Asian character can take
    // two. A title that fits is returned without any note.
    if (DisplayWidth(whole) <= columns) return whole;
    // Keep the start and, with more room, the end, where the test looks, around a note of the bytes
    // left out, which takes no more room than one that names them all.
    const size_t allBytes =
        std::accumulate(characters.begin(), characters.end(), size_t{0},
                        [](size_t bytes, const TitleCharacter& character) { return bytes + character.bytes.size(); });
    const size_t noteColumns = DisplayWidth(LeftOut(language, allBytes));
    // With 60 columns and a note of 20, room is 40: the end may grow to 40 - 13 = 27 columns and
    // the start may take 13. The floor of 3 keeps the subtraction from wrapping below zero when
    // the note alone fills the line.
    const size_t room = columns > noteColumns + 3 ? columns - noteColumns : 3;
    // The bytes the test compares, and the one before them, stay whatever the room.
    size_t tail = characters.size();
    std::wstring end;
    // The step runs after the body has lowered tail, so it adds the bytes of the character just
    // put in front. The loop goes on until more bytes than the ending has are kept, or the title
    // is used up.
    for (size_t kept = 0; tail > 0 && kept <= MAIL_CLIENT_TITLE_ENDING_LENGTH; kept += characters[tail].bytes.size())
        end = ShownCharacter(characters[--tail]) + end;
    // With the compared bytes secured, the end grows backwards by whole characters as long as it
    // stays within two thirds of the room.
    while (tail > 0 && DisplayWidth(ShownCharacter(characters[tail - 1]) + end) <= room - room / 3)
        end = ShownCharacter(characters[--tail]) + end;
    // The start takes what the end leaves of its third of the room.
    const size_t endColumns = DisplayWidth(end);
    // The compared bytes can be wider than the room by themselves; the start then gets nothing,
    // and the subtraction is not made.
    const size_t startRoom = endColumns < room ? std::min(room / 3, room - endColumns) : 0;
    size_t head = 0;
    std::wstring start;
    // Stopping at tail keeps a character from being shown both in the start and in the end.
    while (head < tail && DisplayWidth(start + ShownCharacter(characters[head])) <= startRoom)
        start += ShownCharacter(characters[head++]);
    // The note counts bytes, not characters: everything from head up to, but not including, tail.
    size_t leftOut = 0;
    for (size_t i = head; i < tail; ++i) leftOut += characters[i].bytes.size();
    return start + LeftOut(language, leftOut) + end;
}

std::wstring VerdictText(Language language, Verdict verdict)
{
    // Two verdicts, Ending and ExactWithFrame, open with the yes word; the others open with the no
    // word. A new verdict has to choose one of them.
    const std::wstring yes = Word(language, Msg::VerdictMailClient);
    const std::wstring no = Word(language, Msg::VerdictNotIt);
    switch (verdict) {
    case Verdict::Ending: return Say<Msg::VerdictEnding>(language, yes, ENDING);
    case Verdict::ExactWithFrame: return Say<Msg::VerdictExactWithFrame>(language, yes, NAME, FRAME_CLASS);
    case Verdict::ExactWithoutFrame: return Say<Msg::VerdictExactWithoutFrame>(language, no, NAME, FRAME_CLASS);
    case Verdict::LetterCase: return Say<Msg::VerdictLetterCase>(language, no, NAME);
    case Verdict::WrongEnding: return Say<Msg::VerdictWrongEnding>(language, no, ENDING);
    case Verdict::NotExactName:
        return Say<Msg::VerdictNotExactName>(language, no, Number(MAIL_CLIENT_EXACT_TITLE_LENGTH), NAME);
    case Verdict::TooShort:
        return Say<Msg::VerdictTooShort>(language, no, Number(MAIL_CLIENT_TITLE_ENDING_LENGTH + 1), ENDING, NAME);
    case Verdict::NearMiss: return Say<Msg::ReasonLine>(language, no, Word(language, Msg::VerdictNearMiss));
    // Shares the text after the switch, which also keeps the function from ending without a value.
    case Verdict::NoTitle: break;
    }
    return Say<Msg::VerdictNoTitle>(language, no);
}

std::wstring ReasonText(Language language, const Finding& finding, unsigned codePage)
{
    // The first character of the finding, or null when it has none. LookAlikeBlank, NameAfterOther
    // and LookAlikeHyphen dereference it unchecked, so their findings must carry at least one
    // character. In the same way ByteDiffers and FrameClassOneOff need at least one entry in
    // texts.
    const TitleCharacter* character = finding.characters.empty() ? nullptr : &finding.characters.front();
    std::wstring text;
    switch (finding.reason) {
    case Reason::BlanksAfterName:
        text = SayCounted<Msg::ReasonBlanksAfterNameOne, Msg::ReasonBlanksAfterNameMany>(
            language, finding.bytes.size(), Number(finding.bytes.size()), NAME, Hex(finding.bytes), NAME_LAST_LETTER);
        break;
    case Reason::CharactersAfterName:
        text = SayCounted<Msg::ReasonCharactersAfterNameOne, Msg::ReasonCharactersAfterNameMany>(
            language, finding.characters.size(), Number(finding.characters.size()), NAME,
            DescribeRun(language, finding.characters, codePage), ENDING);
        break;
    case Reason::NameLetterCase:
        text = Say<Msg::ReasonNameLetterCase>(language, Shown(finding.characters), NAME);
        break;
    case Reason::NameFullWidth:
        // The title's bytes and the name's own bytes are both given, because the two spellings can
        // be hard to tell apart by eye.
        text = Say<Msg::ReasonNameFullWidth>(language, NAME, Hex(finding.bytes), Hex(MAIL_CLIENT_EXACT_TITLE));
        break;
    case Reason::LookAlikeBlank:
        text = Say<Msg::ReasonLookAlikeBlank>(language, NAME, Describe(language, *character, codePage));
        break;
    case Reason::NoBlankAfterHyphen: text = Say<Msg::ReasonNoBlankAfterHyphen>(language, NAME); break;
    case Reason::NameAfterOther:
        text = Say<Msg::ReasonNameAfterOther>(language, NAME, Describe(language, *character, codePage));
        break;
    case Reason::LookAlikeHyphen:
        text = Say<Msg::ReasonLookAlikeHyphen>(language, NAME, Describe(language, *character, codePage));
        break;
    case Reason::NoHyphen:
        // Without a character in front of it, the name stands at the start of the title, which has
        // a message of its own.
        text = character != nullptr ? Say<Msg::ReasonNoHyphen>(language, NAME, Describe(language, *character, codePage))
                                    : Say<Msg::ReasonNoHyphenAtStart>(language, NAME);
        break;
    case Reason::NameAloneTooShort:
        text = Say<Msg::ReasonNameAloneTooShort>(language, Shown(finding.characters), Number(finding.number),
                                                 Number(MAIL_CLIENT_TITLE_ENDING_LENGTH + 1), ENDING);
        break;
    case Reason::ByteDiffers:
        // One byte is named by its position, several by a range: a finding with number 5 and three
        // bytes reads 5 to 5 + 3 - 1 = 7.
        text = finding.bytes.size() == 1
                   ? Say<Msg::ReasonByteDiffers>(language, Number(finding.number), Hex(finding.bytes),
                                                 Shown(finding.characters), NAME, Hex(finding.texts.front()),
                                                 Whole(WideFromAscii(finding.texts.front())))
                   : Say<Msg::ReasonBytesDiffer>(language, Number(finding.number),
                                                 Number(finding.number + finding.bytes.size() - 1), Hex(finding.bytes),
                                                 Shown(finding.characters), NAME, Hex(finding.texts.front()),
                                                 Whole(WideFromAscii(finding.texts.front())));
        break;
    case Reason::FrameDeeper:
        // The number is the depth below the window: 2 is a grandchild, and other values get the
        // wording for deeper levels.
        text = Say<Msg::ReasonFrameDeeper>(
            language, FRAME_CLASS, Number(finding.number),
            Word(language, finding.number == 2 ? Msg::DepthGrandchild : Msg::DepthBelowGrandchild));
        break;
    case Reason::FrameClassOneOff:
        text = Say<Msg::ReasonFrameClassOneOff>(language, Whole(WideFromAscii(finding.texts.front())), FRAME_CLASS);
        break;
    case Reason::NoChildren: text = Word(language, Msg::ReasonNoChildren); break;
    case Reason::ChildClasses:
        text = finding.number == 0
                   ? Say<Msg::ReasonChildClasses>(language, ListOf(language, Widened(finding.texts)))
                   : Say<Msg::ReasonOtherChildClasses>(language, ListOf(language, Widened(finding.texts)));
        break;
    case Reason::EndingCutOff:
        text = Say<Msg::ReasonEndingCutOff>(language, Thousands(finding.number), Thousands(TITLE_BYTES_READ),
                                            Shown(finding.characters), HexOf(finding.characters));
        break;
    case Reason::ReadPartEnds:
        // The read limit comes first here and the finding's number second, the reverse of
        // EndingCutOff. Both are formatted by the same function, so the compiler would not notice
        // a swap.
        text = Say<Msg::ReasonReadPartEnds>(language, Thousands(TITLE_BYTES_READ), Thousands(finding.number),
                                            Shown(finding.characters), HexOf(finding.characters));
        break;
    case Reason::CutSplitCharacter:
        text = Say<Msg::DetailCutSplitCharacter>(language, Thousands(finding.number), ByteMark(finding.bytes));
        break;
    case Reason::CharactersReadOtherwise: text = DescribeReadOtherwise(language, finding.characters, codePage); break;
    case Reason::LastBytesRead: text = Say<Msg::DetailLastBytesRead>(language, Hex(finding.bytes)); break;
    }
    // The wrapping is applied last, so a finding about the whole title can have any of the reasons
    // above.
    return finding.wholeTitle ? Say<Msg::WholeTitleReason>(language, text) : text;
}

std::wstring ProgramName(Language language, const std::wstring& image)
{
    if (image.empty()) return Word(language, Msg::ProgramUnknown);
    // Both separators count, as Windows accepts either: C:\Apps\mail.exe gives mail.exe. A path
    // without a separator is taken as the name itself.
    const size_t slash = image.find_last_of(L"\\/");
    return Whole(slash == std::wstring::npos ? image : image.substr(slash + 1));
}

std::wstring TitleFitting(Language language, const std::vector<TitleCharacter>& characters, size_t room)
{
    // Room below the wanted minimum is raised to it, so the result can be wider than the room
    // given, and the caller's line then has to wrap.
    return ShownTitle(language, characters, room > TITLE_COLUMNS_WANTED ? room : TITLE_COLUMNS_WANTED);
}

std::wstring WindowLine(Language language, const std::wstring& lead, const WindowFacts& facts, const Findings& findings,
                        bool target, size_t columns, TitleFit fit)
{
    std::wstring state = Word(language, facts.visible ? Msg::StateShown : Msg::StateHidden);
    // Not responding is added to shown or hidden and does not replace it, so the line still tells
    // both.
    if (facts.hung) state = Say<Msg::StateNotResponding>(language, state);
    // The verdict and the marker go on as wholes, and may go to a line below.
    const std::wstring after =
        L"  " + std::wstring(1, BREAK_MARK) + Whole(VerdictText(language, findings.verdict)) +
        (target ? L"  " + std::wstring(1, BREAK_MARK) + Whole(Word(language, Msg::TargetMarker)) : std::wstring());
    const std::wstring bytes =
        SayCounted<Msg::BytesOne, Msg::BytesMany>(language, facts.title.size(), Number(facts.title.size()));
    // Used first with a marker character to measure and then with the real title to print. Sharing
    // it keeps the measured widths in step with the printed line.
    const auto line = [&](const std::wstring& title) {
        return lead +
               Say<Msg::WindowLine>(language, HandleText(facts.window), Number(facts.pid),
                                    ProgramName(language, facts.process.image), state, bytes, Whole(title)) +
               after;
    };
    // The room the title has: with the verdict on its line; else up to its closing quote, the verdict
    // below; else on a line of its own below.
    const std::wstring probe = Unmarked(line(L"\x01"));
    // U+0001 marks where the title goes. The break marks are already removed, so the two widths
    // count what will be printed; the part after the title includes the closing quote, the verdict
    // and the target marker.
    const size_t titleAt = probe.find(L'\x01');
    const size_t before = DisplayWidth(probe.substr(0, titleAt));
    const size_t afterTitle = DisplayWidth(probe.substr(titleAt + 1));
    // The largest possible width makes ShownTitle return the title uncut, and a width of 0 below
    // gives its most shortened form.
    const size_t whole = DisplayWidth(ShownTitle(language, facts.characters, static_cast<size_t>(-1)));
    const size_t shortest = DisplayWidth(ShownTitle(language, facts.characters, 0));
    // A long title asks for 30 columns, or for more when its shortest form is wider: whole 90 and
    // shortest 45 need 45. A title 12 columns wide needs only 12.
    const size_t needed = std::min(whole, std::max(shortest, TITLE_COLUMNS_WANTED));
    // A wrapped window line goes on further in than its lead starts ("    [4] " in the report).
    const std::wstring continued = std::wstring(IndentOf(lead), L' ') + WINDOW_LINE_CONTINUED;
    // The starting value is for the last layout, with the title on a continued line: its indent
    // and two more columns are taken off, or 0 is used when nothing would remain.
    size_t room = continued.size() + 2 < columns ? columns - continued.size() - 2 : 0;
    // npos is the largest size_t, so the title is not shortened. Otherwise the layouts are tried
    // from best to worst: with 120 columns, 50 before, 40 after and 30 needed, all fits and the
    // title gets 30. With 41 after, the verdict goes below and the title gets 120 - 50 - 1 = 69.
    if (fit == TitleFit::Whole) room = std::wstring::npos;
    else if (before + needed + afterTitle <= columns) room = columns - before - afterTitle;
    else if (before + needed + 1 <= columns) room = columns - before - 1;
    return Wrapped(line(ShownTitle(language, facts.characters, room)), columns, continued);
}

std::vector<std::wstring> EntryLines(Language language, const Survey& survey, size_t index, const std::wstring& lead,
                                     size_t columns, bool markTarget, TitleFit fit)
{
    // Windows and findings are parallel lists: the same index means the same window in both.
    const WindowFacts& facts = survey.windows[index];
    const Findings& findings = survey.findings[index];
    // The window's own line comes first; reasons, details and ghosts follow it in that order, each
    // indented below it.
    std::vector<std::wstring> lines{
        WindowLine(language, lead, facts, findings, markTarget && index == survey.desktop.target, columns, fit)};
    const std::wstring nearMiss = Word(language, Msg::VerdictNearMiss);
    std::transform(
        findings.reasons.begin(), findings.reasons.end(), std::back_inserter(lines), [&](const Finding& reason) {
            return Indented(Say<Msg::ReasonLine>(language, nearMiss, ReasonText(language, reason, facts.codePage)),
                            columns);
        });
    // Details are remarks and not grounds for a near miss, so they lack the near-miss words that
    // lead each reason.
    for (const Finding& detail : findings.details) {
        const std::wstring text = ReasonText(language, detail, facts.codePage);
        // For characters read otherwise, the title as the window holds it is added, so that the
        // reader can compare it with the reading on the window's line.
        lines.push_back(
            Indented(detail.reason == Reason::CharactersReadOtherwise
                         ? Say<Msg::DetailCharactersReadOtherwise>(language, HeldTitle(facts.wideTitle), text)
                         : text,
                     columns));
    }
    // Ghost entries hold indexes into survey.windows. The line is written under the ghost and
    // names the handle of the hung window it belongs to.
    for (const Ghost& ghost : survey.desktop.ghosts) {
        if (ghost.ghost != index) continue;
        lines.push_back(Indented(Say<Msg::DetailGhost>(language, HandleText(survey.windows[ghost.hung].window),
                                                       Whole(GhostSuffix(facts.wideTitle))),
                                 columns));
    }
    return lines;
}

bool IsListed(const Survey& survey, size_t index)
{
    const auto shown = [&survey](size_t i) {
        return survey.findings[i].passes || survey.findings[i].nearMiss;
    };
    if (shown(index)) return true;
    // A ghost is also listed when the hung window it belongs to passes or nearly does, even if its
    // own title does not. The reverse does not hold: a hung window is not listed on account of its
    // ghost.
    return std::any_of(survey.desktop.ghosts.begin(), survey.desktop.ghosts.end(),
                       [&](const Ghost& ghost) { return ghost.ghost == index && shown(ghost.hung); });
}

std::vector<std::wstring> ListingLines(Language language, const Survey& survey, bool all, size_t columns)
{
    std::vector<std::wstring> lines;
    size_t unlisted = 0;
    for (size_t i = 0; i < survey.windows.size(); ++i) {
        if (!all && !IsListed(survey, i)) {
            // Counted so that the summary can tell how many windows were left out.
            ++unlisted;
            continue;
        }
        // The number is the window's place in the survey and not in the printed list. With windows
        // 2 and 3 left out, [1] is followed by [4], and a window keeps its number whether or not
        // all are shown.
        const std::vector<std::wstring> entry = EntryLines(language, survey, i, L"[" + Number(i + 1) + L"] ", columns);
        lines.insert(lines.end(), entry.begin(), entry.end());
    }
    const std::vector<std::wstring> summary = SummaryLines(language, survey, unlisted, columns);
    const std::vector<std::wstring> target = TargetLines(language, survey, columns);
    lines.insert(lines.end(), summary.begin(), summary.end());
    lines.insert(lines.end(), target.begin(), target.end());
    return lines;
}

std::wstring SummaryCounts(Language language, const Survey& survey, size_t unlisted)
{
    const DesktopFindings& desktop = survey.desktop;
    const std::wstring windows =
        SayCounted<Msg::CountWindowsOne, Msg::CountWindowsMany>(language, desktop.windows, Number(desktop.windows));
    const std::wstring passing =
        SayCounted<Msg::CountPassingOne, Msg::CountPassingMany>(language, desktop.passing, Number(desktop.passing));
    const std::wstring nearMisses = SayCounted<Msg::CountNearMissesOne, Msg::CountNearMissesMany>(
        language, desktop.nearMisses, Number(desktop.nearMisses));
    // With nothing left out, the count is dropped rather than given as zero; this includes each
    // listing of all windows.
    return unlisted != 0 ? Say<Msg::SummaryCounts>(language, windows, passing, nearMisses,
                                                   SayCounted<Msg::CountUnlistedOne, Msg::CountUnlistedMany>(
                                                       language, unlisted, Number(unlisted)))
                         : Say<Msg::SummaryCountsAll>(language, windows, passing, nearMisses);
}

std::vector<std::wstring> SummaryLines(Language language, const Survey& survey, size_t unlisted, size_t columns)
{
    const ToolPlace& place = survey.place;
    // The session number is used only when sessionKnown says so, because 0 is itself a valid
    // session.
    return {Wrapped(SummaryCounts(language, survey, unlisted), columns, L"  "),
            Wrapped(Say<Msg::WhereToolRuns>(language,
                                            place.sessionKnown ? Number(place.session) : Word(language, Msg::Unknown),
                                            DesktopName(language, place), LevelName(language, place.integrity)),
                    columns, L"  ")};
}

std::vector<std::wstring> WarningLines(Language language, const Survey& survey, Warning warning)
{
    const DesktopFindings& desktop = survey.desktop;
    // Null when the survey has no target. TargetHidden and TargetHigherIntegrity dereference it
    // unchecked, so those warnings may be raised only along with a target.
    const WindowFacts* target = TargetOf(survey);
    switch (warning) {
    case Warning::SeveralPass: return {Say<Msg::WarningSeveralPass>(language, Number(desktop.passing))};
    case Warning::TargetHidden:
        return {Say<Msg::WarningHidden>(language, ProgramName(language, target->process.image), Number(target->pid))};
    case Warning::TargetHung: return {Word(language, Msg::WarningHung)};
    case Warning::TargetBehindGhost: {
        // Relies on targetGhost being a valid index whenever this warning is raised.
        const WindowFacts& ghost = survey.windows[desktop.targetGhost];
        return {Say<Msg::WarningGhost>(language, HandleText(ghost.window),
                                       Whole(TitleFitting(language, ghost.characters, FILE_LINE_COLUMNS / 2)))};
    }
    case Warning::TargetHigherIntegrity:
        // Two entries, the finding and its cure; TargetLines prints each as a line of its own.
        return {Say<Msg::WarningHigherIntegrity>(language, LevelName(language, target->process.integrity),
                                                 LevelName(language, survey.place.integrity)),
                Word(language, Msg::CureSameIntegrity)};
    case Warning::ToolOnAnotherDesktop:
        return {Say<Msg::WarningOtherDesktop>(language, AnotherDesktopClause(language, survey))};
    case Warning::NoMailClient:
        // With near misses the text gives their number, which points the reader to the windows
        // listed with reasons.
        if (desktop.nearMisses == 0) return {Word(language, Msg::WarningNoMailClient)};
        return {SayCounted<Msg::WarningNoMailClientNearMissesOne, Msg::WarningNoMailClientNearMissesMany>(
            language, desktop.nearMisses, Number(desktop.nearMisses))};
    }
    return {};
}

std::wstring WarningName(Language language, Warning warning)
{
    switch (warning) {
    case Warning::SeveralPass: return Word(language, Msg::WarningNameSeveralPass);
    case Warning::TargetHidden: return Word(language, Msg::WarningNameHidden);
    case Warning::TargetHung: return Word(language, Msg::WarningNameHung);
    case Warning::TargetBehindGhost: return Word(language, Msg::WarningNameGhost);
    case Warning::TargetHigherIntegrity: return Word(language, Msg::WarningNameHigherIntegrity);
    case Warning::ToolOnAnotherDesktop:
    case Warning::NoMailClient: break;
    }
    // Both of the last two warnings get this name, since in either case no window passed.
    return Word(language, Msg::WarningNameNothingPasses);
}

std::wstring TargetText(Language language, const WindowFacts& target, size_t columns)
{
    // The line is measured with an empty title to find what the rest of it takes. If the rest
    // takes 40 of 100 columns, the title gets 60; if it takes 110, the room is 0 and TitleFitting
    // raises it to its minimum.
    const size_t rest = DisplayWidth(Unmarked(Say<Msg::TargetLine>(language, HandleText(target.window), L"")));
    return Say<Msg::TargetLine>(language, HandleText(target.window),
                                Whole(TitleFitting(language, target.characters, columns > rest ? columns - rest : 0)));
}

std::vector<std::wstring> TargetLines(Language language, const Survey& survey, size_t columns)
{
    std::vector<std::wstring> lines;
    // A wrapped line goes on two columns further in than its own line starts.
    const auto add = [&](const std::wstring& text) {
        const size_t indent = IndentOf(text);
        // The indent has a floor of four: a text starting at column 0 goes on at 4, one indented
        // by 2 also at 4, and one indented by 6 at 8.
        lines.push_back(Wrapped(text, columns, std::wstring(indent + 2 > 4 ? indent + 2 : 4, L' ')));
    };
    const WindowFacts* target = TargetOf(survey);
    // The warnings below are added in either case, as some of them explain why there is no target.
    if (target == nullptr) {
        add(Word(language, Msg::NoTarget));
    } else {
        add(TargetText(language, *target, columns));
        // The full path is given here, where the window's line has only the file name. Without a
        // path, the process number still identifies the program.
        add(target->process.image.empty()
                ? Say<Msg::TargetProgramUnknown>(language, Number(target->pid))
                : Say<Msg::TargetProgram>(language, Whole(target->process.image), Number(target->pid)));
    }
    for (const Warning warning : survey.desktop.warnings) {
        // The two blanks put a warning below the target's lines, and add reads them back as the
        // indent for its wrapped part.
        for (const std::wstring& line : WarningLines(language, survey, warning)) add(L"  " + line);
    }
    return lines;
}
