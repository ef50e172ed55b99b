// Where this tool runs: a program sees only the windows of its own session and desktop.
#pragma once

#include <windows.h>

#include <string>

struct SessionFacts {
    bool sessionKnown = false;
    DWORD session = 0;
    std::wstring desktop;  // "WinSta0\Default"; empty when it cannot be had
};

SessionFacts ReadSessionFacts();
