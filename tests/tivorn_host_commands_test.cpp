// The troubleshooting host's commands, run as a user runs them: bad use, bad plug-ins, info,
// retrieve and execute, paths outside the ANSI code page, both languages, a start from Explorer,
// and a copy of the plug-in that must not answer for the one named.
#include "arguments.h"
#include "case_name.h"
#include "child_process.h"
#include "clock.h"
#include "code_page.h"
#include "console_stop.h"
#include "desktop_windows.h"
#include "execute_report.h"
#include "explorer_start.h"
#include "host_tool_run.h"
#include "kill_on_close_job.h"
#include "line_layout.h"
#include "module_patch.h"
#include "plugin_commands.h"
#include "plugin_library.h"
#include "plugin_loader.h"
#include "plugin_words.h"
#include "standin_log.h"
#include "text_conversion.h"
#include "tool_commands.h"
#include "unquoted_program.h"
#include "virtual_clock.h"
#include "wide_run.h"
#include "wine_start.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The output with each line that goes on after a line end and blanks joined to the one before: by
// a blank, or by nothing after a Japanese character (Japanese lines break without one).
std::string Unwrapped(std::string text)
{
    for (size_t at; (at = text.find('\n')) != std::string::npos;) {
        const size_t next = text.find_first_not_of(' ', at + 1);
        const bool japanese = at > 0 && static_cast<unsigned char>(text[at - 1]) >= 0x80;
        text.replace(at, (next == std::string::npos ? text.size() : next) - at, japanese ? "" : " ");
    }
    return text;
}

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

// English words are checked in English whatever this system's UI language is.
ChildResult RunHostInEnglish(const std::string& arguments, DWORD timeoutMs = 60000, const char* folder = nullptr)
{
    return RunHost("--lang en " + arguments, timeoutMs, folder);
}

std::string TempFolder(const char* name)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + name + "-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

std::string WriteTempFile(const char* name, const void* bytes, DWORD size)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + name;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes, size, &written, nullptr);
    CloseHandle(file);
    return path;
}

// A file that starts like the PE image of a DLL for machine.
std::string WriteImageFor(WORD machine, const char* fileName)
{
    BYTE image[512] = {};
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(image);
    dos->e_magic = IMAGE_DOS_SIGNATURE;
    dos->e_lfanew = 0x80;
    *reinterpret_cast<DWORD*>(image + 0x80) = IMAGE_NT_SIGNATURE;
    reinterpret_cast<IMAGE_FILE_HEADER*>(image + 0x84)->Machine = machine;
    reinterpret_cast<IMAGE_FILE_HEADER*>(image + 0x84)->Characteristics = IMAGE_FILE_DLL | IMAGE_FILE_EXECUTABLE_IMAGE;
    return WriteTempFile(fileName, image, sizeof image);
}

std::string WriteImageOfTheOtherBitness()
{
    return WriteImageFor(sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64, "other-bitness.dll");
}

// A DLL of this tool's bitness whose sections were cut off: its header reads well, the loader refuses it.
std::string WriteCutOffPlugin()
{
    std::ifstream dll(DllUnderTest(), std::ios::binary);
    std::string bytes(1024, '\0');
    dll.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    return WriteTempFile("cut-off.dll", bytes.data(), static_cast<DWORD>(bytes.size()));
}

std::string WriteTextFile()
{
    const char text[] = "not a DLL at all\n";
    return WriteTempFile("plain-text.dll", text, sizeof text - 1);
}

