// EnumWindows as a system short of resources answers it, for one module through its import table:
// the first calls fail without calling back, the later ones are passed on.
#pragma once

#include "module_patch.h"

#include <windows.h>

#include <limits.h>

constexpr long FAILS_THROUGHOUT = LONG_MAX;

// One at a time.
class FailingEnumeration {
public:
    FailingEnumeration(HMODULE module, long failures);
    long Calls() const;  // the module's EnumWindows calls, failed or passed on

private:
    ImportHook hook_;
};
