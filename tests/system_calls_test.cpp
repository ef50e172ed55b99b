// The plug-in's calls to the system, seen and bent through its own import table: a virtual clock
// for the exported Execute's 100 s window wait, an enumeration the system fails, and what the
// title read and the process start are handed.
#include "case_name.h"
#include "clock.h"
#include "desktop_windows.h"
#include "mail_client.h"
#include "module_patch.h"
#include "plugin_library.h"
#include "standin_log.h"
#include "virtual_clock.h"

#include <gtest/gtest.h>

#include <limits.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr WPARAM RETRIEVE_COMMAND = 32786;

// EnumWindows as a system short of resources answers it: the first calls fail without calling
// back, the later ones are passed on.
std::atomic<long> enumerationFailuresLeft{0};
std::atomic<long> enumerationCalls{0};

BOOL WINAPI FailingEnumWindows(WNDENUMPROC callback, LPARAM parameter)
{
    ++enumerationCalls;
    if (enumerationFailuresLeft > 0) {
        --enumerationFailuresLeft;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    return EnumWindows(callback, parameter);
}

constexpr long FAILS_THROUGHOUT = LONG_MAX;

// One at a time.
class FailingEnumeration {
public:
    FailingEnumeration(HMODULE module, long failures)
        : hook_(module, "user32.dll", "EnumWindows", reinterpret_cast<void*>(FailingEnumWindows))
    {
        enumerationFailuresLeft = failures;
        enumerationCalls = 0;
    }
    long Calls() const { return enumerationCalls; }

private:
    ImportHook hook_;
};

TEST(EnumerationFailure, RetreiveReturnsNonZeroAndPostsNothingThenPostsOnceItWorksAgain)
{
    PluginLibrary plugin;
    TestWindow mailClient("Inbox - Quilpen");
    FailingEnumeration enumeration(plugin.module(), 1);
    EXPECT_NE(plugin.Retrieve(), 0);
    EXPECT_TRUE(TakePostedCommands(mailClient.handle()).empty());

    EXPECT_EQ(plugin.Retrieve(), 0);
    const std::vector<PostedCommand> posted = TakePostedCommands(mailClient.handle());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, RETRIEVE_COMMAND);
    EXPECT_EQ(enumeration.Calls(), 2);
}

constexpr DWORD EXPORT_WAIT_BOUND_MS = 100000;
constexpr DWORD POLL_MS = 300;
// Real time for a call whose 100 s of waiting pass on the virtual clock in about a second.
constexpr DWORD REAL_DEADLINE_MS = 30000;

struct ExecuteCall {
    TivornExecuteExport execute;
    std::string commandLine;
    int result;
};

DWORD WINAPI RunExecute(void* parameter)
{
    auto* call = static_cast<ExecuteCall*>(parameter);
    call->result = call->execute(call->commandLine.c_str());
    return 0;
}