struct ErrorCase {
    const char* name;
    std::string arguments;
    DWORD exitCode;
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr DWORD USAGE_ERROR = 100;
constexpr DWORD UNUSABLE_PLUGIN = 101;

class HostErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(HostErrors, SayWhatIsWrongAndExitWithTheirCode)
{
    const ChildResult result = RunHostInEnglish(GetParam().arguments);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.output;
    EXPECT_NE(Unwrapped(result.output).find(GetParam().message), std::string::npos) << result.output;
    if (GetParam().exitCode == USAGE_ERROR) {
        EXPECT_NE(result.output.find("usage: tivorn_host COMMAND"), std::string::npos) << result.output;
    }
}

const std::string PLUGIN = Quoted(DllUnderTest());
const std::string NO_SUCH_PROGRAM = " \"C:\\no\\such\\mailer.exe\"";

INSTANTIATE_TEST_SUITE_P(
    BadUse, HostErrors,
    testing::Values(
        ErrorCase{"NoCommand", "", USAGE_ERROR, "no command given"},
        ErrorCase{"UnknownCommand", "fetch", USAGE_ERROR, "unknown command: fetch"},
        ErrorCase{"MissingPluginPath", "info", USAGE_ERROR, "needs the path of a plug-in DLL"},
        ErrorCase{"MissingCommandLine", "execute " + PLUGIN, USAGE_ERROR, "needs the command line"},
        ErrorCase{"InfoExtraArgument", "info " + PLUGIN + " again", USAGE_ERROR, "unexpected argument: again"},
        ErrorCase{"RetrieveExtraArgument", "retrieve " + PLUGIN + " now", USAGE_ERROR, "unexpected argument: now"},
        // --dismiss-box closes the start-failure box should the extra argument ever be taken.
        ErrorCase{"ExecuteExtraArgument", "execute " + PLUGIN + NO_SUCH_PROGRAM + " twice --dismiss-box", USAGE_ERROR,
                  "unexpected argument: twice"},
        ErrorCase{"MisspelledDismissOption", "execute " + PLUGIN + NO_SUCH_PROGRAM + " --dismiss-boxes", USAGE_ERROR,
                  "unknown option for 'execute': --dismiss-boxes"},
        ErrorCase{"DismissDelayNotANumber", "execute " + PLUGIN + NO_SUCH_PROGRAM + " --dismiss-box=soon", USAGE_ERROR,
                  "--dismiss-box=soon takes a whole number of milliseconds, not: soon"},
        ErrorCase{"DismissDelayAsTheNextWord", "execute " + PLUGIN + NO_SUCH_PROGRAM + " /dismiss-box 500", USAGE_ERROR,
                  "unexpected argument: 500"},
        ErrorCase{"EmptyCommandLine", "execute " + PLUGIN + " \"\"", USAGE_ERROR,
                  "'execute' was given an empty command line"},
        ErrorCase{"BlankCommandLine", "execute " + PLUGIN + " \"   \" --dismiss-box", USAGE_ERROR,
                  "'execute' was given an empty command line"},
        ErrorCase{"AValueForAFlag", "windows /all:yes", USAGE_ERROR, "--all takes no value: /all:yes"},
        // The word that is wrong is named, not the one after it.
        ErrorCase{"UnknownOptionBeforeItsValue", "windows --LANGUAGE en", USAGE_ERROR,
                  "unknown option for 'windows': --LANGUAGE"},
        ErrorCase{"UnknownSlashOption", "windows /verbose", USAGE_ERROR, "unknown option for 'windows': /verbose"},
        ErrorCase{"OptionOfAnotherCommand", "info " + PLUGIN + " --all", USAGE_ERROR,
                  "unknown option for 'info': --all"},
        ErrorCase{"WindowsUnknownOption", "windows --verbose", USAGE_ERROR, "unknown option for 'windows': --verbose"},
        ErrorCase{"WindowsExtraArgument", "windows all", USAGE_ERROR, "unexpected argument: all"},
        ErrorCase{"WatchSecondsNotANumber", "watch soon", USAGE_ERROR,
                  "a number of seconds from 1 to 999999999, not: soon"},
        ErrorCase{"WatchZeroSeconds", "watch 0", USAGE_ERROR, "a number of seconds from 1 to 999999999, not: 0"},
        ErrorCase{"WatchTooManySeconds", "watch 1000000000", USAGE_ERROR,
                  "a number of seconds from 1 to 999999999, not: 1000000000"},
        ErrorCase{"WatchExtraArgument", "watch 5 6", USAGE_ERROR, "unexpected argument: 6"},
        // Help is help wherever it is asked for, as Windows' own tools take /? after a command.
        ErrorCase{"HelpAfterACommand", "info /?", 0, "usage: tivorn_host"},
        ErrorCase{"HelpInCapitals", "WINDOWS /HELP", 0, "usage: tivorn_host"},
        ErrorCase{"HelpBeforeAnUnknownCommand", "-h fetch", 0, "usage: tivorn_host"},
        ErrorCase{"Help", "--help", 0, "usage: tivorn_host"},
        ErrorCase{"HelpWinsOverABadLanguage", "--help --lang xx", 0, "usage: tivorn_host"},
        ErrorCase{"HelpWinsAfterABadLanguage", "--lang xx /?", 0, "usage: tivorn_host"},
        ErrorCase{"UnknownOptionWithoutACommand", "--lang en --bogus", USAGE_ERROR, "unknown option: --bogus"},
        // The message is in the language the line asks for, even when --lang comes after the wrong word.
        ErrorCase{"ErrorInTheLanguageNamedAfterIt", "--lang ja fetch --lang en", USAGE_ERROR, "unknown command: fetch"},
        ErrorCase{"HelpNamesTheCtrlCCode", "--help", 0, "130 when Ctrl+C stops execute's wait"},
        ErrorCase{"MissingFile", "info " + Quoted(PathBesideTests("no-such-plugin.dll")), UNUSABLE_PLUGIN,
                  "cannot open"},
        ErrorCase{"Folder", "info " + Quoted(PathBesideTests(".")), UNUSABLE_PLUGIN, "is a folder, not a plug-in DLL"},
        ErrorCase{"RetrieveMissingFile", "retrieve no-such-plugin.dll", UNUSABLE_PLUGIN, "cannot open"},
        ErrorCase{"ExecuteNoPeHeader", "execute " + Quoted(WriteTextFile()) + NO_SUCH_PROGRAM, UNUSABLE_PLUGIN,
                  "is not a Windows DLL"},
        ErrorCase{"NoPeHeader", "info " + Quoted(WriteTextFile()), UNUSABLE_PLUGIN, "is not a Windows DLL"},
        ErrorCase{"AProgram", "info " + Quoted(PathBesideTests("standin_mail_client.exe")), UNUSABLE_PLUGIN,
                  "standin_mail_client.exe is a program, not a plug-in DLL: name the plug-in's DLL, quilpen32.dll"},
        ErrorCase{"DllThatDoesNotLoad", "info " + Quoted(WriteCutOffPlugin()), UNUSABLE_PLUGIN,
                  "cut-off.dll did not load: "},
        ErrorCase{"OtherBitness", "info " + Quoted(WriteImageOfTheOtherBitness()), UNUSABLE_PLUGIN,
                  sizeof(void*) == 8 ? "a 64-bit Tivorn cannot load this 32-bit DLL: install the quilpen32.dll from "
                                       "quilpen32-1.0-win64.zip"
                                     : "a 32-bit Tivorn cannot load this 64-bit DLL: install the quilpen32.dll from "
                                       "quilpen32-1.0-win32.zip"},
        ErrorCase{"Arm64Dll", "info " + Quoted(WriteImageFor(IMAGE_FILE_MACHINE_ARM64, "arm64.dll")), UNUSABLE_PLUGIN,
                  sizeof(void*) == 8 ? "a DLL for ARM64, which a 64-bit Tivorn cannot load: install the quilpen32.dll "
                                       "from quilpen32-1.0-win64.zip"
                                     : "a DLL for ARM64, which a 32-bit Tivorn cannot load: install the quilpen32.dll "
                                       "from quilpen32-1.0-win32.zip"},
        ErrorCase{"LanguageMissing", "windows --lang", USAGE_ERROR, "--lang needs ja or en after it"},
        ErrorCase{"LanguageNotKnown", "--lang de windows", USAGE_ERROR, "--lang takes ja or en, not: de"},
        ErrorCase{"LanguageNotKnownAsTyped", "/LANG:de windows", USAGE_ERROR, "/LANG:de takes ja or en, not: de"},
        ErrorCase{"NotATivornPlugin", "info " + Quoted(PathBesideTests("leaky_module.dll")), UNUSABLE_PLUGIN,
                  "is not a Tivorn plug-in: it does not export TivornIdentity, AboutName, Version, Execute, Retreive"}),
    CaseName());

TEST(HostCommands, InfoShowsTheLoadedFileTheTextsAndTheExportTable)
{
    const ChildResult result = RunHostInEnglish("info " + PLUGIN);
    EXPECT_EQ(result.exitCode, 0u);
    for (const std::string& expected :
         {"plug-in         " + DllUnderTest() + "  (", std::string("  (file version 1.0.0.0)"),
          std::string("TivornIdentity  \"Quilpen 32\""), std::string("AboutName       \"About Dll for Quilpen32\""),
          std::string("Version         \"Version 1.0\""), std::string("@1   TivornIdentity"),
          std::string("@2   AboutName"), std::string("@3   Version"), std::string("@4   Execute"),
          std::string("@5   Retreive")}) {
        EXPECT_NE(Unwrapped(result.output).find(expected), std::string::npos) << expected << "\n" << result.output;
    }
}

// A different quilpen32.dll, in the folder the tool runs from or in the tool's own folder, must
// not answer for the one the user named.
class HostPluginCopies : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = TempFolder("quilpen-host-copies");
        ASSERT_TRUE(
            CopyFileA(PathBesideTests("leaky_module.dll").c_str(), (folder_ + "\\quilpen32.dll").c_str(), FALSE));
        ASSERT_TRUE(
            CopyFileA(PathBesideTests("tivorn_host.exe").c_str(), (folder_ + "\\tivorn_host.exe").c_str(), FALSE));
    }
    void TearDown() override
    {
        DeleteFileA((folder_ + "\\quilpen32.dll").c_str());
        DeleteFileA((folder_ + "\\tivorn_host.exe").c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    std::string folder_;
};

TEST_F(HostPluginCopies, InfoLoadsTheFileNamedInTheCurrentFolderNotTheOneBesideTheTool)
{
    const std::string dll = DllUnderTest();
    const size_t nameAt = dll.find_last_of("\\/") + 1;
    const std::string dllsFolder = dll.substr(0, nameAt);
    const ChildResult result = RunToEnd(Quoted(folder_ + "\\tivorn_host.exe") + " --lang en info " + dll.substr(nameAt),
                                        60000, dllsFolder.c_str());
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    EXPECT_NE(result.output.find("plug-in         " + DllUnderTest() + "  ("), std::string::npos) << result.output;
}

TEST_F(HostPluginCopies, InfoRefusesTheCopyItWasToldToLoadAndNamesItsFullPath)
{
    const ChildResult result = RunHostInEnglish("info quilpen32.dll", 60000, folder_.c_str());
    EXPECT_EQ(result.exitCode, UNUSABLE_PLUGIN) << result.output;
    EXPECT_NE(result.output.find(folder_ + "\\quilpen32.dll is not a Tivorn plug-in"), std::string::npos)
        << result.output;
}

TEST(HostCommands, RetrieveAndExecuteExitWithTheExportsResult)
{
    ChildResult result = RunHostInEnglish("retrieve " + PLUGIN);
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_NE(Unwrapped(result.output).find("ms: nothing was posted (tivorn_host windows shows why)"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("plug-in         " + DllUnderTest()), std::string::npos);

    TestWindow mailClient("Inbox - Quilpen");
    result = RunHostInEnglish("retrieve " + PLUGIN);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(TakePostedCommands(mailClient.handle()).size(), 1u);
    EXPECT_NE(Unwrapped(result.output).find("posted the retrieve command to it. That is all its result tells"),
              std::string::npos)
        << result.output;

    result = RunHostInEnglish("execute " + PLUGIN + " \"C:\\no\\such\\mailer.exe /check\" --dismiss-box");
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_NE(result.output.find(
                  u8"C:\\no\\such\\mailer.exe /check \u306E\u8D77\u52D5\u306B\u5931\u6557\u3057\u307E\u3057\u305F"),
              std::string::npos)
        << result.output;
    for (const char* expected :
         {"Execute starts: C:\\no\\such\\mailer.exe /check", "waits until that program is idle (up to 100 s)",
          "for the mail client's window, testing every 300 ms (up to 100 s); Ctrl+C ends the wait",
          "Execute returned 1 after ", "the program could not be started"}) {
        EXPECT_NE(Unwrapped(result.output).find(expected), std::string::npos) << expected << "\n" << result.output;
    }
}

// Both forms of the tool's own messages: the Japanese for users of Japanese Windows, the English
// for --lang en. Each row is one message, with words of each form it must contain.
struct LanguageCase {
    const char* name;
    std::string arguments;
    DWORD exitCode;
    const char* english;
    const char* japanese;
};

void PrintTo(const LanguageCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostLanguages : public testing::TestWithParam<LanguageCase> {};

TEST_P(HostLanguages, SayTheSameInEnglishAndInJapanese)
{
    const LanguageCase& c = GetParam();
    for (const bool japanese : {false, true}) {
        const ChildResult result = RunHostInEnglish((japanese ? "--lang ja " : "--lang en ") + c.arguments);
        const char* expected = japanese ? c.japanese : c.english;
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_NE(Unwrapped(result.output).find(expected), std::string::npos) << expected << "\n" << result.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, HostLanguages,
    testing::Values(
        LanguageCase{"UnknownCommand", "fetch", USAGE_ERROR, "unknown command: fetch",
                     u8"\u4E0D\u660E\u306A\u30B3\u30DE\u30F3\u30C9\u3067\u3059: fetch"},
        LanguageCase{"Usage", "--help", 0, "usage: tivorn_host COMMAND",
                     u8"\u4F7F\u3044\u65B9: tivorn_host \u30B3\u30DE\u30F3\u30C9"},
        LanguageCase{"Folder", "info " + Quoted(PathBesideTests(".")), UNUSABLE_PLUGIN,
                     "is a folder, not a plug-in DLL",
                     u8"\u306F\u30D5\u30A9\u30EB\u30C0\u30FC\u3067\u3001\u30D7\u30E9\u30B0\u30A4\u30F3 DLL "
                     u8"\u3067\u306F\u3042\u308A\u307E\u305B\u3093"},
        LanguageCase{
            "OtherBitness", "info " + Quoted(WriteImageOfTheOtherBitness()), UNUSABLE_PLUGIN,
            "-bit Tivorn cannot load this ",
            u8" \u30D3\u30C3\u30C8\u7248\u306E Tivorn \u306F\u3001\u3053\u306E "},  // ビット版の Tivorn は、この
        LanguageCase{"PluginLine", "info " + PLUGIN, 0, "  (file version 1.0.0.0)",
                     u8"  (\u30D5\u30A1\u30A4\u30EB \u30D0\u30FC\u30B8\u30E7\u30F3 1.0.0.0)"},
        LanguageCase{"RetrieveFindsNothing", "retrieve " + PLUGIN, 1, "nothing was posted",
                     u8"\u4F55\u3082\u9001\u3063\u3066\u3044\u307E\u305B\u3093"},  // 何も送っていません
        LanguageCase{"ExecuteStartFails", "execute " + PLUGIN + NO_SUCH_PROGRAM + " --dismiss-box", 1,
                     "the program could not be started",
                     u8"\u30D7\u30ED\u30B0\u30E9\u30E0\u3092\u8D77\u52D5\u3067\u304D\u307E\u305B\u3093\u3067"
                     u8"\u3057\u305F"}),  // プログラムを起動できませんでした
    CaseName());

// The 1-based numbers of the lines whose line feed has no carriage return before it, or that hold a
// carriage return of their own; "no line end" when the text does not end with one.
std::string LinesNotEndingInCrLf(const std::string& bytes)
{
    std::string lines;
    size_t line = 1;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const bool lineFeedAlone = bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
        const bool returnAlone = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
        if (lineFeedAlone || returnAlone) lines += " " + std::to_string(line);
        if (bytes[i] == '\n') ++line;
    }
    if (bytes.empty() || bytes.back() != '\n') lines += " no line end";
    return lines;
}

// Windows' own tools end each line in a file or a pipe with a carriage return and a line feed;
// Notepad before Windows 10 1809 shows a file of bare line feeds as one line. Each row is a run
// that writes many lines: to standard output, and to standard error.
TEST(HostOutput, EndsEveryLineWithCarriageReturnAndLineFeedInAFileAndInAPipe)
{
    TestWindow mailClient("Inbox - Quilpen");
    TestWindow nearMiss("Inbox - Quilpen ");
    const std::string file = TempFolder("quilpen-line-ends") + "\\out.txt";
    for (const char* arguments : {"--lang ja --help", "--lang en windows --all", "--lang ja windows", "--lang en fetch",
                                  "--lang ja info no-such-plugin.dll"}) {
        const ChildResult piped = RunToEnd(HostCommandLine(arguments));
        EXPECT_GT(std::count(piped.output.begin(), piped.output.end(), '\n'), 0) << arguments;
        EXPECT_EQ(LinesNotEndingInCrLf(piped.output), "") << arguments << " into a pipe\n" << piped.output;
        const std::string written = RunHostIntoFile(arguments, file);
        EXPECT_EQ(LinesNotEndingInCrLf(written), "") << arguments << " into a file\n" << written;
        EXPECT_EQ(ReadableHostOutput(written), ReadableHostOutput(piped.output)) << arguments;
    }
    DeleteFileA(file.c_str());
}

// The tool run on a console of its own, as a shortcut or the Run box starts it, and what it wrote
// there read back from the console's cells: this process joins that console as soon as the tool
// runs (a console is there only once its first program runs), so the console stays after the tool
// ends, and leaves it after reading.
class ConsoleRun {
public:
    ConsoleRun(const std::wstring& arguments, SHORT bufferColumns)
    {
        for (int attempt = 0; attempt < 3 && !attached_; ++attempt) Run(arguments, bufferColumns);
    }

    bool attached() const { return attached_; }
    DWORD exitCode() const { return exitCode_; }
    // Where the tool's lines must end: one column before the console's window ends.
    size_t columns() const { return columns_; }
    // Each row up to the cursor, its blanks at the end left out.
    const std::vector<std::wstring>& rows() const { return rows_; }

private:
    void Run(const std::wstring& arguments, SHORT bufferColumns)
    {
        std::wstring commandLine = WideHost() + L" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // A window as wide as the buffer, as a double-clicked console has: Wine sizes it in pixels.
        startup.dwFlags = STARTF_USECOUNTCHARS | STARTF_USESIZE;
        startup.dwXCountChars = static_cast<DWORD>(bufferColumns);
        startup.dwYCountChars = 500;
        startup.dwXSize = 4000;
        startup.dwYSize = 600;
        UniqueProcessInformation process;
        if (!StartProgramW(&commandLine[0], FALSE, CREATE_NEW_CONSOLE | CREATE_SUSPENDED, nullptr, &startup,
                           process.put()))
            return;
        const UniqueHandle job = CreateKillOnCloseJob();
        AssignProcessToJobObject(job.get(), process.process());
        FreeConsole();
        ResumeThread(process.thread());
        while (!(attached_ = AttachConsole(process.processId()) != FALSE) &&
               WaitForSingleObject(process.process(), 1) == WAIT_TIMEOUT) {
        }
        WaitForSingleObject(process.process(), 30000);
        GetExitCodeProcess(process.process(), &exitCode_);
        if (attached_) Read();
        FreeConsole();
    }

    void Read()
    {
        const UniqueFile screen(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (!screen || !GetConsoleScreenBufferInfo(screen.get(), &info)) return;
        const SHORT window = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
        columns_ = static_cast<size_t>((window < info.dwSize.X ? window : info.dwSize.X) - 1);
        std::vector<CHAR_INFO> cells(static_cast<size_t>(info.dwSize.X));
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            SMALL_RECT row{0, y, static_cast<SHORT>(info.dwSize.X - 1), y};
            if (!ReadConsoleOutputW(screen.get(), cells.data(), COORD{info.dwSize.X, 1}, COORD{0, 0}, &row)) return;
            std::wstring text;
            // A full-width character's second cell repeats it (Wine gives it one cell).
            for (const CHAR_INFO& cell : cells) {
                if ((cell.Attributes & COMMON_LVB_TRAILING_BYTE) == 0) text += cell.Char.UnicodeChar;
            }
            rows_.push_back(text.substr(0, text.find_last_not_of(L' ') + 1));
        }
    }

    bool attached_ = false;
    DWORD exitCode_ = 0;
    size_t columns_ = 0;
    std::vector<std::wstring> rows_;
};

// The text without its blanks and line ends: the same words in the same order, however laid out.
std::wstring Squeezed(const std::wstring& text)
{
    std::wstring squeezed;
    for (const wchar_t unit : text) {
        if (unit != L' ' && unit != L'\n' && unit != L'\r') squeezed += unit;
    }
    return squeezed;
}

// A double-clicked console of 80 columns showed lines laid out for 120 wrapped by the console in
// the middle of a word. On a console the tool lays its lines out in the console's own width: no line
// reaches the last column, and the text is the same as in a file, laid out again.
TEST(HostOnAConsole, LaysOutItsLinesInTheConsolesOwnWidthInBothLanguages)
{
    TestWindow nearMiss(("Posteingang (" + std::string(300, 'x') + ") - Quilpen ").c_str());
    TestWindow mailClient("Inbox - Quilpen");
    for (const wchar_t* arguments :
         {L"--lang en --help", L"--lang ja --help", L"--lang en windows", L"--lang ja windows", L"--lang ja fetch"}) {
        const ConsoleRun run(arguments, 80);
        ASSERT_TRUE(run.attached()) << "the console was gone before this test could read it";
        ASSERT_GT(run.columns(), 20u);
        std::wstring shown;
        for (const std::wstring& row : run.rows()) {
            // A piece no line breaks inside (this test's own path) gets a row of its own when it is wider.
            const size_t text = row.find_first_not_of(L' ');
            if (text != std::wstring::npos && row.find(L' ', text) != std::wstring::npos) {
                EXPECT_LE(DisplayWidth(row), run.columns()) << Utf8(arguments) << ": " << Utf8(row);
            }
            shown += row + L"\n";
        }
        const ChildResult piped = RunToEnd(HostCommandLine(Utf8(arguments)));
        EXPECT_EQ(run.exitCode(), piped.exitCode) << Utf8(arguments);
        const std::wstring inAFile = WideFromCodePage(ReadableHostOutput(piped.output), CP_UTF8);
        const size_t fileLines = static_cast<size_t>(std::count(inAFile.begin(), inAFile.end(), L'\n'));
        EXPECT_GT(run.rows().size(), fileLines) << "laid out again for the narrower console: " << Utf8(shown);
        // The listing counts the console's own window too, so only the usage text is the same throughout.
        if (wcsstr(arguments, L"windows") == nullptr) {
            EXPECT_EQ(Utf8(Squeezed(shown)), Utf8(Squeezed(inAFile))) << Utf8(arguments);
        } else {
            for (const TestWindow* window : {&nearMiss, &mailClient})
                EXPECT_NE(Utf8(shown).find(WindowHandleText(window->handle())), std::string::npos) << Utf8(shown);
        }
    }
}

// Explorer starts a program on a console of its own; a Command Prompt shares its console with it.
TEST(HostStartedFromExplorer, ListsTheWindowsSaysHowToRunTheRestAndWaitsForEnter)
{
    TestWindow mailClient("Inbox - Quilpen");
    WideRun run(WideHost(), CREATE_NEW_CONSOLE);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.WaitForOutput(u8"Enter", 30000)) << ReadableHostOutput(run.output);
    Sleep(500);
    EXPECT_TRUE(run.Running()) << "closed without waiting for Enter\n" << ReadableHostOutput(run.output);
    run.Type("\r\n");
    EXPECT_EQ(run.Finish(10000), 0u) << ReadableHostOutput(run.output);
    const std::string output = ReadableHostOutput(run.output);
    EXPECT_NE(output.find(WindowHandleText(mailClient.handle())), std::string::npos) << "the windows listing\n"
                                                                                     << output;
    EXPECT_NE(output.find(" cmd "), std::string::npos) << output;
}

TEST(HostStartedFromExplorer, NeverWaitsWhenStartedFromACommandPrompt)
{
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    WideRun run(L"\"" + std::wstring(system) + L"\\cmd.exe\" /c \"" + WideHost() + L"\"", CREATE_NEW_CONSOLE);
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Finish(30000), static_cast<DWORD>(USAGE_ERROR)) << ReadableHostOutput(run.output);
}

// Folders a Windows user has, with a character outside the ANSI code page and one outside UTF-16's
// first plane (a surrogate pair).
struct UnicodeFolderCase {
    const char* name;
    std::wstring folder;
    const char* shownIn932;  // the folder's name as the tool writes it to a pipe in code page 932
};

void PrintTo(const UnicodeFolderCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostUnicodePaths : public testing::TestWithParam<UnicodeFolderCase> {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        parent_ = std::wstring(temp) + L"quilpen-paths-" + std::to_wstring(GetCurrentProcessId());
        folder_ = parent_ + L"\\" + GetParam().folder;
        CreateDirectoryW(parent_.c_str(), nullptr);
        // Wine names a file in the Unix locale's character set: C or POSIX has no "\u00EB".
        if (!CreateDirectoryW(folder_.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            GTEST_SKIP() << "this system cannot name a folder " << Utf8(GetParam().folder) << " (error "
                         << GetLastError() << "; under Wine: run with a UTF-8 locale)";
        }
        ASSERT_TRUE(CopyFileW(WideDllUnderTest().c_str(), Plugin().c_str(), FALSE));
    }
    void TearDown() override
    {
        DeleteFileW(Plugin().c_str());
        RemoveDirectoryW(folder_.c_str());
        RemoveDirectoryW(parent_.c_str());
    }
    std::wstring Plugin() const { return folder_ + L"\\quilpen32.dll"; }

    std::wstring parent_;
    std::wstring folder_;
};

TEST_P(HostUnicodePaths, InfoLoadsTheDllAndPrintsItsPath)
{
    WideRun run(WideHost() + L" --lang en info \"" + Plugin() + L"\"", 0);
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Finish(30000), 0u) << ReadableHostOutput(run.output);
    const std::string output = ReadableHostOutput(run.output);
    EXPECT_NE(output.find("TivornIdentity  \"Quilpen 32\""), std::string::npos) << output;
    if (GetACP() != 932) return;
    const std::string shown =
        Utf8(WideFromCodePage(EncodeForCodePage(parent_, 932), 932)) + "\\" + GetParam().shownIn932 + "\\quilpen32.dll";
    EXPECT_NE(output.find("plug-in         " + shown + "  (file version 1.0.0.0)"), std::string::npos) << shown << "\n"
                                                                                                       << output;
}

INSTANTIATE_TEST_SUITE_P(Folders, HostUnicodePaths,
                         testing::Values(UnicodeFolderCase{"LatinLetterOutsideTheCodePage", L"Zo\u00EB", "Zo<U+00EB>"},
                                         UnicodeFolderCase{"SurrogatePair", L"\U00020BB7\u91CE\u5BB6",
                                                           u8"<U+20BB7>\u91CE\u5BB6"}),
                         CaseName());

// Execute takes an ANSI string, as Tivorn hands it over: a character the code page lacks cannot reach it.
TEST(HostExecute, SaysWhatThePluginIsGivenForACharacterTheAnsiCodePageLacks)
{
    SKIP_UNLESS_ANSI_CODE_PAGE_932();
    WideRun run(WideHost() + L" --lang en execute \"" + WideDllUnderTest() +
                    L"\" \"C:\\no\\Zo\u00EB\\mailer.exe\" --dismiss-box",
                0);
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Finish(30000), static_cast<DWORD>(EXECUTE_START_FAILED)) << ReadableHostOutput(run.output);
    const std::string output = Unwrapped(ReadableHostOutput(run.output));
    for (const std::string expected :
         {"the command line has characters that the ANSI code page 932 cannot hold; the plug-in takes it as ANSI text, "
          "so it is given: C:\\no\\Zo?\\mailer.exe ",
          "Execute starts: C:\\no\\Zo?\\mailer.exe then",
          u8"C:\\no\\Zo?\\mailer.exe \u306E\u8D77\u52D5\u306B\u5931\u6557\u3057\u307E\u3057\u305F"}) {
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
    }
}

