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

// What a key pressed at the end of the double-click listing asks for.
enum class KeyChoice { Nothing, SaveReport, Close };

// R (in any letter case, full-width too, as a Japanese input method may give it) saves a report;
// Enter closes. character is what the key types, virtualKey the key itself (0 for a byte read
// from redirected input).
KeyChoice ChoiceOfKey(wchar_t character, WORD virtualKey);

// A console input event: only a key going down chooses.
KeyChoice ChoiceOfInput(const INPUT_RECORD& record);

// Waits until the user presses R or Enter; Close when the input ends.
KeyChoice WaitForReportKeyOrEnter();

// Waits until the user presses Enter (or the input ends); keys pressed before are let go.
void WaitForEnter();
