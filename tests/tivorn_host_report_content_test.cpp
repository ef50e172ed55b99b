// The report's text from facts made up here: what it shows whole and what it only counts, every
// section's facts in both languages, the marks of the web without their addresses, the width of
// its lines, and the rules of its command line and of the key that saves it after a double-click.
#include "case_name.h"
#include "explorer_start.h"
#include "host_tool_run.h"
#include "line_layout.h"
#include "process_bitness.h"
#include "rendering.h"
#include "report_arguments.h"
#include "report_content.h"
#include "report_errors.h"
#include "report_file.h"
#include "text_conversion.h"
#include "window_facts.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::wstring>;

// MEDIUM and HIGH are the integrity levels that the expected texts word as "medium" and "high (run
// as administrator)". The helpers below give their processes MEDIUM, and a test that needs HIGH
// sets it on its own copy of the facts.
constexpr DWORD MEDIUM = SECURITY_MANDATORY_MEDIUM_RID;
constexpr DWORD HIGH = SECURITY_MANDATORY_HIGH_RID;
// Titles are converted with this fixed code page, not with the one of the machine that runs the
// tests, so the bytes of the Japanese titles are the same everywhere. Machine reports the same
// number, 932, as its ANSI and OEM code pages.
constexpr UINT CODE_PAGE = 932;

