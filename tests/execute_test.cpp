// Execute: the start-up record and inheritance the program gets, the idle wait, the window wait and
// its bound, the start-failure box read back the way the user sees it, bad input, a refused heap,
// and what a call leaves behind.
#include "case_name.h"
#include "clock.h"
#include "code_page.h"
#include "desktop_windows.h"
#include "failing_enumeration.h"
#include "leak_probes.h"
#include "mail_client.h"
#include "message_box_capture.h"
#include "message_box_watcher.h"
#include "module_patch.h"
#include "no_mail_client.h"
#include "plugin_library.h"
#include "relied_on_values.h"
#include "standin_log.h"
#include "unique_resource.h"
#include "virtual_clock.h"
#include "wine_start.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double ENUMERATION_ALLOWANCE_MS = 250;  // one enumeration plus scheduling under Wine

// A copy of a text in a page of its own that is then made read-only, as a host's constant would be.
class ReadOnlyText {
public:
    explicit ReadOnlyText(const std::string& text)
    {
        SYSTEM_INFO system{};
        GetSystemInfo(&system);
        size_ = (text.size() / system.dwPageSize + 1) * system.dwPageSize;
        page_ = static_cast<char*>(VirtualAlloc(nullptr, size_, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (page_ == nullptr) throw std::runtime_error("VirtualAlloc failed");
        memcpy(page_, text.c_str(), text.size() + 1);
        DWORD previous = 0;
        VirtualProtect(page_, size_, PAGE_READONLY, &previous);
    }
    ~ReadOnlyText() { VirtualFree(page_, 0, MEM_RELEASE); }
    ReadOnlyText(const ReadOnlyText&) = delete;
    ReadOnlyText& operator=(const ReadOnlyText&) = delete;
    const char* text() const { return page_; }

private:
    char* page_;
    size_t size_;
};

class ExecuteTest : public NoMailClientOnTheDesktop<> {};

TEST_F(ExecuteTest, StartsTheProgramWithExactlyTheArgumentsGiven)
{
    StandInLog standIn;
    const std::string commandLine = standIn.CommandLine("--title \"Inbox - Quilpen\" alpha \"beta gamma\" 100%");
    EXPECT_EQ(plugin_.Execute(commandLine.c_str()), EXECUTE_STARTED);
    const std::vector<std::string> logged = standIn.Lines("cmdline ");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "cmdline " + commandLine);
}

TEST_F(ExecuteTest, ReadsACommandLineInAReadOnlyPageAndLeavesItUnchanged)
{
    StandInLog standIn;
    const std::string commandLine = standIn.CommandLine("read only");
    const ReadOnlyText page(commandLine);
    EXPECT_EQ(plugin_.Execute(page.text()), EXECUTE_STARTED);
    EXPECT_EQ(std::string(page.text()), commandLine);
    EXPECT_EQ(standIn.Lines("cmdline ").size(), 1u);
}

// What the started program gets from the system: a start-up record asking it to show its window
// (STARTF_USESHOWWINDOW with SW_SHOW), and the handles its host made inheritable.
TEST_F(ExecuteTest, TheProgramIsToldToShowItsWindowAndInheritsTheHostsInheritableHandles)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const UniqueHandle event(CreateEventA(&inheritable, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    StandInLog standIn;
    const std::string commandLine =
        standIn.CommandLine("--set-event " + std::to_string(reinterpret_cast<UINT_PTR>(event.get())));
    EXPECT_EQ(plugin_.Execute(commandLine.c_str()), EXECUTE_STARTED);
    const std::vector<std::string> startup = standIn.Lines("startup ");
    ASSERT_EQ(startup.size(), 1u);
    EXPECT_EQ(startup[0], "startup " + std::to_string(STARTF_USESHOWWINDOW) + " " + std::to_string(SW_SHOW));
    const std::vector<std::string> eventSet = standIn.Lines("event-set ");
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0)
        << "the program could not use the inherited event: " << (eventSet.empty() ? "no line" : eventSet[0]);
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

// The handles CreateProcessA gave the plug-in, and each CloseHandle call it made. A handle count
// cannot see a handle closed twice (the second call fails, or closes a handle that took the same
// value), so the calls are counted per handle.
struct HandleUse {
    std::vector<HANDLE> given;
    std::vector<HANDLE> closed;
};
HandleUse handleUse;

BOOL WINAPI CreateProcessANotingHandles(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                                        LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                                        LPVOID environment, LPCSTR directory, LPSTARTUPINFOA startup,
                                        LPPROCESS_INFORMATION process)
{
    const BOOL created = CreateProcessA(application, commandLine, processAttributes, threadAttributes, inheritHandles,
                                        flags, environment, directory, startup, process);
    if (created) handleUse.given.insert(handleUse.given.end(), {process->hProcess, process->hThread});
    return created;
}

BOOL WINAPI CloseHandleNoted(HANDLE handle)
{
    handleUse.closed.push_back(handle);
    return CloseHandle(handle);
}

TEST(ProcessStart, EveryHandleCreateProcessAGaveIsClosedExactlyOnce)
{
    PluginLibrary plugin;
    StandInLog standIn;
    handleUse = HandleUse{};
    ImportHook create(plugin.module(), "kernel32.dll", "CreateProcessA",
                      reinterpret_cast<void*>(CreateProcessANotingHandles));
    ImportHook close(plugin.module(), "kernel32.dll", "CloseHandle", reinterpret_cast<void*>(CloseHandleNoted));
    EXPECT_EQ(plugin.Execute(standIn.CommandLine("").c_str()), EXECUTE_STARTED);
    ASSERT_EQ(handleUse.given.size(), 2u);
    for (const HANDLE handle : handleUse.given) {
        EXPECT_EQ(std::count(handleUse.closed.begin(), handleUse.closed.end(), handle), 1)
            << (handle == handleUse.given[0] ? "the process handle" : "the thread handle");
    }
    EXPECT_EQ(handleUse.closed.size(), 2u) << "CloseHandle on a handle CreateProcessA did not give";
}

// The window is there at once, but the program's UI thread stays busy longer than a short idle
// wait would allow: Execute returns only after the program became idle.
TEST_F(ExecuteTest, WaitsUntilTheProgramIsIdleEvenWhenItsWindowIsAlreadyUp)
{
    constexpr DWORD BUSY_MS = 1200;  // longer than a one-second idle wait, however quick the start
    StandInLog standIn;
    const std::string commandLine = standIn.CommandLine("--busy " + std::to_string(BUSY_MS));
    EXPECT_EQ(plugin_.Execute(commandLine.c_str()), EXECUTE_STARTED);
    const double returned = NowMs();
    ASSERT_FALSE(standIn.Lines("window ").empty());
    const double busyEnd = standIn.TimeOf("busy-end");
    ASSERT_GT(busyEnd, 0) << "Execute returned while the program's UI thread was still busy";
    EXPECT_GE(returned, busyEnd);
}

// What the plug-in hands to WaitForInputIdle, and what it got back.
struct IdleWait {
    DWORD limitMs;
    DWORD result;
};
std::mutex idleWaitsMutex;
std::vector<IdleWait> idleWaits;

DWORD WINAPI RecordingWaitForInputIdle(HANDLE process, DWORD limitMs)
{
    const DWORD result = WaitForInputIdle(process, limitMs);
    std::lock_guard<std::mutex> lock(idleWaitsMutex);
    idleWaits.push_back({limitMs, result});
    return result;
}

class IdleWaitTest : public ExecuteTest {
protected:
    void SetUp() override
    {
        ExecuteTest::SetUp();
        std::lock_guard<std::mutex> lock(idleWaitsMutex);
        idleWaits.clear();
    }
    std::vector<IdleWait> IdleWaits()
    {
        std::lock_guard<std::mutex> lock(idleWaitsMutex);
        return idleWaits;
    }
    const ImportHook hook_{plugin_.module(), "user32.dll", "WaitForInputIdle",
                           reinterpret_cast<void*>(RecordingWaitForInputIdle)};
};

// A mail client that starts slowly on a loaded machine is still waited for: 100 s, not less.
TEST_F(IdleWaitTest, GivesTheProgramAHundredSecondsToBecomeIdle)
{
    StandInLog standIn;
    EXPECT_EQ(plugin_.Execute(standIn.CommandLine("").c_str()), EXECUTE_STARTED);
    const std::vector<IdleWait> waits = IdleWaits();
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].limitMs, INPUT_IDLE_LIMIT_MS);
    EXPECT_EQ(waits[0].result, 0u) << "the stand-in did not become idle";
}

