// tivorn_host report run as a user runs it, on a desktop with private-looking windows of its own:
// the file read back as Notepad reads it, its facts against what Windows itself says, each file
// problem with its exit code, the arguments, and the report saved on the Desktop after a double-click.
#include "desktop_folder.h"
#include "desktop_windows.h"
#include "file_hash.h"
#include "host_tool_run.h"
#include "messages.h"
#include "module_patch.h"
#include "plugin_library.h"
#include "report_command.h"
#include "report_errors.h"
#include "standin_log.h"
#include "temp_folder.h"
#include "wide_run.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <stdio.h>
#include <string.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int USAGE_ERROR = 100;

// The tests' paths are ANSI, as the command lines they build.
std::string ReadBytes(const std::string& path)
{
    return ReadFileBytes(WideFromCodePage(path, CP_ACP));
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    WriteFileBytes(WideFromCodePage(path, CP_ACP), bytes);
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string OwnProgramPath()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// What Notepad makes of the file: UTF-8 after its byte order mark, every line ended by CRLF. The
// text as UTF-8 with LF line ends, or a failure that says what is wrong with the form.
testing::AssertionResult ReadAsNotepad(const std::string& bytes, std::string& text)
{
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") != 0) return testing::AssertionFailure() << "no UTF-8 byte order mark";
    const std::string body = bytes.substr(3);
    const int size = static_cast<int>(body.size());
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, body.data(), size, nullptr, 0) <= 0 && size != 0)
        return testing::AssertionFailure() << "not valid UTF-8";
    text.clear();
    for (size_t i = 0; i < body.size(); ++i) {
        const bool crlf = body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n';
        if (body[i] == '\n' || (body[i] == '\r' && !crlf))
            return testing::AssertionFailure() << "a line end other than CRLF at byte " << i + 3;
        if (crlf) {
            text += '\n';
            ++i;
        } else {
            text += body[i];
        }
    }
    if (!text.empty() && text.back() != '\n') return testing::AssertionFailure() << "the last line has no line end";
    return testing::AssertionSuccess();
}

// The whole path the tool said it wrote, from its output's line "report written: PATH".
std::string WrittenPath(const std::string& output, const char* said = "report written: ")
{
    const size_t at = output.find(said);
    if (at == std::string::npos) return "";
    const size_t start = at + strlen(said);
    const size_t end = output.find_first_of("\r\n", start);
    return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Windows' own record of its version, which no compatibility shim changes.
std::string RegistryText(const wchar_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0,
                      KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return "";
    const UniqueRegistryKey owned(key);
    wchar_t text[256] = {};
    DWORD size = sizeof text;
    if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) return "";
    return Utf8(text);
}

std::string LocaleNameOf(LANGID language)
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    LCIDToLocaleName(MAKELCID(language, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0);
    return Utf8(name);
}

// ---------------------------------------------------------------------------------------------
// A desktop a user might have: the mail client (a copy of the stand-in named Quilpen.exe, with a
// second window of its own), a near miss, and windows whose titles are nobody else's business,
// each with a marker that must never reach the file. This program has the plug-in loaded too.

struct PrivateTitle {
    const char* marker;
    const wchar_t* title;
    bool visible;
};

const PrivateTitle PRIVATE_TITLES[] = {
    {"PRIVATE-A1", L"PRIVATE-A1 Salary 2024.xlsx - Excel", true},
    {"PRIVATE-B2", L"PRIVATE-B2 \u7D66\u4E0E\u660E\u7D30.txt - \u30E1\u30E2\u5E33", true},  // 給与明細.txt - メモ帳
    {"PRIVATE-C3", L"Re: PRIVATE-C3 the lawyer's letter - Message", false},
    {"PRIVATE-D4", L"https://bank.example/PRIVATE-D4 - Google Chrome", true},
    {"PRIVATE-E5", L"Quilpen manual PRIVATE-E5.pdf - Adobe Acrobat Reader", true},
};

