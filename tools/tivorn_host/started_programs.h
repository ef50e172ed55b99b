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
    // Notes the time and the processes this one has already started: a console's conhost.exe is
    // one of them, and no program Execute starts.
    StartedPrograms();

    // Adds the processes started since then, by this process or by a program it started, that are
    // not known yet.
    void Survey();

    const std::vector<StartedProgram>& seen() const { return seen_; }

private:
    FILETIME since_{};
    std::vector<DWORD> before_;
    std::vector<StartedProgram> seen_;
};

// Whether the process with that ID is still running.
bool IsRunning(DWORD pid);

// The top-level windows of the process, in enumeration order.
std::vector<HWND> TopLevelWindowsOf(DWORD pid);