// A console program has no message queue, so WaitForInputIdle fails at once; the start still
// counts, and the wait goes on to the mail-client window.
TEST_F(IdleWaitTest, AProgramWithoutAMessageQueueStartsAndFindsTheMailClientWindowUp)
{
    StandInLog running;
    running.Start("");
    char system[MAX_PATH] = {};
    ASSERT_NE(GetSystemDirectoryA(system, MAX_PATH), 0u);
    const std::string console = "\"" + std::string(system) + "\\cmd.exe\" /c exit 0";
    MessageBoxWatcher watcher;
    EXPECT_EQ(plugin_.Execute(console.c_str()), EXECUTE_STARTED);
    EXPECT_EQ(watcher.Count(), 0);
    const std::vector<IdleWait> waits = IdleWaits();
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].result, WAIT_FAILED) << "the program had a message queue after all";
}

// The wait after a start, through the mail-client code, so the wait's bound can be set short.
class WindowWait : public ExecuteTest {};

TEST_F(WindowWait, ReturnsAfterOneTestWithoutSleepingWhenTheWindowIsThere)
{
    StandInLog standIn;
    standIn.Start("");
    const double start = NowMs();
    EXPECT_TRUE(WaitForMailClientWindow(10000));
    EXPECT_LT(NowMs() - start, POLL_MS) << "the wait slept although the window was there";
}

