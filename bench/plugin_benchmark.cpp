// What the plug-in costs, side by side with what a user could write instead, under one run:
//   - Retreive against the bare window walk (EnumWindows + GetWindowTextA into the title buffer)
//     with N other top-level windows owned by another process;
//   - how soon the window wait notices a mail-client window that appears at a random moment;
//   - what Execute adds after the mail client's window appears;
//   - heap blocks taken per Retreive, and the size of the DLL.
// Every figure is a median (or a distribution) of repeated runs.
#include "clock.h"
#include "leak_probes.h"
#include "mail_client.h"
#include "plugin_library.h"
#include "standin_log.h"

#include <windows.h>

#include <stdio.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const size_t index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

BOOL CALLBACK ReadTitleOnly(HWND window, LPARAM)
{
    char title[TITLE_BUFFER_BYTES];
    GetWindowTextA(window, title, sizeof title);
    return TRUE;
}

// The walk a user could write instead: every title read, nothing else.
void BareWalk()
{
    EnumWindows(ReadTitleOnly, 0);
}

BOOL CALLBACK CountWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<size_t*>(count);
    return TRUE;
}

size_t TopLevelWindowCount()
{
    size_t count = 0;
    EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

struct WalkFigures {
    int others;
    size_t windows;
    double retrieveMs;
    double bareMs;
    double ratio;  // the median of each pair's ratio
};

WalkFigures MeasureWalk(const PluginLibrary& plugin, int others)
{
    constexpr int PAIRS = 80;
    // The mail client opens its main window first and the others after, so the others come
    // before it in enumeration order.
    StandInLog desktop;
    desktop.Start("--title \"Inbox - Quilpen\" --extra-windows " + std::to_string(others), "window ", 300000);
    Sleep(200);
    std::vector<double> retrieve;
    std::vector<double> bare;
    std::vector<double> ratios;
    const auto timed = [](const auto& call) {
        const double start = NowMs();
        call();
        return NowMs() - start;
    };
    // One call of each back to back, so wineserver's slow and fast spells fall on both alike; each
    // goes first in every other pair, so neither gains from the other warming the server.
    for (int pair = 0; pair < PAIRS; ++pair) {
        double retrieveMs = 0;
        double bareMs = 0;
        if (pair % 2 == 0) {
            retrieveMs = timed([&] { plugin.Retrieve(); });
            bareMs = timed(BareWalk);
        } else {
            bareMs = timed(BareWalk);
            retrieveMs = timed([&] { plugin.Retrieve(); });
        }
        retrieve.push_back(retrieveMs);
        bare.push_back(bareMs);
        ratios.push_back(retrieveMs / bareMs);
    }
    return {others, TopLevelWindowCount(), Percentile(retrieve, 0.5), Percentile(bare, 0.5), Percentile(ratios, 0.5)};
}

struct Distribution {
    double median;
    double p99;
    double max;
};

Distribution Summarise(const std::vector<double>& values)
{
    return {Percentile(values, 0.5), Percentile(values, 0.99), *std::max_element(values.begin(), values.end())};
}

// From the stand-in's window appearing (after a random delay) to the wait's return.
std::vector<double> MeasureWaitNotice(int samples, std::mt19937& random)
{
    std::uniform_int_distribution<int> delay(50, 900);
    std::vector<double> notice;
    for (int i = 0; i < samples; ++i) {
        StandInLog standIn;
        standIn.Start("--delay " + std::to_string(delay(random)), "idle ");
        if (!WaitForMailClientWindow(10000)) continue;
        const double returned = NowMs();
        // Logged just before the window is made, so no return can come before it.
        const double appeared = standIn.TimeOf("creating ");
        if (appeared > 0) notice.push_back(returned - appeared);
    }
    return notice;
}

// From the stand-in's window appearing to Execute returning.
std::vector<double> MeasureExecuteOverhead(const PluginLibrary& plugin, int samples, std::mt19937& random)
{
    std::uniform_int_distribution<int> delay(50, 900);
    std::vector<double> overhead;
    for (int i = 0; i < samples; ++i) {
        StandInLog standIn;
        if (plugin.Execute(standIn.CommandLine("--delay " + std::to_string(delay(random))).c_str()) !=
            EXECUTE_STARTED) {
            continue;
        }
        const double returned = NowMs();
        const double appeared = standIn.TimeOf("creating ");
        if (appeared > 0) overhead.push_back(returned - appeared);
    }
    return overhead;
}

double EnumerationMs()
{
    const double start = NowMs();
    FindMailClientWindow();
    return NowMs() - start;
}

}  // namespace

int main(int argc, char** argv)
{
    const int samples = argc > 1 ? atoi(argv[1]) : 40;
    std::mt19937 random(20261222);

    const char* heapProbeUnavailable = CrtAllocationProbeUnavailable();
    std::optional<CrtAllocationProbe> heap;
    if (heapProbeUnavailable == nullptr) heap.emplace();  // before the DLL loads, so its every block is seen
    PluginLibrary plugin;

    printf("Retreive against the bare walk (EnumWindows + GetWindowTextA into %d bytes), medians of 80 back-to-back "
           "pairs;\nratio: the median of each pair's ratio\n",
           TITLE_BUFFER_BYTES);
    printf("%8s %9s %14s %14s %8s %16s\n", "others", "windows", "Retreive ms", "bare walk ms", "ratio",
           "Retreive us/win");
    for (int others : {100, 1000, 5000}) {
        const WalkFigures f = MeasureWalk(plugin, others);
        printf("%8d %9zu %14.3f %14.3f %8.3f %16.2f\n", f.others, f.windows, f.retrieveMs, f.bareMs, f.ratio,
               1000.0 * f.retrieveMs / static_cast<double>(f.windows));
    }

    if (heap) {
        const long before = heap->Allocations();
        constexpr int HEAP_CALLS = 1000;
        {
            StandInLog standIn;
            standIn.Start("");
            for (int i = 0; i < HEAP_CALLS; ++i) plugin.Retrieve();
        }
        printf("\nheap blocks taken by %d Retreive calls: %ld (%.3f a call)\n", HEAP_CALLS,
               heap->Allocations() - before, static_cast<double>(heap->Allocations() - before) / HEAP_CALLS);
    } else {
        printf("\nheap blocks taken by Retreive: not measured, %s\n", heapProbeUnavailable);
    }

    const double enumeration = EnumerationMs();
    const Distribution wait = Summarise(MeasureWaitNotice(samples, random));
    const Distribution execute = Summarise(MeasureExecuteOverhead(plugin, samples, random));
    printf("\nfrom the mail-client window appearing to the return, %d samples, ms (target p99 <= %lu + one "
           "enumeration = %.1f)\n",
           samples, POLL_INTERVAL_MS, static_cast<double>(POLL_INTERVAL_MS) + enumeration);
    printf("%-28s %8s %8s %8s\n", "", "median", "p99", "max");
    printf("%-28s %8.1f %8.1f %8.1f\n", "window wait", wait.median, wait.p99, wait.max);
    printf("%-28s %8.1f %8.1f %8.1f\n", "Execute", execute.median, execute.p99, execute.max);

    WIN32_FILE_ATTRIBUTE_DATA file{};
    GetFileAttributesExA(DllUnderTest().c_str(), GetFileExInfoStandard, &file);
    printf("\nquilpen32.dll: %lu bytes\n", file.nFileSizeLow);
    return 0;
}
