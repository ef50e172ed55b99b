// One reading of the desktop and what the analysis makes of it, for every command: each window's
// facts and findings in the order Retreive tests them, the desktop's findings, where this tool
// runs, and the program Execute started. Nothing is read again while any of it is printed.
#pragma once

#include "analysis.h"
#include "started_programs.h"
#include "tool_place.h"
#include "window_facts.h"

#include <windows.h>

#include <vector>

struct Survey {
    ToolPlace place;
    std::vector<WindowFacts> windows;
    std::vector<Findings> findings;  // one per window
    DesktopFindings desktop;
    StartedFacts started;
};

// The program the plug-in started, which the survey reads as well: this tool's own handle of it.
struct StartedProgramHandle {
    HANDLE process;
    DWORD pid;
    bool askIdle;  // see ReadStartedFacts
};

// The only place the desktop is read: every window, its process, this tool's place, and the
// started program when there is one.
Survey TakeSurvey(const StartedProgramHandle* started = nullptr);

// The findings on facts read (or made up in a test): the part of a survey that reads nothing.
Survey Judge(ToolPlace place, std::vector<WindowFacts> windows, StartedFacts started = {});

// The window Retreive would post to, or null.
const WindowFacts* TargetOf(const Survey& survey);
