#include "explorer_start.h"

#include <windows.h>

DWORD ProcessesOnConsole()
{
    DWORD processes[2] = {};
    return GetConsoleProcessList(processes, 2);
}

bool IsDoubleClickStart(size_t argumentCount, DWORD processesOnConsole)
{
    return argumentCount == 0 && processesOnConsole == 1;
}

void WaitForEnter()
{
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode)) {
        // Line input: the read returns once Enter is pressed.
        SetConsoleMode(input, mode | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
        wchar_t line[256];
        DWORD read = 0;
        ReadConsoleW(input, line, sizeof line / sizeof line[0], &read, nullptr);
        SetConsoleMode(input, mode);
        return;
    }
    for (char byte = 0; byte != '\n';) {
        DWORD read = 0;
        if (!ReadFile(input, &byte, 1, &read, nullptr) || read == 0) return;
    }
}