class ReportOfAUsersDesktop : public testing::Test {
protected:
    ReportOfAUsersDesktop() : folder_(L"report-desktop"), nearMiss_("Inbox  Quilpen", true)
    {
        for (const PrivateTitle& title : PRIVATE_TITLES) {
            windows_.push_back(std::make_unique<TestWindow>("", title.visible));
            SetWindowTextW(windows_.back()->handle(), title.title);
        }
        const std::string copy = folder_.AnsiFile("Quilpen.exe");
        if (!CopyFileA(StandInPath().c_str(), copy.c_str(), TRUE)) throw std::runtime_error("no copy of the stand-in");
        mailClientPid_ = log_.StartAs(copy, "--title \"Inbox - Quilpen\" --extra-windows 1", "window ", 20000);
        mailClientPath_ = copy;
    }

    // Runs the report into a file of the test's folder; its output.
    std::string Run(const char* language)
    {
        const std::string file = folder_.AnsiFile(std::string("report-") + language + ".txt");
        const ChildResult result = RunHost("report " + Quoted(file) + " --lang " + language);
        EXPECT_EQ(result.exitCode, 0u) << result.output;
        EXPECT_EQ(WrittenPath(result.output, language[0] == 'e' ? "report written: " : u8"レポートを保存しました: "),
                  file)
            << result.output;
        std::string text;
        EXPECT_TRUE(ReadAsNotepad(ReadBytes(file), text));
        return text;
    }

    const PluginLibrary plugin_;
    const TempFolder folder_;
    const TestWindow nearMiss_;
    std::vector<std::unique_ptr<TestWindow>> windows_;
    StandInLog log_;
    DWORD mailClientPid_ = 0;
    std::string mailClientPath_;
};

TEST_F(ReportOfAUsersDesktop, HoldsNoPrivateTitleInEitherLanguage)
{
    for (const char* language : {"en", "ja"}) {
        const std::string text = Run(language);
        for (const PrivateTitle& title : PRIVATE_TITLES) {
            EXPECT_FALSE(Has(text, title.marker)) << title.marker << " is in the report:\n" << text;
        }
        EXPECT_FALSE(Has(text, "bank.example")) << text;
        // What it is for is there: the mail client's windows, whole, and the near miss.
        EXPECT_TRUE(Has(text, "\"Inbox - Quilpen\"")) << text;
        EXPECT_TRUE(Has(text, "\"Document 0 - Editor\"")) << "a window of the mail client's own program\n" << text;
        EXPECT_TRUE(Has(text, "\"Inbox  Quilpen\"")) << text;
    }
}

