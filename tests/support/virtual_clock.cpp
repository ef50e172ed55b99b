/*
 * Hook functions with the process-wide state behind them: the patched module's Sleep calls add
 * their milliseconds to one tick count, which its GetTickCount returns. The state is static, since
 * the hooks have plain WINAPI signatures and no object to carry it, so putting in a clock resets
 * it for everyone.
 */
#include "virtual_clock.h"

#include <atomic>
#include <stdexcept>

namespace {

constexpr DWORD START_TICKS = 0xFFFFFFFFu - 30000;  // 30 s before the wrap
constexpr DWORD REAL_MS_PER_SLEEP = 1;

std::atomic<DWORD> ticks{START_TICKS};
std::atomic<long> sleeps{0};
std::atomic<DWORD> parkPastMs{0xFFFFFFFFu};
HANDLE stuckEvent = nullptr;

DWORD WINAPI VirtualGetTickCount()
{
    return ticks;
}

void WINAPI VirtualSleep(DWORD ms)
{
    ++sleeps;
    // Unsigned arithmetic keeps the difference right across the wrap: a sum of 99 less START_TICKS
    // gives 30100.
    const DWORD elapsed = ticks.load() + ms - START_TICKS;
    if (elapsed > parkPastMs) {
        SetEvent(stuckEvent);
        for (;;) Sleep(INFINITE);
    }
    ticks += ms;
    Sleep(REAL_MS_PER_SLEEP);
}

HANDLE ResetClock()
{
    ticks = START_TICKS;
    sleeps = 0;
    parkPastMs = 0xFFFFFFFFu;
    stuckEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (stuckEvent == nullptr) throw std::runtime_error("CreateEventA failed");
    return stuckEvent;
}

}  // namespace

VirtualClock::VirtualClock(HMODULE module)
    : tickCount_(module, "kernel32.dll", "GetTickCount", reinterpret_cast<void*>(VirtualGetTickCount)),
      sleep_(module, "kernel32.dll", "Sleep", reinterpret_cast<void*>(VirtualSleep)), stuck_(ResetClock())
{
}

DWORD VirtualClock::ElapsedMs() const
{
    return ticks - START_TICKS;
}

long VirtualClock::Sleeps() const
{
    return sleeps;
}

void VirtualClock::Advance(DWORD ms)
{
    ticks += ms;
}

void VirtualClock::ParkPast(DWORD limitMs)
{
    parkPastMs = limitMs;
}
