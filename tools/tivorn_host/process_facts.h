// What the system tells of the process behind a window: its program file and its integrity level.
#pragma once

#include <windows.h>

#include <string>

// SECURITY_MANDATORY_*_RID: 0x1000 low, 0x2000 medium, 0x3000 high (run as administrator), 0x4000 system.
struct IntegrityLevel {
    bool known = false;
    DWORD rid = 0;
};

struct ProcessFacts {
    std::wstring image;  // QueryFullProcessImageNameW's path; empty when it cannot be had
    IntegrityLevel integrity;
};

ProcessFacts ReadProcessFacts(DWORD pid);

// The program file of the process behind the handle (PROCESS_QUERY_LIMITED_INFORMATION suffices);
// empty when Windows does not say.
std::wstring ProcessImagePath(HANDLE process);
IntegrityLevel OwnIntegrityLevel();