TEST_F(ReportOfAUsersDesktop, SaysWhatWindowsItselfSays)
{
    const std::string text = Run("en");
    char facts[256];
    snprintf(facts, sizeof facts, "ANSI code page %u, OEM code page %u", GetACP(), GetOEMCP());
    EXPECT_TRUE(Has(text, facts)) << text;
    const std::string build = RegistryText(L"CurrentBuildNumber");
    ASSERT_FALSE(build.empty());
    EXPECT_TRUE(Has(text, "." + build)) << "the build the registry records: " << build << "\n" << text;
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    EXPECT_TRUE(Has(text, "\nsession " + std::to_string(session) + ", window station and desktop WinSta0\\")) << text;
    wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
    GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH);
    snprintf(facts, sizeof facts, "Windows display language %s (0x%04X), regional format %s",
             LocaleNameOf(GetUserDefaultUILanguage()).c_str(), GetUserDefaultUILanguage(), Utf8(locale).c_str());
    EXPECT_TRUE(Has(text, facts)) << text;
    EXPECT_TRUE(Has(text, "tivorn_host.exe, file version 1.0.0.0, " + std::to_string(sizeof(void*) * 8) + "-bit"))
        << text;
    EXPECT_TRUE(Has(text, "\npath: " + Utf8(WideFromCodePage(PathBesideTests("tivorn_host.exe"), CP_ACP)) + "\n"))
        << text;
    // Where the drive keeps no named streams (Wine's never do), whether a file came from the
    // internet is not known: never "none".
    DWORD flags = 0;
    char root[MAX_PATH] = {};
    GetVolumePathNameA(PathBesideTests("tivorn_host.exe").c_str(), root, MAX_PATH);
    if (GetVolumeInformationA(root, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
        (flags & FILE_NAMED_STREAMS) == 0) {
        EXPECT_FALSE(Has(text, "mark of the web: none")) << text;
        size_t marks = 0;
        for (size_t at = 0;
             (at = text.find("mark of the web: not known: this drive has no named streams", at)) != std::string::npos;
             ++at)
            ++marks;
        EXPECT_EQ(marks, 2u) << "the tool's and the DLL's\n" << text;
    }
    // The plug-in beside the tool, as a hash of its own file says it is.
    const std::string beside = PathBesideTests("quilpen32.dll");
    EXPECT_TRUE(Has(text, "the quilpen32.dll beside this tool\npath: " + beside + "\n")) << text;
    EXPECT_TRUE(Has(text, "SHA-256 " + Sha256OfFile(WideFromCodePage(beside, CP_ACP).c_str()) + "\n")) << text;
    EXPECT_TRUE(Has(text, "  TivornIdentity  \"Quilpen 32\"\n")) << text;
    // The notifier section finds this program, which has the plug-in under test loaded.
    wchar_t loaded[MAX_PATH] = {};
    GetModuleFileNameW(plugin_.module(), loaded, MAX_PATH);
    EXPECT_TRUE(Has(text, OwnProgramPath() + ", pid " + std::to_string(GetCurrentProcessId()) + ", ")) << text;
    EXPECT_TRUE(Has(text, "  loaded: " + Utf8(loaded) + "\n")) << text;
    EXPECT_TRUE(Has(text, "SHA-256 " + Sha256OfFile(loaded))) << text;
    // The mail client's program, joined to its windows.
    EXPECT_TRUE(Has(text, "Quilpen.exe, pid " + std::to_string(mailClientPid_) + ", ")) << text;
    EXPECT_TRUE(Has(text, "  path: " + mailClientPath_ + "\n")) << text;
    EXPECT_TRUE(
        Has(text, " pid " + std::to_string(mailClientPid_) + " Quilpen.exe shown 15 bytes  \"Inbox - Quilpen\""))
        << text;
    // Every private window is among the others counted.
    const size_t at = text.find("other top-level windows: ");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_GE(strtoul(text.c_str() + at + 25, nullptr, 10), sizeof PRIVATE_TITLES / sizeof PRIVATE_TITLES[0]) << text;
}

TEST_F(ReportOfAUsersDesktop, IsInJapaneseWhereTheUserAsksForIt)
{
    const std::string text = Run("ja");
    for (const char* heading : {u8"このツール\n", u8"このツールの実行環境\n", u8"プラグイン\n",
                                u8"Tivorn から見たメール クライアント\n", u8"その他のウィンドウ\n"}) {
        EXPECT_TRUE(Has(text, heading)) << heading << "\n" << text;
    }
    EXPECT_TRUE(Has(text, u8"判定に通るウィンドウと惜しい候補")) << text;
}

// ---------------------------------------------------------------------------------------------
// The file: never one that is there already, and each problem with its own exit code.

TEST(ReportFile, NeverOverwritesAFileThatIsThere)
{
    const TempFolder folder(L"report-exists");
    const std::string file = folder.AnsiFile("report.txt");
    WriteBytes(file, "the user's own notes");
    const ChildResult result = RunHost("report " + Quoted(file) + " --lang en");
    EXPECT_EQ(result.exitCode, 110u) << result.output;
    EXPECT_TRUE(Has(result.output, file + " exists already, and a report never overwrites a file")) << result.output;
    EXPECT_EQ(ReadBytes(file), "the user's own notes");
}

