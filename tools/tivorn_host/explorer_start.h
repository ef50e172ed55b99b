// A double-click in Explorer gives the tool a console of its own, which closes when the tool ends.
#pragma once

#include <windows.h>

#include <stddef.h>

// How many processes share this tool's console (GetConsoleProcessList): 1 when Explorer or a
// shortcut gave it one of its own, more when it runs in a Command Prompt's; 0 without a console.
DWORD ProcessesOnConsole();

// Whether the tool takes the double-click path (list the windows, then wait for Enter): started
// without arguments on a console of its own. A shortcut that names a command runs that command.
bool IsDoubleClickStart(size_t argumentCount, DWORD processesOnConsole);

// Waits until the user presses Enter (or the input ends).
void WaitForEnter();
