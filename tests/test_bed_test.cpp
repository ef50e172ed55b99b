// The test bed's own promises: stand-ins end through their record's job, never by a process id
// read back from a file, a child run to its end cannot block a test past its time limit, the leak
// probes see a leak, and a start Wine failed is made once more only for a program that is there.
#include "case_name.h"
#include "child_process.h"
#include "clock.h"
#include "leak_probes.h"
#include "module_patch.h"
#include "plugin_image.h"
#include "plugin_library.h"
#include "standin_log.h"
#include "text_conversion.h"
#include "wine_start.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <thread>

namespace {

constexpr char NOT_A_MAIL_WINDOW_TITLE[] = "Quilpen Setup";  // the stand-in's --no-mail-window title

// Ends a record's stand-ins after a while, so that a run that would block on them fails instead.
class EndStandInsLater {
public:
    EndStandInsLater(const StandInLog& log, DWORD afterMs)
        : cancel_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), thread_([this, &log, afterMs] {
              if (WaitForSingleObject(cancel_.get(), afterMs) == WAIT_TIMEOUT) log.EndProcesses();
          })
    {
    }
    ~EndStandInsLater()
    {
        SetEvent(cancel_.get());
        thread_.join();
    }
    EndStandInsLater(const EndStandInsLater&) = delete;
    EndStandInsLater& operator=(const EndStandInsLater&) = delete;

private:
    UniqueHandle cancel_;
    std::thread thread_;
};

constexpr DWORD RESCUE_MS = 10000;  // when a blocked run is freed; far beyond every limit below

TEST(StandInJob, EndsAStandInStartedThroughThePluginsExecute)
{
    PluginLibrary plugin;
    StandInLog standIn;
    ASSERT_EQ(plugin.Execute(standIn.CommandLine("--title \"Job - Quilpen\"").c_str()), 0);
    ASSERT_TRUE(standIn.WaitForLine("window ", 10000));
    const HWND window = standIn.LoggedWindow();
    ASSERT_TRUE(IsWindow(window));
    standIn.EndProcesses();
    EXPECT_FALSE(IsWindow(window)) << "the stand-in outlived EndProcesses";
}

TEST(StandInJob, LeavesAProcessWhoseIdIsInTheRecordButNotInTheJobAlone)
{
    StandInLog stranger;
    stranger.Start("");
    const HWND strangersWindow = stranger.LoggedWindow();
    const std::vector<std::string> strangersId = stranger.Lines("pid ");
    ASSERT_EQ(strangersId.size(), 1u);
    StandInLog own;
    // As if the stranger had been given an id that one of this record's stand-ins once had.
    UniqueFile file(CreateFileA(own.path().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    const std::string line = strangersId[0] + "\n";
    DWORD written = 0;
    WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    file.reset();
    own.EndProcesses();
    EXPECT_TRUE(IsWindow(strangersWindow)) << "a process outside the record's job was ended";
}

TEST(StandInJob, AStandInThatCannotJoinItsJobSaysSoAndDoesNotRun)
{
    constexpr DWORD NOT_JOINED_EXIT_CODE = 3;
    StandInLog standIn;
    // The last --job given counts: one that does not exist.
    const ChildResult result = RunToEnd(standIn.CommandLine("--job quilpen-no-such-job"), 10000);
    EXPECT_EQ(result.exitCode, NOT_JOINED_EXIT_CODE);
    const std::vector<std::string> errors = standIn.Lines("error ");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("error job quilpen-no-such-job ", 0), 0u) << errors[0];
    EXPECT_TRUE(standIn.Lines("pid ").empty()) << "it went on without its job";
}

TEST(RunToEndLimit, AChildThatHangsEndsAtTheLimitCountedFromItsStart)
{
    constexpr DWORD LIMIT_MS = 1500;
    constexpr double ENDING_ALLOWANCE_MS = 3000;  // ending the job and its process on a loaded machine
    StandInLog standIn;
    const EndStandInsLater rescue(standIn, RESCUE_MS);
    const double start = NowMs();
    const ChildResult result = RunToEnd(standIn.CommandLine("--no-mail-window"), LIMIT_MS);
    const double elapsed = NowMs() - start;
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.exitCode, 999u);
    EXPECT_GE(elapsed, LIMIT_MS - 20.0);
    EXPECT_LT(elapsed, LIMIT_MS + ENDING_ALLOWANCE_MS);
    EXPECT_EQ(standIn.Lines("pid ").size(), 1u);
    EXPECT_EQ(FindWindowA(nullptr, NOT_A_MAIL_WINDOW_TITLE), nullptr) << "the hung child outlived the run";
}

