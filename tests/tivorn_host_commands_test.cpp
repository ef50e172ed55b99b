// The troubleshooting host's commands, run as a user runs them: bad use, bad plug-ins, info,
// retrieve and execute, and a copy of the plug-in that must not answer for the one named.
#include "case_name.h"
#include "child_process.h"
#include "desktop_windows.h"
#include "plugin_library.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// Wine starts its desktop process with the first window of a fresh session. Started from a tool
// run here, it would inherit the write end of the tool's output pipe and keep that pipe open for
// good; started from this program, it inherits nothing of the kind.
class DesktopFirst : public testing::Environment {
public:
    void SetUp() override { TestWindow first(""); }
};

const testing::Environment* const DESKTOP_FIRST = testing::AddGlobalTestEnvironment(new DesktopFirst);

std::string Host(const std::string& arguments)
{
    return "\"" + PathBesideTests("tivorn_host.exe") + "\" " + arguments;
}

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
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

// A file that starts like a PE image but names another machine than this host's.
std::string WriteImageOfTheOtherBitness()
{
    BYTE image[512] = {};
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(image);
    dos->e_magic = IMAGE_DOS_SIGNATURE;
    dos->e_lfanew = 0x80;
    *reinterpret_cast<DWORD*>(image + 0x80) = IMAGE_NT_SIGNATURE;
    auto* header = reinterpret_cast<IMAGE_FILE_HEADER*>(image + 0x84);
    header->Machine = sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64;
    return WriteTempFile("other-bitness.dll", image, sizeof image);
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

constexpr DWORD USAGE_ERROR = 100;
constexpr DWORD UNUSABLE_PLUGIN = 101;

class HostErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(HostErrors, SayWhatIsWrongAndExitWithTheirCode)
{
    const ChildResult result = RunToEnd(Host(GetParam().arguments));
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.output;
    EXPECT_NE(result.output.find(GetParam().message), std::string::npos) << result.output;
    if (GetParam().exitCode == USAGE_ERROR) {
        EXPECT_NE(result.output.find("usage: tivorn_host COMMAND"), std::string::npos) << result.output;
    }
}

const std::string PLUGIN = Quoted(PathBesideTests("quilpen32.dll"));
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
                  "unknown option for 'execute': --dismiss-box=soon"},
        ErrorCase{"OptionOfAnotherCommand", "info " + PLUGIN + " --all", USAGE_ERROR,
                  "unknown option for 'info': --all"},
        ErrorCase{"WindowsUnknownOption", "windows --verbose", USAGE_ERROR, "unknown option for 'windows': --verbose"},
        ErrorCase{"WindowsExtraArgument", "windows all", USAGE_ERROR, "unexpected argument: all"},
        ErrorCase{"WatchSecondsNotANumber", "watch soon", USAGE_ERROR, "a whole number of seconds, not: soon"},
        ErrorCase{"WatchZeroSeconds", "watch 0", USAGE_ERROR, "a whole number of seconds, not: 0"},
        ErrorCase{"WatchExtraArgument", "watch 5 6", USAGE_ERROR, "unexpected argument: 6"},
        ErrorCase{"HelpWithArgument", "--help info", USAGE_ERROR, "unexpected argument: info"},
        ErrorCase{"Help", "--help", 0, "usage: tivorn_host"},
        ErrorCase{"MissingFile", "info " + Quoted(PathBesideTests("no-such-plugin.dll")), UNUSABLE_PLUGIN,
                  "cannot open"},
        ErrorCase{"Folder", "info " + Quoted(PathBesideTests(".")), UNUSABLE_PLUGIN, "is a folder, not a plug-in DLL"},
        ErrorCase{"RetrieveMissingFile", "retrieve no-such-plugin.dll", UNUSABLE_PLUGIN, "cannot open"},
        ErrorCase{"ExecuteNoPeHeader", "execute " + Quoted(WriteTextFile()) + NO_SUCH_PROGRAM, UNUSABLE_PLUGIN,
                  "is not a Windows DLL"},
        ErrorCase{"NoPeHeader", "info " + Quoted(WriteTextFile()), UNUSABLE_PLUGIN, "is not a Windows DLL"},
        ErrorCase{"OtherBitness", "info " + Quoted(WriteImageOfTheOtherBitness()), UNUSABLE_PLUGIN,
                  "a host loads only plug-ins of its own bitness"},
        ErrorCase{"NotATivornPlugin", "info " + Quoted(PathBesideTests("leaky_module.dll")), UNUSABLE_PLUGIN,
                  "is not a Tivorn plug-in: it does not export TivornIdentity, AboutName, Version, Execute, Retreive"}),
    CaseName());

TEST(HostCommands, InfoShowsTheLoadedFileTheTextsAndTheExportTable)
{
    const ChildResult result = RunToEnd(Host("info " + PLUGIN));
    EXPECT_EQ(result.exitCode, 0u);
    for (const std::string& expected :
         {"plug-in         " + PathBesideTests("quilpen32.dll") + "  (", std::string("file version"),
          std::string("TivornIdentity  \"Quilpen 32\""), std::string("AboutName       \"About Dll for Quilpen32\""),
          std::string("Version         \"Version 1.0\""), std::string("@1   TivornIdentity"),
          std::string("@2   AboutName"), std::string("@3   Version"), std::string("@4   Execute"),
          std::string("@5   Retreive")}) {
        EXPECT_NE(result.output.find(expected), std::string::npos) << expected << "\n" << result.output;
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
    const std::string testsFolder = PathBesideTests("");
    const ChildResult result =
        RunToEnd(Quoted(folder_ + "\\tivorn_host.exe") + " info quilpen32.dll", 60000, testsFolder.c_str());
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    EXPECT_NE(result.output.find("plug-in         " + PathBesideTests("quilpen32.dll") + "  ("), std::string::npos)
        << result.output;
}

TEST_F(HostPluginCopies, InfoRefusesTheCopyItWasToldToLoadAndNamesItsFullPath)
{
    const ChildResult result = RunToEnd(Host("info quilpen32.dll"), 60000, folder_.c_str());
    EXPECT_EQ(result.exitCode, UNUSABLE_PLUGIN) << result.output;
    EXPECT_NE(result.output.find(folder_ + "\\quilpen32.dll is not a Tivorn plug-in"), std::string::npos)
        << result.output;
}

TEST(HostCommands, RetrieveAndExecuteExitWithTheExportsResult)
{
    ChildResult result = RunToEnd(Host("retrieve " + PLUGIN));
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_NE(result.output.find("no mail-client window was found"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("plug-in         " + PathBesideTests("quilpen32.dll")), std::string::npos);

    TestWindow mailClient("Inbox - Quilpen");
    result = RunToEnd(Host("retrieve " + PLUGIN));
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(TakePostedCommands(mailClient.handle()).size(), 1u);

    result = RunToEnd(Host("execute " + PLUGIN + " \"C:\\no\\such\\mailer.exe /check\" --dismiss-box"));
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_NE(result.output.find(
                  u8"C:\\no\\such\\mailer.exe /check \u306E\u8D77\u52D5\u306B\u5931\u6557\u3057\u307E\u3057\u305F"),
              std::string::npos)
        << result.output;
    for (const char* expected :
         {"Execute starts: C:\\no\\such\\mailer.exe /check\n", "waits until that program is idle (up to 100 s)",
          "for the mail client's\n  window, testing every 300 ms (up to 100 s); Ctrl+C ends the wait",
          "Execute returned 1 after ", "the program was not started"}) {
        EXPECT_NE(result.output.find(expected), std::string::npos) << expected << "\n" << result.output;
    }
}

}  // namespace
