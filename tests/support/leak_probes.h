// Probes for what a call leaves behind, that work under Wine as on Windows.
#pragma once

#include <stddef.h>

// GetProcessHandleCount reads 0 under Wine, so every handle value is asked about in turn.
size_t CountOpenHandles();

// Null when CrtAllocationProbe can watch this build's modules, else why not (for GTEST_SKIP).
// Only a program that takes its heap from msvcrt.dll, as MinGW builds do, can be probed: an MSVC
// build links its C runtime into each module, so no shared export is there to redirect.
const char* CrtAllocationProbeUnavailable();

// Counts the C runtime heap blocks that modules loaded while the probe lives take and give back,
// and can refuse some of them as a full heap would.
// Wine's _heapwalk does not see small blocks, so msvcrt.dll's own exports of malloc, calloc,
// realloc and free are pointed at counting wrappers; a module bound afterwards calls those.
// One probe at a time.
class CrtAllocationProbe {
public:
    CrtAllocationProbe();
    ~CrtAllocationProbe();
    CrtAllocationProbe(const CrtAllocationProbe&) = delete;
    CrtAllocationProbe& operator=(const CrtAllocationProbe&) = delete;

    long Outstanding() const;  // blocks taken and not given back
    long Allocations() const;  // blocks taken in all

    // Lets the next `succeed` allocations through, then refuses the `fail` after them.
    void RefuseAllocations(long succeed, long fail);
};