TEST_F(WindowWait, NoticesAWindowThatAppearsLaterWithinOnePoll)
{
    StandInLog standIn;
    standIn.Start("--delay 1000", "idle ");
    ASSERT_TRUE(standIn.Lines("creating ").empty());
    EXPECT_TRUE(WaitForMailClientWindow(20000));
    const double returned = NowMs();
    const double creating = standIn.TimeOf("creating ");
    ASSERT_GT(creating, 0) << "returned before the stand-in began to create its window";
    EXPECT_GE(returned, creating);
    EXPECT_LE(returned - creating, POLL_MS + ENUMERATION_ALLOWANCE_MS);
}

TEST_F(WindowWait, GivesUpAtItsBoundAndSaysSo)
{
    StandInLog standIn;
    standIn.Start("--no-mail-window");
    TestWindow notYet("Quilpen");  // the exact title, but no frame child
    constexpr DWORD LIMIT_MS = 1000;
    const double start = NowMs();
    EXPECT_FALSE(WaitForMailClientWindow(LIMIT_MS));
    const double elapsed = NowMs() - start;
    EXPECT_GE(elapsed, LIMIT_MS - 20.0);  // GetTickCount's own granularity
    EXPECT_LE(elapsed, LIMIT_MS + POLL_MS + ENUMERATION_ALLOWANCE_MS);
}

TEST_F(ExecuteTest, ReturnsOnlyOnceTheMailClientWindowIsUpAndWithinOnePollOfIt)
{
    StandInLog standIn;
    const std::string commandLine = standIn.CommandLine("--delay 1500");
    const double start = NowMs();
    EXPECT_EQ(plugin_.Execute(commandLine.c_str()), EXECUTE_STARTED);
    const double returned = NowMs();
    const double idle = standIn.TimeOf("idle ");
    const double creating = standIn.TimeOf("creating ");
    ASSERT_GT(creating, 0) << "Execute returned before the stand-in began to create its window";
    EXPECT_LT(idle, creating) << "the stand-in should be idle before its window appears";
    EXPECT_GE(returned, creating);
    EXPECT_LE(returned - creating, POLL_MS + ENUMERATION_ALLOWANCE_MS);
    EXPECT_GE(returned - start, 1500 - 50.0);
}