struct RefusedCase {
    const char* name;
    std::string file;  // in the test's folder, which holds a folder "sub"
    DWORD exitCode;
    const char* said;
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedReport : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedReport, EndsWithTheProblemsOwnCodeAndWritesNothing)
{
    const RefusedCase& c = GetParam();
    const TempFolder folder(L"report-refused");
    ASSERT_TRUE(CreateDirectoryA(folder.AnsiFile("sub").c_str(), nullptr));
    const ChildResult result = RunHost("report " + Quoted(folder.AnsiFile(c.file)) + " --lang en");
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    EXPECT_TRUE(Has(result.output, c.said)) << result.output;
    EXPECT_FALSE(Has(result.output, "report written")) << result.output;
    WIN32_FIND_DATAA entry{};
    const HANDLE search = FindFirstFileA(folder.AnsiFile("*.txt").c_str(), &entry);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "left behind: " << entry.cFileName;
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedReport,
                         testing::Values(RefusedCase{"AFolder", "sub", 111, "sub is a folder: name a file in it"},
                                         RefusedCase{"AMissingFolder", "missing\\report.txt", 114, "the folder of "},
                                         RefusedCase{"TooLong", "sub\\" + std::string(300, 'a') + ".txt", 113,
                                                     " is longer than Windows takes from this tool ("},
                                         RefusedCase{"TheNullDevice", "nul", 115,
                                                     "\\nul: Windows takes this name for something else than a file"},
                                         RefusedCase{"TheConsole", "con.txt", 115,
                                                     "\\con.txt: Windows takes this name"},
                                         RefusedCase{"AStream", "report.txt:hidden", 115, "a stream after a colon"}),
                         [](const testing::TestParamInfo<RefusedCase>& c) { return std::string(c.param.name); });

// CreateFileW for a new file in one folder, refused as Windows refuses a user who may not write there.
std::wstring g_unwritable;

HANDLE WINAPI CreateFileWRefused(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD flags, HANDLE templateFile)
{
    if (disposition == CREATE_NEW && std::wstring(path).compare(0, g_unwritable.size(), g_unwritable) == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    const auto real = reinterpret_cast<decltype(&CreateFileW)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "CreateFileW")));
    return real(path, access, share, security, disposition, flags, templateFile);
}

