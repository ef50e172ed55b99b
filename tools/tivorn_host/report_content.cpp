/*
 * Builds the report as a list of lines, section by section, from facts that were read beforehand.
 * ReportLines fixes the order: each section gets a heading, then an Add function appends its lines
 * to the shared list, with small text functions turning single facts into phrases. Unknown values
 * get words of their own, so a gap in the facts shows as a gap. Window numbers come from the
 * survey's index, which ties the sections about windows together. Layout marks stay in the text
 * until the very end, because wrapping needs them, and are then taken out of all lines at once.
 */
#include "report_content.h"

#include "archive_names.h"
#include "line_layout.h"
#include "plugin_words.h"
#include "rendering.h"
#include "text_conversion.h"

#include <algorithm>
#include <iterator>

namespace {

using Lines = std::vector<std::wstring>;

// For messages that take no arguments, hence the null list and the count of 0; messages with
// arguments go through Say.
std::wstring Word(Language language, Msg id)
{
    return FormatMessageText(language, id, nullptr, 0);
}

std::wstring Number(unsigned long long value)
{
    return Decimal(value);
}

// Every line after a line feed in the text starts with indent.
std::wstring IndentedAfterLineFeeds(std::wstring text, const std::wstring& indent)
{
    // The search resumes just after the line feed it handled, so the indent itself is searched as
    // well: an indent must hold no line feed, or the loop would never end. With an indent of two
    // spaces, "a\nb" becomes "a\n  b".
    for (size_t at = text.find(L'\n'); at != std::wstring::npos; at = text.find(L'\n', at + 1))
        text.insert(at + 1, indent);
    return text;
}

// The text after indent, wrapped within a file's columns, its continuations two columns further in;
// so is a line after a line feed in the text (a path's line, then the sentence about it).
std::wstring Paragraph(const std::wstring& text, const std::wstring& indent = L"")
{
    // The continuation is used twice: for breaks that Wrapped makes and for line feeds already in
    // the text. With an indent of four spaces, both kinds of line start at column six.
    const std::wstring continuation = indent + L"  ";
    return Wrapped(indent + IndentedAfterLineFeeds(text, continuation), FILE_LINE_COLUMNS, continuation);
}

// The separator goes in front of a part once there is text before it. An empty part later in the
// list would leave a bare separator, so callers leave empty parts out, as AddWindows does.
std::wstring Joined(Language language, const Lines& parts)
{
    std::wstring joined;
    for (const std::wstring& part : parts)
        joined += (joined.empty() ? L"" : Word(language, Msg::ReportListSeparator)) + part;
    return joined;
}

void Heading(Lines& lines, Language language, Msg title)
{
    // The marks are taken out before the title is measured, so they add nothing to the underline.
    // Its length is the display width and not the number of characters, which can differ for wide
    // characters.
    const std::wstring text = Unmarked(Word(language, title));
    lines.push_back(L"");
    lines.push_back(text);
    lines.push_back(std::wstring(DisplayWidth(text), L'-'));
}

std::wstring ErrorText(Language language, DWORD error)
{
    return Say<Msg::ReportError>(language, Number(error));
}

std::wstring PathLine(Language language, const std::wstring& path)
{
    // Whole keeps a path in one piece when the line is wrapped, so that it can be copied from the
    // file.
    return path.empty() ? Word(language, Msg::ReportPathUnknown) : Say<Msg::ReportPath>(language, Whole(path));
}

std::wstring BitsText(Language language, const ProcessBitness& bitness)
{
    // A width of 0 counts as unknown even when known is set, so the report never claims a 0-bit
    // process.
    if (!bitness.known || bitness.bits == 0) return Word(language, Msg::ReportBitsUnknown);
    return bitness.wow64 ? Say<Msg::ReportBitsWow64>(language, Number(bitness.bits))
                         : Say<Msg::ReportBits>(language, Number(bitness.bits));
}

std::wstring SessionText(Language language, bool known, DWORD session)
{
    return known ? Number(session) : Word(language, Msg::Unknown);
}

std::wstring ZoneName(Language language, Zone zone)
{
    switch (zone) {
    case Zone::LocalMachine: return Word(language, Msg::ZoneLocalMachine);
    case Zone::Intranet: return Word(language, Msg::ZoneIntranet);
    case Zone::Trusted: return Word(language, Msg::ZoneTrusted);
    case Zone::Internet: return Word(language, Msg::ZoneInternet);
    case Zone::Restricted: return Word(language, Msg::ZoneRestricted);
    // Breaks instead of returning, so that a value outside the enumeration also gets the words for
    // another zone. There is no default label, which lets a compiler warn when a new zone has no
    // case here.
    case Zone::Other: break;
    }
    return Word(language, Msg::ZoneOther);
}

// What the file's Zone.Identifier says, or why that is not known; never "none" where no stream
// could have been read. The addresses the stream names are not in the facts at all.
std::wstring MarkText(Language language, const ZoneMark& mark)
{
    // The first switch settles the states in which the question was answered. Only NotKnown goes
    // on to the second, where mark.reason and mark.error explain why; they are not looked at for
    // the other states.
    switch (mark.state) {
    case ZoneMarkState::Marked: {
        const std::wstring id = std::to_wstring(mark.text.zoneId);
        const std::wstring zone = ZoneName(language, mark.text.zone);
        return mark.text.namesAddresses ? Say<Msg::ReportMarkZoneWithAddresses>(language, id, zone)
                                        : Say<Msg::ReportMarkZone>(language, id, zone);
    }
    case ZoneMarkState::NotAMark: return Word(language, Msg::ReportMarkNoZone);
    case ZoneMarkState::NoMark: return Word(language, Msg::ReportMarkNone);
    case ZoneMarkState::NotKnown: break;
    }
    switch (mark.reason) {
    case ZoneUnknownReason::FileUnavailable:
        return Say<Msg::ReportMarkFileUnavailable>(language, ErrorText(language, mark.error));
    case ZoneUnknownReason::VolumeUnknown:
        return Say<Msg::ReportMarkVolumeUnknown>(language, ErrorText(language, mark.error));
    case ZoneUnknownReason::NoNamedStreams: return Word(language, Msg::ReportMarkNoStreams);
    case ZoneUnknownReason::StreamUnreadable:
    // Both reasons share the general sentence below, so NotKnown without a reason still yields a
    // line that gives the error number.
    case ZoneUnknownReason::None: break;
    }
    return Say<Msg::ReportMarkUnreadable>(language, ErrorText(language, mark.error));
}

// SmartScreen stops a program from the Internet or Restricted zone at a double-click.
bool SmartScreenMayWarn(const ZoneMark& mark)
{
    // The state is tested first because the zone means something only for a marked file.
    return mark.state == ZoneMarkState::Marked &&
           (mark.text.zone == Zone::Internet || mark.text.zone == Zone::Restricted);
}

void AddTool(Lines& lines, Language language, const ReportFacts& facts)
{
    const ToolFacts& tool = facts.system.tool;
    const std::wstring bits = BitsText(language, facts.system.bitness);
    lines.push_back(tool.fileVersion.empty() ? Say<Msg::ReportToolNoVersion>(language, bits)
                                             : Say<Msg::ReportTool>(language, tool.fileVersion, bits));
    lines.push_back(PathLine(language, tool.path));
    lines.push_back(Paragraph(Say<Msg::ReportMark>(language, MarkText(language, facts.toolMark))));
    // Asked of the tool alone, since that is the file a user double-clicks; AddPlugin prints the
    // DLL's mark without this paragraph.
    if (SmartScreenMayWarn(facts.toolMark))
        lines.push_back(Paragraph(Word(language, Msg::ReportMarkSmartScreen), L"  "));
}

std::wstring ProductType(Language language, BYTE productType)
{
    switch (productType) {
    case VER_NT_WORKSTATION: return Word(language, Msg::ReportProductClient);
    case VER_NT_DOMAIN_CONTROLLER: return Word(language, Msg::ReportProductDomainController);
    case VER_NT_SERVER: return Word(language, Msg::ReportProductServer);
    // Empty for a type without a name here; AddWindows drops empty details, so no stray separator
    // appears.
    default: return std::wstring();
    }
}

void AddWindows(Lines& lines, Language language, const SystemFacts& system)
{
    const WindowsVersion& version = system.windows;
    if (version.known) {
        // Major 10, minor 0, build 19045 and revision 3803 give "10.0.19045.3803"; with the
        // revision unknown the number stops at "10.0.19045" and does not end in a made-up 0.
        std::wstring number = Number(version.major) + L"." + Number(version.minor) + L"." + Number(version.build);
        if (version.revisionKnown) number += L"." + Number(version.revision);
        Lines parts{Say<Msg::ReportWindowsVersion>(language, number)};
        const Lines details{version.edition, version.displayVersion, ProductType(language, version.productType),
                            version.servicePack};
        // Edition, display version, product type and service pack can each be empty. The version
        // number always stays as the first part, so Joined never gets an empty list.
        std::copy_if(details.begin(), details.end(), std::back_inserter(parts),
                     [](const std::wstring& detail) { return !detail.empty(); });
        lines.push_back(Paragraph(Joined(language, parts)));
    } else {
        lines.push_back(Word(language, Msg::ReportWindowsVersionUnknown));
    }
    const ProcessBitness& bitness = system.bitness;
    // Tests windowsBits, not the bits that BitsText tests: the width of the process and that of
    // Windows are separate facts, and either can be missing without the other.
    if (!bitness.known || bitness.windowsBits == 0) lines.push_back(Word(language, Msg::ReportWindowsBitsUnknown));
    else if (bitness.wow64)
        lines.push_back(
            Say<Msg::ReportWindowsBitsWow64>(language, Number(bitness.windowsBits), Number(system.tool.bits)));
    else
        lines.push_back(
            Say<Msg::ReportWindowsBitsNative>(language, Number(bitness.windowsBits), Number(system.tool.bits)));
    const RegionalFacts& regional = system.regional;
    lines.push_back(Say<Msg::ReportCodePages>(language, Number(regional.ansiCodePage), Number(regional.oemCodePage)));
    // Stands in for a missing language name or locale name. The language's number is printed in
    // either case, so the language can still be looked up when its name is missing.
    const std::wstring unknown = Word(language, Msg::Unknown);
    lines.push_back(Say<Msg::ReportLanguage>(
        language, regional.uiLanguageName.empty() ? unknown : regional.uiLanguageName,
        HexNumber(regional.uiLanguage, 4), regional.locale.empty() ? unknown : regional.locale));
}

// Under UAC an administrator's logon has two linked tokens, Full and Limited. Elevated without
// Full therefore means a process whose user has just one token, and not elevated with Limited
// means an administrator who has not raised the program; the other two cases need other words.
std::wstring ElevationText(Language language, const Elevation& elevation)
{
    if (!elevation.known) return Word(language, Msg::ReportElevationUnknown);
    if (elevation.elevated) {
        return Word(language,
                    elevation.type == ElevationType::Full ? Msg::ReportElevatedFull : Msg::ReportElevatedOneToken);
    }
    return Word(language,
                elevation.type == ElevationType::Limited ? Msg::ReportNotElevatedLimited : Msg::ReportNotElevated);
}

void AddPlace(Lines& lines, Language language, const ReportFacts& facts)
{
    // The session, desktop and integrity level come from the survey, the elevation from the system
    // facts. The level and the elevation share a paragraph because they describe the same token.
    const ToolPlace& place = facts.survey.place;
    lines.push_back(Say<Msg::ReportSession>(language, SessionText(language, place.sessionKnown, place.session),
                                            DesktopName(language, place)));
    lines.push_back(Paragraph(Say<Msg::ReportIntegrity>(language, LevelName(language, place.integrity),
                                                        ElevationText(language, facts.system.elevation))));
}

std::wstring MachineText(Language language, const DllFileFacts& file)
{
    // A machine of 0 marks a file in which no program image was recognised. A machine with bits of
    // 0 is another case: its number is still printed in hexadecimal, next to the words for an
    // unknown width.
    if (file.machine == 0) return Word(language, Msg::ReportNoImage);
    const std::wstring bits =
        file.bits == 0 ? Word(language, Msg::ReportBitsUnknown) : Say<Msg::ReportBits>(language, Number(file.bits));
    return Say<Msg::ReportMachine>(language, bits, HexNumber(file.machine, 4));
}

std::wstring VersionText(Language language, const std::wstring& fileVersion)
{
    return fileVersion.empty() ? Word(language, Msg::ReportNoFileVersion)
                               : Say<Msg::ReportFileVersion>(language, fileVersion);
}

std::wstring Sha256Text(Language language, const std::string& sha256)
{
    // Widening char by char is right only while the hash is plain ASCII text; a string in another
    // encoding would need a real conversion.
    return sha256.empty() ? Word(language, Msg::ReportSha256Unknown)
                          : Say<Msg::ReportSha256>(language, std::wstring(sha256.begin(), sha256.end()));
}

// Lines laid out already, each moved in by indent.
void AddIndented(Lines& lines, const Lines& more, const std::wstring& indent)
{
    // more must not be the same vector as lines: appending to the vector being walked would
    // invalidate the iterators. A line that was wrapped earlier holds line feeds, so the indent
    // goes after each of those too, not just at the front.
    std::transform(more.begin(), more.end(), std::back_inserter(lines),
                   [&](const std::wstring& line) { return indent + IndentedAfterLineFeeds(line, indent); });
}

// Stops at the first fact that rules out the rest: no path, no file, or a folder. The fields
// behind each return were not filled in by ReadPluginReportFacts, so printing them would show
// defaults as if they were findings.
void AddPlugin(Lines& lines, Language language, const PluginReportFacts& plugin)
{
    if (!plugin.pathKnown) {
        lines.push_back(Paragraph(Word(language, Msg::ReportPluginNoFolder)));
        return;
    }
    const DllFileFacts& file = plugin.file;
    lines.push_back(
        Word(language, plugin.choice == PluginChoice::Named ? Msg::ReportPluginNamed : Msg::ReportPluginBeside));
    lines.push_back(PathLine(language, file.path));
    if (!file.exists) {
        lines.push_back(Say<Msg::ReportFileMissing>(language, ErrorText(language, file.error)));
        return;
    }
    if (file.isFolder) {
        lines.push_back(Word(language, Msg::ReportFileIsAFolder));
        return;
    }
    lines.push_back(Joined(language, {Say<Msg::ReportFileSize>(language, Number(file.size)),
                                      VersionText(language, file.fileVersion), MachineText(language, file)}));
    lines.push_back(Sha256Text(language, file.sha256));
    lines.push_back(Paragraph(Say<Msg::ReportMark>(language, MarkText(language, plugin.mark))));
    if (plugin.loaded) {
        lines.push_back(Word(language, Msg::ReportInfoHeader));
        // The lines are laid out two columns narrower because AddIndented then moves them in by
        // two; at the full width the longest would stick out past the file's columns.
        AddIndented(lines, InfoLines(language, plugin.info, FILE_LINE_COLUMNS - 2), L"  ");
    } else if (!plugin.load.loaded()) {
        lines.push_back(Word(language, Msg::ReportPluginUnusable));
        lines.push_back(Paragraph(LoadProblemText(language, plugin.load), L"  "));
    }
}

size_t CountUnseen(const ModuleSurvey& notifier, UnseenReason reason)
{
    return static_cast<size_t>(std::count_if(notifier.unseen.begin(), notifier.unseen.end(),
                                             [&](const UnseenProcess& process) { return process.reason == reason; }));
}

void AddNotifier(Lines& lines, Language language, const ModuleSurvey& notifier, const PluginReportFacts& plugin)
{
    // Without a process list there is nothing to count, and a line saying that no process holds
    // the plug-in would be untrue, so the section ends with the error.
    if (!notifier.processesListed) {
        lines.push_back(Say<Msg::ReportNotifierNotListed>(language, ErrorText(language, notifier.error)));
        return;
    }
    lines.push_back(Say<Msg::ReportNotifierLookedInto>(language, Number(notifier.processesLookedInto)));
    // No return here: the counts of processes that could not be looked into still follow, and they
    // tell the reader how far "none" can be relied on.
    if (notifier.found.empty()) lines.push_back(Paragraph(Word(language, Msg::ReportNotifierNone)));
    for (const ProcessWithModule& process : notifier.found) {
        lines.push_back(Paragraph(Say<Msg::ReportNotifierProcess>(language, Whole(process.program), Number(process.pid),
                                                                  BitsText(language, process.bitness))));
        for (const LoadedModuleFacts& module : process.modules) {
            lines.push_back(module.path.empty() ? Word(language, Msg::ReportNotifierModulePathUnknown)
                                                : Say<Msg::ReportNotifierModule>(language, Whole(module.path)));
            lines.push_back(Paragraph(
                Joined(language, {VersionText(language, module.fileVersion), Sha256Text(language, module.sha256)}),
                L"    "));
            // Compared only when both hashes are known. Two empty strings would be equal and pass
            // for the same file, and one empty string would pass for a different file; in both
            // cases the report says nothing.
            if (!module.sha256.empty() && !plugin.file.sha256.empty()) {
                lines.push_back(
                    Paragraph(Word(language, module.sha256 == plugin.file.sha256 ? Msg::ReportSameAsPlugin
                                                                                 : Msg::ReportOtherThanPlugin),
                              L"    "));
            }
        }
    }
    // Only a 32-bit tool cannot look into a process: the 64-bit one can.
    const size_t otherBitness = CountUnseen(notifier, UnseenReason::OtherBitness);
    if (otherBitness != 0)
        lines.push_back(Paragraph(Say<Msg::ReportUnseenOtherBitness>(language, Number(otherBitness), ARCHIVE_64)));
    // Each reason gets a line of its own, and only when its count is not 0, so a survey that saw
    // everything adds nothing here.
    const size_t cannotOpen = CountUnseen(notifier, UnseenReason::CannotOpen);
    if (cannotOpen != 0) lines.push_back(Paragraph(Say<Msg::ReportUnseenCannotOpen>(language, Number(cannotOpen))));
    const size_t listFailed = CountUnseen(notifier, UnseenReason::ListFailed);
    if (listFailed != 0) lines.push_back(Paragraph(Say<Msg::ReportUnseenListFailed>(language, Number(listFailed))));
    const size_t ended = CountUnseen(notifier, UnseenReason::Ended);
    if (ended != 0) lines.push_back(Paragraph(Say<Msg::ReportUnseenEnded>(language, Number(ended))));
}

// Counts from one: index 0 gives "[1] ". AddMailClient and AddPrograms both pass the index in
// survey.windows, so a window has the same number in both sections. Numbers are not closed up:
// with only indexes 0 and 4 listed, the reader sees [1] and [5].
std::wstring Lead(size_t index)
{
    return L"[" + Number(index + 1) + L"] ";
}

void AddMailClient(Lines& lines, Language language, const Survey& survey)
{
    bool any = false;
    for (size_t i = 0; i < survey.windows.size(); ++i) {
        if (!IsListed(survey, i)) continue;
        any = true;
        const Lines entry = EntryLines(language, survey, i, Lead(i), FILE_LINE_COLUMNS, true, TitleFit::Whole);
        lines.insert(lines.end(), entry.begin(), entry.end());
    }
    if (!any) lines.push_back(Word(language, Msg::ReportNothingListed));
    // The 0 leaves the count of unlisted windows out of this line; the report's last section
    // counts the windows that it does not show, by a wider rule than IsListed.
    lines.push_back(Paragraph(SummaryCounts(language, survey, 0)));
    const Lines target = TargetLines(language, survey, FILE_LINE_COLUMNS);
    lines.insert(lines.end(), target.begin(), target.end());
}

void AddPrograms(Lines& lines, Language language, const ReportFacts& facts)
{
    const Survey& survey = facts.survey;
    if (facts.mailClient.empty()) lines.push_back(Word(language, Msg::ReportNoPrograms));
    for (const MailClientProgram& program : facts.mailClient) {
        lines.push_back(Paragraph(Say<Msg::ReportProgram>(
            language, program.exeName, Number(program.pid), BitsText(language, program.bitness),
            LevelName(language, program.integrity), SessionText(language, program.sessionKnown, program.session))));
        lines.push_back(L"  " + PathLine(language, program.path));
        // Taken after the program's own lines, so the size stays equal to before until a window is
        // found. That equality puts the subheading in front of the first window only, and after
        // the loop it means that there was none.
        const size_t before = lines.size();
        for (size_t i = 0; i < survey.windows.size(); ++i) {
            if (survey.windows[i].pid != program.pid) continue;
            if (lines.size() == before) lines.push_back(Word(language, Msg::ReportProgramWindows));
            // Just the window's line, without the details that EntryLines adds; a listed window
            // has those under the same number in the mail client section. findings is read with
            // the index of windows, so the two must stay parallel.
            lines.push_back(WindowLine(language, L"    " + Lead(i), survey.windows[i], survey.findings[i],
                                       i == survey.desktop.target, FILE_LINE_COLUMNS, TitleFit::Whole));
        }
        if (lines.size() == before) lines.push_back(Word(language, Msg::ReportProgramNoWindows));
    }
}

std::wstring Digits(unsigned value, size_t width)
{
    std::wstring digits = Number(value);
    // The comparison guards the subtraction, which is unsigned and would wrap for a number longer
    // than width. 7 in width 2 gives "07"; 123 in width 2 stays "123", as nothing is cut off.
    return std::wstring(digits.size() < width ? width - digits.size() : 0, L'0') + digits;
}

std::wstring TimeText(const SYSTEMTIME& time)
{
    return Digits(time.wYear, 4) + L"-" + Digits(time.wMonth, 2) + L"-" + Digits(time.wDay, 2) + L" " +
           Digits(time.wHour, 2) + L":" + Digits(time.wMinute, 2) + L":" + Digits(time.wSecond, 2);
}

}  // namespace