TEST_F(ExecuteTest, StartsANewProcessEvenWithAMailClientAlreadyUpAndEndsTheWaitAtItsFirstTest)
{
    StandInLog running;
    running.Start("");
    StandInLog started;
    const std::string commandLine = started.CommandLine("--no-mail-window");
    EXPECT_EQ(plugin_.Execute(commandLine.c_str()), EXECUTE_STARTED);
    const double returned = NowMs();
    ASSERT_EQ(started.Lines("pid ").size(), 1u) << "no second process was started";
    const double idle = started.TimeOf("idle ");
    ASSERT_GT(idle, 0);
    EXPECT_LT(returned - idle, POLL_MS) << "the wait slept although a mail-client window was up";
}

TEST_F(ExecuteTest, NoMailClientWindowWithinTheBoundReturnsTwoAndShowsNothing)
{
    MessageBoxWatcher watcher;
    StandInLog standIn;
    const std::string commandLine = standIn.CommandLine("--no-mail-window");
    constexpr DWORD LIMIT_MS = 1000;
    const double start = NowMs();
    EXPECT_EQ(ExecuteMailClient(commandLine.c_str(), LIMIT_MS), EXECUTE_NO_MAIL_CLIENT_WINDOW);
    EXPECT_GE(NowMs() - start, LIMIT_MS - 20.0);
    EXPECT_EQ(standIn.Lines("pid ").size(), 1u);
    EXPECT_EQ(watcher.Count(), 0);
}

TEST_F(ExecuteTest, ProgramThatExitsAtOnceEndsAtTheBoundWithTwo)
{
    StandInLog standIn;
    const std::string commandLine = standIn.CommandLine("--exit");
    EXPECT_EQ(ExecuteMailClient(commandLine.c_str(), 600), EXECUTE_NO_MAIL_CLIENT_WINDOW);
    EXPECT_EQ(standIn.Lines("pid ").size(), 1u);
}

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

constexpr DWORD IDLE_AS_IT_IS = 0xFFFFFFFFu;

struct ExportWaitCase {
    const char* name;
    const char* standInArguments;
    long enumerationFailures;
    int result;
    DWORD minElapsedMs;  // on the virtual clock, when Execute returned
    DWORD maxElapsedMs;
    // What the plug-in's WaitForInputIdle reports once the real wait is over, and how much virtual
    // time it seems to have taken: an idle wait that ran out, or failed, after so long.
    DWORD idleReports = IDLE_AS_IT_IS;
    DWORD idleTakesMs = 0;
};

void PrintTo(const ExportWaitCase& c, std::ostream* out)
{
    *out << c.name;
}

// The idle wait of the case that runs, on the clock it runs on.
std::atomic<DWORD> idleReports{IDLE_AS_IT_IS};
std::atomic<DWORD> idleTakesMs{0};
VirtualClock* idleClock = nullptr;

DWORD WINAPI IdleWaitThatRunsOut(HANDLE process, DWORD limitMs)
{
    const DWORD result = WaitForInputIdle(process, limitMs);
    if (idleClock != nullptr) idleClock->Advance(idleTakesMs);
    return idleReports == IDLE_AS_IT_IS ? result : idleReports.load();
}

// The exported Execute, its window wait on the virtual clock: the bound is the export's own.
class ExportWindowWait : public testing::TestWithParam<ExportWaitCase> {
protected:
    // Runs Execute on a thread of its own. A call that does not come back in time is left
    // running, parked in the clock, and the module, the clock and the hooks stay as they are.
    testing::AssertionResult ExecuteInTime(const std::string& commandLine, int& result)
    {
        auto call = std::make_unique<ExecuteCall>(ExecuteCall{plugin_->exports().execute, commandLine, -1});
        clock_->ParkPast(GetParam().idleTakesMs + 2 * WINDOW_WAIT_LIMIT_MS);
        const UniqueHandle thread(CreateThread(nullptr, 0, RunExecute, call.get(), 0, nullptr));
        if (!thread) return testing::AssertionFailure() << "CreateThread failed";
        const HANDLE events[] = {thread.get(), clock_->Stuck()};
        const DWORD woke = WaitAnsweringSentMessages(events, REAL_DEADLINE_MS);
        if (woke == WAIT_OBJECT_0) {
            result = call->result;
            return testing::AssertionSuccess();
        }
        call.release();
        idleWait_.release();
        enumeration_.release();
        clock_.release();
        plugin_.release();
        if (woke == WAIT_OBJECT_0 + 1) {
            return testing::AssertionFailure()
                   << "the window wait ran on past twice its bound of " << WINDOW_WAIT_LIMIT_MS << " ms";
        }
        return testing::AssertionFailure()
               << "Execute did not return within " << REAL_DEADLINE_MS << " ms of real time";
    }