// The bytes Windows' code page 932 gives for the title, as the plug-in reads them.
std::string Ansi(const std::wstring& text)
{
    // WideCharToMultiByte treats a source length of 0 as an error, so an empty title has to return
    // before the call.
    if (text.empty()) return "";
    // The first call has no buffer and returns the number of bytes needed. The source length is
    // passed explicitly, so neither the count nor the bytes written include a terminating null,
    // and the string is exactly the title's size.
    const int size =
        WideCharToMultiByte(CODE_PAGE, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CODE_PAGE, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

// A window of a made-up desktop: its title read as the plug-in reads it, a handle of its own.
WindowFacts Window(const std::wstring& title, DWORD pid, const std::wstring& image, bool visible = true,
                   const std::wstring& className = L"StandInClass")
{
    // The counter is static and keeps rising over all tests in the process, so no two made-up
    // windows share a handle; the first gets 0x20012. Building the same window twice gives equal
    // facts with different handles, so compare markers or titles between two builds, not handles.
    static ULONG_PTR nextHandle = 0x20010;
    WindowFacts facts;
    facts.window = reinterpret_cast<HWND>(nextHandle += 2);
    facts.pid = pid;
    facts.visible = visible;
    facts.className = className;
    // The title is kept twice. The wide one stays whole, whereas the ANSI one is cut to
    // TITLE_BYTES_READ bytes. The cut counts bytes, so it can fall inside a two-byte character.
    facts.wideTitle = title;
    facts.title = Ansi(title).substr(0, TITLE_BYTES_READ);
    // This has to come after both titles are set, since it works on the facts filled in so far.
    // The classification below likewise reads the ANSI title that was cut above, not the wide one.
    DescribeTitle(facts, CODE_PAGE);
    facts.check = {ClassifyTitle(facts.title), false};
    facts.process.image = image;
    facts.process.integrity = {true, MEDIUM};
    return facts;
}

// The place the tool itself runs in: session 1 on WinSta0\Default at medium integrity, which is an
// ordinary signed-in user's desktop. Its process ID, 4000, belongs to none of the made-up windows
// or programs, so no window is taken for the tool's own.
ToolPlace UsersDesktop()
{
    ToolPlace place;
    place.pid = 4000;
    place.sessionKnown = true;
    place.session = 1;
    place.station = L"WinSta0";
    place.desktop = L"Default";
    place.integrity = {true, MEDIUM};
    return place;
}

// Derives the bitness of Windows from that of the process: a WOW64 process is 32-bit on 64-bit
// Windows, and otherwise the two are equal. Bitness(32, true) gives windowsBits 64, and
// Bitness(64, false) gives 64 as well. For a bitness that is not known the tests use a default
// ProcessBitness instead.
ProcessBitness Bitness(unsigned bits, bool wow64)
{
    ProcessBitness bitness;
    bitness.known = true;
    bitness.bits = bits;
    bitness.windowsBits = wow64 ? 64 : bits;
    bitness.wow64 = wow64;
    return bitness;
}

// Gives a 32-bit program at medium integrity in session 1. A test that needs another kind changes
// the returned copy, as the one with QuilpenHelper.EXE does. The pid is what ties a program to its
// windows, so a window meant to be its own must be built with the same number.
MailClientProgram MailClientProgramOf(DWORD pid, const std::wstring& exeName, const std::wstring& path)
{
    MailClientProgram program;
    program.pid = pid;
    program.exeName = exeName;
    program.path = path;
    program.bitness = Bitness(32, true);
    program.integrity = {true, MEDIUM};
    program.sessionKnown = true;
    program.session = 1;
    return program;
}

// Sets the reason and leaves the state at its default, which the report words as "not known: this
// drive has no named streams ...".
ZoneMark NotKnownOnThisDrive()
{
    ZoneMark mark;
    mark.reason = ZoneUnknownReason::NoNamedStreams;
    return mark;
}

// The ë is written as an escape, so it does not depend on the encoding the compiler assumes for
// the source. Code page 932 has no such letter, so the path comes out right only if the report
// never passes it through that code page.
const wchar_t TOOL_PATH[] = L"C:\\Users\\Zo\u00EB\\Downloads\\quilpen32-1.0-win32\\tivorn_host.exe";
// This folder is not the tool's, although LoadedPlugin says BesideTool. The line "the
// quilpen32.dll beside this tool" therefore follows from the choice in the facts, not from
// comparing the two paths.
const wchar_t DLL_PATH[] = L"C:\\Tivorn\\plugins\\quilpen32.dll";
// These are 64 hexadecimal digits, and the tests widen them with the range DLL_SHA256 to
// DLL_SHA256 + 64, which stops before the terminating null. Some expected lines of
// ReportPluginFile repeat the digits as a literal, so a change here has to be made there too.
const char DLL_SHA256[] = "f461bd10bada69788940bb67136bddaa1f364a65217c66bcddc81ec93587fd98";
const char OTHER_SHA256[] = "0000000000000000000000000000000000000000000000000000000000000001";
const wchar_t MAIL_CLIENT_PATH[] = L"C:\\Program Files\\Quilpen\\quilpen.exe";
// The pid shared by the mail client's entry in Machine and by the windows meant to be its own.
// Windows built with it are shown in the report even when their titles do not pass.
constexpr DWORD MAIL_CLIENT_PID = 1764;

// Describes one DLL from two sides: file holds what is read from the file itself, and info holds
// what the loaded DLL tells. Path and version stand in both, so a test that changes one side has
// to consider the other. NotLoaded empties info and keeps file.
PluginReportFacts LoadedPlugin()
{
    PluginReportFacts plugin;
    plugin.choice = PluginChoice::BesideTool;
    plugin.pathKnown = true;
    plugin.file.path = DLL_PATH;
    plugin.file.exists = true;
    plugin.file.sizeKnown = true;
    plugin.file.size = 18944;
    plugin.file.fileVersion = L"1.0.0.0";
    plugin.file.sha256 = DLL_SHA256;
    plugin.file.machine = IMAGE_FILE_MACHINE_I386;
    plugin.file.bits = 32;
    plugin.mark = NotKnownOnThisDrive();
    plugin.loaded = true;
    plugin.info.path = DLL_PATH;
    plugin.info.fileVersion = L"1.0.0.0";
    plugin.info.texts = {
        {L"TivornIdentity", L"Quilpen 32"}, {L"AboutName", L"About Dll for Quilpen32"}, {L"Version", L"Version 1.0"}};
    // The addresses are plain numbers put into pointers so that the list of exports has something
    // to print. Nothing is at them, so they may be printed but not called or read.
    plugin.info.exports = {{1, L"TivornIdentity", reinterpret_cast<const void*>(0x10001C80)},
                           {5, L"Retreive", reinterpret_cast<const void*>(0x10001CD0)}};
    plugin.info.importedDlls = {L"KERNEL32.dll", L"USER32.dll"};
    return plugin;
}

// A user's machine as the report reads it: a 32-bit tool on 64-bit Japanese Windows, the mail
// client up, a Tivorn with the plug-in loaded, and the desktop the caller gives.
ReportFacts Machine(std::vector<WindowFacts> windows)
{
    // The base that the section tests start from: each gives its own windows and then changes the
    // few facts it is about. The mail client's program and the Tivorn process are there even with
    // no windows at all, so a test about their absence has to clear mailClient or notifier.found
    // itself.
    ReportFacts facts;
    // The month, hour, minute and second have one digit each, so the expected "2024-02-29
    // 08:05:09" comes out only if the report pads them with zeros.
    facts.localTime.wYear = 2024;
    facts.localTime.wMonth = 2;
    facts.localTime.wDay = 29;
    facts.localTime.wHour = 8;
    facts.localTime.wMinute = 5;
    facts.localTime.wSecond = 9;
    facts.system.tool.path = TOOL_PATH;
    facts.system.tool.fileVersion = L"1.0.0.0";
    facts.system.tool.bits = 32;
    facts.system.windows.known = true;
    facts.system.windows.major = 10;
    facts.system.windows.minor = 0;
    facts.system.windows.build = 19045;
    facts.system.windows.revisionKnown = true;
    facts.system.windows.revision = 4291;
    facts.system.windows.productType = VER_NT_WORKSTATION;
    facts.system.windows.edition = L"Professional";
    facts.system.windows.displayVersion = L"22H2";
    facts.system.bitness = Bitness(32, true);
    facts.system.regional.ansiCodePage = 932;
    facts.system.regional.oemCodePage = 932;
    facts.system.regional.uiLanguage = 0x0411;
    facts.system.regional.uiLanguageName = L"ja-JP";
    facts.system.regional.locale = L"ja-JP";
    // Known, not elevated and Limited together give the words about an administrator's limited
    // token. With ElevationType::Default the same two flags give a plain "not elevated", as the
    // case AStandardUser shows.
    facts.system.elevation.known = true;
    facts.system.elevation.elevated = false;
    facts.system.elevation.type = ElevationType::Limited;
    facts.toolMark = NotKnownOnThisDrive();
    facts.plugin = LoadedPlugin();
    facts.notifier.processesListed = true;
    facts.notifier.processesLookedInto = 57;
    ProcessWithModule tivorn;
    tivorn.pid = 1234;
    tivorn.program = L"C:\\Program Files (x86)\\Tivorn\\tivorn.exe";
    tivorn.bitness = Bitness(32, true);
    // The module carries the same hash as LoadedPlugin's file, and that makes the notifier section
    // say "the same file as the plug-in above". A different hash gives "another file", and an
    // empty one gives no verdict line.
    tivorn.modules = {{DLL_PATH, L"1.0.0.0", DLL_SHA256}};
    facts.notifier.found = {tivorn};
    facts.mailClient = {MailClientProgramOf(MAIL_CLIENT_PID, L"quilpen.exe", MAIL_CLIENT_PATH)};
    // Judge fixes the findings, the ghosts and the target from the windows given here. A window
    // added to the survey later would have none of these, so a test that wants other windows
    // passes them in or calls Judge again.
    facts.survey = Judge(UsersDesktop(), std::move(windows));
    return facts;
}

// Each line of the text on its own: a wrapped line is several.
Lines Split(const Lines& lines)
{
    Lines split;
    for (const std::wstring& line : lines) {
        // The loop has no end condition because the last piece has no line feed after it and must
        // still be added. An empty line thus stays one empty line, "a\nb" gives "a" and "b", and a
        // line ending in a line feed gives an extra empty one.
        for (size_t start = 0;;) {
            const size_t end = line.find(L'\n', start);
            split.push_back(line.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
            if (end == std::wstring::npos) break;
            start = end + 1;
        }
    }
    return split;
}

// The report's lines, each wrapped line on its own, as the file holds them.
Lines FileLines(Language language, const ReportFacts& facts)
{
    // ReportLines returns entries that may hold line feeds of their own where they were wrapped.
    // Tests that compare exact lines need them split first, since one entry can be several lines
    // in the file.
    return Split(ReportLines(language, facts));
}

std::wstring Text(Language language, const ReportFacts& facts)
{
    std::wstring text;
    for (const std::wstring& line : FileLines(language, facts)) text += line + L"\n";
    return text;
}

// The text with each wrapped line joined to the one it continues: a line feed and the blanks after
// it become one blank.
std::wstring Unwrapped(const std::wstring& text)
{
    std::wstring joined;
    for (size_t i = 0; i < text.size(); ++i) {
        // A continuation is recognised by its indentation alone: "a\n    b" becomes "a b", while
        // "a\nb" stays two lines. An indented line that is an entry of its own, such as "  path:
        // ...", is therefore joined to the line before it as well.
        if (text[i] == L'\n' && i + 1 < text.size() && text[i + 1] == L' ') {
            while (i + 1 < text.size() && text[i + 1] == L' ') ++i;
            joined += L' ';
        } else {
            joined += text[i];
        }
    }
    return joined;
}

// Whether the text holds part, wherever the report wrapped its lines.
bool Has(const std::wstring& text, const std::wstring& part)
{
    // Both sides are unwrapped, so an expected part may be written with or without the line break
    // and indentation. A line feed in the part that no blank follows is still compared, which lets
    // a test ask for the end of a line or for two separate lines.
    return Unwrapped(text).find(Unwrapped(part)) != std::wstring::npos;
}

// The lines of the section under heading, up to the next heading.
Lines Section(Language language, const ReportFacts& facts, Msg heading)
{
    const Lines lines = FileLines(language, facts);
    // The heading is taken from the tool's own message table, so the search follows the wording in
    // either language. It has to equal a whole line, so the same words inside a sentence are not
    // taken for the heading.
    const std::wstring title = Unmarked(FormatMessageText(language, heading, nullptr, 0));
    const auto start = std::find(lines.begin(), lines.end(), title);
    // A heading that is missing, or that is the last line, gives no lines at all. A test that only
    // checks that something is absent would pass on that, so the tests also look for text that has
    // to be present.
    if (start == lines.end() || start + 1 == lines.end()) return {};
    Lines section;
    // Starts two lines down, past the heading and its dashes.
    for (auto line = start + 2; line != lines.end(); ++line) {
        // The next heading: a line of dashes below a line.
        if (line + 1 != lines.end() && !line->empty() && (line + 1)->find_first_not_of(L'-') == std::wstring::npos &&
            !(line + 1)->empty())
            break;
        section.push_back(*line);
    }
    while (!section.empty() && section.back().empty()) section.pop_back();
    return section;
}

std::wstring Joined(const Lines& lines)
{
    std::wstring text;
    for (const std::wstring& line : lines) text += line + L"\n";
    return text;
}

// ---------------------------------------------------------------------------------------------
// Nothing private: each window the report must not show carries a marker of its own, in its
// title, its class and its program's path, and no marker may appear anywhere in the file.

struct PrivateWindow {
    std::wstring marker;
    WindowFacts facts;
};

std::vector<PrivateWindow> PrivateWindows()
{
    std::vector<PrivateWindow> windows;
    // The number in the marker and the pid both come from the count of windows so far: the first
    // window gets PRIVATE-1-MARK and pid 7000, the seventh PRIVATE-7-MARK and 7006. The marker
    // goes into title, path and class alike, so a leak of any of the three is found by one search.
    const auto add = [&](const std::wstring& title, bool visible) {
        const std::wstring marker = L"PRIVATE-" + std::to_wstring(windows.size() + 1) + L"-MARK";
        const DWORD pid = 7000 + static_cast<DWORD>(windows.size());
        // The marker is appended to the title, so the window added with an empty title is really
        // called " PRIVATE-7-MARK". No private window is without a marker.
        WindowFacts facts =
            Window(title + L" " + marker, pid, L"C:\\Apps\\" + marker + L"\\app.exe", visible, L"Class" + marker);
        windows.push_back({marker, facts});
    };
    add(L"Salary 2024.xlsx - Excel", true);
    add(L"\u7D66\u4E0E\u660E\u7D30 - \u30E1\u30E2\u5E33", true);  // 給与明細 - メモ帳
    add(L"Re: the divorce papers - Message (HTML)", true);
    add(L"Quilpen manual.pdf - Adobe Acrobat Reader", true);  // "Quilpen" inside is no near miss
    add(L"https://bank.example/login - Google Chrome", false);
    add(L"MSCTFIME UI", false);
    add(L"", false);
    // Calls always return the same markers in the same order. Tests rely on this when they build
    // the list anew and search for its markers in a report made from an earlier call.
    return windows;
}

const std::wstring INBOX = L"Inbox - Quilpen";
const std::wstring NEAR_MISS = L"Inbox \u2013 Quilpen";  // an en dash: a near miss
const std::wstring DRAFT = L"Re: Quarterly figures - Message";

// Mixes the seven private windows with four to be shown. In order they are: private, near miss,
// private, inbox, five private, draft, Default IME. Having private windows before, between and
// after the first shown ones means that an index off by one in the report would bring out a
// marker.
ReportFacts PrivateDesktop()
{
    std::vector<WindowFacts> windows;
    const std::vector<PrivateWindow> hidden = PrivateWindows();
    windows.push_back(hidden[0].facts);
    windows.push_back(Window(NEAR_MISS, 2000, L"C:\\Windows\\explorer.exe"));
    windows.push_back(hidden[1].facts);
    windows.push_back(Window(INBOX, MAIL_CLIENT_PID, MAIL_CLIENT_PATH, true, L"QuilpenMain"));
    for (size_t i = 2; i < hidden.size(); ++i) windows.push_back(hidden[i].facts);
    // The mail client's own windows are shown whatever they are titled.
    windows.push_back(Window(DRAFT, MAIL_CLIENT_PID, MAIL_CLIENT_PATH));
    windows.push_back(Window(L"Default IME", MAIL_CLIENT_PID, MAIL_CLIENT_PATH, false, L"IME"));
    ReportFacts facts = Machine(windows);
    // Processes the tool could not look into are counted, not named.
    for (const PrivateWindow& window : hidden) {
        UnseenProcess unseen;
        unseen.pid = window.facts.pid;
        unseen.exeName = window.marker + L".exe";
        // The name and the path of the process both carry the marker, so the report fails the
        // privacy test if it prints either, though the numbers of such processes are to be given.
        unseen.program = window.facts.process.image;
        unseen.reason = UnseenReason::CannotOpen;
        unseen.error = ERROR_ACCESS_DENIED;
        facts.notifier.unseen.push_back(unseen);
    }
    return facts;
}

TEST(ReportPrivacy, ShowsNoWindowThatNeitherPassesNorNearlyPassesNorIsTheMailClientsInBothLanguages)
{
    const ReportFacts facts = PrivateDesktop();
    for (const PrivateWindow& window : PrivateWindows()) {
        // Checks the made-up windows before the report. If a change to the title rules let one of
        // them pass or nearly pass, the report would rightly show it, and the failure should point
        // at the test's data and not at the report.
        const Findings findings = Analyze(window.facts);
        ASSERT_FALSE(findings.passes || findings.nearMiss) << Utf8(window.facts.wideTitle) << " is to be shown";
    }
    for (const Language language : {Language::English, Language::Japanese}) {
        // The search runs over the bytes as the file would hold them, not over unwrapped text. The
        // markers contain no blank, so a line wrapped at a blank cannot split one and hide it.
        const std::string file = ReportFileBytes(ReportLines(language, facts));
        for (const PrivateWindow& window : PrivateWindows()) {
            EXPECT_EQ(file.find(Utf8(window.marker)), std::string::npos)
                << Utf8(window.marker) << " is in the report:\n"
                << file;
        }
        // What it is for is there, whole.
        for (const std::wstring& shown : {INBOX, NEAR_MISS, DRAFT, std::wstring(L"Default IME")}) {
            // Because the bytes are not unwrapped here, this also requires that each title stands
            // in one piece between its quotes and is not broken at one of its own blanks.
            EXPECT_NE(file.find(Utf8(L"\"" + shown + L"\"")), std::string::npos) << Utf8(shown) << "\n" << file;
        }
    }
    const std::wstring english = Text(Language::English, facts);
    // Seven is the number of windows from PrivateWindows, all of which fall outside the report.
    // The count of processes below is seven too, because PrivateDesktop makes one unseen process
    // for each of those windows. Adding a private window changes both numbers and the Japanese
    // one.
    EXPECT_TRUE(Has(english, L"other top-level windows: 7, counted only, without title, program or class"))
        << Utf8(english);
    EXPECT_TRUE(Has(english, L"processes that could not be opened: 7")) << Utf8(english);
    EXPECT_TRUE(Has(Text(Language::Japanese, facts), L"その他のトップレベル ウィンドウ 7 個"));
}

TEST(ReportPrivacy, SaysAtItsTopWhatItHoldsAndWhatItLeavesOut)
{
    const Lines english = FileLines(Language::English, PrivateDesktop());
    ASSERT_GE(english.size(), 4u);
    EXPECT_EQ(english[0], L"tivorn_host report, 2024-02-29 08:05:09 (local time)");
    // The first eight lines are counted after wrapping, so what the report holds and leaves out
    // must be told within the file's first eight lines. A longer introduction can push a sentence
    // out of this range.
    const std::wstring top = Joined(Lines(english.begin(), english.begin() + 8));
    EXPECT_TRUE(Has(top, L"the windows that pass the mail-client test or nearly pass")) << Utf8(top);
    EXPECT_TRUE(Has(top, L"It leaves out every other window")) << Utf8(top);
    EXPECT_TRUE(Has(top, L"Paths are shown as they are")) << Utf8(top);
    const Lines japanese = FileLines(Language::Japanese, PrivateDesktop());
    EXPECT_EQ(japanese[0], L"tivorn_host のレポート (2024-02-29 08:05:09、ローカル時刻)");
    const std::wstring japaneseTop = Joined(Lines(japanese.begin(), japanese.begin() + 8));
    EXPECT_TRUE(Has(japaneseTop, L"判定に通るウィンドウと惜しい候補")) << Utf8(japaneseTop);
    EXPECT_TRUE(Has(japaneseTop, L"ほかのウィンドウは数だけを記録し")) << Utf8(japaneseTop);
}

TEST(ReportPrivacy, ShowsTheGhostOfAPassingWindowButNotOneOfAnOrdinaryWindow)
{
    // The pid is one more than the mail client's on purpose. The window then has only its passing
    // title to be shown for, not its program.
    WindowFacts hungInbox = Window(INBOX, MAIL_CLIENT_PID + 1, L"C:\\Other\\mail.exe");
    hungInbox.hung = true;
    // Windows puts a ghost in the place of a window that has stopped answering. It belongs to
    // another process, here dwm.exe with pid 88, has the class Ghost and repeats the title with a
    // suffix. So it has to be traced back to the hung window before the report can decide whether
    // to show it.
    WindowFacts ghost = Window(INBOX + L" (Not Responding)", 88, L"C:\\Windows\\System32\\dwm.exe", true, L"Ghost");
    WindowFacts hungEditor = Window(L"Budget PRIVATE-GHOST - Editor", 7100, L"C:\\Apps\\editor.exe");
    hungEditor.hung = true;
    WindowFacts editorGhost =
        Window(hungEditor.wideTitle + L" (Not Responding)", 88, L"C:\\Windows\\System32\\dwm.exe", true, L"Ghost");
    const Survey survey = Judge(UsersDesktop(), {ghost, hungInbox, editorGhost, hungEditor});
    // Both ghosts have to be recognised first. Otherwise the editor's ghost could be missing from
    // the report merely because it was taken for an ordinary window.
    ASSERT_EQ(survey.desktop.ghosts.size(), 2u);
    // The flags follow the order of the windows given to Judge: the inbox's ghost and the inbox
    // are shown, the editor's ghost and the editor are not. Each ghost stands before its window,
    // so the answer cannot depend on having met the hung window first.
    EXPECT_EQ(ShownInReport(survey, {}), (std::vector<bool>{true, true, false, false}));
    ReportFacts facts = Machine({ghost, hungInbox, editorGhost, hungEditor});
    facts.mailClient.clear();
    EXPECT_FALSE(Has(Text(Language::English, facts), L"PRIVATE-GHOST"));
}

// A browser writes where the file came from into the stream; the report says that it did, not where.
const std::string DOWNLOADED =
    "[ZoneTransfer]\r\nZoneId=3\r\nReferrerUrl=https://secret.example/PRIVATE-URL-REFERRER\r\n"
    "HostUrl=https://secret.example/PRIVATE-URL-HOST/quilpen32-1.0-win32.zip\r\n";

ZoneMark MarkOf(const std::string& streamText)
{
    // The mark is made by the tool's own JudgeZoneMark from the text of a stream, so these tests
    // cover the reading of ZoneId and of the addresses as well as the wording. FILE_NAMED_STREAMS
    // says that the drive could hold a stream; without that flag the stream's text would mean
    // nothing.
    ZoneMarkEvidence evidence;
    evidence.volumeKnown = true;
    evidence.volumeFlags = FILE_NAMED_STREAMS;
    evidence.streamText = streamText;
    return JudgeZoneMark(evidence);
}

TEST(ReportPrivacy, SaysThatTheMarkNamesAddressesButNeverTheAddresses)
{
    ReportFacts facts = PrivateDesktop();
    // Both marks are replaced, as the report has a line for the tool's and one for the plug-in's,
    // and either could let an address through.
    facts.toolMark = MarkOf(DOWNLOADED);
    facts.plugin.mark = MarkOf(DOWNLOADED);
    for (const Language language : {Language::English, Language::Japanese}) {
        const std::wstring text = Text(language, facts);
        EXPECT_FALSE(Has(text, L"secret.example")) << Utf8(text);
        EXPECT_FALSE(Has(text, L"PRIVATE-URL")) << Utf8(text);
        EXPECT_FALSE(Has(text, L"https://")) << Utf8(text);
    }
    const std::wstring english = Joined(Section(Language::English, facts, Msg::ReportSectionTool));
    EXPECT_TRUE(Has(english, L"mark of the web: Zone.Identifier says ZoneId=3 (Internet) and names the addresses it "
                             L"came from, which this report leaves out"))
        << Utf8(english);
    EXPECT_TRUE(Has(english, L"SmartScreen's \"Windows protected your PC\"")) << Utf8(english);
    const std::wstring japanese = Joined(Section(Language::Japanese, facts, Msg::ReportSectionTool));
    EXPECT_TRUE(Has(japanese, L"Zone.Identifier は ZoneId=3 (インターネット) です。")) << Utf8(japanese);
    EXPECT_TRUE(Has(japanese, L"「Windows によって PC が保護されました」")) << Utf8(japanese);
}

// ---------------------------------------------------------------------------------------------
// The mark of the web in words: "none" only where a stream could have been read.

struct MarkCase {
    const char* name;
    ZoneMark mark;
    // The words expected after "mark of the web: ". The test puts that prefix in front, so the
    // cases leave it out.
    const wchar_t* english;
    bool smartScreen;
};

void PrintTo(const MarkCase& c, std::ostream* out)
{
    *out << c.name;
}

ZoneMark NotKnownFor(ZoneUnknownReason reason, DWORD error)
{
    ZoneMark mark;
    mark.reason = reason;
    mark.error = error;
    return mark;
}

// The state is set explicitly here, unlike in NotKnownFor. A mark left at its defaults counts as
// not known, and "none" has to be claimed on purpose.
ZoneMark NoMark()
{
    ZoneMark mark;
    mark.state = ZoneMarkState::NoMark;
    return mark;
}

class ReportMarks : public testing::TestWithParam<MarkCase> {};

TEST_P(ReportMarks, SayWhatTheStreamSaysOrWhyItIsNotKnown)
{
    const MarkCase& c = GetParam();
    ReportFacts facts = Machine({});
    facts.toolMark = c.mark;
    const std::wstring tool = Joined(Section(Language::English, facts, Msg::ReportSectionTool));
    EXPECT_TRUE(Has(tool, std::wstring(L"mark of the web: ") + c.english)) << Utf8(tool);
    // Compares two truth values, so the case fails both when the SmartScreen sentence is missing
    // and when it appears where it should not.
    EXPECT_EQ(Has(tool, L"SmartScreen"), c.smartScreen) << Utf8(tool);
    if (c.mark.state == ZoneMarkState::NotKnown) {
        EXPECT_FALSE(Has(tool, L"none")) << "a mark that could not be read is not known, not absent";
    }
}

// Of the zones, 3 and 4 bring the SmartScreen sentence; 0, 1, 2 and the private zone 1000 do not.
// The errors are printed as numbers: ERROR_SHARING_VIOLATION as 32, ERROR_NOT_READY as 21 and
// ERROR_FILE_NOT_FOUND as 2. A drive without named streams is no failed call, so its text has no
// number.
INSTANTIATE_TEST_SUITE_P(
    States, ReportMarks,
    testing::Values(
        MarkCase{"Internet", MarkOf("[ZoneTransfer]\r\nZoneId=3\r\n"), L"Zone.Identifier says ZoneId=3 (Internet)",
                 true},
        MarkCase{"Restricted", MarkOf("[ZoneTransfer]\r\nZoneId=4\r\n"),
                 L"Zone.Identifier says ZoneId=4 (Restricted sites)", true},
        MarkCase{"Intranet", MarkOf("[ZoneTransfer]\r\nZoneId=1\r\n"),
                 L"Zone.Identifier says ZoneId=1 (Local intranet)", false},
        MarkCase{"TrustedSites", MarkOf("[ZoneTransfer]\r\nZoneId=2\r\n"),
                 L"Zone.Identifier says ZoneId=2 (Trusted sites)", false},
        MarkCase{"ThisComputer", MarkOf("[ZoneTransfer]\r\nZoneId=0\r\n"),
                 L"Zone.Identifier says ZoneId=0 (My Computer)", false},
        MarkCase{"AZoneOfItsOwn", MarkOf("[ZoneTransfer]\r\nZoneId=1000\r\n"),
                 L"Zone.Identifier says ZoneId=1000 (a zone of its own)", false},
        MarkCase{"StreamWithoutZone", MarkOf("[ZoneTransfer]\r\nHostUrl=x\r\n"),
                 L"a Zone.Identifier stream that names no zone", false},
        MarkCase{"NoStream", NoMark(), L"none (no Zone.Identifier stream)", false},
        MarkCase{"DriveWithoutStreams", NotKnownFor(ZoneUnknownReason::NoNamedStreams, 0),
                 L"not known: this drive has no named streams to keep it in (FAT32, exFAT, many network shares, Wine)",
                 false},
        MarkCase{"StreamHeld", NotKnownFor(ZoneUnknownReason::StreamUnreadable, ERROR_SHARING_VIOLATION),
                 L"not known: the Zone.Identifier stream cannot be read (error 32)", false},
        MarkCase{"DriveNotAnswering", NotKnownFor(ZoneUnknownReason::VolumeUnknown, ERROR_NOT_READY),
                 L"not known: the drive does not say whether it holds named streams (error 21)", false},
        MarkCase{"FileGone", NotKnownFor(ZoneUnknownReason::FileUnavailable, ERROR_FILE_NOT_FOUND),
                 L"not known: the file cannot be read (error 2)", false}),
    CaseName());

// ---------------------------------------------------------------------------------------------
// Each section's facts, as made up, in the words of each language.

TEST(ReportSections, ComeUnderTheirHeadingsInOrderInTheUsersLanguage)
{
    const ReportFacts facts = PrivateDesktop();
    // The array is the required order of the sections. A new section has to be put in here at its
    // place, or its position goes unchecked.
    const Msg headings[] = {Msg::ReportSectionTool,     Msg::ReportSectionWindows,     Msg::ReportSectionPlace,
                            Msg::ReportSectionPlugin,   Msg::ReportSectionNotifier,    Msg::ReportSectionMailClient,
                            Msg::ReportSectionPrograms, Msg::ReportSectionOtherWindows};
    for (const Language language : {Language::English, Language::Japanese}) {
        const Lines lines = FileLines(language, facts);
        // The search for each heading starts at the one found before and never returns to the top.
        // A section that comes too early is therefore not found, and the test fails as it would
        // for a missing one.
        auto from = lines.begin();
        for (const Msg heading : headings) {
            const std::wstring title = Unmarked(FormatMessageText(language, heading, nullptr, 0));
            const auto found = std::find(from, lines.end(), title);
            ASSERT_NE(found, lines.end()) << Utf8(title) << " missing or out of order";
            ASSERT_NE(found + 1, lines.end());
            // The dashes are counted by DisplayWidth, not by the number of characters, since the
            // underline has to match the heading as it looks in a Japanese text too.
            EXPECT_EQ(*(found + 1), std::wstring(DisplayWidth(title), L'-')) << Utf8(title);
            EXPECT_FALSE(Section(language, facts, heading).empty()) << Utf8(title);
            from = found;
        }
    }
    const Lines japanese = FileLines(Language::Japanese, facts);
    EXPECT_NE(std::find(japanese.begin(), japanese.end(), L"Tivorn から見たメール クライアント"), japanese.end());
}

TEST(ReportSections, NameTheToolWindowsAndWhereTheToolRunsAsTheSystemGaveThem)
{
    // These comparisons are exact, so an additional line in a section fails as well as a missing
    // one. The line with the mark of the web has 115 characters and therefore stays in one piece;
    // were its text to grow past the width of a line, the expected list would have to show the
    // break.
    const ReportFacts facts = Machine({});
    EXPECT_EQ(
        Section(Language::English, facts, Msg::ReportSectionTool),
        (Lines{L"tivorn_host.exe, file version 1.0.0.0, 32-bit (WOW64)", std::wstring(L"path: ") + TOOL_PATH,
               L"mark of the web: not known: this drive has no named streams to keep it in (FAT32, exFAT, many network "
               L"shares, Wine)"}));
    EXPECT_EQ(Section(Language::English, facts, Msg::ReportSectionWindows),
              (Lines{L"Windows 10.0.19045.4291 (as the system reports it), Professional, 22H2, client",
                     L"64-bit Windows; this 32-bit tool runs under WOW64", L"ANSI code page 932, OEM code page 932",
                     L"Windows display language ja-JP (0x0411), regional format ja-JP"}));
    EXPECT_EQ(Section(Language::English, facts, Msg::ReportSectionPlace),
              (Lines{L"session 1, window station and desktop WinSta0\\Default",
                     L"integrity level medium; not elevated (an administrator's limited token; \"Run as "
                     L"administrator\" gives the full one)"}));
    EXPECT_EQ(Section(Language::Japanese, facts, Msg::ReportSectionWindows),
              (Lines{L"Windows 10.0.19045.4291 (システムが報告するバージョン)、Professional、22H2、クライアント",
                     L"64 ビット版 Windows。この 32 ビットのツールは WOW64 で実行されています",
                     L"ANSI コード ページ 932、OEM コード ページ 932",
                     L"Windows の表示言語 ja-JP (0x0411)、地域の形式 ja-JP"}));
    EXPECT_EQ(
        Section(Language::Japanese, facts, Msg::ReportSectionPlace),
        (Lines{L"セッション 1、ウィンドウ ステーションとデスクトップ WinSta0\\Default",
               L"整合性レベル 中。管理者特権なし (管理者の制限付きトークン。「管理者として実行」すると管理者特権が"
               L"付きます)"}));
}

struct SystemCase {
    const char* name;
    // A plain function pointer, so the lambdas in the cases can capture nothing. They change the
    // facts passed to them, after Machine has filled these in, and whatever a case does not touch
    // keeps Machine's value.
    void (*change)(ReportFacts& facts);
    Msg section;
    const wchar_t* english;
};

void PrintTo(const SystemCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReportSystemFacts : public testing::TestWithParam<SystemCase> {};

TEST_P(ReportSystemFacts, SayWhatIsKnownAndWhatIsNot)
{
    ReportFacts facts = Machine({});
    GetParam().change(facts);
    const std::wstring section = Joined(Section(Language::English, facts, GetParam().section));
    EXPECT_TRUE(Has(section, GetParam().english)) << Utf8(section);
}

INSTANTIATE_TEST_SUITE_P(
    Facts, ReportSystemFacts,
    testing::Values(
        SystemCase{"ANative64BitTool",
                   [](ReportFacts& f) {
                       // The tool's bitness is kept in two places: tool.bits goes into the tool
                       // section, and bitness into the sentence about Windows. The case sets both,
                       // so that the facts agree with each other.
                       f.system.tool.bits = 64;
                       f.system.bitness = Bitness(64, false);
                   },
                   Msg::ReportSectionWindows, L"64-bit Windows; this 64-bit tool does not run under WOW64"},
        SystemCase{"BitnessNotKnown", [](ReportFacts& f) { f.system.bitness = ProcessBitness(); },
                   Msg::ReportSectionWindows, L"whether Windows is 32- or 64-bit is not known"},
        SystemCase{"VersionNotKnown", [](ReportFacts& f) { f.system.windows = WindowsVersion(); },
                   Msg::ReportSectionWindows, L"the Windows version is not known (RtlGetVersion did not answer)"},
        SystemCase{"Windows7WithItsServicePack",
                   [](ReportFacts& f) {
                       // Built from a fresh WindowsVersion, so the edition, the display version
                       // and the revision of Machine's Windows 10 are gone. The version then ends
                       // at its build, 6.1.7601, and the service pack takes the last place.
                       WindowsVersion seven;
                       seven.known = true;
                       seven.major = 6;
                       seven.minor = 1;
                       seven.build = 7601;
                       seven.productType = VER_NT_SERVER;
                       seven.servicePack = L"Service Pack 1";
                       f.system.windows = seven;
                   },
                   Msg::ReportSectionWindows, L"Windows 6.1.7601 (as the system reports it), server, Service Pack 1"},
        SystemCase{"AnotherLanguageAndFormat",
                   [](ReportFacts& f) {
                       f.system.regional.uiLanguage = 0x0409;
                       f.system.regional.uiLanguageName = L"en-US";
                       f.system.regional.locale = L"de-DE";
                       f.system.regional.ansiCodePage = 1252;
                       f.system.regional.oemCodePage = 850;
                   },
                   Msg::ReportSectionWindows,
                   L"ANSI code page 1252, OEM code page 850\nWindows display language en-US (0x0409), regional format "
                   L"de-DE"},
        SystemCase{"RunAsAdministrator",
                   [](ReportFacts& f) {
                       // Elevation belongs to the system facts, whereas the integrity level is in
                       // the survey's place. Both have to change for the line to say "high" and
                       // "elevated" together.
                       f.system.elevation = {true, true, ElevationType::Full};
                       f.survey.place.integrity = {true, HIGH};
                   },
                   Msg::ReportSectionPlace, L"integrity level high (run as administrator); elevated"},
        SystemCase{"AStandardUser",
                   [](ReportFacts& f) {
                       // The expected text ends in a line feed, so nothing may follow "not
                       // elevated". A standard user has no fuller token to switch to, and the hint
                       // about "Run as administrator" must not appear.
                       f.system.elevation = {true, false, ElevationType::Default};
                   },
                   Msg::ReportSectionPlace, L"integrity level medium; not elevated\n"},
        SystemCase{"ElevationNotKnown", [](ReportFacts& f) { f.system.elevation = Elevation(); },
                   Msg::ReportSectionPlace, L"whether it runs elevated is not known"},
        SystemCase{"AService",
                   [](ReportFacts& f) {
                       f.survey.place.session = 0;
                       f.survey.place.station = L"Service-0x0-3e7$";
                   },
                   Msg::ReportSectionPlace, L"session 0, window station and desktop Service-0x0-3e7$\\Default"},
        SystemCase{"ToolPathNotKnown",
                   [](ReportFacts& f) {
                       f.system.tool.path.clear();
                       f.system.tool.fileVersion.clear();
                   },
                   Msg::ReportSectionTool, L"tivorn_host.exe, no file version, 32-bit (WOW64)\npath: not known"}),
    CaseName());

TEST(ReportSections, ShowThePluginFileAndWhatInfoShowsOfIt)
{
    const ReportFacts facts = Machine({});
    const Lines plugin = Section(Language::English, facts, Msg::ReportSectionPlugin);
    Lines expected{
        L"the quilpen32.dll beside this tool",
        std::wstring(L"path: ") + DLL_PATH,
        L"18944 bytes, file version 1.0.0.0, 32-bit (machine 0x014C)",
        L"SHA-256 " + std::wstring(DLL_SHA256, DLL_SHA256 + 64),
        L"mark of the web: not known: this drive has no named streams to keep it in (FAT32, exFAT, many network "
        L"shares, Wine)",
        L"as tivorn_host info shows it:"};
    // The lines are laid out two columns narrower than the file and then indented by two, so the
    // indented block keeps to the same width as the rest. The report has to do the same
    // subtraction, or long lines would break at other places.
    for (const std::wstring& line : InfoLines(Language::English, facts.plugin.info, FILE_LINE_COLUMNS - 2))
        expected.push_back(L"  " + line);
    EXPECT_EQ(plugin, expected);
    // The loop above takes its expectation from InfoLines itself and would agree even if that
    // function returned nothing. This one line written out in full makes sure that the plug-in's
    // identity is really there.
    EXPECT_NE(std::find(plugin.begin(), plugin.end(), L"  TivornIdentity  \"Quilpen 32\""), plugin.end())
        << Utf8(Joined(plugin));
    const std::wstring japanese = Joined(Section(Language::Japanese, facts, Msg::ReportSectionPlugin));
    EXPECT_TRUE(Has(japanese, L"このツールと同じフォルダーの quilpen32.dll\n")) << Utf8(japanese);
    EXPECT_TRUE(Has(japanese, L"18944 バイト、ファイル バージョン 1.0.0.0、32 ビット (マシンの種類 0x014C)"))
        << Utf8(japanese);
    EXPECT_TRUE(Has(japanese, L"tivorn_host info で表示される内容:\n  プラグイン      ")) << Utf8(japanese);
}

struct PluginCase {
    const char* name;
    void (*change)(PluginReportFacts& plugin);
    // These lines are compared exactly and as a whole, so they carry the indentation and the line
    // breaks of the file.
    std::vector<const wchar_t*> lines;  // the section's lines, in English
};

void PrintTo(const PluginCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReportPluginFile : public testing::TestWithParam<PluginCase> {};

TEST_P(ReportPluginFile, ThatCannotBeUsedIsALineAndTheReportGoesOn)
{
    // The inbox window gives the later sections something to tell, which lets the checks at the
    // end show that an unusable plug-in does not cut the report short.
    ReportFacts facts = Machine({Window(INBOX, MAIL_CLIENT_PID, MAIL_CLIENT_PATH)});
    GetParam().change(facts.plugin);
    const Lines section = Section(Language::English, facts, Msg::ReportSectionPlugin);
    EXPECT_EQ(section, Lines(GetParam().lines.begin(), GetParam().lines.end())) << Utf8(Joined(section));
    // Every later section is there all the same.
    EXPECT_FALSE(Section(Language::English, facts, Msg::ReportSectionMailClient).empty());
    EXPECT_FALSE(Section(Language::English, facts, Msg::ReportSectionOtherWindows).empty());
}

// Works on its own copy and returns it, so a case assigns the result back. The info of the loaded
// DLL is emptied, since no such facts exist for a DLL that did not load. The facts about the file
// stay, and the case then changes those that its kind of file would have.
PluginReportFacts NotLoaded(PluginReportFacts plugin, LoadProblem problem, WORD machine = 0)
{
    plugin.loaded = false;
    plugin.info = PluginInfo();
    plugin.load.problem = problem;
    plugin.load.path = DLL_PATH;
    plugin.load.machine = machine;
    return plugin;
}

// The machine of the other bitness than this tool's, which it cannot load, and what the report says
// of a DLL for it and for ARM64: the words name this tool's bitness and its archive.
constexpr bool TOOL_IS_64_BIT = TOOL_BITS == 64;
// Chosen by the bitness of this build, because the expected refusal depends on it: a 32-bit build
// takes the AMD64 machine, a 64-bit build the I386 one. The constants below follow the same
// switch, so the tests hold in both builds.
constexpr WORD OTHER_MACHINE = TOOL_IS_64_BIT ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64;
constexpr const wchar_t* OTHER_MACHINE_FILE = TOOL_IS_64_BIT
                                                  ? L"18944 bytes, file version 1.0.0.0, 32-bit (machine 0x014C)"
                                                  : L"18944 bytes, file version 1.0.0.0, 64-bit (machine 0x8664)";
// Two entries because the report breaks this sentence. In the 32-bit build the first line has 117
// columns, and " 32-bit;" would take it to 125, past the limit of 120. A longer archive name or
// wording moves the break and with it the text of both entries.
constexpr const wchar_t* OTHER_BITNESS_REASON[] = {
    TOOL_IS_64_BIT
        ? L"    a 64-bit Tivorn cannot load this 32-bit DLL: install the quilpen32.dll from quilpen32-1.0-win64.zip "
          L"(this tool is"
        : L"    a 32-bit Tivorn cannot load this 64-bit DLL: install the quilpen32.dll from quilpen32-1.0-win32.zip "
          L"(this tool is",
    TOOL_IS_64_BIT ? L"    64-bit; for a 32-bit Tivorn, use the tivorn_host.exe from quilpen32-1.0-win32.zip)"
                   : L"    32-bit; for a 64-bit Tivorn, use the tivorn_host.exe from quilpen32-1.0-win64.zip)"};
// The advice names one archive, the one of this tool's bitness. It has no second half about
// another tivorn_host.exe, as the other bitness has.
constexpr const wchar_t* ARM_REASON = TOOL_IS_64_BIT ? L"    a DLL for ARM64, which a 64-bit Tivorn cannot load: "
                                                       L"install the quilpen32.dll from quilpen32-1.0-win64.zip"
                                                     : L"    a DLL for ARM64, which a 32-bit Tivorn cannot load: "
                                                       L"install the quilpen32.dll from quilpen32-1.0-win32.zip";

INSTANTIATE_TEST_SUITE_P(
    Files, ReportPluginFile,
    testing::Values(
        PluginCase{"Missing",
                   [](PluginReportFacts& p) {
                       // Starting from empty facts removes the size, hash and mark that Machine
                       // put in. For a file that is not there, or that is a folder, the section
                       // then ends after three lines, without lines that claim something about its
                       // contents.
                       p = PluginReportFacts();
                       p.pathKnown = true;
                       p.choice = PluginChoice::Named;
                       p.file.path = L"C:\\Tivorn\\plugins\\quilpen.dll";
                       p.file.error = ERROR_FILE_NOT_FOUND;
                   },
                   {L"the DLL named on the command line", L"path: C:\\Tivorn\\plugins\\quilpen.dll",
                    L"the file is not there (error 2)"}},
        PluginCase{"AFolder",
                   [](PluginReportFacts& p) {
                       p = PluginReportFacts();
                       p.pathKnown = true;
                       p.choice = PluginChoice::Named;
                       p.file.path = L"C:\\Tivorn\\plugins";
                       p.file.exists = true;
                       p.file.isFolder = true;
                   },
                   {L"the DLL named on the command line", L"path: C:\\Tivorn\\plugins", L"it is a folder, not a DLL"}},
        PluginCase{"NoFolderKnown",
                   [](PluginReportFacts& p) {
                       p = PluginReportFacts();
                       p.pathKnown = false;
                   },
                   {L"no DLL was named, and this tool's own folder is not known: name the DLL (tivorn_host report "
                    L"PLUGIN.dll)"}},
        PluginCase{
            "OfTheOtherBitness",
            [](PluginReportFacts& p) {
                // NotLoaded describes the failed load, and the lines after it make the file's own
                // facts match. The machine stands in both places because the report uses one for
                // the file's line and one for the reason. The cleared hash additionally tests the
                // words for a file that could not be hashed.
                p = NotLoaded(p, LoadProblem::OtherMachine, OTHER_MACHINE);
                p.file.machine = OTHER_MACHINE;
                p.file.bits = TOOL_BITS == 64 ? 32 : 64;
                p.file.sha256.clear();
            },
            {L"the quilpen32.dll beside this tool", L"path: C:\\Tivorn\\plugins\\quilpen32.dll", OTHER_MACHINE_FILE,
             L"SHA-256 not known (the file cannot be read)",
             L"mark of the web: not known: this drive has no named streams to keep it in (FAT32, exFAT, many network "
             L"shares, Wine)",
             L"tivorn_host info cannot use it:", L"  C:\\Tivorn\\plugins\\quilpen32.dll:", OTHER_BITNESS_REASON[0],
             OTHER_BITNESS_REASON[1]}},
        PluginCase{
            "NoImageAtAll",
            [](PluginReportFacts& p) {
                p = NotLoaded(p, LoadProblem::NotAWindowsDll);
                // Machine 0 stands for a file without a PE header, which changes the end of the
                // file's line. Size, hash and mark are still reported, since they can be had from
                // a file of whatever content.
                p.file.machine = 0;
                p.file.bits = 0;
                p.file.fileVersion.clear();
                p.file.size = 17;
            },
            {L"the quilpen32.dll beside this tool", L"path: C:\\Tivorn\\plugins\\quilpen32.dll",
             L"17 bytes, no file version, no PE header: not a Windows DLL",
             L"SHA-256 f461bd10bada69788940bb67136bddaa1f364a65217c66bcddc81ec93587fd98",
             L"mark of the web: not known: this drive has no named streams to keep it in (FAT32, exFAT, many network "
             L"shares, Wine)",
             L"tivorn_host info cannot use it:",
             L"  C:\\Tivorn\\plugins\\quilpen32.dll is not a Windows DLL (no PE header)"}},
        PluginCase{"AnArmDll",
                   [](PluginReportFacts& p) {
                       p = NotLoaded(p, LoadProblem::OtherMachine, IMAGE_FILE_MACHINE_ARM64);
                       p.file.machine = IMAGE_FILE_MACHINE_ARM64;
                       p.file.bits = 64;
                       // The mark is switched to a known absence here, so the cases show that the
                       // line about the mark does not depend on whether the DLL can be used.
                       p.mark = NoMark();
                   },
                   {L"the quilpen32.dll beside this tool", L"path: C:\\Tivorn\\plugins\\quilpen32.dll",
                    L"18944 bytes, file version 1.0.0.0, 64-bit (machine 0xAA64)",
                    L"SHA-256 f461bd10bada69788940bb67136bddaa1f364a65217c66bcddc81ec93587fd98",
                    L"mark of the web: none (no Zone.Identifier stream)", L"tivorn_host info cannot use it:",
                    L"  C:\\Tivorn\\plugins\\quilpen32.dll:", ARM_REASON}}),
    CaseName());

TEST(ReportSections, SayWhichDllTheNotifierReallyHasLoaded)
{
    ReportFacts facts = Machine({});
    // A copy of the first Tivorn with its identity replaced. Its first module has its name in
    // capitals, no version and another hash, and its second has no facts at all. The second gets
    // no line that compares it with the plug-in, because without a hash neither "the same file"
    // nor "another file" can be claimed.
    ProcessWithModule second = facts.notifier.found.front();
    second.pid = 4321;
    second.program = L"D:\\Old Tivorn\\tivorn.exe";
    second.bitness = Bitness(64, false);
    second.modules = {{L"D:\\Old Tivorn\\plugins\\QUILPEN32.DLL", L"", OTHER_SHA256}, {L"", L"", ""}};
    facts.notifier.found.push_back(second);
    EXPECT_EQ(
        Section(Language::English, facts, Msg::ReportSectionNotifier),
        (Lines{L"processes looked into: 57 (quilpen32.dll in any letter case)",
               L"C:\\Program Files (x86)\\Tivorn\\tivorn.exe, pid 1234, 32-bit (WOW64)",
               std::wstring(L"  loaded: ") + DLL_PATH,
               L"    file version 1.0.0.0, SHA-256 " + std::wstring(DLL_SHA256, DLL_SHA256 + 64),
               L"    the same file as the plug-in above (the same SHA-256)",
               L"D:\\Old Tivorn\\tivorn.exe, pid 4321, 64-bit", L"  loaded: D:\\Old Tivorn\\plugins\\QUILPEN32.DLL",
               L"    no file version, SHA-256 " + std::wstring(OTHER_SHA256, OTHER_SHA256 + 64),
               L"    another file than the plug-in above (another SHA-256)",
               L"  loaded: a quilpen32.dll whose path Windows does not say",
               L"    no file version, SHA-256 not known (the file cannot be read)"}));
    const std::wstring japanese = Joined(Section(Language::Japanese, facts, Msg::ReportSectionNotifier));
    // The second half of the expected text stands on the next, indented line of the section. Has
    // joins the two with one blank, which is why they can be asked for together.
    EXPECT_TRUE(
        Has(japanese,
            L"C:\\Program Files (x86)\\Tivorn\\tivorn.exe、プロセス ID 1234、32 ビット (WOW64) 読み込んでいるファイル"))
        << Utf8(japanese);
    EXPECT_TRUE(Has(japanese, L"上のプラグインと同じファイルです")) << Utf8(japanese);
}

UnseenProcess UnseenFor(UnseenReason reason)
{
    UnseenProcess unseen;
    unseen.reason = reason;
    return unseen;
}

TEST(ReportSections, CountTheProcessesThatCouldNotBeLookedIntoByReason)
{
    ReportFacts facts = Machine({});
    facts.notifier.found.clear();
    // The kinds are mixed, with the last OtherBitness apart from the first two, so the count of 3
    // comes out only if the whole list is counted and not a run of equal neighbours. The other
    // kinds occur once each.
    facts.notifier.unseen = {UnseenFor(UnseenReason::OtherBitness), UnseenFor(UnseenReason::OtherBitness),
                             UnseenFor(UnseenReason::CannotOpen),   UnseenFor(UnseenReason::ListFailed),
                             UnseenFor(UnseenReason::Ended),        UnseenFor(UnseenReason::OtherBitness)};
    const std::wstring english = Joined(Section(Language::English, facts, Msg::ReportSectionNotifier));
    EXPECT_TRUE(Has(english, L"none of them has it loaded: Tivorn is not running")) << Utf8(english);
    // The words name a 32-bit tool in every build of the tests, because Machine describes one.
    // They follow from the facts, unlike the refusal of a DLL, which follows the bitness of the
    // build.
    EXPECT_TRUE(Has(english, L"64-bit processes not looked into: 3; a 32-bit tool cannot read their modules, the "
                             L"tivorn_host.exe from quilpen32-1.0-win64.zip can"))
        << Utf8(english);
    EXPECT_TRUE(Has(english, L"processes that could not be opened: 1 (")) << Utf8(english);
    EXPECT_TRUE(Has(english, L"processes opened whose module lists could not be read: 1\n")) << Utf8(english);
    EXPECT_TRUE(Has(english, L"processes that ended while they were looked at: 1\n")) << Utf8(english);
    // A fresh ModuleSurvey is one whose processes were not listed. The section then consists of
    // the single line with the error; a count of 0 or "Tivorn is not running" would claim
    // something nobody looked at.
    facts.notifier = ModuleSurvey();
    facts.notifier.error = ERROR_ACCESS_DENIED;
    EXPECT_EQ(Section(Language::English, facts, Msg::ReportSectionNotifier),
              Lines{L"the processes could not be listed (error 5)"});
}

// The lines `windows` prints for the windows it lists, and its target lines: the report's mail
// client section must say the same.
Lines ListedAsWindowsListsThem(Language language, const Survey& survey)
{
    Lines lines;
    for (size_t i = 0; i < survey.windows.size(); ++i) {
        if (!IsListed(survey, i)) continue;
        // The number in brackets is the window's position in the whole survey, counted from 1, so
        // windows left out leave gaps. With windows 1, 2 and 4 listed, the numbers are [1], [2]
        // and [4], and not [3] for the last.
        const Lines entry = EntryLines(language, survey, i, L"[" + std::to_wstring(i + 1) + L"] ", FILE_LINE_COLUMNS,
                                       true, TitleFit::Whole);
        lines.insert(lines.end(), entry.begin(), entry.end());
    }
    return lines;
}

TEST(ReportSections, ShowTheMailClientWithTheSameFindingsAndWarningsAsTheListing)
{
    // The hidden window comes first and also passes, so it becomes the target ahead of the visible
    // inbox at the end. That one arrangement gives both warnings: two windows pass, and the target
    // is hidden.
    WindowFacts hidden = Window(L"Drafts - Quilpen", MAIL_CLIENT_PID, MAIL_CLIENT_PATH, false);
    const ReportFacts facts = Machine({hidden, Window(NEAR_MISS, 2000, L"C:\\Windows\\explorer.exe"),
                                       Window(L"Untitled - Notepad", 3000, L"C:\\Windows\\notepad.exe"),
                                       Window(INBOX, MAIL_CLIENT_PID, MAIL_CLIENT_PATH)});
    ASSERT_FALSE(facts.survey.desktop.warnings.empty());
    for (const Language language : {Language::English, Language::Japanese}) {
        Lines expected = Split(ListedAsWindowsListsThem(language, facts.survey));
        ASSERT_GE(expected.size(), 4u) << "two passing windows, and a near miss with its reason";

        // The order is part of what is tested: the listed windows, then the line with the counts,
        // then the target with its warnings. The entries and the target lines are split, since
        // they may be wrapped, before they are compared with the file's lines.
        expected.push_back(SummaryCounts(language, facts.survey, 0));
        const Lines target = Split(TargetLines(language, facts.survey, FILE_LINE_COLUMNS));
        expected.insert(expected.end(), target.begin(), target.end());
        EXPECT_EQ(Section(language, facts, Msg::ReportSectionMailClient), expected) << Utf8(Joined(expected));
    }
    // The expectation above is built by the listing's own functions, so it would not notice a
    // warning missing from both. The two warnings are therefore also asked for in words.
    const std::wstring english = Joined(Section(Language::English, facts, Msg::ReportSectionMailClient));
    EXPECT_TRUE(Has(english, L"warning: 2 windows pass")) << Utf8(english);
    EXPECT_TRUE(Has(english, L"warning: the target is hidden")) << Utf8(english);
}

TEST(ReportSections, SayWhenNoWindowPassesOrComesClose)
{
    const ReportFacts facts = Machine({Window(L"Untitled - Notepad", 3000, L"C:\\Windows\\notepad.exe")});
    const Lines section = Section(Language::English, facts, Msg::ReportSectionMailClient);
    ASSERT_GE(section.size(), 3u);
    EXPECT_EQ(section[0], L"no window passes the mail-client test or nearly passes");
    EXPECT_EQ(section[1], L"1 top-level window: 0 pass the mail-client test, 0 near misses");
    EXPECT_EQ(section[2], L"Retreive would post nothing and return non-zero");
}

TEST(ReportSections, ListEachProgramNamedLikeTheMailClientWithItsOwnWindows)
{
    ReportFacts facts = Machine({Window(L"Untitled - Notepad", 3000, L"C:\\Windows\\notepad.exe"),
                                 Window(INBOX, MAIL_CLIENT_PID, MAIL_CLIENT_PATH),
                                 Window(L"Default IME", MAIL_CLIENT_PID, MAIL_CLIENT_PATH, false)});
    // A program whose name merely contains "quilpen", with its ending in capitals, and with path,
    // bitness and session not known. No window has pid 5000, so its entry also covers the words
    // for a program without windows.
    MailClientProgram helper = MailClientProgramOf(5000, L"QuilpenHelper.EXE", L"");
    helper.bitness = ProcessBitness();
    helper.integrity = {true, HIGH};
    helper.sessionKnown = false;
    facts.mailClient.push_back(helper);
    // A reference into facts, not a copy. It stays valid while the test changes facts.mailClient,
    // but it would show other windows if facts.survey were assigned anew.
    const Survey& survey = facts.survey;
    EXPECT_EQ(
        Section(Language::English, facts, Msg::ReportSectionPrograms),
        Split(Lines{
            L"quilpen.exe, pid 1764, 32-bit (WOW64), integrity level medium, session 1",
            std::wstring(L"  path: ") + MAIL_CLIENT_PATH, L"  its top-level windows:",
            WindowLine(Language::English, L"    [2] ", survey.windows[1], survey.findings[1], true, FILE_LINE_COLUMNS,
                       TitleFit::Whole),
            WindowLine(Language::English, L"    [3] ", survey.windows[2], survey.findings[2], false, FILE_LINE_COLUMNS,
                       TitleFit::Whole),
            L"QuilpenHelper.EXE, pid 5000, bitness not known, integrity level high (run as administrator), session "
            L"unknown",
            L"  path: not known (Windows does not say)", L"  no top-level window"}));
    // The target's line is longer than 120 columns: its marker goes on below, further in than the entry.
    const Lines programs = Section(Language::English, facts, Msg::ReportSectionPrograms);
    // Checked by itself because the exact comparison above builds its line with WindowLine and
    // would accept whatever indentation that function gives. The entry is indented by four blanks
    // and its continuation by eight.
    EXPECT_NE(std::find(programs.begin(), programs.end(), L"        <== Retreive posts here"), programs.end())
        << Utf8(Joined(programs));
    const std::wstring japanese = Joined(Section(Language::Japanese, facts, Msg::ReportSectionPrograms));
    EXPECT_TRUE(Has(japanese, L"quilpen.exe、プロセス ID 1764、32 ビット (WOW64)、整合性レベル 中、セッション 1 パス:"))
        << Utf8(japanese);
    EXPECT_TRUE(Has(japanese, L"(Windows から取得できません)\n  トップレベル ウィンドウはありません"))
        << Utf8(japanese);
    // One window out of three: the Notepad one. Default IME neither passes nor nearly passes, yet
    // it is not counted here, because it is already listed under its program.
    EXPECT_EQ(Section(Language::English, facts, Msg::ReportSectionOtherWindows),
              Lines{L"other top-level windows: 1, counted only, without title, program or class"});
    // Cleared only now, since the comparisons above need the programs. Afterwards nothing ties
    // Default IME to the mail client any more, so a check on the other windows has to come before
    // this line.
    facts.mailClient.clear();
    EXPECT_EQ(Section(Language::English, facts, Msg::ReportSectionPrograms),
              Lines{L"no running program has \"quilpen\" in its file name"});
}

// ---------------------------------------------------------------------------------------------
// The form of its lines.

TEST(ReportLinesForm, StayWithin120ColumnsWhereTheTitleAllowsInBothLanguages)
{
    ReportFacts facts = PrivateDesktop();
    facts.toolMark = MarkOf(DOWNLOADED);
    // PrivateDesktop already has processes that could not be opened. These three add the remaining
    // kinds, so that the width of their lines is measured too.
    facts.notifier.unseen.push_back(UnseenFor(UnseenReason::OtherBitness));
    facts.notifier.unseen.push_back(UnseenFor(UnseenReason::ListFailed));
    facts.notifier.unseen.push_back(UnseenFor(UnseenReason::Ended));
    // In code page 932 this title takes 5 + 400 * 2 + 10 = 815 bytes, since each of the 400
    // characters has two. No layout can fit it into a line, so the report has to let this line
    // grow.
    const std::wstring longTitle = L"Inbox" + std::wstring(400, L'\u53D7') + L" - Quilpen";
    // Contains " - Quilpen" but does not end with it, so the title does not pass. It is shown for
    // its pid, which makes it the case of a mail client's window whose title of 82 characters must
    // not be shortened.
    const std::wstring midTitle = L"Re: " + std::wstring(60, L'x') + L" - Quilpen Message";
    // Replaces the survey as a whole, so the private windows are gone from it. All three windows
    // have the mail client's pid and thus appear in the list of its program as well.
    facts.survey = Judge(UsersDesktop(), {Window(longTitle, MAIL_CLIENT_PID, MAIL_CLIENT_PATH),
                                          Window(midTitle, MAIL_CLIENT_PID, MAIL_CLIENT_PATH),
                                          Window(NEAR_MISS, MAIL_CLIENT_PID, MAIL_CLIENT_PATH)});
    for (const Language language : {Language::English, Language::Japanese}) {
        bool longLine = false;
        for (const std::wstring& line : FileLines(language, facts)) {
            if (DisplayWidth(line) <= FILE_LINE_COLUMNS) continue;
            // Longer only by a title shown whole, never by the words around it.
            const std::wstring& title = Has(line, longTitle) ? longTitle : midTitle;
            EXPECT_TRUE(Has(line, L"\"" + title + L"\"")) << Utf8(line);
            // With the title's own width taken off, the rest must still fit the limit. So a line
            // may be too long because of a title, but not because the text around it was left
            // unwrapped.
            EXPECT_LE(DisplayWidth(line) - DisplayWidth(title), FILE_LINE_COLUMNS) << Utf8(line);
            longLine = true;
        }
        // Makes sure that the loop met a line over the limit at all. If the report shortened its
        // titles, every line would be skipped above and the other checks would never run.
        EXPECT_TRUE(longLine) << "a title of 815 bytes is shown whole";
        EXPECT_TRUE(Has(Text(language, facts), L"\"" + midTitle + L"\"")) << "a mail-client window's title shortened";
    }
}

// ---------------------------------------------------------------------------------------------
// The command line and the key after a double-click.

struct ArgumentsCase {
    const char* name;
    std::vector<std::wstring> words;
    bool parsed;
    // dll and file are compared when parsed is true, problem when it is false. The fields that do
    // not apply are empty strings and are not looked at.
    const wchar_t* dll;
    const wchar_t* file;
    const wchar_t* problem;
};

void PrintTo(const ArgumentsCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReportCommandLine : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ReportCommandLine, TakesTheDllByItsEndingAndTheFileAfterIt)
{
    const ArgumentsCase& c = GetParam();
    const ReportArguments parsed = ParseReportArguments(c.words);
    // Compares whether there is a problem with whether one is expected, so an unexpected refusal
    // fails here and an unexpected acceptance does too.
    EXPECT_EQ(parsed.problem == ReportArgumentsProblem::None, c.parsed);
    if (c.parsed) {
        EXPECT_EQ(parsed.dll, c.dll);
        EXPECT_EQ(parsed.file, c.file);
    } else {
        EXPECT_EQ(ReportArgumentsProblemText(Language::English, parsed), c.problem);
    }
}

// A single word is the DLL if it ends in .dll in any letter case, and otherwise the report's file:
// quilpen32.dll.txt is a file. Of two words the first is the DLL whatever its ending, so
// plugin.bin is accepted. The pair is refused when the second ends in .dll and the first does not.
INSTANTIATE_TEST_SUITE_P(
    Words, ReportCommandLine,
    testing::Values(
        ArgumentsCase{"Nothing", {}, true, L"", L"", L""},
        ArgumentsCase{"TheDll", {L"quilpen32.dll"}, true, L"quilpen32.dll", L"", L""},
        ArgumentsCase{"TheDllInCapitals", {L"C:\\TIVORN\\QUILPEN32.DLL"}, true, L"C:\\TIVORN\\QUILPEN32.DLL", L"", L""},
        ArgumentsCase{"TheFile", {L"report.txt"}, true, L"", L"report.txt", L""},
        ArgumentsCase{"AFileWithoutExtension", {L"report"}, true, L"", L"report", L""},
        ArgumentsCase{"DllInsideTheName", {L"quilpen32.dll.txt"}, true, L"", L"quilpen32.dll.txt", L""},
        ArgumentsCase{"BothInOrder", {L"quilpen32.dll", L"out.txt"}, true, L"quilpen32.dll", L"out.txt", L""},
        ArgumentsCase{"ADllNamedOtherwise", {L"plugin.bin", L"out.txt"}, true, L"plugin.bin", L"out.txt", L""},
        ArgumentsCase{"Swapped",
                      {L"out.txt", L"quilpen32.dll"},
                      false,
                      L"",
                      L"",
                      L"'report' takes the DLL first, then the report's file: quilpen32.dll ends in .dll"},
        ArgumentsCase{"Three", {L"a.dll", L"b.txt", L"c.txt"}, false, L"", L"", L"unexpected argument: c.txt"}),
    CaseName());

TEST(ReportExitCodes, AreOnePerProblemAndNoneOfTheToolsOthers)
{
    // Paired by index with the codes below: FileExists is 110, NamesAFolder 111, and so on up to
    // WriteFailed with 116. Both arrays must keep the same order and length. The numbers are
    // written out, not taken from the constants, because scripts that call the tool see the
    // numbers.
    const ReportFileProblem problems[] = {ReportFileProblem::FileExists,        ReportFileProblem::NamesAFolder,
                                          ReportFileProblem::FolderNotWritable, ReportFileProblem::PathTooLong,
                                          ReportFileProblem::FolderMissing,     ReportFileProblem::BadName,
                                          ReportFileProblem::WriteFailed};
    const int codes[] = {110, 111, 112, 113, 114, 115, 116};
    EXPECT_EQ(ReportExitCode(ReportFileProblem::None), 0);
    for (size_t i = 0; i < sizeof codes / sizeof codes[0]; ++i) EXPECT_EQ(ReportExitCode(problems[i]), codes[i]);
}

struct KeyCase {
    const char* name;
    wchar_t character;
    WORD virtualKey;
    KeyChoice choice;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class KeysAfterTheListing : public testing::TestWithParam<KeyCase> {};

INPUT_RECORD KeyEvent(wchar_t character, WORD virtualKey, bool down)
{
    // The braces zero the record, and EventType then says which member of the union counts. It has
    // to be KEY_EVENT for the key fields set below to be read.
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
    return record;
}

TEST_P(KeysAfterTheListing, SaveTheReportOnROrCloseOnEnter)
{
    const KeyCase& c = GetParam();
    // Each key is tried three ways: directly, as a record of the key going down, and as one of it
    // coming up. The last must choose nothing, or one press of R would save two reports, and the
    // release of an earlier Enter could close the window at once.
    EXPECT_EQ(ChoiceOfKey(c.character, c.virtualKey), c.choice);
    EXPECT_EQ(ChoiceOfInput(KeyEvent(c.character, c.virtualKey, true)), c.choice);
    EXPECT_EQ(ChoiceOfInput(KeyEvent(c.character, c.virtualKey, false)), KeyChoice::Nothing) << "a key going up";
}

// Either field can be enough by itself. A byte from a pipe has no virtual key, and a key pressed
// while an input method composes has character 0. A full-width r is not the letter r, so there the
// virtual key decides. Likewise Enter may come as a carriage return with VK_RETURN or as a bare
// line feed.
INSTANTIATE_TEST_SUITE_P(Keys, KeysAfterTheListing,
                         testing::Values(KeyCase{"SmallR", L'r', 'R', KeyChoice::SaveReport},
                                         KeyCase{"CapitalR", L'R', 'R', KeyChoice::SaveReport},
                                         KeyCase{"FullWidthR", L'\uFF52', 'R', KeyChoice::SaveReport},
                                         KeyCase{"RWhileAnInputMethodComposes", 0, 'R', KeyChoice::SaveReport},
                                         KeyCase{"RByteFromAPipe", L'r', 0, KeyChoice::SaveReport},
                                         KeyCase{"Enter", L'\r', VK_RETURN, KeyChoice::Close},
                                         KeyCase{"LineFeedFromAPipe", L'\n', 0, KeyChoice::Close},
                                         KeyCase{"AnotherLetter", L'q', 'Q', KeyChoice::Nothing},
                                         KeyCase{"Shift", 0, VK_SHIFT, KeyChoice::Nothing},
                                         KeyCase{"Blank", L' ', VK_SPACE, KeyChoice::Nothing}),
                         CaseName());

// The suite may share its name with the parameterised one above, since that one's cases run under
// the prefix Keys/.
TEST(KeysAfterTheListing, OnlyKeysChoose)
{
    // A console puts mouse and resize events into the same input queue as keys. Their records use
    // other members of the union, so the event type has to be tested before a key's fields are
    // read.
    INPUT_RECORD mouse{};
    mouse.EventType = MOUSE_EVENT;
    EXPECT_EQ(ChoiceOfInput(mouse), KeyChoice::Nothing);
    INPUT_RECORD resize{};
    resize.EventType = WINDOW_BUFFER_SIZE_EVENT;
    EXPECT_EQ(ChoiceOfInput(resize), KeyChoice::Nothing);
}

}  // namespace
