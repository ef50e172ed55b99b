/*
 * Turns Ctrl+C and Ctrl+Break into a named manual-reset event while a ConsoleStop lives;
 * constructor and handler build the same name from the process ID, so the handler opens the event
 * the object created.
 */
#include "console_stop.h"

std::wstring StopEventName(DWORD pid)
{
    return L"Local\\tivorn_host-stop-" + std::to_wstring(pid);
}

BOOL WINAPI StopOnCtrlC(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    try {
        const UniqueHandle stop(OpenEventW(EVENT_MODIFY_STATE, FALSE, StopEventName(GetCurrentProcessId()).c_str()));
        if (stop) SetEvent(stop.get());
    } catch (...) {
        return FALSE;  // no exception may cross back into the system; the default handler ends the tool
    }
    return TRUE;
}

ConsoleStop::ConsoleStop() : event_(CreateEventW(nullptr, TRUE, FALSE, StopEventName(GetCurrentProcessId()).c_str()))
{
    SetConsoleCtrlHandler(StopOnCtrlC, TRUE);
}

ConsoleStop::~ConsoleStop()
{
    // Runs before event_ is closed, so the handler is unregistered while the event still exists.
    SetConsoleCtrlHandler(StopOnCtrlC, FALSE);
}
