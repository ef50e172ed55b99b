// The programs Execute started from inside this process, found by their parent process ID, and
// their windows: what a user needs to see when no mail-client window came up.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct StartedProgram {
    DWORD pid;
    std::wstring name;  // the program file's name, as the process list has it
};

class StartedPrograms {
public:
    StartedPrograms();

    // Adds the processes started since this one, by it or by a program it started, that are not
    // known yet. A process ID seen again belongs to the program first seen with it.
    void Survey();

    const std::vector<StartedProgram>& seen() const { return seen_; }

private:
    FILETIME ownStart_{};
    std::vector<StartedProgram> seen_;
};

// Whether the process with that ID is still running.
bool IsRunning(DWORD pid);

// The top-level windows of the process, in enumeration order.
std::vector<HWND> TopLevelWindowsOf(DWORD pid);
