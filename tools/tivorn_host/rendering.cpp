#include "rendering.h"

#include "look_alikes.h"
#include "text_format.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

constexpr char INDENT[] = "      ";
constexpr size_t LEAST_TITLE_COLUMNS = 30;

const std::wstring NAME = Ascii(MAIL_CLIENT_EXACT_TITLE);
const std::wstring ENDING = Ascii(MAIL_CLIENT_TITLE_ENDING);
const std::wstring FRAME_CLASS = Ascii(MAIL_CLIENT_FRAME_CLASS);

std::wstring Number(size_t value)
{
    return std::to_wstring(value);
}

std::wstring Hex(const std::string& bytes)
{
    return Ascii(HexBytes(bytes));
}

std::wstring ByteMark(const std::string& bytes)
{
    return L"<" + Hex(bytes) + L">";
}

// One character as the plug-in reads it, on one line.
std::wstring ShownCharacter(const TitleCharacter& character)
{
    if (character.cut) return ByteMark(character.bytes);
    std::wstring shown;
    for (const wchar_t unit : character.read) {
        shown += unit < 0x20 ? ByteMark(std::string(1, static_cast<char>(unit))) : std::wstring(1, unit);
    }
    return shown;
}

std::wstring Shown(const std::vector<TitleCharacter>& characters, size_t from = 0, size_t to = std::wstring::npos)
{
    std::wstring shown;
    for (size_t i = from; i < to && i < characters.size(); ++i) shown += ShownCharacter(characters[i]);
    return shown;
}

std::wstring CodePoints(const std::wstring& original)
{
    std::wstring text;
    for (size_t i = 0; i < original.size(); ++i) {
        const wchar_t unit = original[i];
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < original.size();
        const unsigned long code = pair ? 0x10000ul + ((unit - 0xD800ul) << 10) + (original[i + 1] - 0xDC00ul)
                                        : static_cast<unsigned long>(unit);
        text += (text.empty() ? L"" : L" ") + Ascii(Format(pair ? "U+%05lX" : "U+%04lX", code));
        if (pair) ++i;
    }
    return text;
}

const LookAlike* NamedCharacter(const TitleCharacter& character)
{
    return character.original.size() == 1 ? FindLookAlike(character.original[0]) : nullptr;
}

// "en dash U+2013", "carriage return": a named character; a code point for any other.
std::wstring WhatItIs(Language language, const TitleCharacter& character)
{
    const LookAlike* named = NamedCharacter(character);
    if (named == nullptr) return CodePoints(character.original);
    const std::wstring name = FormatMessageText(language, named->name, nullptr, 0);
    return character.original[0] < 0x80 ? name : name + L" " + CodePoints(character.original);
}

// What one character is and what the plug-in got for it, for instance
// "en dash U+2013, which the ANSI code page 932 cannot hold: it became "?" (3F)".
std::wstring Describe(Language language, const TitleCharacter& character, unsigned codePage)
{
    const std::wstring hex = Hex(character.bytes);
    if (character.lost) {
        return Say<Msg::CharacterLost>(language, WhatItIs(language, character), Number(codePage),
                                       ShownCharacter(character), hex);
    }
    if (character.lookAlike) {
        return Say<Msg::CharacterBecameLookAlike>(language, WhatItIs(language, character), ShownCharacter(character),
                                                  hex);
    }
    if (NamedCharacter(character) != nullptr)
        return Say<Msg::CharacterWithBytes>(language, WhatItIs(language, character), hex);
    return Say<Msg::CharacterQuoted>(language, ShownCharacter(character), hex);
}

// Ordinary characters in one quoted run with their bytes, each named one on its own:
// "" 32" (20 33 32)", "carriage return (0D)".
std::wstring DescribeRun(Language language, const std::vector<TitleCharacter>& characters, unsigned codePage)
{
    std::wstring text;
    std::wstring run;
    std::string runBytes;
    const auto flush = [&] {
        if (run.empty()) return;
        text += (text.empty() ? L"" : L", ") + Say<Msg::CharacterQuoted>(language, run, Hex(runBytes));
        run.clear();
        runBytes.clear();
    };
    for (const TitleCharacter& character : characters) {
        if (NamedCharacter(character) == nullptr && !character.lost && !character.lookAlike) {
            run += ShownCharacter(character);
            runBytes += character.bytes;
            continue;
        }
        flush();
        text += (text.empty() ? L"" : L", ") + Describe(language, character, codePage);
    }
    flush();
    return text;
}

