// Ctrl+C and Ctrl+Break as an event that a command waits on. The console calls its handler on a
// thread of its own, with no way to pass context, so the handler reaches the event through a name
// made from this process's ID.
#pragma once

#include "unique_resource.h"

#include <windows.h>

#include <string>

// "Local\tivorn_host-stop-1234": the event's name for the process with that ID.
std::wstring StopEventName(DWORD pid);

// The handler: sets this process's stop event for Ctrl+C and Ctrl+Break, and leaves every other
// event (closing the console, logging off) to the next handler.
BOOL WINAPI StopOnCtrlC(DWORD event);

// While it lives, Ctrl+C and Ctrl+Break set event() instead of ending the process.
class ConsoleStop {
public:
    ConsoleStop();
    ~ConsoleStop();
    ConsoleStop(const ConsoleStop&) = delete;
    ConsoleStop& operator=(const ConsoleStop&) = delete;

    HANDLE event() const { return event_.get(); }

private:
    UniqueHandle event_;
};
