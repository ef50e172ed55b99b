// Where this tool runs: a program sees only the windows of its own session and desktop, and Windows
// drops a post from it to a program of a higher integrity level.
#pragma once

#include "process_facts.h"

#include <windows.h>

#include <string>

struct ToolPlace {
    DWORD pid = 0;  // this tool's own process: a message box of its own is the plug-in's
    bool sessionKnown = false;
    DWORD session = 0;
    std::wstring station;  // "WinSta0"; empty when it cannot be had
    std::wstring desktop;  // "Default"; empty when it cannot be had
    IntegrityLevel integrity;
};

ToolPlace ReadToolPlace();
