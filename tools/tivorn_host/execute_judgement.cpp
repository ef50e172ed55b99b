/*
 * Two decisions that read only the surveys handed in: what Execute is waiting for now, and whose
 * window ended the wait. Each goes through its cases in a fixed order, and the first that fits is
 * the answer.
 */
#include "execute_judgement.h"

#include <algorithm>

namespace {

// The dialog class Windows gives a message box.
constexpr wchar_t MESSAGE_BOX_CLASS[] = L"#32770";

bool OwnMessageBoxUp(const Survey& survey)
{
    return std::any_of(survey.windows.begin(), survey.windows.end(), [&](const WindowFacts& window) {
        return window.pid == survey.place.pid && window.visible && window.className == MESSAGE_BOX_CLASS;
    });
}

}  // namespace

WaitingFor WhatExecuteWaitsFor(const Survey& survey)
{
    // The box outranks all that is known of a start. Below it, known is checked before program is
    // read, and idle counts only for a running program.
    if (OwnMessageBoxUp(survey)) return WaitingFor::StartFailureBox;
    const StartedFacts& started = survey.started;
    if (!started.known) return WaitingFor::StartNotSeen;
    if (!started.program.running) return WaitingFor::ProgramEnded;
    if (started.idle == InputIdle::NotYet) return WaitingFor::ProgramNotIdle;
    return WaitingFor::WindowOfProgram;
}

WindowOrigin OriginOf(const WindowFacts& window, const Survey& before, const StartedFacts& started)
{
    // Handle and process ID must both match, since Windows can give a destroyed window's handle to
    // a new one.
    const bool wasThere = std::any_of(before.windows.begin(), before.windows.end(), [&](const WindowFacts& earlier) {
        return earlier.window == window.window && earlier.pid == window.pid;
    });
    if (wasThere) return WindowOrigin::AlreadyThere;
    if (!started.known) return WindowOrigin::NotKnown;
    if (window.pid == started.program.pid) return WindowOrigin::StartedProgram;
    const bool startedByIt = std::any_of(started.startedByIt.begin(), started.startedByIt.end(),
                                         [&](const ProgramFacts& program) { return program.pid == window.pid; });
    return startedByIt ? WindowOrigin::StartedByIt : WindowOrigin::OtherProgram;
}
