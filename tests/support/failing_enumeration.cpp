/*
 * Fails the first EnumWindows calls of a hooked module and forwards the later ones, keeping both
 * counters in globals that the constructor resets.
 */
#include "failing_enumeration.h"

#include <atomic>

namespace {

std::atomic<long> failuresLeft{0};
std::atomic<long> calls{0};

BOOL WINAPI FailingEnumWindows(WNDENUMPROC callback, LPARAM parameter)
{
    ++calls;
    if (failuresLeft > 0) {
        // With failures = 2, calls one and two fail and the third is forwarded.
        --failuresLeft;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    return EnumWindows(callback, parameter);
}

}  // namespace

FailingEnumeration::FailingEnumeration(HMODULE module, long failures)
    : hook_(module, "user32.dll", "EnumWindows", reinterpret_cast<void*>(FailingEnumWindows))
{
    failuresLeft = failures;
    calls = 0;
}

long FailingEnumeration::Calls() const
{
    return calls;
}
