/*
 * Gathers the facts of the desktop and the started program, then judges them in a separate step
 * that takes all its facts as arguments, so made-up facts can go the same way.
 */
#include "survey.h"

#include <utility>

Survey TakeSurvey(const StartedProgramHandle* started)
{
    ProcessCache processes;
    std::vector<WindowFacts> windows = ReadDesktop(processes);
    StartedFacts startedFacts;
    // Without a started program the facts keep their defaults, with known false.
    if (started != nullptr) startedFacts = ReadStartedFacts(started->process, started->pid, started->askIdle);
    return Judge(ReadToolPlace(), std::move(windows), std::move(startedFacts));
}

Survey Judge(ToolPlace place, std::vector<WindowFacts> windows, StartedFacts started)
{
    Survey survey;
    survey.place = std::move(place);
    survey.windows = std::move(windows);
    survey.started = std::move(started);
    // One finding per window in the same order, so an index fits both lists; AnalyzeDesktop needs
    // them complete.
    for (const WindowFacts& facts : survey.windows) survey.findings.push_back(Analyze(facts));
    survey.desktop = AnalyzeDesktop(survey.windows, survey.findings, survey.place);
    return survey;
}

// The pointer goes into survey.windows: it is valid only while that survey lives and its list is
// unchanged.
const WindowFacts* TargetOf(const Survey& survey)
{
    return survey.desktop.target == NO_WINDOW ? nullptr : &survey.windows[survey.desktop.target];
}
