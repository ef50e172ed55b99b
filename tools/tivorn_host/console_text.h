// Text output that shows ANSI-code-page bytes (code page 932 titles and messages) correctly
// both in a Windows console and when the output goes to a pipe or file (then as UTF-8).
#pragma once

#include <string>

void PrintAnsi(const std::string& text);
void PrintAnsiError(const std::string& text);
// Text as a window holds it (UTF-16), with characters no ANSI code page has.
void PrintWide(const std::wstring& text);
