// A clock for one module, moved through its import table: its GetTickCount reads a virtual time
// that only its own Sleep calls advance, each of them sleeping 1 ms of real time. So a wait
// bounded at 100 s ends after a few hundred short polls.
#pragma once

#include "module_patch.h"
#include "unique_resource.h"

#include <windows.h>

// One at a time.
class VirtualClock {
public:
    // The virtual time starts just before GetTickCount's 49.7-day wrap, so a long wait crosses it.
    explicit VirtualClock(HMODULE module);
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    DWORD ElapsedMs() const;  // virtual time since the clock was put in
    long Sleeps() const;
    // Moves the virtual time on as if a call of the module's (a wait) had taken ms.
    void Advance(DWORD ms);

    // A Sleep call that would take the virtual time past limitMs parks its thread for good
    // instead, and Stuck() is signalled: a wait that never ends is then seen at once.
    void ParkPast(DWORD limitMs);
    HANDLE Stuck() const { return stuck_.get(); }

private:
    ImportHook tickCount_;
    ImportHook sleep_;
    UniqueHandle stuck_;  // made last, so the imports are put back if it cannot be had
};