TEST(HostExecute, SaysEveryFewSecondsWhatItWaitsForAndForWhichProgram)
{
    StandInLog standIn;
    const ChildResult result =
        RunHostInEnglish("execute " + PLUGIN + " " + AsOneArgument(standIn.CommandLine("--delay 3500")));
    EXPECT_EQ(result.exitCode, static_cast<DWORD>(EXECUTE_STARTED)) << result.output;
    const std::vector<std::string> pids = standIn.Lines("pid ");
    ASSERT_EQ(pids.size(), 1u);
    const std::string unwrapped = Unwrapped(result.output);
    const size_t first = unwrapped.find(" ... 3 s: ");
    ASSERT_NE(first, std::string::npos) << result.output;
    EXPECT_NE(
        unwrapped.find("the started program standin_mail_client.exe (process ID " + pids[0].substr(4) + ")", first),
        std::string::npos)
        << result.output;
    // One line each 3 s of the wait, however long a loaded machine makes it; each up to one survey late.
    constexpr double EVERY_S = 3;
    constexpr double LATE_S = 0.35;
    const size_t returned = result.output.find("Execute returned 0 after ");
    ASSERT_NE(returned, std::string::npos) << result.output;
    const double waitedS = atof(result.output.c_str() + returned + strlen("Execute returned 0 after "));
    size_t lines = 0;
    for (size_t at = 0; (at = result.output.find("\n  ... ", at)) != std::string::npos; ++at) ++lines;
    EXPECT_LE(lines, static_cast<size_t>(waitedS / EVERY_S)) << result.output;
    EXPECT_GE(lines, static_cast<size_t>((waitedS - LATE_S) / EVERY_S)) << result.output;
    EXPECT_NE(result.output.find("it belongs to the started program\n"), std::string::npos) << result.output;
}