    void SetUp() override
    {
        idleReports = GetParam().idleReports;
        idleTakesMs = GetParam().idleTakesMs;
        idleClock = clock_.get();
    }

    // Declared in this order, so the hooks are taken out before the module goes.
    std::unique_ptr<PluginLibrary> plugin_ = std::make_unique<PluginLibrary>();
    std::unique_ptr<VirtualClock> clock_ = std::make_unique<VirtualClock>(plugin_->module());
    std::unique_ptr<FailingEnumeration> enumeration_ =
        std::make_unique<FailingEnumeration>(plugin_->module(), GetParam().enumerationFailures);
    std::unique_ptr<ImportHook> idleWait_ = std::make_unique<ImportHook>(
        plugin_->module(), "user32.dll", "WaitForInputIdle", reinterpret_cast<void*>(IdleWaitThatRunsOut));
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
    EXPECT_EQ(clock_->ElapsedMs() - c.idleTakesMs, static_cast<DWORD>(clock_->Sleeps()) * POLL_MS)
        << "a sleep other than one poll";
    EXPECT_EQ(enumeration_->Calls(), clock_->Sleeps() + 1) << "not one enumeration a poll";
    EXPECT_EQ(standIn.Lines("pid ").size(), 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    VirtualClock, ExportWindowWait,
    testing::Values(
        ExportWaitCase{"NoMailClientWindowEndsAtTheBoundWithTwo", "--no-mail-window", 0,
                       EXECUTE_NO_MAIL_CLIENT_WINDOW, WINDOW_WAIT_LIMIT_MS, WINDOW_WAIT_LIMIT_MS + POLL_MS},
        ExportWaitCase{"EnumerationFailingFiveTimesIsPolledThrough", "", 5, EXECUTE_STARTED, 5 * POLL_MS, 5 * POLL_MS},
        ExportWaitCase{"EnumerationFailingThroughoutEndsAtTheBoundWithTwo", "", FAILS_THROUGHOUT,
                       EXECUTE_NO_MAIL_CLIENT_WINDOW, WINDOW_WAIT_LIMIT_MS, WINDOW_WAIT_LIMIT_MS + POLL_MS},
        // An idle wait that runs out or fails is not the end: the window wait follows, and a
        // mail-client window that is up ends it with 0.
        ExportWaitCase{"IdleWaitRunningOutGoesOnToTheWindow", "", 0, EXECUTE_STARTED, 0, 0, WAIT_TIMEOUT},
        ExportWaitCase{"IdleWaitFailingGoesOnToTheWindow", "", 0, EXECUTE_STARTED, 0, 0, WAIT_FAILED},
        // The window wait has its whole bound after an idle wait that took all of its own.
        ExportWaitCase{"WindowWaitHasItsWholeBoundAfterALongIdleWait", "--no-mail-window", 0,
                       EXECUTE_NO_MAIL_CLIENT_WINDOW, INPUT_IDLE_LIMIT_MS + WINDOW_WAIT_LIMIT_MS,
                       INPUT_IDLE_LIMIT_MS + WINDOW_WAIT_LIMIT_MS + POLL_MS, WAIT_TIMEOUT, INPUT_IDLE_LIMIT_MS},
        ExportWaitCase{"WindowFoundAtOnceAfterALongIdleWait", "", 0, EXECUTE_STARTED, INPUT_IDLE_LIMIT_MS,
                       INPUT_IDLE_LIMIT_MS, WAIT_TIMEOUT, INPUT_IDLE_LIMIT_MS}),
    CaseName());
// clang-format on

// Compares long texts without printing tens of thousands of bytes on a mismatch.
testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected)
{
    if (actual == expected) return testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected, first difference at byte " << at << ": \""
                                       << actual.substr(at, 40) << "\" instead of \"" << expected.substr(at, 40)
                                       << "\"";
}

