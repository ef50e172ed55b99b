/*
 * Tells a double-click start from a command-line one, and waits for the key that ends such a run.
 * Both waits use GetConsoleMode to tell a console from redirected input: a console gets another
 * input mode for the wait and its old one back afterwards, while other input is read byte by byte.
 * Console events and redirected bytes meet in ChoiceOfKey, so one key mapping serves both.
 */
#include "explorer_start.h"

#include <windows.h>

DWORD ProcessesOnConsole()
{
    // Two slots are enough: with three processes the call stores none but still returns 3, and
    // IsDoubleClickStart only asks whether the count is 1.
    DWORD processes[2] = {};
    return GetConsoleProcessList(processes, 2);
}

bool IsDoubleClickStart(size_t argumentCount, DWORD processesOnConsole)
{
    return argumentCount == 0 && processesOnConsole == 1;
}

KeyChoice ChoiceOfKey(wchar_t character, WORD virtualKey)
{
    if (virtualKey == VK_RETURN || character == L'\r' || character == L'\n') return KeyChoice::Close;
    if (virtualKey == 'R' || character == L'r' || character == L'R' || character == L'\uFF52' || character == L'\uFF32')
        return KeyChoice::SaveReport;
    return KeyChoice::Nothing;
}

KeyChoice ChoiceOfInput(const INPUT_RECORD& record)
{
    // The type is tested first because the record's union holds a key event only for KEY_EVENT.
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return KeyChoice::Nothing;
    return ChoiceOfKey(record.Event.KeyEvent.uChar.UnicodeChar, record.Event.KeyEvent.wVirtualKeyCode);
}

KeyChoice WaitForReportKeyOrEnter()
{
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode)) {
        // One key at a time, not a line: R acts without Enter. Ctrl+C still ends the tool.
        SetConsoleMode(input,
                       (mode | ENABLE_PROCESSED_INPUT) & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
        KeyChoice choice = KeyChoice::Nothing;
        while (choice == KeyChoice::Nothing) {
            INPUT_RECORD record{};
            DWORD read = 0;
            // A failed read counts as Close; otherwise this loop would spin forever.
            if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) choice = KeyChoice::Close;
            else choice = ChoiceOfInput(record);
        }
        SetConsoleMode(input, mode);
        return choice;
    }
    for (;;) {
        char byte = 0;
        DWORD read = 0;
        if (!ReadFile(input, &byte, 1, &read, nullptr) || read == 0) return KeyChoice::Close;
        // Without the unsigned step a signed char 0xE9 would widen to 0xFFE9.
        const KeyChoice choice = ChoiceOfKey(static_cast<wchar_t>(static_cast<unsigned char>(byte)), 0);
        if (choice != KeyChoice::Nothing) return choice;
    }
}

void WaitForEnter()
{
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode)) {
        // An Enter pressed while the report was being made would close the window before its path was read.
        FlushConsoleInputBuffer(input);
        // Line input: the read returns once Enter is pressed.
        SetConsoleMode(input, mode | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
        wchar_t line[256];
        DWORD read = 0;
        ReadConsoleW(input, line, sizeof line / sizeof line[0], &read, nullptr);
        SetConsoleMode(input, mode);
        return;
    }
    // Only a line feed ends this wait; a carriage return before it is read past.
    for (char byte = 0; byte != '\n';) {
        DWORD read = 0;
        if (!ReadFile(input, &byte, 1, &read, nullptr) || read == 0) return;
    }
}
