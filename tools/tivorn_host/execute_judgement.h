// What execute's surveys say, decided from them alone: what Execute waits for while it waits, and
// whose the window is that ended the wait. The words for both are execute_report's.
#pragma once

#include "survey.h"

// What Execute waits for, as far as a survey shows.
enum class WaitingFor {
    StartFailureBox,  // this tool's own message box is up: the plug-in's start-failure box
    StartNotSeen,     // no start of the plug-in's was seen (yet)
    ProgramEnded,     // the started program has ended; the window may still come from another
    ProgramNotIdle,   // WaitForInputIdle of the started program has not returned yet
    WindowOfProgram,  // the started program runs and is idle: Execute tests the windows
};
WaitingFor WhatExecuteWaitsFor(const Survey& survey);

// Whose the window is that ended Execute's wait.
enum class WindowOrigin { StartedProgram, StartedByIt, AlreadyThere, OtherProgram, NotKnown };
WindowOrigin OriginOf(const WindowFacts& window, const Survey& before, const StartedFacts& started);
