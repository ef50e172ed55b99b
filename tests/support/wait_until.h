// Polls a condition until it holds or a limit of real time has passed.
#pragma once

#include "clock.h"

#include <windows.h>

// True as soon as done() is; false once limitMs have passed without it. done() is asked once more
// at the limit, so a condition met during the last sleep still counts.
template <typename Predicate>
bool WaitUntil(DWORD limitMs, Predicate done, DWORD pollMs = 10)
{
    const double deadline = NowMs() + limitMs;
    while (!done()) {
        if (NowMs() > deadline) return done();
        Sleep(pollMs);
    }
    return true;
}