// A static control under Wine shows nothing of a text over 32,767 characters (and 64-bit Wine's
// message box crashes on one), so longer messages are checked as handed to MessageBoxA only.
constexpr size_t LONGEST_TEXT_A_BOX_SHOWS = 32767;

// How the command line reaches Execute.
enum class Argument {
    Given,            // the string as it is
    NullPointer,      // null instead of a string
    InReadOnlyPage,   // the host's string sits in a read-only page
    CodePage932Path,  // reads back as the same bytes only where they are code page 932 characters
};

struct BadInputCase {
    const char* name;
    std::string commandLine;
    Argument argument = Argument::Given;
};

// Every input that cannot start a program: result 1, the box shows the line exactly as given
// (none for a null pointer), and the call leaves no handle and no heap block behind.
class BadInput : public testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, ReturnsOneShowsTheLineAsGivenAndLeavesNothingBehind)
{
    const BadInputCase& c = GetParam();
    const std::string expected = c.commandLine + START_FAILURE_TEXT_SUFFIX;
    const std::string defaultCaption = DefaultMessageBoxCaption();  // also Wine's first-box handle, before counting
    if (const char* reason = CrtAllocationProbeUnavailable()) GTEST_SKIP() << reason;
    CrtAllocationProbe heap;
    PluginLibrary plugin;
    const bool showable = expected.size() <= LONGEST_TEXT_A_BOX_SHOWS;
    MessageBoxCapture capture(plugin.module(), showable);
    ReadOnlyText readOnly(c.commandLine);
    const char* argument = c.argument == Argument::NullPointer      ? nullptr
                           : c.argument == Argument::InReadOnlyPage ? readOnly.text()
                                                                    : c.commandLine.c_str();
    const long blocksBefore = heap.Outstanding();
    // Counted outside the watcher's life: its thread holds a handle of its own once it has
    // talked to a box, until it ends.
    const size_t handlesBefore = CountOpenHandles();
    std::vector<SeenMessageBox> seen;
    {
        MessageBoxWatcher watcher;
        EXPECT_EQ(plugin.Execute(argument), EXECUTE_START_FAILED);
        seen = watcher.Seen();
    }
    EXPECT_EQ(heap.Outstanding(), blocksBefore);
    EXPECT_EQ(CountOpenHandles(), handlesBefore);
    if (c.argument == Argument::InReadOnlyPage) {
        EXPECT_EQ(std::string(readOnly.text()), c.commandLine);
    }
    const std::vector<MessageBoxCall> calls = capture.Calls();
    if (c.argument == Argument::NullPointer) {
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(seen.empty());
        return;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(SameBytes(calls[0].text, expected));
    EXPECT_EQ(calls[0].owner, nullptr);
    EXPECT_TRUE(calls[0].captionIsNull);
    EXPECT_EQ(calls[0].type, static_cast<UINT>(MB_ICONERROR));

    if (!showable) {
        EXPECT_TRUE(seen.empty());
        return;
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, defaultCaption);
    EXPECT_EQ(seen[0].visibleButtons, 1);
    EXPECT_TRUE(seen[0].okButtonVisible);
    EXPECT_TRUE(seen[0].errorIcon);
    if (c.argument == Argument::CodePage932Path) SKIP_UNLESS_ANSI_CODE_PAGE_932();
    EXPECT_TRUE(SameBytes(seen[0].text, expected));
}

const std::string MISSING_PROGRAM = "C:\\no\\such\\mailer.exe /check \"two words\"";

// One case a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    CommandLines, BadInput,
    testing::Values(
        BadInputCase{"MissingProgramWithArguments", MISSING_PROGRAM},
        BadInputCase{"Empty", ""},
        BadInputCase{"PercentSigns", "C:\\no\\such\\100%s %n %d.exe %x%%"},
        BadInputCase{"DoubleBytePath", "C:\\\x91\xB6\x8D\xDD\x82\xB5\x82\xC8\x82\xA2\\\x83\x81\x81\x5B\x83\x8B.exe", Argument::CodePage932Path},
        BadInputCase{"FarOverTheSystemLimit", "C:\\no\\such\\" + std::string(40000, 'a') + ".exe"},
        BadInputCase{"ADirectory", "C:\\windows"},
        BadInputCase{"NotAProgram", "C:\\windows\\win.ini"},
        BadInputCase{"InReadOnlyMemory", MISSING_PROGRAM, Argument::InReadOnlyPage},
        BadInputCase{"NullPointer", "", Argument::NullPointer}),
    CaseName());
