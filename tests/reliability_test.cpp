// The plug-in under load and faults: windows that come and go, hung and vanishing mail clients,
// calls from several threads at once, and many loads and unloads.
#include "case_name.h"
#include "clock.h"
#include "desktop_windows.h"
#include "leak_probes.h"
#include "mail_client.h"
#include "plugin_library.h"
#include "relied_on_values.h"
#include "standin_log.h"
#include "unique_resource.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Top-level windows of this process that a thread of its own creates, retitles and destroys,
// answering the plug-in's title reads between whiles.
class WindowChurnThread {
public:
    // The thread starts inside the constructor, so Run may be going before the constructor
    // returns. That is sound because thread_ is declared last: members are initialised in
    // declaration order, and both atomics are ready by then.
    WindowChurnThread() : thread_([this] { Run(); }) {}
    ~WindowChurnThread()
    {
        // The flag must be set before the join, or Run would never leave its loop. The wait lasts
        // at most the turn in progress plus the destruction of the remaining windows.
        stop_ = true;
        thread_.join();
    }
    unsigned long Rounds() const { return rounds_; }

private:
    void Run()
    {
        const char* const titles[] = {"Thread churn", "Thread churn - Quilpen", "Quilpen", "quilpen",
                                      "Inbox - Quilpen"};
        // Kept local to Run so that the windows are created and destroyed on this one thread;
        // Windows lets only the creating thread destroy a window.
        std::vector<std::unique_ptr<TestWindow>> windows(6);
        for (size_t turn = 0; !stop_; ++turn) {
            auto& slot = windows[turn % windows.size()];
            // The new window is built before the assignment destroys the slot's old one. With six
            // slots and five titles a slot's title moves on each time round: slot 0 gets titles[0]
            // on turn 0 and titles[1] on turn 6.
            slot = std::make_unique<TestWindow>(titles[turn % 5]);
            if (turn % 3 == 0) slot->AddChild(FRAME_CHILD_CLASS_NAME);
            // Every even turn changes the title of a live window, so a match can appear or vanish
            // without a window being created. Turn 0 goes from "Thread churn" to "Quilpen".
            if (turn % 2 == 0) SetWindowTextA(slot->handle(), titles[(turn + 2) % 5]);
            // PeekMessageA also delivers messages sent from other threads, even when the queue is
            // empty. Without this loop another thread's title read could block on these windows.
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
            ++rounds_;
        }
    }

    // Both atomics must stay declared above thread_, since the running thread uses them from its
    // first turn.
    std::atomic<bool> stop_{false};
    std::atomic<unsigned long> rounds_{0};
    std::thread thread_;
};

// churn is declared last and so destroyed first: its thread is joined before the logs and the
// plug-in go away.
TEST(WindowChurn, RetreiveAndTheWaitStayCorrectWhileWindowsComeAndGo)
{
    PluginLibrary plugin;
    StandInLog steady;
    steady.Start("--title \"Steady - Quilpen\"");
    StandInLog churner;
    churner.Start("--churn 120000", "churning ");
    WindowChurnThread churn;

    // A mail-client window is up all the while, so every call must find one. The calls go on until
    // the windows have churned a hundred times as well, however fast the DLL or the machine is.
    constexpr int LEAST_CALLS = 3000;
    constexpr unsigned long LEAST_ROUNDS = 100;
    const double giveUpMs = NowMs() + 15000;
    // The deadline counts only after the first 3000 calls. If 40 rounds are done by then, calls go
    // on until round 101 or until 15 seconds have passed since the loop began.
    for (int call = 0; call < LEAST_CALLS || (churn.Rounds() <= LEAST_ROUNDS && NowMs() < giveUpMs); ++call)
        ASSERT_EQ(plugin.Retrieve(), 0) << "call " << call;
    for (int wait = 0; wait < 300; ++wait) ASSERT_TRUE(WaitForMailClientWindow(0)) << "wait " << wait;
    EXPECT_GT(churn.Rounds(), LEAST_ROUNDS) << "the windows did not churn";
    churner.EndProcesses();
}

TEST(WindowChurn, WithoutASteadyMailClientEveryCallStillReturnsADefinedResult)
{
    PluginLibrary plugin;
    StandInLog churner;
    churner.Start("--churn 120000", "churning ");
    WindowChurnThread churn;
    int found = 0;
    for (int call = 0; call < 3000; ++call) {
        const int result = plugin.Retrieve();
        ASSERT_TRUE(result == 0 || result == 1) << result;
        // The comparison adds 1 for each call that returned 0, so found counts the calls that met
        // a mail client.
        found += result == 0;
    }
    EXPECT_GT(found, 0) << "mail-client titles come and go, some calls should meet one";
    churner.EndProcesses();
}

struct UnresponsiveCase {
    const char* name;
    const char* arguments;
    const char* until;
    // Also decides what the wait must return: true for 0, false for 1.
    int retrieveResult;
};

class UnresponsiveMailClient : public testing::TestWithParam<UnresponsiveCase> {};

// One clock covers both calls, so together they must finish in under two seconds. The hung client
// still counts as found, hence its expected 0.
TEST_P(UnresponsiveMailClient, RetreiveAndTheWaitReturnPromptly)
{
    PluginLibrary plugin;
    StandInLog standIn;
    standIn.Start(GetParam().arguments, GetParam().until);
    Sleep(100);  // a process that exits at once is gone by now
    const double start = NowMs();
    EXPECT_EQ(plugin.Retrieve(), GetParam().retrieveResult);
    EXPECT_EQ(WaitForMailClientWindow(0), GetParam().retrieveResult == 0);
    EXPECT_LT(NowMs() - start, 2000.0) << "the calls waited for the mail client";
}

