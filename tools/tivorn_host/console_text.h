// Text output in every character a window title or a path may hold: on a console as the console
// shows it, redirected to a file or a pipe in the code page the user's own tools read there.
#pragma once

#include <windows.h>

#include <string>

// The code page redirected output is written in: the console's output code page (what chcp set;
// GetConsoleOutputCP gives 0 without a console), else the ANSI one. Not UTF-8: `more`, `findstr` and
// `type` read the console's code page (932 on a Japanese system) and would show UTF-8's Japanese as
// other characters.
UINT RedirectedOutputCodePage(UINT consoleOutputCodePage, UINT ansiCodePage);

// text in code page; a character the code page lacks becomes "<U+00EB>" instead of a look-alike
// or "?", so a path or title written to a file still names every character it has.
std::string EncodeForCodePage(const std::wstring& text, UINT codePage);

void Print(const std::wstring& text);
void PrintError(const std::wstring& text);

// ANSI-code-page bytes (titles as the plug-in reads them) and UTF-16 text as a window holds it.
void PrintAnsi(const std::string& text);
void PrintAnsiError(const std::string& text);
void PrintWide(const std::wstring& text);

// The bytes in the ANSI code page as UTF-16.
std::wstring WideFromAnsi(const std::string& text);
