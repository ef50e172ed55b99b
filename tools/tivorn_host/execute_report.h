// What `execute` says before, while and after the plug-in's Execute runs, from surveys alone, laid
// out in the columns given.
#pragma once

#include "execute_judgement.h"
#include "messages.h"
#include "survey.h"
#include "unquoted_program.h"

#include <string>
#include <vector>

constexpr double STILL_WAITING_EVERY_MS = 3000;

// The still-waiting lines due after waitedMs: one for every 3 s of the wait, whenever the thread
// that prints them gets to run, so a late line does not put off the ones after it.
unsigned StillWaitingLinesDue(double waitedMs);

// How long after waitedMs the next of those lines is due.
double MsUntilNextStillWaitingLine(double waitedMs);

// Before Execute is called: the command line as the plug-in gets it, what an unquoted path with
// blanks makes Windows try (existing: those of the paths tried first that exist now), what
// Execute will wait for, and a passing window already up.
struct ExecuteStart {
    std::wstring given;  // the command line in the ANSI code page, as the plug-in gets it
    unsigned ansiCodePage;
    bool lostCharacters;  // characters the ANSI code page lacks became others
    UnquotedProgram unquoted;
    std::vector<std::wstring> existing;
};
std::vector<std::wstring> ExecuteStartLines(Language language, const ExecuteStart& start, const Survey& before,
                                            size_t columns);

// What Execute waits for, as far as the survey shows: the start-failure box on screen, the started
// program not idle yet, or a window that passes.
std::wstring StillWaitingLine(Language language, const Survey& survey, unsigned seconds, size_t columns);

// Said once, as soon as the started program has ended.
std::wstring StartedProgramEndedLine(Language language, const ProgramFacts& program, size_t columns);

// Ctrl+C stopped the wait before Execute returned.
std::wstring InterruptedLine(Language language, double waitedMs, int exitCode, size_t columns);

// After Execute returned: its result and what it means, the window that ended the wait and whose
// it is, or, when none came up in time, the started programs' own windows.
std::vector<std::wstring> ExecuteReportLines(Language language, int result, double elapsedMs, const Survey& before,
                                             const Survey& after, size_t columns);
