// Execute: a real stand-in started through the DLL, and the start-failure box read back the way
// the user sees it.
#include "case_name.h"
#include "clock.h"
#include "code_page.h"
#include "leak_probes.h"
#include "mail_client.h"
#include "message_box_capture.h"
#include "message_box_watcher.h"
#include "plugin_library.h"
#include "standin_log.h"
#include "unique_resource.h"

#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double POLL_MS = 300;
constexpr double ENUMERATION_ALLOWANCE_MS = 250;
// " の起動に失敗しました" in code page 932: what follows the command line in the message.
const std::string FAILURE_SUFFIX = " \x82\xCC\x8B\x4E\x93\xAE\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD";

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

class ExecuteTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(plugin_.Retrieve(), 0) << "a mail-client window is already on the desktop"; }
    PluginLibrary plugin_;
};

TEST_F(ExecuteTest, StartsTheProgramWithExactlyTheArgumentsGiven)
{
    StandInLog standIn;
    const std::string commandLine = standIn.CommandLine("--title \"Inbox - Quilpen\" alpha \"beta gamma\" 100%");
    EXPECT_EQ(plugin_.Execute(commandLine.c_str()), EXECUTE_STARTED);
    const std::vector<std::string> logged = standIn.Lines("cmdline ");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "cmdline " + commandLine);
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

TEST_F(ExecuteTest, ReadsACommandLineInAReadOnlyPageAndLeavesItUnchanged)
{
    StandInLog standIn;
    const std::string commandLine = standIn.CommandLine("read only");
    const ReadOnlyText page(commandLine);
    EXPECT_EQ(plugin_.Execute(page.text()), EXECUTE_STARTED);
    EXPECT_EQ(std::string(page.text()), commandLine);
    EXPECT_EQ(standIn.Lines("cmdline ").size(), 1u);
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

struct BadInputCase {
    const char* name;
    std::string commandLine;
    bool nullPointer;
    bool readOnly;                 // the host's string sits in a read-only page
    bool codePage932Path = false;  // reads back as the same bytes only where they are code page 932 characters
};

// Every input that cannot start a program: result 1, the box shows the line exactly as given
// (none for a null pointer), and the call leaves no handle and no heap block behind.
class BadInput : public testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, ReturnsOneShowsTheLineAsGivenAndLeavesNothingBehind)
{
    const BadInputCase& c = GetParam();
    const std::string expected = c.commandLine + FAILURE_SUFFIX;
    const std::string defaultCaption = DefaultMessageBoxCaption();  // also Wine's first-box handle, before counting
    if (const char* reason = CrtAllocationProbeUnavailable()) GTEST_SKIP() << reason;
    CrtAllocationProbe heap;
    PluginLibrary plugin;
    const bool showable = expected.size() <= LONGEST_TEXT_A_BOX_SHOWS;
    MessageBoxCapture capture(plugin.module(), showable);
    ReadOnlyText readOnly(c.commandLine);
    const char* argument = c.nullPointer ? nullptr : c.readOnly ? readOnly.text() : c.commandLine.c_str();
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
    if (c.readOnly) {
        EXPECT_EQ(std::string(readOnly.text()), c.commandLine);
    }
    const std::vector<MessageBoxCall> calls = capture.Calls();
    if (c.nullPointer) {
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
    if (c.codePage932Path) SKIP_UNLESS_ANSI_CODE_PAGE_932();
    EXPECT_TRUE(SameBytes(seen[0].text, expected));
}

const std::string MISSING_PROGRAM = "C:\\no\\such\\mailer.exe /check \"two words\"";

// One case a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    CommandLines, BadInput,
    testing::Values(
        BadInputCase{"MissingProgramWithArguments", MISSING_PROGRAM, false, false},
        BadInputCase{"Empty", "", false, false},
        BadInputCase{"PercentSigns", "C:\\no\\such\\100%s %n %d.exe %x%%", false, false},
        BadInputCase{"DoubleBytePath", "C:\\\x91\xB6\x8D\xDD\x82\xB5\x82\xC8\x82\xA2\\\x83\x81\x81\x5B\x83\x8B.exe", false, false, true},
        BadInputCase{"FarOverTheSystemLimit", "C:\\no\\such\\" + std::string(40000, 'a') + ".exe", false, false},
        BadInputCase{"ADirectory", "C:\\windows", false, false},
        BadInputCase{"NotAProgram", "C:\\windows\\win.ini", false, false},
        BadInputCase{"InReadOnlyMemory", MISSING_PROGRAM, false, true},
        BadInputCase{"NullPointer", "", true, false}),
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
        EXPECT_TRUE(SameBytes(calls[0].text, MISSING_PROGRAM + FAILURE_SUFFIX));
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
    EXPECT_TRUE(SameBytes(calls[0].text, commandLine + FAILURE_SUFFIX));
}

// Wine's WaitForInputIdle keeps the idle-event handle it opens, one per call; Windows keeps none.
// Measured on the bare system calls, so only handles beyond the system's own count against Execute.
size_t HandlesTheSystemKeepsPerStart(const std::string& commandLine)
{
    const size_t before = CountOpenHandles();
    std::string writable = commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &writable[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return 0;
    WaitForInputIdle(process.hProcess, 100000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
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

    StandInLog baselineLog;
    const size_t systemKeeps = HandlesTheSystemKeepsPerStart(baselineLog.CommandLine("--no-mail-window"));
    baselineLog.EndProcesses();

    const char* missing = "C:\\no\\such\\mailer.exe /check";
    // Wine opens a handle at the first message box of a process and keeps it.
    ASSERT_EQ(plugin.Execute(missing), EXECUTE_START_FAILED);
    const long heapBefore = heap.Outstanding();
    const size_t handlesBefore = CountOpenHandles();
    for (size_t i = 0; i < CALLS; ++i) {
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
    EXPECT_EQ(heap.Outstanding(), heapBefore) << "of " << heap.Allocations() << " blocks taken";
    EXPECT_EQ(heapBefore, heapAtLoad);
    EXPECT_GE(heap.Allocations(), static_cast<long>(CALLS * 5)) << "the probe did not see the plug-in's copies";
    // The bounded path runs in this program, not in the DLL: its starts count, its blocks do not.
    EXPECT_EQ(CountOpenHandles() - handlesBefore, 2 * CALLS * systemKeeps);
    EXPECT_EQ(watcher.Count(), static_cast<int>(2 * CALLS + 1));
}

}  // namespace