// The title as the window holds it, on one line: a long one keeps its start and its end.
std::wstring HeldTitle(const std::wstring& title)
{
    constexpr size_t KEPT = LINE_COLUMNS / 2;
    const bool cut = title.size() > 2 * KEPT;
    std::wstring held;
    for (size_t i = 0; i < title.size(); ++i) {
        if (cut && i == KEPT) {
            held += L"[...]";
            i = title.size() - KEPT;
        }
        held += title[i] < 0x20 ? ByteMark(std::string(1, static_cast<char>(title[i]))) : std::wstring(1, title[i]);
    }
    return held;
}

std::wstring Joined(const std::vector<std::string>& texts)
{
    std::wstring joined;
    for (const std::string& text : texts) joined += (joined.empty() ? L"" : L", ") + Ascii(text);
    return joined;
}

std::wstring Word(Language language, Msg id)
{
    return FormatMessageText(language, id, nullptr, 0);
}

std::wstring Indented(const std::wstring& text)
{
    return Wrapped(Ascii(INDENT) + text, LINE_COLUMNS, Ascii(INDENT) + L"  ");
}

std::wstring AnotherDesktopClause(Language language, const Survey& survey)
{
    switch (survey.desktop.otherDesktop) {
    case OtherDesktop::SessionZero: return Word(language, Msg::ClauseSessionZero);
    case OtherDesktop::NotTheUsersDesktop:
        return Say<Msg::ClauseNotTheUsersDesktop>(language, DesktopName(language, survey.place));
    case OtherDesktop::NoVisibleWindow:
    case OtherDesktop::None: break;
    }
    return Word(language, Msg::ClauseNoVisibleWindow);
}

}  // namespace

std::wstring DesktopName(Language language, const ToolPlace& place)
{
    if (place.station.empty() || place.desktop.empty()) return Word(language, Msg::Unknown);
    return place.station + L"\\" + place.desktop;
}

std::wstring LevelName(Language language, const IntegrityLevel& level)
{
    if (!level.known) return Word(language, Msg::Unknown);
    switch (level.rid) {
    case SECURITY_MANDATORY_LOW_RID: return Word(language, Msg::IntegrityLow);
    case SECURITY_MANDATORY_MEDIUM_RID: return Word(language, Msg::IntegrityMedium);
    case SECURITY_MANDATORY_HIGH_RID: return Word(language, Msg::IntegrityHigh);
    case SECURITY_MANDATORY_SYSTEM_RID: return Word(language, Msg::IntegritySystem);
    default: return Say<Msg::IntegrityOther>(language, Ascii(Format("%04lX", level.rid)));
    }
}

std::wstring ShownTitle(Language language, const std::vector<TitleCharacter>& characters, size_t columns)
{
    const std::wstring whole = Shown(characters, 0, characters.size());
    if (DisplayWidth(whole) <= columns) return whole;
    // Keep the start and, with more room, the end, where the test looks, around a note of the bytes
    // left out, which takes no more room than one that names them all.
    const size_t allBytes =
        std::accumulate(characters.begin(), characters.end(), size_t{0},
                        [](size_t bytes, const TitleCharacter& character) { return bytes + character.bytes.size(); });
    const size_t noteColumns = DisplayWidth(Say<Msg::TitleBytesLeftOut>(language, Number(allBytes)));
    const size_t room = columns > noteColumns + 3 ? columns - noteColumns : 3;
    // The bytes the test compares, and the one before them, stay whatever the room.
    size_t tail = characters.size();
    std::wstring end;
    for (size_t kept = 0; tail > 0 && kept <= MAIL_CLIENT_TITLE_ENDING_LENGTH; kept += characters[tail].bytes.size())
        end = ShownCharacter(characters[--tail]) + end;
    while (tail > 0 && DisplayWidth(ShownCharacter(characters[tail - 1]) + end) <= room - room / 3)
        end = ShownCharacter(characters[--tail]) + end;
    // The start takes what the end leaves of its third of the room.
    const size_t endColumns = DisplayWidth(end);
    const size_t startRoom = endColumns < room ? std::min(room / 3, room - endColumns) : 0;
    size_t head = 0;
    std::wstring start;
    while (head < tail && DisplayWidth(start + ShownCharacter(characters[head])) <= startRoom)
        start += ShownCharacter(characters[head++]);
    size_t leftOut = 0;
    for (size_t i = head; i < tail; ++i) leftOut += characters[i].bytes.size();
    return start + Say<Msg::TitleBytesLeftOut>(language, Number(leftOut)) + end;
}

