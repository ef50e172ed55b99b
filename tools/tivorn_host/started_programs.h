// The program Execute started and the programs it started in turn, read from this tool's own
// handle of it: its state and exit code even after it has ended, and whether it is idle yet.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct ProgramFacts {
    DWORD pid = 0;
    std::wstring image;  // the program file's full path; empty when it cannot be had
    bool running = false;
    bool exitCodeKnown = false;
    DWORD exitCode = 0;
};

// What WaitForInputIdle with no wait says of the started program: the plug-in's own idle wait
// ends once the program is idle, and at once for a program without a message queue.
enum class InputIdle { NotAsked, Idle, NotYet, NoMessageQueue };

struct StartedFacts {
    bool known = false;  // this tool saw the plug-in start a program
    ProgramFacts program;
    InputIdle idle = InputIdle::NotAsked;
    // The programs it started, and those they started, that were running when the survey looked.
    std::vector<ProgramFacts> startedByIt;
};

// The program Execute started and its own started programs. askIdle: ask WaitForInputIdle, which
// Wine answers by leaking a handle per call, so the caller asks only until it has an answer.
StartedFacts ReadStartedFacts(HANDLE process, DWORD pid, bool askIdle);