INSTANTIATE_TEST_SUITE_P(Faults, UnresponsiveMailClient,
                         testing::Values(UnresponsiveCase{"HungUiThread", "--busy 8000", "busy ", 0},
                                         UnresponsiveCase{"ExitsAtOnce", "--exit", "cmdline ", 1}),
                         CaseName());

TEST(Concurrency, TextExportsFromEightThreadsAtOnce)
{
    PluginLibrary plugin;
    const char* identity = plugin.Identity();
    const char* about = plugin.About();
    const char* version = plugin.VersionText();
    std::atomic<bool> go{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < 20000; ++i) {
                // The pointers are compared on each pass, but only two of the texts; the About
                // text is compared once, after the threads have joined.
                if (plugin.Identity() != identity || plugin.About() != about || plugin.VersionText() != version ||
                    strcmp(identity, "Quilpen 32") != 0 || strcmp(version, "Version 1.0") != 0) {
                    ++wrong;
                }
            }
        });
    }
    // The threads spin until this is set, so their calls overlap instead of running one after
    // another as each thread starts.
    go = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_STREQ(about, "About Dll for Quilpen32");
}

TEST(Concurrency, RetreiveFromFourThreadsAtOnceReachesTheMailClientEveryTime)
{
    constexpr int THREADS = 4;
    constexpr int CALLS = 150;
    PluginLibrary plugin;
    StandInLog standIn;
    standIn.Start("");
    std::atomic<bool> go{false};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < CALLS; ++i) failed += plugin.Retrieve() != 0;
        });
    }
    go = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failed, 0);

    WaitUntil(
        10000, [&] { return standIn.Commands().size() >= size_t{THREADS * CALLS}; }, 50);
    // The wait above ends as soon as 600 commands are logged. This pause gives surplus ones time
    // to arrive, so that the exact count below can catch duplicates.
    Sleep(300);
    const std::vector<LoggedCommand> commands = standIn.Commands();
    EXPECT_EQ(commands.size(), size_t{THREADS * CALLS});
    for (const LoggedCommand& command : commands) {
        EXPECT_EQ(command.wParam, RETRIEVE_COMMAND);
        EXPECT_EQ(command.lParam, 0);
    }
}

TEST(Concurrency, ExecuteFromFourThreadsAtOnceStartsFourProcesses)
{
    constexpr int THREADS = 4;
    PluginLibrary plugin;
    std::vector<std::unique_ptr<StandInLog>> logs;
    std::vector<std::string> commandLines;
    for (int t = 0; t < THREADS; ++t) {
        logs.push_back(std::make_unique<StandInLog>());
        commandLines.push_back(logs.back()->CommandLine(""));
    }
    std::atomic<bool> go{false};
    // Each thread writes only its own element, so no lock is needed; -1 marks a call that stored
    // no result.
    std::vector<int> results(THREADS, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            results[static_cast<size_t>(t)] = plugin.Execute(commandLines[static_cast<size_t>(t)].c_str());
        });
    }
    go = true;
    for (std::thread& thread : threads) thread.join();
    std::set<std::string> pids;
    for (int t = 0; t < THREADS; ++t) {
        EXPECT_EQ(results[static_cast<size_t>(t)], EXECUTE_STARTED) << "thread " << t;
        const std::vector<std::string> started = logs[static_cast<size_t>(t)]->Lines("pid ");
        ASSERT_EQ(started.size(), 1u) << "thread " << t;
        pids.insert(started.front());
    }
    // The set merges equal lines, so a size of four means four different processes.
    EXPECT_EQ(pids.size(), size_t{THREADS});
}

struct LifetimeCase {
    const char* name;
    // False measures loading and unloading alone, so a leak seen only with true comes from the
    // calls.
    bool callExports;
};

class ModuleLifetime : public testing::TestWithParam<LifetimeCase> {};

TEST_P(ModuleLifetime, AThousandLoadsAndUnloadsLeaveMemoryAndHandlesFlat)
{
    const std::string path = DllUnderTest();
    // If the module were already loaded, each LoadLibraryA would only raise its reference count
    // and nothing would really be unloaded.
    ASSERT_EQ(GetModuleHandleA(path.c_str()), nullptr);
    const size_t handlesBefore = CountOpenHandles();
    if (const char* reason = CrtAllocationProbeUnavailable()) GTEST_SKIP() << reason;
    CrtAllocationProbe heap;
    for (int i = 0; i < 1000; ++i) {
        UniqueModule module(LoadLibraryA(path.c_str()));
        ASSERT_TRUE(module) << "load " << i;
        if (GetParam().callExports) {
            // Bound afresh on every pass, because pointers from an earlier load are invalid once
            // the module is unmapped.
            const PluginExports exports = BindExports(module.get());
            ASSERT_STREQ(exports.version(), "Version 1.0");
            ASSERT_NE(exports.retreive(), 0);
            ASSERT_EQ(exports.execute(nullptr), EXECUTE_START_FAILED);
        }
        // release() gives up ownership so that the module is freed once, here, where the result
        // can be checked. Until then the wrapper covers an early return from a failed assertion.
        ASSERT_TRUE(FreeLibrary(module.release()));
        ASSERT_EQ(GetModuleHandleA(path.c_str()), nullptr) << "still mapped after unload " << i;
    }
    EXPECT_EQ(heap.Outstanding(), 0) << "of " << heap.Allocations() << " blocks taken";
    EXPECT_EQ(CountOpenHandles(), handlesBefore);
}

INSTANTIATE_TEST_SUITE_P(LoadUnload, ModuleLifetime,
                         testing::Values(LifetimeCase{"WithoutCalls", false}, LifetimeCase{"WithCallsBetween", true}),
                         CaseName());

}  // namespace
