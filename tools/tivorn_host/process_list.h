// Every process on the machine at one moment, as the Toolhelp snapshot lists them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct ListedProcess {
    DWORD pid = 0;
    DWORD parentPid = 0;
    std::wstring exeName;  // the program file's name, without its folder
};

struct ProcessList {
    bool taken = false;
    DWORD error = 0;  // why there is no snapshot
    std::vector<ListedProcess> processes;
};

ProcessList ListProcesses();