// Waits for one of two handles while answering the messages other threads send to this one's
// windows: the plug-in's title read sends WM_GETTEXT to windows of its own process.
DWORD WaitAnsweringSentMessages(const HANDLE (&handles)[2], DWORD timeoutMs)
{
    const double deadline = NowMs() + timeoutMs;
    for (;;) {
        const double left = deadline - NowMs();
        if (left <= 0) return WAIT_TIMEOUT;
        const DWORD woke = MsgWaitForMultipleObjects(2, handles, FALSE, static_cast<DWORD>(left), QS_SENDMESSAGE);
        if (woke != WAIT_OBJECT_0 + 2) return woke;
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

struct ExportWaitCase {
    const char* name;
    const char* standInArguments;
    long enumerationFailures;
    int result;
    DWORD minElapsedMs;  // on the virtual clock, when Execute returned
    DWORD maxElapsedMs;
};

// The exported Execute, its window wait on the virtual clock: the bound is the export's own.
class ExportWindowWait : public testing::TestWithParam<ExportWaitCase> {
protected:
    // Runs Execute on a thread of its own. A call that does not come back in time is left
    // running, parked in the clock, and the module, the clock and the hooks stay as they are.
    testing::AssertionResult ExecuteInTime(const std::string& commandLine, int& result)
    {
        auto call = std::make_unique<ExecuteCall>(
            ExecuteCall{reinterpret_cast<TivornExecuteExport>(reinterpret_cast<void*>(plugin_->Export("Execute"))),
                        commandLine, -1});
        clock_->ParkPast(2 * EXPORT_WAIT_BOUND_MS);
        HANDLE thread = CreateThread(nullptr, 0, RunExecute, call.get(), 0, nullptr);
        if (thread == nullptr) return testing::AssertionFailure() << "CreateThread failed";
        const HANDLE events[] = {thread, clock_->Stuck()};
        const DWORD woke = WaitAnsweringSentMessages(events, REAL_DEADLINE_MS);
        CloseHandle(thread);
        if (woke == WAIT_OBJECT_0) {
            result = call->result;
            return testing::AssertionSuccess();
        }
        call.release();
        enumeration_.release();
        clock_.release();
        plugin_.release();
        if (woke == WAIT_OBJECT_0 + 1) {
            return testing::AssertionFailure()
                   << "the window wait ran on past twice its bound of " << EXPORT_WAIT_BOUND_MS << " ms";
        }
        return testing::AssertionFailure()
               << "Execute did not return within " << REAL_DEADLINE_MS << " ms of real time";
    }

    // Declared in this order, so the hooks are taken out before the module goes.
    std::unique_ptr<PluginLibrary> plugin_ = std::make_unique<PluginLibrary>();
    std::unique_ptr<VirtualClock> clock_ = std::make_unique<VirtualClock>(plugin_->module());
    std::unique_ptr<FailingEnumeration> enumeration_ =
        std::make_unique<FailingEnumeration>(plugin_->module(), GetParam().enumerationFailures);
};

TEST_P(ExportWindowWait, PollsUntilTheWindowIsFoundOrTheBoundHasPassed)
{
    const ExportWaitCase& c = GetParam();
    StandInLog standIn;
    int result = -1;
    ASSERT_TRUE(ExecuteInTime(standIn.CommandLine(c.standInArguments), result));
    EXPECT_EQ(result, c.result);
    EXPECT_GE(clock_->ElapsedMs(), c.minElapsedMs);
    EXPECT_LE(clock_->ElapsedMs(), c.maxElapsedMs);
    EXPECT_EQ(clock_->ElapsedMs(), static_cast<DWORD>(clock_->Sleeps()) * POLL_MS) << "a sleep other than one poll";
    EXPECT_EQ(enumeration_->Calls(), clock_->Sleeps() + 1) << "not one enumeration a poll";
    EXPECT_EQ(standIn.Lines("pid ").size(), 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    VirtualClock, ExportWindowWait,
    testing::Values(
        ExportWaitCase{"NoMailClientWindowEndsAtTheBoundWithTwo", "--no-mail-window", 0,
                       EXECUTE_NO_MAIL_CLIENT_WINDOW, EXPORT_WAIT_BOUND_MS, EXPORT_WAIT_BOUND_MS + POLL_MS},
        ExportWaitCase{"EnumerationFailingFiveTimesIsPolledThrough", "", 5, EXECUTE_STARTED, 5 * POLL_MS, 5 * POLL_MS},
        ExportWaitCase{"EnumerationFailingThroughoutEndsAtTheBoundWithTwo", "", FAILS_THROUGHOUT,
                       EXECUTE_NO_MAIL_CLIENT_WINDOW, EXPORT_WAIT_BOUND_MS, EXPORT_WAIT_BOUND_MS + POLL_MS}),
    CaseName());
// clang-format on

// The counts the plug-in hands to GetWindowTextA. The system is asked for no more than the
// plug-in's 1,024 bytes, so a count too large fails the check below instead of overrunning the
// plug-in's stack.
constexpr int TITLE_BUFFER_BYTES = 1024;
std::mutex titleReadsMutex;
std::vector<int> titleReadCounts;

int WINAPI RecordingGetWindowTextA(HWND window, LPSTR text, int count)
{
    {
        std::lock_guard<std::mutex> lock(titleReadsMutex);
        titleReadCounts.push_back(count);
    }
    return GetWindowTextA(window, text, count < TITLE_BUFFER_BYTES ? count : TITLE_BUFFER_BYTES);
}

TEST(TitleRead, AsksTheSystemForNoMoreThanTheBuffersThousandAndTwentyFourBytes)
{
    PluginLibrary plugin;
    TestWindow longTitle(std::string(3000, 'a') + " - Quilpen");
    TestWindow shortTitle("Notes");
    titleReadCounts.clear();
    ImportHook hook(plugin.module(), "user32.dll", "GetWindowTextA", reinterpret_cast<void*>(RecordingGetWindowTextA));
    EXPECT_NE(plugin.Retrieve(), 0) << "a title cut at 1,023 bytes no longer ends in \"- Quilpen\"";
    std::lock_guard<std::mutex> lock(titleReadsMutex);
    ASSERT_GE(titleReadCounts.size(), 2u);
    const std::set<int> counts(titleReadCounts.begin(), titleReadCounts.end());
    EXPECT_EQ(counts, std::set<int>{TITLE_BUFFER_BYTES});
}

// What the plug-in hands to CreateProcessA.
struct SeenStart {
    const char* commandLine;
    std::string bytes;
    DWORD protection;
    bool noApplicationName;
    bool noSecurityAttributes;
    BOOL inheritHandles;
    DWORD flags;
    bool ownEnvironment;  // NULL: the host's environment
    bool ownDirectory;    // NULL: the host's current folder
};
std::vector<SeenStart> seenStarts;

BOOL WINAPI RecordingCreateProcessA(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                                    LPVOID environment, LPCSTR directory, LPSTARTUPINFOA startup,
                                    LPPROCESS_INFORMATION process)
{
    MEMORY_BASIC_INFORMATION region{};
    VirtualQuery(commandLine, &region, sizeof region);
    seenStarts.push_back({commandLine, commandLine ? commandLine : "", region.Protect, application == nullptr,
                          processAttributes == nullptr && threadAttributes == nullptr, inheritHandles, flags,
                          environment == nullptr, directory == nullptr});
    return CreateProcessA(application, commandLine, processAttributes, threadAttributes, inheritHandles, flags,
                          environment, directory, startup, process);
}

// CreateProcessA may write into its command line, so it gets a writable copy of the host's.
TEST(ProcessStart, CreateProcessAGetsAWritableCopyOfTheHostsCommandLine)
{
    PluginLibrary plugin;
    StandInLog standIn;
    const std::string expected = standIn.CommandLine("--title \"Copy - Quilpen\"");
    const std::string hosts = expected;
    seenStarts.clear();
    ImportHook hook(plugin.module(), "kernel32.dll", "CreateProcessA",
                    reinterpret_cast<void*>(RecordingCreateProcessA));
    EXPECT_EQ(plugin.Execute(hosts.c_str()), EXECUTE_STARTED);
    ASSERT_EQ(seenStarts.size(), 1u);
    const SeenStart& start = seenStarts[0];
    EXPECT_TRUE(start.commandLine < hosts.c_str() || start.commandLine > hosts.c_str() + hosts.size())
        << "CreateProcessA got the host's own string";
    EXPECT_EQ(start.bytes, expected);
    EXPECT_TRUE(start.protection == PAGE_READWRITE || start.protection == PAGE_EXECUTE_READWRITE)
        << "protection " << start.protection;
    EXPECT_EQ(hosts, expected);
}

// A console program started with CREATE_NEW_CONSOLE opens a console window of its own, and one
// started in another folder finds its relative paths elsewhere: the mail client starts as if the
// host had started it.
TEST(ProcessStart, TheProgramGetsTheHostsEnvironmentFolderAndInheritableHandlesAndNoExtraFlags)
{
    PluginLibrary plugin;
    StandInLog standIn;
    seenStarts.clear();
    ImportHook hook(plugin.module(), "kernel32.dll", "CreateProcessA",
                    reinterpret_cast<void*>(RecordingCreateProcessA));
    EXPECT_EQ(plugin.Execute(standIn.CommandLine("").c_str()), EXECUTE_STARTED);
    ASSERT_EQ(seenStarts.size(), 1u);
    const SeenStart& start = seenStarts[0];
    EXPECT_TRUE(start.noApplicationName) << "the program must come from the head of the command line";
    EXPECT_TRUE(start.noSecurityAttributes);
    EXPECT_EQ(start.inheritHandles, TRUE);
    EXPECT_EQ(start.flags, 0u);
    EXPECT_TRUE(start.ownEnvironment);
    EXPECT_TRUE(start.ownDirectory);
}

}  // namespace
