// The troubleshooting host, run as a user runs it, against real windows and bad plug-ins.
#include "case_name.h"
#include "child_process.h"
#include "desktop_windows.h"
#include "plugin_library.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

namespace {

std::string Host(const std::string& arguments)
{
    return "\"" + PathBesideTests("tivorn_host.exe") + "\" " + arguments;
}

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

// The two lines the tool prints for one window: its title line and its verdict line.
std::string EntryFor(const std::string& output, HWND window)
{
    char handle[32];
    snprintf(handle, sizeof handle, "] 0x%08lX ", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(window)));
    const size_t at = output.find(handle);
    if (at == std::string::npos) return "";
    const size_t verdictEnd = output.find('\n', output.find('\n', at) + 1);
    return output.substr(at, verdictEnd - at);
}

struct WindowCase {
    const char* name;
    std::string title;
    Child child;
    const char* expectedTitleUtf8;  // as the tool shows it, decoded from code page 932
    const char* expectedReason;
};

const WindowCase WINDOW_CASES[] = {
    {"DoubleByteTitle", "\x8E\xF3\x90\x4D\x94\xA0 - Quilpen", Child::None, u8"\"\u53D7\u4FE1\u7BB1 - Quilpen\"",
     "MAIL CLIENT: the title ends in \"- Quilpen\""},
    {"Exactly1023Bytes", std::string(1014, 'a') + "- Quilpen", Child::None, "1023 bytes",
     "MAIL CLIENT: the title ends in \"- Quilpen\""},
    {"EndingBeyondTheBytesRead", std::string(1015, 'a') + "- Quilpen", Child::None, "1023 bytes",
     "not it: the title does not end in \"- Quilpen\""},
    {"ExactTitleFrameOnGrandchild", "Quilpen", Child::GrandchildFrame, "7 bytes  \"Quilpen\"",
     "not it: titled exactly \"Quilpen\", but no direct child of class AfxMDIFrame42s"},
    {"ExactTitleWithFrameChild", "Quilpen", Child::DirectFrame, "7 bytes  \"Quilpen\"",
     "MAIL CLIENT: titled exactly \"Quilpen\", with a direct child of class AfxMDIFrame42s"},
    {"LetterCase", "Inbox - quilpen", Child::None, "15 bytes", "not it: \"Quilpen\" in another letter case"},
    {"TooShort", "- Quilpen", Child::None, "9 bytes", "not it: too short"},
    {"NoTitle", "", Child::None, "0 bytes", "not it: no title"},
};

class HostWindowsListing : public testing::TestWithParam<WindowCase> {};

TEST_P(HostWindowsListing, ShowsTheTitleAndTheReasonOfThePluginsOwnTest)
{
    const WindowCase& c = GetParam();
    TestWindow window(c.title);
    AddChildren(window, c.child);

    const ChildResult result = RunToEnd(Host("windows"));
    EXPECT_EQ(result.exitCode, 0u);
    const std::string entry = EntryFor(result.output, window.handle());
    ASSERT_FALSE(entry.empty()) << "the window is not listed";
    EXPECT_NE(entry.find(c.expectedTitleUtf8), std::string::npos) << entry.substr(0, 300);
    EXPECT_NE(entry.find(c.expectedReason), std::string::npos) << entry.substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(Titles, HostWindowsListing, testing::ValuesIn(WINDOW_CASES), CaseName());

TEST(HostWindowsListingOrder, MarksOnlyTheFirstMailClientWindowAsRetreivesTarget)
{
    TestWindow older("Older - Quilpen");
    TestWindow newer("Newer - Quilpen");
    const ChildResult result = RunToEnd(Host("windows"));
    const std::string olderEntry = EntryFor(result.output, older.handle());
    const std::string newerEntry = EntryFor(result.output, newer.handle());
    const size_t olderAt = result.output.find(olderEntry);
    const size_t newerAt = result.output.find(newerEntry);
    ASSERT_FALSE(olderEntry.empty());
    ASSERT_FALSE(newerEntry.empty());
    const std::string& first = olderAt < newerAt ? olderEntry : newerEntry;
    const std::string& second = olderAt < newerAt ? newerEntry : olderEntry;
    EXPECT_NE(first.find("<== Retreive posts here"), std::string::npos);
    EXPECT_EQ(second.find("<== Retreive posts here"), std::string::npos);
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

class HostErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(HostErrors, SayWhatIsWrongAndExitWithTheirCode)
{
    const ChildResult result = RunToEnd(Host(GetParam().arguments));
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.output;
    EXPECT_NE(result.output.find(GetParam().message), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    BadUse, HostErrors,
    testing::Values(
        ErrorCase{"NoCommand", "", 100, "no command given"},
        ErrorCase{"UnknownCommand", "fetch", 100, "unknown command: fetch"},
        ErrorCase{"MissingPluginPath", "info", 100, "needs the path of a plug-in DLL"},
        ErrorCase{"MissingCommandLine", "execute " + Quoted(PathBesideTests("quilpen32.dll")), 100,
                  "needs the command line"},
        ErrorCase{"Help", "--help", 0, "usage: tivorn_host"},
        ErrorCase{"MissingFile", "info " + Quoted(PathBesideTests("no-such-plugin.dll")), 101, "cannot open"},
        ErrorCase{"NoPeHeader", "info " + Quoted(WriteTextFile()), 101, "is not a Windows DLL"},
        ErrorCase{"OtherBitness", "info " + Quoted(WriteImageOfTheOtherBitness()), 101,
                  "a host loads only plug-ins of its own bitness"},
        ErrorCase{"NotATivornPlugin", "info " + Quoted(PathBesideTests("leaky_module.dll")), 101,
                  "is not a Tivorn plug-in: it does not export TivornIdentity, AboutName, Version, Execute, Retreive"}),
    CaseName());

TEST(HostCommands, InfoShowsTheTextsAndTheExportTable)
{
    const ChildResult result = RunToEnd(Host("info " + Quoted(PathBesideTests("quilpen32.dll"))));
    EXPECT_EQ(result.exitCode, 0u);
    for (const char* expected : {"TivornIdentity  \"Quilpen 32\"", "AboutName       \"About Dll for Quilpen32\"",
                                 "Version         \"Version 1.0\"", "@1   TivornIdentity", "@2   AboutName",
                                 "@3   Version", "@4   Execute", "@5   Retreive"}) {
        EXPECT_NE(result.output.find(expected), std::string::npos) << expected << "\n" << result.output;
    }
}

TEST(HostCommands, RetrieveAndExecuteExitWithTheExportsResult)
{
    const std::string plugin = Quoted(PathBesideTests("quilpen32.dll"));
    ChildResult result = RunToEnd(Host("retrieve " + plugin));
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_NE(result.output.find("no mail-client window was found"), std::string::npos) << result.output;

    TestWindow mailClient("Inbox - Quilpen");
    result = RunToEnd(Host("retrieve " + plugin));
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(TakePostedCommands(mailClient.handle()).size(), 1u);

    result = RunToEnd(Host("execute " + plugin + " \"C:\\no\\such\\mailer.exe /check\" --dismiss-box"));
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_NE(result.output.find(
                  u8"C:\\no\\such\\mailer.exe /check \u306E\u8D77\u52D5\u306B\u5931\u6557\u3057\u307E\u3057\u305F"),
              std::string::npos)
        << result.output;
}

}  // namespace