// The host tool's Execute hands its inheritable handles, the output pipe among them, to the
// stand-in it starts; the run ends when the tool does, and the stand-in with it.
TEST(RunToEndLimit, AProcessTheChildStartedHoldingThePipeDoesNotKeepTheRunWaiting)
{
    StandInLog standIn;
    const EndStandInsLater rescue(standIn, RESCUE_MS);
    const std::string host = "\"" + PathBesideTests("tivorn_host.exe") + "\" --lang en execute \"" + DllUnderTest() +
                             "\" " + AsOneArgument(standIn.CommandLine("--title \"Piped - Quilpen\""));
    const double start = NowMs();
    const ChildResult result = RunToEnd(host, 2 * RESCUE_MS);
    const double elapsed = NowMs() - start;
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    EXPECT_NE(result.output.find("Execute returned 0"), std::string::npos) << result.output;
    EXPECT_LT(elapsed, RESCUE_MS) << "the run waited for the stand-in that holds the pipe";
    EXPECT_EQ(standIn.Lines("pid ").size(), 1u);
    EXPECT_EQ(FindWindowA(nullptr, "Piped - Quilpen"), nullptr) << "the stand-in outlived the run";
}

TEST(LeakProbes, CatchADeliberateLeak)
{
    const size_t handles = CountOpenHandles();
    UniqueHandle leaked(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    EXPECT_EQ(CountOpenHandles(), handles + 1);
    leaked.reset();
    EXPECT_EQ(CountOpenHandles(), handles);

    if (const char* reason = CrtAllocationProbeUnavailable()) GTEST_SKIP() << reason;
    CrtAllocationProbe heap;
    const UniqueModule leaky(LoadLibraryA(PathBesideTests("leaky_module.dll").c_str()));
    ASSERT_TRUE(leaky);
    const long atLoad = heap.Outstanding();
    using Leak = void* (*)();
    using Balanced = int (*)();
    const auto leak = reinterpret_cast<Leak>(reinterpret_cast<void*>(GetProcAddress(leaky.get(), "LeakOneBlock")));
    const auto balanced =
        reinterpret_cast<Balanced>(reinterpret_cast<void*>(GetProcAddress(leaky.get(), "AllocateAndRelease")));
    ASSERT_EQ(balanced(), 1);
    EXPECT_EQ(heap.Outstanding(), atLoad);
    void* block = leak();
    EXPECT_EQ(heap.Outstanding(), atLoad + 1);
    free(block);
}

TEST(LeakProbes, SayTheyCanWatchExactlyWhenThePluginTakesItsHeapFromMsvcrt)
{
    PluginLibrary plugin;
    const std::vector<std::string> imports = ReadImportedDlls(plugin.module());
    const bool pluginUsesMsvcrt = std::any_of(imports.begin(), imports.end(), [](const std::string& dll) {
        return _stricmp(dll.c_str(), "msvcrt.dll") == 0;
    });
    const char* unavailable = CrtAllocationProbeUnavailable();
    EXPECT_EQ(unavailable == nullptr, pluginUsesMsvcrt) << (unavailable ? unavailable : "probe available");
}

// kernel32's CreateProcessA and CreateProcessW as Wine on a loaded machine has them: the first
// calls fail as if the new process had died before it was set up (or with another error).
struct FailingStarts {
    decltype(&CreateProcessA) systemA = nullptr;
    decltype(&CreateProcessW) systemW = nullptr;
    int failuresLeft = 0;
    DWORD error = 0;
    int calls = 0;
};
FailingStarts failingStarts;

// Whether this call fails, counted.
bool FailsNow()
{
    ++failingStarts.calls;
    if (failingStarts.failuresLeft == 0) return false;
    --failingStarts.failuresLeft;
    SetLastError(failingStarts.error);
    return true;
}

BOOL WINAPI FailingCreateProcessA(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                                  LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                                  LPVOID environment, LPCSTR directory, LPSTARTUPINFOA startup,
                                  LPPROCESS_INFORMATION process)
{
    return !FailsNow() && failingStarts.systemA(application, commandLine, processAttributes, threadAttributes,
                                                inheritHandles, flags, environment, directory, startup, process);
}

BOOL WINAPI FailingCreateProcessW(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                                  LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                                  LPVOID environment, LPCWSTR directory, LPSTARTUPINFOW startup,
                                  LPPROCESS_INFORMATION process)
{
    return !FailsNow() && failingStarts.systemW(application, commandLine, processAttributes, threadAttributes,
                                                inheritHandles, flags, environment, directory, startup, process);
}

enum class StartForm { Quoted, Unquoted, Wide };

struct OnceMoreCase {
    const char* name;
    StartForm form;
    bool programThere;
    DWORD error;   // what the failing starts say
    int failures;  // how many starts fail
    int calls;     // how many starts are made
    bool started;
};

void PrintTo(const OnceMoreCase& c, std::ostream* out)
{
    *out << c.name;
}

class WineStartOnceMore : public testing::TestWithParam<OnceMoreCase> {};

TEST_P(WineStartOnceMore, IsMadeOnlyForAProgramThatIsThereAndOnlyOnce)
{
    const OnceMoreCase& row = GetParam();
    const HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
    failingStarts = {reinterpret_cast<decltype(&CreateProcessA)>(
                         reinterpret_cast<void*>(GetProcAddress(kernel32, "CreateProcessA"))),
                     reinterpret_cast<decltype(&CreateProcessW)>(
                         reinterpret_cast<void*>(GetProcAddress(kernel32, "CreateProcessW"))),
                     row.failures, row.error, 0};
    StandInLog standIn;
    std::string commandLine =
        row.programThere ? standIn.CommandLine("--exit") : std::string("\"C:\\no\\such\\program.exe\" --exit");
    // The stand-in's path has no blank, so it starts unquoted as well.
    if (row.form == StartForm::Unquoted) commandLine.erase(commandLine.find('"', 1), 1).erase(0, 1);
    std::wstring wideCommandLine = WideFromCodePage(commandLine, CP_ACP);
    const char* function = row.form == StartForm::Wide ? "CreateProcessW" : "CreateProcessA";
    void* const previous = PatchExport(kernel32, function,
                                       row.form == StartForm::Wide ? reinterpret_cast<void*>(FailingCreateProcessW)
                                                                   : reinterpret_cast<void*>(FailingCreateProcessA));
    ASSERT_NE(previous, nullptr);
    UniqueProcessInformation process;
    // What it says goes to the test, not to the log, where a line of it marks a start Wine failed.
    testing::internal::CaptureStderr();
    BOOL started = FALSE;
    if (row.form == StartForm::Wide) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started = StartProgramW(&wideCommandLine[0], FALSE, 0, nullptr, &startup, process.put());
    } else {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        started = StartProgramA(&commandLine[0], FALSE, 0, nullptr, &startup, process.put());
    }
    const DWORD error = GetLastError();
    const std::string said = testing::internal::GetCapturedStderr();
    PatchExport(kernel32, function, previous);
    EXPECT_EQ(failingStarts.calls, row.calls);
    EXPECT_EQ(said.find("starting it once more") != std::string::npos, row.calls == 2) << said;
    EXPECT_EQ(started != FALSE, row.started);
    if (!started) {
        process.Forget();
        EXPECT_EQ(error, row.error) << "the caller reads the start's own error";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, WineStartOnceMore,
    testing::Values(
        OnceMoreCase{"FirstFailsThenStarts", StartForm::Quoted, true, ERROR_INTERNAL_ERROR, 1, 2, true},
        OnceMoreCase{"UnquotedFirstFailsThenStarts", StartForm::Unquoted, true, ERROR_INTERNAL_ERROR, 1, 2, true},
        OnceMoreCase{"WideFirstFailsThenStarts", StartForm::Wide, true, ERROR_INTERNAL_ERROR, 1, 2, true},
        OnceMoreCase{"FailsTwiceAndStaysFailed", StartForm::Quoted, true, ERROR_INTERNAL_ERROR, 2, 2, false},
        OnceMoreCase{"NoSuchProgramIsNotStartedAgain", StartForm::Quoted, false, ERROR_INTERNAL_ERROR, 1, 1, false},
        OnceMoreCase{"NoProgramToStartIsNotStartedAgain", StartForm::Quoted, true, ERROR_BAD_EXE_FORMAT, 1, 1, false}),
    CaseName());

}  // namespace