std::wstring VerdictText(Language language, Verdict verdict)
{
    const std::wstring yes = Word(language, Msg::VerdictMailClient);
    const std::wstring no = Word(language, Msg::VerdictNotIt);
    switch (verdict) {
    case Verdict::Ending: return Say<Msg::VerdictEnding>(language, yes, ENDING);
    case Verdict::ExactWithFrame: return Say<Msg::VerdictExactWithFrame>(language, yes, NAME, FRAME_CLASS);
    case Verdict::ExactWithoutFrame: return Say<Msg::VerdictExactWithoutFrame>(language, no, NAME, FRAME_CLASS);
    case Verdict::LetterCase: return Say<Msg::VerdictLetterCase>(language, no, NAME);
    case Verdict::WrongEnding: return Say<Msg::VerdictWrongEnding>(language, no, ENDING);
    case Verdict::NotExactName: return Say<Msg::VerdictNotExactName>(language, no, Number(NAME.size()), NAME);
    case Verdict::TooShort:
        return Say<Msg::VerdictTooShort>(language, no, Number(MAIL_CLIENT_TITLE_ENDING_LENGTH + 1), ENDING, NAME);
    case Verdict::NearMiss: return Say<Msg::ReasonLine>(language, no, Word(language, Msg::VerdictNearMiss));
    case Verdict::NoTitle: break;
    }
    return Say<Msg::VerdictNoTitle>(language, no);
}

std::wstring ReasonText(Language language, const Finding& finding, unsigned codePage)
{
    const TitleCharacter* character = finding.characters.empty() ? nullptr : &finding.characters.front();
    std::wstring text;
    switch (finding.reason) {
    case Reason::BlanksAfterName:
        text = Say<Msg::ReasonBlanksAfterName>(language, Number(finding.bytes.size()), NAME, Hex(finding.bytes),
                                               NAME.substr(NAME.size() - 1));
        break;
    case Reason::CharactersAfterName:
        text = Say<Msg::ReasonCharactersAfterName>(language, Number(finding.characters.size()), NAME,
                                                   DescribeRun(language, finding.characters, codePage), ENDING);
        break;
    case Reason::NameLetterCase:
        text = Say<Msg::ReasonNameLetterCase>(language, Shown(finding.characters), NAME);
        break;
    case Reason::NameFullWidth:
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
        text = character != nullptr ? Say<Msg::ReasonNoHyphen>(language, NAME, Describe(language, *character, codePage))
                                    : Say<Msg::ReasonNoHyphenAtStart>(language, NAME);
        break;
    case Reason::NameAloneTooShort:
        text = Say<Msg::ReasonNameAloneTooShort>(language, Shown(finding.characters), Number(finding.number),
                                                 Number(MAIL_CLIENT_TITLE_ENDING_LENGTH + 1), ENDING);
        break;
    case Reason::ByteDiffers:
        text = finding.bytes.size() == 1
                   ? Say<Msg::ReasonByteDiffers>(language, Number(finding.number), Hex(finding.bytes),
                                                 Shown(finding.characters), NAME, Hex(finding.texts.front()),
                                                 Ascii(finding.texts.front()))
                   : Say<Msg::ReasonBytesDiffer>(language, Number(finding.number),
                                                 Number(finding.number + finding.bytes.size() - 1), Hex(finding.bytes),
                                                 Shown(finding.characters), NAME, Hex(finding.texts.front()),
                                                 Ascii(finding.texts.front()));
        break;
    case Reason::FrameDeeper:
        text = Say<Msg::ReasonFrameDeeper>(
            language, FRAME_CLASS, Number(finding.number),
            Word(language, finding.number == 2 ? Msg::DepthGrandchild : Msg::DepthBelowGrandchild));
        break;
    case Reason::FrameClassOneOff:
        text = Say<Msg::ReasonFrameClassOneOff>(language, Ascii(finding.texts.front()), FRAME_CLASS);
        break;
    case Reason::NoChildren: text = Word(language, Msg::ReasonNoChildren); break;
    case Reason::ChildClasses: text = Say<Msg::ReasonChildClasses>(language, Joined(finding.texts)); break;
    case Reason::EndingCutOff:
        text = Say<Msg::ReasonEndingCutOff>(language, Number(finding.number), Thousands(TITLE_BYTES_READ),
                                            Shown(finding.characters), Hex(finding.bytes));
        break;
    case Reason::ReadPartEnds:
        text = Say<Msg::ReasonReadPartEnds>(language, Thousands(TITLE_BYTES_READ), Number(finding.number),
                                            Shown(finding.characters), Hex(finding.bytes));
        break;
    case Reason::CutSplitCharacter:
        text = Say<Msg::DetailCutSplitCharacter>(language, Thousands(finding.number), ByteMark(finding.bytes));
        break;
    case Reason::CharactersReadOtherwise: {
        std::wstring changes;
        for (const TitleCharacter& changed : finding.characters)
            changes += (changes.empty() ? L"" : L"; ") + Describe(language, changed, codePage);
        text = changes;
        break;
    }
    case Reason::LastBytesRead: text = Say<Msg::DetailLastBytesRead>(language, Hex(finding.bytes)); break;
    }
    return finding.wholeTitle ? Say<Msg::WholeTitleReason>(language, text) : text;
}