// The schedule of the still-waiting lines is the time waited alone: a line that came late does not
// put off the ones after it.
TEST(HostExecute, KeepsTheStillWaitingLinesToEveryThreeSecondsOfTheWait)
{
    const struct {
        double waitedMs;
        unsigned due;
        double untilNextMs;
    } cases[] = {{0, 0, 3000},    {2999, 0, 1},    {3000, 1, 3000}, {3400, 1, 2600},  {5999, 1, 1},
                 {6000, 2, 3000}, {6100, 2, 2900}, {9050, 3, 2950}, {99999, 33, 2001}};
    for (const auto& c : cases) {
        EXPECT_EQ(StillWaitingLinesDue(c.waitedMs), c.due) << c.waitedMs;
        // A line said late at 3.4 s puts the next at 6 s, not at 6.4 s.
        EXPECT_DOUBLE_EQ(MsUntilNextStillWaitingLine(c.waitedMs), c.untilNextMs) << c.waitedMs;
    }
}

// The tool run in this process as wmain runs it, its output read back from a pipe: for what only a
// hook on the loaded plug-in makes quick, Execute's 100 s wait on the virtual clock.
struct HereRun {
    int exitCode;
    std::string output;
};

HereRun RunToolHere(const std::vector<std::wstring>& words)
{
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (!CreatePipe(&read, &write, nullptr, 1 << 20)) return {-1, "no pipe"};
    const UniqueHandle pipe(read);
    UniqueHandle writeEnd(write);
    const HANDLE stdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, writeEnd.get());
    const int exitCode = RunTool(words);
    SetStdHandle(STD_OUTPUT_HANDLE, stdOutput);
    writeEnd.reset();
    std::string output;
    char buffer[4096];
    for (DWORD got = 0; ReadFile(pipe.get(), buffer, sizeof buffer, &got, nullptr) && got > 0;)
        output.append(buffer, got);
    return {exitCode, ReadableHostOutput(output)};
}