// clang-format on

struct HeapFailureCase {
    const char* name;
    long allocationsGranted;  // before the heap starts refusing
    bool boxShown;
};

// The copy or the message buffer cannot be had: result 1, the box only if its buffer could be
// had, and whatever was taken given back.
class HeapFailure : public testing::TestWithParam<HeapFailureCase> {};

TEST_P(HeapFailure, ReturnsOneAndShowsTheBoxOnlyWithItsBuffer)
{
    DefaultMessageBoxCaption();  // user32's own first-box set-up, before the heap refuses anything
    if (const char* reason = CrtAllocationProbeUnavailable()) GTEST_SKIP() << reason;
    CrtAllocationProbe heap;
    PluginLibrary plugin;
    MessageBoxCapture capture(plugin.module(), true);
    const long blocksBefore = heap.Outstanding();
    {
        MessageBoxWatcher watcher;
        heap.RefuseAllocations(GetParam().allocationsGranted, 1);
        EXPECT_EQ(plugin.Execute(MISSING_PROGRAM.c_str()), EXECUTE_START_FAILED);
        heap.RefuseAllocations(0, 0);
        EXPECT_EQ(watcher.Count(), GetParam().boxShown ? 1 : 0);
    }
    EXPECT_EQ(heap.Outstanding(), blocksBefore);
    const std::vector<MessageBoxCall> calls = capture.Calls();
    ASSERT_EQ(calls.size(), GetParam().boxShown ? 1u : 0u);
    if (GetParam().boxShown) {
        EXPECT_TRUE(SameBytes(calls[0].text, MISSING_PROGRAM + START_FAILURE_TEXT_SUFFIX));
    }
}

INSTANTIATE_TEST_SUITE_P(Allocations, HeapFailure,
                         testing::Values(HeapFailureCase{"CopyRefused", 0, true},
                                         HeapFailureCase{"MessageBufferRefused", 1, false}),
                         CaseName());

TEST(HeapFailureWithAStartableProgram, TheCopyRefusedMeansNothingIsStarted)
{
    DefaultMessageBoxCaption();
    if (const char* reason = CrtAllocationProbeUnavailable()) GTEST_SKIP() << reason;
    CrtAllocationProbe heap;
    PluginLibrary plugin;
    StandInLog standIn;
    const std::string commandLine = standIn.CommandLine("");
    MessageBoxCapture capture(plugin.module(), false);
    heap.RefuseAllocations(0, 1);
    EXPECT_EQ(plugin.Execute(commandLine.c_str()), EXECUTE_START_FAILED);
    heap.RefuseAllocations(0, 0);
    Sleep(300);
    EXPECT_TRUE(standIn.Lines("pid ").empty()) << "a process was started without the writable copy";
    const std::vector<MessageBoxCall> calls = capture.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(SameBytes(calls[0].text, commandLine + START_FAILURE_TEXT_SUFFIX));
}