std::wstring ProgramName(Language language, const std::wstring& image)
{
    if (image.empty()) return Word(language, Msg::ProgramUnknown);
    const size_t slash = image.find_last_of(L"\\/");
    return slash == std::wstring::npos ? image : image.substr(slash + 1);
}

std::wstring WindowLine(Language language, const std::wstring& lead, const WindowFacts& facts, const Findings& findings,
                        bool target, TitleFit fit)
{
    std::wstring state = Word(language, facts.visible ? Msg::StateShown : Msg::StateHidden);
    if (facts.hung) state = Say<Msg::StateNotResponding>(language, state);
    const std::wstring after = L"  " + VerdictText(language, findings.verdict) +
                               (target ? L"  " + Word(language, Msg::TargetMarker) : std::wstring());
    const auto line = [&](const std::wstring& title) {
        return lead +
               Say<Msg::WindowLine>(language, Ascii(HandleText(facts.window)), Number(facts.pid),
                                    ProgramName(language, facts.process.image), state, Number(facts.title.size()),
                                    title) +
               after;
    };
    if (fit == TitleFit::Whole) {
        const std::wstring whole = line(ShownTitle(language, facts.characters, std::wstring::npos));
        if (DisplayWidth(whole) <= LINE_COLUMNS) return whole;
        return whole.substr(0, whole.size() - after.size()) + L"\n" + Ascii(INDENT) + after.substr(2);
    }
    const size_t rest = DisplayWidth(line(L""));
    const size_t columns = rest + LEAST_TITLE_COLUMNS < LINE_COLUMNS ? LINE_COLUMNS - rest : LEAST_TITLE_COLUMNS;
    return line(ShownTitle(language, facts.characters, columns));
}

std::vector<std::wstring> EntryLines(Language language, const Survey& survey, size_t index, const std::wstring& lead,
                                     bool markTarget, TitleFit fit)
{
    const WindowFacts& facts = survey.windows[index];
    const Findings& findings = survey.findings[index];
    std::vector<std::wstring> lines{
        WindowLine(language, lead, facts, findings, markTarget && index == survey.desktop.target, fit)};
    const std::wstring nearMiss = Word(language, Msg::VerdictNearMiss);
    std::transform(
        findings.reasons.begin(), findings.reasons.end(), std::back_inserter(lines), [&](const Finding& reason) {
            return Indented(Say<Msg::ReasonLine>(language, nearMiss, ReasonText(language, reason, facts.codePage)));
        });
    for (const Finding& detail : findings.details) {
        const std::wstring text = ReasonText(language, detail, facts.codePage);
        lines.push_back(
            Indented(detail.reason == Reason::CharactersReadOtherwise
                         ? Say<Msg::DetailCharactersReadOtherwise>(language, HeldTitle(facts.wideTitle), text)
                         : text));
    }
    for (const Ghost& ghost : survey.desktop.ghosts) {
        if (ghost.ghost != index) continue;
        lines.push_back(Indented(Say<Msg::DetailGhost>(language, Ascii(HandleText(survey.windows[ghost.hung].window)),
                                                       GhostSuffix(facts.wideTitle))));
    }
    return lines;
}

bool IsListed(const Survey& survey, size_t index)
{
    const auto shown = [&survey](size_t i) {
        return survey.findings[i].passes || survey.findings[i].nearMiss;
    };
    if (shown(index)) return true;
    return std::any_of(survey.desktop.ghosts.begin(), survey.desktop.ghosts.end(),
                       [&](const Ghost& ghost) { return ghost.ghost == index && shown(ghost.hung); });
}

