// The entry point of every test program: GoogleTest with a watchdog, so a case that hangs (a wait
// that never ends, a call blocked on a stuck window) ends the program within half a minute instead of
// holding the run until CTest's own limit. The program then writes no result, which the runner
// reports as not finished, and the jobs it owns end the processes it started.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <string>

namespace {

constexpr DWORD DEFAULT_CASE_LIMIT_MS = 30000;  // the longest case takes about 5 s; six times that under load
constexpr char LIMIT_FLAG[] = "--case-time-limit=";
constexpr UINT HUNG_EXIT_CODE = 4;

class CaseWatchdog : public testing::EmptyTestEventListener {
public:
    explicit CaseWatchdog(DWORD limitMs) : limitMs_(limitMs)
    {
        thread_ = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
    }

private:
    void OnTestStart(const testing::TestInfo& test) override
    {
        name_ = std::string(test.test_suite_name()) + "." + test.name();
        startedTick_ = GetTickCount();
        running_ = true;
    }
    void OnTestEnd(const testing::TestInfo&) override { running_ = false; }

    static DWORD WINAPI Watch(void* self)
    {
        const CaseWatchdog& watchdog = *static_cast<CaseWatchdog*>(self);
        for (;;) {
            Sleep(250);
            if (!watchdog.running_ || GetTickCount() - watchdog.startedTick_ < watchdog.limitMs_) continue;
            fprintf(stderr, "\n[ WATCHDOG ] %s has run for more than %lu ms: ending the program\n",
                    watchdog.name_.c_str(), static_cast<unsigned long>(watchdog.limitMs_));
            fflush(stderr);
            // Not ExitProcess: the hung thread may hold a lock that the DLL detach notifications need.
            TerminateProcess(GetCurrentProcess(), HUNG_EXIT_CODE);
        }
    }

    const DWORD limitMs_;
    std::string name_;  // written before running_ is set, read only while it is
    std::atomic<DWORD> startedTick_{0};
    std::atomic<bool> running_{false};
    HANDLE thread_;  // runs until the program ends
};

// --case-time-limit=MS, taken out of the arguments before GoogleTest sees them.
DWORD TakeCaseLimit(int& argc, char** argv)
{
    DWORD limitMs = DEFAULT_CASE_LIMIT_MS;
    for (int i = 1; i < argc; ++i) {
        if (strncmp(argv[i], LIMIT_FLAG, sizeof LIMIT_FLAG - 1) != 0) continue;
        limitMs = static_cast<DWORD>(strtoul(argv[i] + sizeof LIMIT_FLAG - 1, nullptr, 10));
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        break;
    }
    return limitMs;
}

}  // namespace

int main(int argc, char** argv)
{
    const DWORD limitMs = TakeCaseLimit(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new CaseWatchdog(limitMs));  // GoogleTest owns it
    return RUN_ALL_TESTS();
}