BOOL WINAPI WriteFileOnAFullDisk(HANDLE, LPCVOID, DWORD, LPDWORD written, LPOVERLAPPED)
{
    if (written != nullptr) *written = 0;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

// The command run in this process, where a hook can stand in for what Wine's root user never meets.
TEST(ReportFile, InAFolderThatMayNotBeWrittenEndsWith112)
{
    const TempFolder folder(L"report-denied");
    g_unwritable = folder.path() + L"\\";
    const ImportHook hook(GetModuleHandleA(nullptr), "kernel32.dll", "CreateFileW",
                          reinterpret_cast<void*>(CreateFileWRefused));
    EXPECT_EQ(Report(WideDllUnderTest(), folder.File(L"report.txt"), Language::English, ToolOutput()),
              EXIT_REPORT_FOLDER_NOT_WRITABLE);
    EXPECT_FALSE(Exists(folder.AnsiFile("report.txt")));
}

TEST(ReportFile, ThatCannotBeWrittenWholeEndsWith116AndLeavesNothing)
{
    const TempFolder folder(L"report-full");
    int code = 0;
    {
        const ImportHook hook(GetModuleHandleA(nullptr), "kernel32.dll", "WriteFile",
                              reinterpret_cast<void*>(WriteFileOnAFullDisk));
        code = Report(WideDllUnderTest(), folder.File(L"report.txt"), Language::English, ToolOutput());
    }
    EXPECT_EQ(code, EXIT_REPORT_WRITE_FAILED);
    EXPECT_FALSE(Exists(folder.AnsiFile("report.txt")));
}

TEST(ReportFile, WithoutANameGoesIntoTheCurrentFolderUnderTheTime)
{
    const TempFolder folder(L"report-default");
    const ChildResult result = RunHost("report --lang en", 60000, folder.AnsiPath().c_str());
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    const std::string written = WrittenPath(result.output);
    const std::string prefix = folder.AnsiFile("tivorn-report-");
    ASSERT_EQ(written.compare(0, prefix.size(), prefix), 0) << result.output;
    // tivorn-report-YYYYMMDD-HHMMSS.txt
    const std::string name = written.substr(folder.AnsiPath().size() + 1);
    ASSERT_EQ(name.size(), 33u) << name;
    for (const size_t digit : {14u, 15u, 16u, 17u, 18u, 19u, 20u, 21u, 23u, 24u, 25u, 26u, 27u, 28u}) {
        EXPECT_TRUE(name[digit] >= '0' && name[digit] <= '9') << name;
    }
    EXPECT_EQ(name.substr(22, 1) + name.substr(29), "-.txt") << name;
    std::string text;
    EXPECT_TRUE(ReadAsNotepad(ReadBytes(written), text));
}

// ---------------------------------------------------------------------------------------------
// The plug-in named: another file than the one beside the tool, or none that can be used.

TEST(ReportPlugin, NamedIsTheOneReported)
{
    const TempFolder folder(L"report-named");
    const std::string copy = folder.AnsiFile("QuilPen32-copy.DLL");
    ASSERT_TRUE(CopyFileA(DllUnderTest().c_str(), copy.c_str(), TRUE));
    const std::string file = folder.AnsiFile("report.txt");
    const ChildResult result = RunHost("report " + Quoted(copy) + " " + Quoted(file) + " --lang en");
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    std::string text;
    ASSERT_TRUE(ReadAsNotepad(ReadBytes(file), text));
    EXPECT_TRUE(Has(text, "the DLL named on the command line\npath: " + copy + "\n")) << text;
    EXPECT_TRUE(Has(text, "  plug-in         " + copy + "  (file version 1.0.0.0)\n")) << text;
}

TEST(ReportPlugin, ThatCannotBeUsedIsALineAndTheReportGoesOn)
{
    const TempFolder folder(L"report-unusable");
    const std::string notADll = folder.AnsiFile("quilpen32.dll");
    WriteBytes(notADll, "not a DLL at all\n");
    for (const std::string& dll : {notADll, folder.AnsiFile("missing.dll")}) {
        const std::string file = folder.AnsiFile("report-" + std::to_string(dll.size()) + ".txt");
        const ChildResult result = RunHost("report " + Quoted(dll) + " " + Quoted(file) + " --lang en");
        EXPECT_EQ(result.exitCode, 0u) << result.output;
        std::string text;
        ASSERT_TRUE(ReadAsNotepad(ReadBytes(file), text)) << dll;
        EXPECT_TRUE(Has(text, dll == notADll ? "tivorn_host info cannot use it:\n  " + notADll +
                                                   " is not a Windows DLL (no PE header)\n"
                                             : std::string("the file is not there (error 2)\n")))
            << text;
        EXPECT_TRUE(Has(text, "other top-level windows: ")) << "the report ended at the plug-in\n" << text;
    }
}

TEST(ReportArguments, MoreThanADllAndAFileOrTheTwoSwappedAreAUsageError)
{
    const TempFolder folder(L"report-arguments");
    const ChildResult three = RunHost("report a.dll b.txt c.txt --lang en", 60000, folder.AnsiPath().c_str());
    EXPECT_EQ(three.exitCode, static_cast<DWORD>(USAGE_ERROR)) << three.output;
    EXPECT_TRUE(Has(three.output, "unexpected argument: c.txt")) << three.output;
    const ChildResult swapped = RunHost("report out.txt quilpen32.dll --lang en", 60000, folder.AnsiPath().c_str());
    EXPECT_EQ(swapped.exitCode, static_cast<DWORD>(USAGE_ERROR)) << swapped.output;
    EXPECT_TRUE(Has(swapped.output, "'report' takes the DLL first, then the report's file")) << swapped.output;
    for (const char* name : {"b.txt", "c.txt", "quilpen32.dll"}) EXPECT_FALSE(Exists(folder.AnsiFile(name))) << name;
}

// ---------------------------------------------------------------------------------------------
// After a double-click: R saves the report on the Desktop, the known folder of this session's
// own prefix, and the tool says where.

// The Linux path Wine keeps a Windows path at; empty on Windows itself.
std::string UnixPathOf(const std::wstring& path)
{
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    const auto unixName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (unixName == nullptr) return "";
    char* name = unixName(path.c_str());
    if (name == nullptr) return "";
    const std::string unix(name);
    HeapFree(GetProcessHeap(), 0, name);
    return unix;
}

TEST(ReportFromExplorer, RSavesItOnTheDesktopAndSaysWhereThenEnterCloses)
{
    const DesktopFolder desktop = FindDesktopFolder();
    ASSERT_TRUE(desktop.found) << std::hex << desktop.error;
    const std::string prefix = UnixPathOf(desktop.path);
    char winePrefix[MAX_PATH] = {};
    if (!prefix.empty() && GetEnvironmentVariableA("WINEPREFIX", winePrefix, MAX_PATH) > 0) {
        ASSERT_EQ(prefix.compare(0, strlen(winePrefix), winePrefix), 0)
            << "the Desktop is not the session's own: " << prefix;
    }
    TestWindow mailClient("Inbox - Quilpen", true);
    WideRun run(WideHost(), CREATE_NEW_CONSOLE);
    ASSERT_TRUE(run.started());
    // The tool speaks the user's language, as this program takes it.
    const Language language = UserLanguage();
    const std::string offer = Utf8(Say<Msg::PressReportKeyOrEnter>(language));
    ASSERT_TRUE(run.WaitForOutput(offer, 10000)) << ReadableHostOutput(run.output);
    const size_t offered = ReadableHostOutput(run.output).find(offer) + offer.size();
    EXPECT_TRUE(run.Running()) << "closed without waiting for a key";
    run.Type("r");
    ASSERT_TRUE(run.WaitForOutput(Utf8(Say<Msg::PressEnterToClose>(language)), 15000, offered))
        << ReadableHostOutput(run.output);
    const std::string output = ReadableHostOutput(run.output);
    const size_t name = output.find("tivorn-report-", offered);
    ASSERT_NE(name, std::string::npos) << output;
    const size_t start = output.rfind(": ", name) + 2;
    const std::string written = output.substr(start, output.find(".txt", name) + 4 - start);
    const std::string bytes = ReadBytes(written);
    DeleteFileA(written.c_str());
    EXPECT_EQ(written.substr(0, written.rfind('\\')), Utf8(desktop.path)) << output;
    EXPECT_TRUE(Has(output, Utf8(Say<Msg::ReportWritten>(language, WideFromCodePage(written, CP_UTF8))))) << output;
    std::string text;
    EXPECT_TRUE(ReadAsNotepad(bytes, text));
    EXPECT_TRUE(Has(text, "\"Inbox - Quilpen\"")) << text;
    // The window stays until Enter, so that the path can be read.
    EXPECT_TRUE(run.Running()) << output;
    run.Type("\r\n");
    EXPECT_EQ(run.Finish(10000), 0u) << ReadableHostOutput(run.output);
}

// A fake shell for the Desktop known folder: the folder it names, or a failure.
std::wstring g_desktop;

HRESULT WINAPI SHGetKnownFolderPathFake(REFKNOWNFOLDERID folder, DWORD, HANDLE, PWSTR* path)
{
    *path = nullptr;
    if (!IsEqualGUID(folder, FOLDERID_Desktop) || g_desktop.empty()) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    const size_t bytes = (g_desktop.size() + 1) * sizeof(wchar_t);
    *path = static_cast<PWSTR>(CoTaskMemAlloc(bytes));
    memcpy(*path, g_desktop.c_str(), bytes);
    return S_OK;
}

TEST(ReportFromExplorer, GoesWhereTheShellSaysTheDesktopIs)
{
    const TempFolder moved(L"report-moved-desktop");  // a Desktop moved, or redirected to a server
    g_desktop = moved.path();
    const ImportHook hook(GetModuleHandleA(nullptr), "shell32.dll", "SHGetKnownFolderPath",
                          reinterpret_cast<void*>(SHGetKnownFolderPathFake));
    EXPECT_EQ(SaveReportOnDesktop(Language::English, ToolOutput()), 0);
    WIN32_FIND_DATAA entry{};
    const HANDLE search = FindFirstFileA(moved.AnsiFile("tivorn-report-*.txt").c_str(), &entry);
    ASSERT_NE(search, INVALID_HANDLE_VALUE) << "no report in the Desktop the shell named";
    FindClose(search);
    g_desktop.clear();
    EXPECT_EQ(SaveReportOnDesktop(Language::English, ToolOutput()), EXIT_REPORT_FOLDER_MISSING)
        << "a Desktop the shell cannot find";
}

}  // namespace