std::vector<std::wstring> ListingLines(Language language, const Survey& survey, bool all)
{
    std::vector<std::wstring> lines;
    size_t unlisted = 0;
    for (size_t i = 0; i < survey.windows.size(); ++i) {
        if (!all && !IsListed(survey, i)) {
            ++unlisted;
            continue;
        }
        const std::vector<std::wstring> entry = EntryLines(language, survey, i, L"[" + Number(i + 1) + L"] ");
        lines.insert(lines.end(), entry.begin(), entry.end());
    }
    const std::vector<std::wstring> summary = SummaryLines(language, survey, unlisted);
    const std::vector<std::wstring> target = TargetLines(language, survey);
    lines.insert(lines.end(), summary.begin(), summary.end());
    lines.insert(lines.end(), target.begin(), target.end());
    return lines;
}

std::vector<std::wstring> SummaryLines(Language language, const Survey& survey, size_t unlisted)
{
    const DesktopFindings& desktop = survey.desktop;
    const ToolPlace& place = survey.place;
    std::vector<std::wstring> lines;
    const std::wstring counts =
        unlisted != 0 ? Say<Msg::SummaryCounts>(language, Number(desktop.windows), Number(desktop.passing),
                                                Number(desktop.nearMisses), Number(unlisted))
                      : Say<Msg::SummaryCountsAll>(language, Number(desktop.windows), Number(desktop.passing),
                                                   Number(desktop.nearMisses));
    lines.push_back(Wrapped(counts, LINE_COLUMNS, L"  "));
    lines.push_back(Wrapped(
        Say<Msg::WhereToolRuns>(language, place.sessionKnown ? Number(place.session) : Word(language, Msg::Unknown),
                                DesktopName(language, place), LevelName(language, place.integrity)),
        LINE_COLUMNS, L"  "));
    return lines;
}

std::vector<std::wstring> WarningLines(Language language, const Survey& survey, Warning warning)
{
    const DesktopFindings& desktop = survey.desktop;
    const WindowFacts* target = TargetOf(survey);
    switch (warning) {
    case Warning::SeveralPass: return {Say<Msg::WarningSeveralPass>(language, Number(desktop.passing))};
    case Warning::TargetHidden:
        return {Say<Msg::WarningHidden>(language, ProgramName(language, target->process.image), Number(target->pid))};
    case Warning::TargetHung: return {Word(language, Msg::WarningHung)};
    case Warning::TargetBehindGhost: {
        const WindowFacts& ghost = survey.windows[desktop.targetGhost];
        return {Say<Msg::WarningGhost>(language, Ascii(HandleText(ghost.window)),
                                       ShownTitle(language, ghost.characters, 80))};
    }
    case Warning::TargetHigherIntegrity:
        return {Say<Msg::WarningHigherIntegrity>(language, LevelName(language, target->process.integrity),
                                                 LevelName(language, survey.place.integrity)),
                Word(language, Msg::CureSameIntegrity)};
    case Warning::ToolOnAnotherDesktop:
        return {Say<Msg::WarningOtherDesktop>(language, AnotherDesktopClause(language, survey))};
    case Warning::NoMailClient:
        return {desktop.nearMisses == 0
                    ? Word(language, Msg::WarningNoMailClient)
                    : Say<Msg::WarningNoMailClientNearMisses>(language, Number(desktop.nearMisses))};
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
    return Word(language, Msg::WarningNameNothingPasses);
}

std::vector<std::wstring> TargetLines(Language language, const Survey& survey)
{
    std::vector<std::wstring> lines;
    const auto add = [&lines](const std::wstring& text) {
        lines.push_back(Wrapped(text, LINE_COLUMNS, L"    "));
    };
    const WindowFacts* target = TargetOf(survey);
    if (target == nullptr) {
        add(Word(language, Msg::NoTarget));
    } else {
        add(Say<Msg::TargetLine>(language, Ascii(HandleText(target->window)),
                                 ShownTitle(language, target->characters, 80)));
        add(target->process.image.empty()
                ? Say<Msg::TargetProgramUnknown>(language, Number(target->pid))
                : Say<Msg::TargetProgram>(language, target->process.image, Number(target->pid)));
    }
    for (const Warning warning : survey.desktop.warnings) {
        for (const std::wstring& line : WarningLines(language, survey, warning)) add(L"  " + line);
    }
    return lines;
}