// The result runs parallel to survey.windows. The two halves of the test repeat what AddMailClient
// and AddPrograms print, so a change to either section's choice must be made here as well, or the
// count of other windows goes wrong. A window that meets both tests is still one true.
std::vector<bool> ShownInReport(const Survey& survey, const std::vector<MailClientProgram>& mailClient)
{
    std::vector<bool> shown(survey.windows.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        const DWORD pid = survey.windows[i].pid;
        shown[i] =
            IsListed(survey, i) || std::any_of(mailClient.begin(), mailClient.end(),
                                               [&](const MailClientProgram& program) { return program.pid == pid; });
    }
    return shown;
}

std::vector<std::wstring> ReportLines(Language language, const ReportFacts& facts)
{
    Lines lines{Say<Msg::ReportTitle>(language, TimeText(facts.localTime)), Paragraph(Word(language, Msg::ReportHolds)),
                Paragraph(Word(language, Msg::ReportLeavesOut))};
    Heading(lines, language, Msg::ReportSectionTool);
    AddTool(lines, language, facts);
    Heading(lines, language, Msg::ReportSectionWindows);
    AddWindows(lines, language, facts.system);
    Heading(lines, language, Msg::ReportSectionPlace);
    AddPlace(lines, language, facts);
    Heading(lines, language, Msg::ReportSectionPlugin);
    AddPlugin(lines, language, facts.plugin);
    Heading(lines, language, Msg::ReportSectionNotifier);
    AddNotifier(lines, language, facts.notifier, facts.plugin);
    Heading(lines, language, Msg::ReportSectionMailClient);
    AddMailClient(lines, language, facts.survey);
    Heading(lines, language, Msg::ReportSectionPrograms);
    AddPrograms(lines, language, facts);
    Heading(lines, language, Msg::ReportSectionOtherWindows);
    const std::vector<bool> shown = ShownInReport(facts.survey, facts.mailClient);
    // std::count returns a signed number, which the cast makes fit Number. With 12 windows of
    // which 3 are shown, the line says 9.
    lines.push_back(Paragraph(Say<Msg::ReportOtherWindows>(
        language, Number(static_cast<size_t>(std::count(shown.begin(), shown.end(), false))))));
    // Lines the layout did not wrap still carry its marks; the file shows none.
    std::transform(lines.begin(), lines.end(), lines.begin(), Unmarked);
    return lines;
}