// The plug-in the tool will load, loaded here first with its window wait on the virtual clock: the
// tool's own load of the same path gets this module.
class HereExecute : public testing::Test {
protected:
    void SetUp() override
    {
        const LoadOutcome loaded = plugin_.Load(Path());
        ASSERT_TRUE(loaded.loaded()) << Utf8(LoadProblemText(Language::English, loaded));
        RecordLoadedDll(plugin_.module());
        clock_ = std::make_unique<VirtualClock>(plugin_.module());
    }
    static std::wstring Path() { return WideDllUnderTest(); }
    HereRun RunExecute(const std::string& commandLine)
    {
        return RunToolHere({L"--lang", L"en", L"execute", Path(), WideFromCodePage(commandLine, CP_ACP)});
    }

    Plugin plugin_;
    std::unique_ptr<VirtualClock> clock_;
};

// A program this process started before (as a console's conhost.exe is) is none of Execute's.
TEST_F(HereExecute, ExitsWithTwoAndListsTheStartedProgramsWindowsWhenNoneIsTheMailClients)
{
    StandInLog earlier;
    earlier.Start("--title \"Started earlier\"");
    StandInLog standIn;
    const HereRun run = RunExecute(standIn.CommandLine("--no-mail-window"));
    EXPECT_EQ(run.exitCode, EXECUTE_NO_MAIL_CLIENT_WINDOW) << run.output;
    const std::vector<std::string> pids = standIn.Lines("pid ");
    ASSERT_EQ(pids.size(), 1u);
    EXPECT_NE(run.output.find("Execute returned 2 after "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the started program standin_mail_client.exe (process ID " + pids[0].substr(4) +
                              ") has these top-level windows:\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\"Quilpen Setup\"  not it"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("(process ID " + earlier.Lines("pid ").at(0).substr(4) + ")"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Started earlier"), std::string::npos) << run.output;
}

// A program that ends within milliseconds: this tool's own handle still tells its exit code.
TEST_F(HereExecute, SaysThatAProgramThatEndedAtOnceEndedAndWithWhichExitCode)
{
    StandInLog standIn;
    const HereRun run = RunExecute(standIn.CommandLine("--exit"));
    EXPECT_EQ(run.exitCode, EXECUTE_NO_MAIL_CLIENT_WINDOW) << run.output;
    const std::vector<std::string> pids = standIn.Lines("pid ");
    ASSERT_EQ(pids.size(), 1u);
    EXPECT_NE(run.output.find("the started program standin_mail_client.exe (process ID " + pids[0].substr(4) +
                              ") has ended with exit code 0"),
              std::string::npos)
        << run.output;
}

// Each survey that the tool makes while Execute waits, slowed by a hook on the tool's EnumWindows
// (its code is linked into this program, so its imports are this program's): a loop that counted
// each interval from the end of the line before would fall a whole survey behind with every line.
constexpr DWORD SLOW_SURVEY_MS = 2000;

DWORD slowSurveyFreeThread = 0;        // runs the tool here; its surveys before and after the wait keep their pace
std::vector<double> slowSurveyStarts;  // written by the tool's one thread that follows Execute, read after it ended

BOOL WINAPI SlowEnumWindows(WNDENUMPROC callback, LPARAM parameter)
{
    if (GetCurrentThreadId() != slowSurveyFreeThread) {
        slowSurveyStarts.push_back(NowMs());
        Sleep(SLOW_SURVEY_MS);
    }
    const auto real = reinterpret_cast<decltype(&EnumWindows)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "EnumWindows")));
    return real(callback, parameter);
}

// The lines keep to every 3 s of the wait itself, however long the survey for each line takes.
TEST(HostExecute, KeepsTheStillWaitingLinesToTheWaitWhenEachSurveyTakesSeconds)
{
    slowSurveyFreeThread = GetCurrentThreadId();
    slowSurveyStarts.clear();
    StandInLog standIn;
    HereRun run;
    {
        const ImportHook slow(GetModuleHandleW(nullptr), "user32.dll", "EnumWindows",
                              reinterpret_cast<void*>(SlowEnumWindows));
        // The window comes after 7 s, so lines are due at 3 and 6 s, and the case takes about 8 s (on
        // two busy cores too): well inside the 30 s watchdog.
        run = RunToolHere({L"--lang", L"en", L"execute", WideDllUnderTest(),
                           WideFromCodePage(standIn.CommandLine("--delay 7000"), CP_ACP)});
    }
    EXPECT_EQ(run.exitCode, EXECUTE_STARTED) << run.output;
    const std::vector<double> starts = slowSurveyStarts;
    size_t lines = 0;
    for (size_t at = 0; (at = run.output.find("\n  ... ", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, starts.size()) << "one survey for each still-waiting line\n" << run.output;
    // A bound on real time, so a wide one: a line may come up to 1.5 s late on a loaded machine (the
    // next is still on time), while a line whose interval was counted from the end of the line before
    // comes a whole survey, 2 s, later for each line, and the second then comes after the window.
    constexpr double LATE_MS = 1500;
    for (size_t k = 1; k < starts.size(); ++k) {
        EXPECT_LE(starts[k] - starts[0], static_cast<double>(k) * STILL_WAITING_EVERY_MS + LATE_MS)
            << "line " << k + 1 << " of the wait\n"
            << run.output;
    }
    EXPECT_GE(starts.size(), 2u) << run.output;
}

// The window that ended Execute's wait, and whose it is: the started program's, one it started, or
// one that was there before.
TEST(HostExecute, NamesTheWindowThatEndedTheWaitAndSaysWhoseItIs)
{
    {
        StandInLog standIn;
        const ChildResult own = RunHostInEnglish("execute " + PLUGIN + " " + AsOneArgument(standIn.CommandLine("")));
        EXPECT_EQ(own.exitCode, static_cast<DWORD>(EXECUTE_STARTED)) << own.output;
        EXPECT_NE(own.output.find("the window that ended the wait: " + WindowHandleText(standIn.LoggedWindow()) +
                                  " \"Inbox - Quilpen\" (standin_mail_client.exe, pid " +
                                  standIn.Lines("pid ").at(0).substr(4) + ")\n  it belongs to the started program\n"),
                  std::string::npos)
            << own.output;
    }
    {
        // A launcher: it starts the program that shows the window and ends before that window is up.
        StandInLog standIn;
        const std::string program = standIn.CommandLine("--delay 4000");  // time to see the launcher end first
        const ChildResult launched = RunHostInEnglish(
            "execute " + PLUGIN + " " + AsOneArgument(standIn.CommandLine("--launch " + AsOneArgument(program))));
        EXPECT_EQ(launched.exitCode, static_cast<DWORD>(EXECUTE_STARTED)) << launched.output;
        const std::vector<std::string> pids = standIn.Lines("pid ");
        ASSERT_EQ(pids.size(), 2u) << launched.output;
        const std::string launcher = pids[0].substr(4);
        const size_t ended = launched.output.find("  the started program standin_mail_client.exe (process ID " +
                                                  launcher + ") ended with exit code 7");
        EXPECT_NE(ended, std::string::npos) << launched.output;
        EXPECT_LT(ended, launched.output.find("Execute returned")) << "said at once, while Execute waits";
        EXPECT_NE(launched.output.find("it belongs to a program that the started program standin_mail_client.exe "
                                       "(process ID " +
                                       launcher + ") started"),
                  std::string::npos)
            << launched.output;
    }
    {
        // Another program's window passes already: Execute returns 0 whatever the started program shows.
        TestWindow there("Inbox - Quilpen");
        StandInLog standIn;
        const ChildResult result =
            RunHostInEnglish("execute " + PLUGIN + " " + AsOneArgument(standIn.CommandLine("--no-mail-window")));
        EXPECT_EQ(result.exitCode, static_cast<DWORD>(EXECUTE_STARTED)) << result.output;
        const std::string window = WindowHandleText(there.handle());
        EXPECT_NE(result.output.find("a window that passes the mail-client test is up already: " + window),
                  std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find("the window that ended the wait: " + window), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("it was there before Execute started the program, so it is not the started "
                                     "program's"),
                  std::string::npos)
            << result.output;
        EXPECT_EQ(result.output.find("it belongs to the started program"), std::string::npos) << result.output;
    }
}

TEST(HostExecute, SaysThatTheStartFailureBoxIsWhatItWaitsFor)
{
    const ChildResult result =
        RunHostInEnglish("execute " + PLUGIN + " \"C:\\no\\such\\mailer.exe\" --dismiss-box=4000");
    EXPECT_EQ(result.exitCode, static_cast<DWORD>(EXECUTE_START_FAILED)) << result.output;
    EXPECT_NE(result.output.find("  ... 3 s: the start-failure box is on screen; Execute returns once it is closed "
                                 "(press OK)"),
              std::string::npos)
        << result.output;
}

// A path with blanks and no quotes: what Windows tries before it, said before the plug-in is called.
struct UnquotedCase {
    const char* name;
    const wchar_t* commandLine;
    std::vector<std::wstring> triedFirst;
    const wchar_t* quoted;
};

void PrintTo(const UnquotedCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnquotedProgramPath : public testing::TestWithParam<UnquotedCase> {};

TEST_P(UnquotedProgramPath, NamesWhatWindowsTriesFirst)
{
    const UnquotedProgram found = FindUnquotedProgram(GetParam().commandLine);
    EXPECT_EQ(found.triedFirst, GetParam().triedFirst);
    EXPECT_EQ(found.quoted, GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, UnquotedProgramPath,
    testing::Values(UnquotedCase{"ProgramFiles",
                                 L"C:\\Program Files\\Quilpen\\quilpen.exe /check",
                                 {L"C:\\Program.exe"},
                                 L"\"C:\\Program Files\\Quilpen\\quilpen.exe\" /check"},
                    UnquotedCase{"TwoBlanks",
                                 L"C:\\Program Files\\Mail Tools\\quilpen.exe",
                                 {L"C:\\Program.exe", L"C:\\Program Files\\Mail.exe"},
                                 L"\"C:\\Program Files\\Mail Tools\\quilpen.exe\""},
                    UnquotedCase{"NameWithAnExtensionOfItsOwn",
                                 L"D:\\Apps\\Quilpen.Mail Beta\\QUILPEN.EXE",
                                 {L"D:\\Apps\\Quilpen.Mail"},
                                 L"\"D:\\Apps\\Quilpen.Mail Beta\\QUILPEN.EXE\""},
                    UnquotedCase{"Quoted", L"\"C:\\Program Files\\Quilpen\\quilpen.exe\" /check", {}, L""},
                    UnquotedCase{
                        "NoBlankInThePath", L"C:\\Quilpen\\quilpen.exe /check \"C:\\My Mail\\box.exe\"", {}, L""},
                    UnquotedCase{"NoProgramExtensionSeen", L"C:\\Program Files\\Quilpen\\quilpen /check", {}, L""}),
    CaseName());

TEST(HostExecute, WarnsOfAnUnquotedPathWithBlanksBeforeItCallsThePlugin)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string first = std::string(temp) + "quilpen.exe";  // "...\quilpen" with ".exe", as Windows tries it
    const std::string folder = std::string(temp) + "quilpen unquoted " + std::to_string(GetCurrentProcessId());
    const std::string program = folder + "\\quilpen.exe";
    const char notAProgram[] = "not a program\r\n";
    WriteTempFile("quilpen.exe", notAProgram, sizeof notAProgram - 1);
    const ChildResult result = RunHostInEnglish("execute " + PLUGIN + " \"" + program + " /check\" --dismiss-box");
    DeleteFileA(first.c_str());
    const std::string output = Unwrapped(result.output);
    EXPECT_NE(output.find("the program's path has blanks and no quotes: Windows takes the command line up to each "
                          "blank in turn as the program, so it tries " +
                          first),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("Quote the path: \"" + program + "\" /check"), std::string::npos) << output;
    EXPECT_NE(output.find(first + " exists: Windows would start it instead of " + program), std::string::npos)
        << output;
    EXPECT_LT(output.find("Quote the path"), output.find("Execute starts: ")) << "said before the plug-in is called";
}

// Ctrl+C while Execute waits ends the tool with a code of its own. Wine delivers no Ctrl+C to a
// program without a console of its own, so the test takes the handler's path from the event the
// handler sets; the handler itself is tested in this process.
TEST(HostExecute, EndsWithItsOwnCodeAndSaysSoWhenCtrlCStopsTheWait)
{
    StandInLog standIn;
    ChildResult result{0, "", false};
    std::thread execute([&] {
        result = RunHostInEnglish("execute " + PLUGIN + " " + AsOneArgument(standIn.CommandLine("--no-mail-window")));
    });
    bool stopped = false;
    if (standIn.WaitForLine("window ", 20000)) {
        const UniqueHandle stop = OpenHostStopEvent(20000);
        stopped = stop && SetEvent(stop.get());
    }
    execute.join();
    ASSERT_TRUE(stopped) << "the tool's stop event was not found\n" << result.output;
    EXPECT_EQ(result.exitCode, static_cast<DWORD>(EXIT_INTERRUPTED)) << result.output;
    EXPECT_NE(result.output.find("stopped by Ctrl+C after "), std::string::npos) << result.output;
    EXPECT_NE(Unwrapped(result.output)
                  .find("Execute had not returned, so its result is not known; this tool ends with exit code 130"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("Execute returned"), std::string::npos) << result.output;
}

TEST(ConsoleStopHandler, SetsTheStopEventForCtrlCAndCtrlBreakAndLeavesTheRestToWindows)
{
    const ConsoleStop stop;
    ASSERT_NE(stop.event(), nullptr);
    for (const DWORD event : {static_cast<DWORD>(CTRL_C_EVENT), static_cast<DWORD>(CTRL_BREAK_EVENT)}) {
        ResetEvent(stop.event());
        EXPECT_TRUE(StopOnCtrlC(event)) << event;
        EXPECT_EQ(WaitForSingleObject(stop.event(), 0), static_cast<DWORD>(WAIT_OBJECT_0)) << event;
    }
    for (const DWORD event : {static_cast<DWORD>(CTRL_CLOSE_EVENT), static_cast<DWORD>(CTRL_LOGOFF_EVENT)}) {
        ResetEvent(stop.event());
        EXPECT_FALSE(StopOnCtrlC(event)) << event;
        EXPECT_EQ(WaitForSingleObject(stop.event(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << event;
    }
}

// Choices the tool makes from what Windows tells it, each a pure function of those inputs.
TEST(ToolChoices, AnyJapaneseUiLanguageGetsJapanese)
{
    const struct {
        LANGID uiLanguage;
        Language language;
    } cases[] = {{MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), Language::Japanese},
                 {MAKELANGID(LANG_JAPANESE, SUBLANG_NEUTRAL), Language::Japanese},
                 {MAKELANGID(LANG_JAPANESE, 0x02), Language::Japanese},
                 {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), Language::English},
                 {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), Language::English},
                 {MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN), Language::English},
                 {0, Language::English}};
    for (const auto& c : cases) EXPECT_EQ(LanguageOf(c.uiLanguage), c.language) << c.uiLanguage;
}

// The command lines Windows users type: commands and options in any letter case, options after
// "--", "-" or "/", a value after a blank, "=" or ":", an option before its command.
struct ArgumentsCase {
    const char* name;
    std::vector<std::wstring> words;
    const wchar_t* command;  // null: the help
    Language language;
    bool all;
    bool dismissBox;
    DWORD dismissDelayMs;
    DWORD watchSeconds;
};

void PrintTo(const ArgumentsCase& c, std::ostream* out)
{
    *out << c.name;
}

class ArgumentForms : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentForms, AreTakenAsWindowsUsersTypeThem)
{
    const ArgumentsCase& c = GetParam();
    HostArguments parsed;
    std::wstring problem;
    ASSERT_TRUE(ParseArguments(ToolCommandTable(), c.words, parsed, problem)) << Utf8(problem);
    EXPECT_EQ(parsed.help, c.command == nullptr);
    if (c.command != nullptr) {
        ASSERT_NE(parsed.command, nullptr);
        EXPECT_STREQ(parsed.command->name, c.command);
    }
    EXPECT_EQ(parsed.language, c.language);
    EXPECT_EQ(parsed.all, c.all);
    EXPECT_EQ(parsed.dismissBox, c.dismissBox);
    EXPECT_EQ(parsed.dismissDelayMs, c.dismissDelayMs);
    EXPECT_EQ(parsed.watchSeconds, c.watchSeconds);
}

constexpr Language EN = Language::English;
constexpr Language JA = Language::Japanese;

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ArgumentForms,
    testing::Values(
        ArgumentsCase{"Plain", {L"windows"}, L"windows", EN, false, false, 0, 0},
        ArgumentsCase{"CommandInCapitals", {L"WINDOWS"}, L"windows", EN, false, false, 0, 0},
        ArgumentsCase{"SlashOption", {L"Windows", L"/all"}, L"windows", EN, true, false, 0, 0},
        ArgumentsCase{"OptionInCapitals", {L"windows", L"/ALL"}, L"windows", EN, true, false, 0, 0},
        ArgumentsCase{"OptionBeforeTheCommand", {L"--all", L"watch", L"5"}, L"watch", EN, true, false, 0, 5},
        ArgumentsCase{"LanguageInCapitals", {L"--LANG", L"JA", L"windows"}, L"windows", JA, false, false, 0, 0},
        ArgumentsCase{"LanguageAfterASlash", {L"windows", L"/lang", L"ja"}, L"windows", JA, false, false, 0, 0},
        ArgumentsCase{"LanguageAfterAColon", {L"windows", L"/lang:ja"}, L"windows", JA, false, false, 0, 0},
        ArgumentsCase{"LanguageAfterAnEqualsSign", {L"--lang=ja", L"windows"}, L"windows", JA, false, false, 0, 0},
        ArgumentsCase{
            "TheLastLanguageCounts", {L"--lang=ja", L"windows", L"/lang:en"}, L"windows", EN, false, false, 0, 0},
        ArgumentsCase{
            "DismissBox", {L"execute", L"q.dll", L"C:\\x.exe", L"/dismiss-box"}, L"execute", EN, false, true, 0, 0},
        ArgumentsCase{"DismissBoxAfterAColon",
                      {L"execute", L"q.dll", L"C:\\x.exe", L"/Dismiss-Box:500"},
                      L"execute",
                      EN,
                      false,
                      true,
                      500,
                      0},
        ArgumentsCase{"DismissBoxAfterAnEqualsSign",
                      {L"EXECUTE", L"--dismiss-box=250", L"q.dll", L"x"},
                      L"execute",
                      EN,
                      false,
                      true,
                      250,
                      0},
        ArgumentsCase{"HelpAsASlashQuestionMark", {L"/?"}, nullptr, EN, false, false, 0, 0},
        ArgumentsCase{"HelpAfterACommand", {L"info", L"-h"}, nullptr, EN, false, false, 0, 0},
        ArgumentsCase{"HelpInJapanese", {L"/HELP", L"/lang:ja"}, nullptr, JA, false, false, 0, 0}),
    CaseName());

TEST(ToolChoices, TheDoubleClickPathIsOnlyForAStartWithoutArgumentsOnAConsoleOfItsOwn)
{
    EXPECT_TRUE(IsDoubleClickStart(0, 1));
    EXPECT_FALSE(IsDoubleClickStart(1, 1)) << "a shortcut that names a command runs it";
    EXPECT_FALSE(IsDoubleClickStart(3, 1));
    EXPECT_FALSE(IsDoubleClickStart(0, 2)) << "a Command Prompt shares its console";
    EXPECT_FALSE(IsDoubleClickStart(0, 0)) << "no console: output redirected by a program";
}

TEST(HostStartedFromExplorer, RunsTheCommandAShortcutNamesAndDoesNotWait)
{
    WideRun run(WideHost() + L" --lang en info \"" + WideDllUnderTest() + L"\"", CREATE_NEW_CONSOLE);
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Finish(20000), 0u) << "it waited for Enter\n" << ReadableHostOutput(run.output);
    const std::string output = ReadableHostOutput(run.output);
    EXPECT_NE(output.find("TivornIdentity  \"Quilpen 32\""), std::string::npos) << output;
    EXPECT_EQ(output.find("Press Enter"), std::string::npos) << output;
}

}  // namespace