// Wine's WaitForInputIdle keeps the idle-event handle it opens, one per call; Windows keeps none.
// Measured on the bare system calls, so only handles beyond the system's own count against Execute.
size_t HandlesTheSystemKeepsPerStart(const std::string& commandLine)
{
    const size_t before = CountOpenHandles();
    std::string writable = commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    UniqueProcessInformation process;
    if (!CreateProcessA(nullptr, &writable[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, process.put()))
        return 0;
    process.CloseThread();
    WaitForInputIdle(process.process(), INPUT_IDLE_LIMIT_MS);
    process.CloseProcess();
    return CountOpenHandles() - before;
}

TEST(ExecuteLeaks, LeaveNoHandleAndNoHeapBlockBehindOnAnyPath)
{
    constexpr size_t CALLS = 6;
    MessageBoxWatcher watcher(false);
    if (const char* reason = CrtAllocationProbeUnavailable()) GTEST_SKIP() << reason;
    CrtAllocationProbe heap;
    PluginLibrary plugin;
    const long heapAtLoad = heap.Outstanding();
    // Twelve starts on a loaded machine: a stand-in that Wine fails to start is started once more
    // (and said in the log), by the plug-in's CreateProcessA and by that of the code linked in here.
    const ImportHook pluginStarts(plugin.module(), "kernel32.dll", "CreateProcessA",
                                  reinterpret_cast<void*>(CreateProcessAOnceMore));
    const ImportHook ownStarts(GetModuleHandleW(nullptr), "kernel32.dll", "CreateProcessA",
                               reinterpret_cast<void*>(CreateProcessAOnceMore));

    // What the system keeps per start, the fewer of two: a handle Wine opens for the process once
    // may fall into either.
    size_t systemKeeps = SIZE_MAX;
    for (int start = 0; start < 2; ++start) {
        StandInLog baselineLog;
        systemKeeps = std::min(systemKeeps, HandlesTheSystemKeepsPerStart(baselineLog.CommandLine("--no-mail-window")));
        baselineLog.EndProcesses();
    }

    const char* missing = "C:\\no\\such\\mailer.exe /check";
    // Wine opens a handle at the first message box of a process and keeps it.
    ASSERT_EQ(plugin.Execute(missing), EXECUTE_START_FAILED);
    const long heapBefore = heap.Outstanding();
    // The handles each round leaves open. A call that leaks leaks in every round, or in most; Wine,
    // on a loaded machine, now and then opens one of its own for the process once (seen: 13 where 12
    // were due), which puts one round off.
    std::vector<long long> added;
    size_t handles = CountOpenHandles();
    for (size_t i = 0; i < CALLS; ++i) {
        {
            StandInLog started;
            ASSERT_EQ(plugin.Execute(started.CommandLine("").c_str()), EXECUTE_STARTED);
            started.EndProcesses();
            StandInLog unbounded;
            ASSERT_EQ(ExecuteMailClient(unbounded.CommandLine("--no-mail-window").c_str(), 300),
                      EXECUTE_NO_MAIL_CLIENT_WINDOW);
            // Ended before the failing calls: a crash in one of them must leave no stand-in behind
            // that holds the test's inherited output open.
            unbounded.EndProcesses();
            ASSERT_EQ(plugin.Execute(missing), EXECUTE_START_FAILED);
            ASSERT_EQ(plugin.Execute(nullptr), EXECUTE_START_FAILED);
            ASSERT_EQ(plugin.Execute(""), EXECUTE_START_FAILED);
        }
        const size_t now = CountOpenHandles();
        added.push_back(static_cast<long long>(now) - static_cast<long long>(handles));
        handles = now;
    }
    EXPECT_EQ(heap.Outstanding(), heapBefore) << "of " << heap.Allocations() << " blocks taken";
    EXPECT_EQ(heapBefore, heapAtLoad);
    EXPECT_GE(heap.Allocations(), static_cast<long>(CALLS * 5)) << "the probe did not see the plug-in's copies";
    // The bounded path runs in this program, not in the DLL: its starts count, its blocks do not.
    std::string perRound;
    for (const long long count : added) perRound += " " + std::to_string(count);
    const long long due = static_cast<long long>(2 * systemKeeps);
    EXPECT_LE(std::count_if(added.begin(), added.end(), [&](long long count) { return count != due; }), 1)
        << "handles left open by each round, " << due << " due:" << perRound;
    EXPECT_EQ(watcher.Count(), static_cast<int>(2 * CALLS + 1));
}

}  // namespace
