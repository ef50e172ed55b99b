// tivorn_host.exe run from a test as a user runs it, and what it wrote read back as text.
#pragma once

#include "child_process.h"
#include "unique_resource.h"

#include <windows.h>

#include <string>

// The tool beside the tests, quoted, then the arguments as given.
std::string HostCommandLine(const std::string& arguments);

// "0x0001002A", as the tool prints a window handle.
std::string WindowHandleText(HWND window);

std::string Utf8(const std::wstring& wide);
std::wstring WideFromCodePage(const std::string& bytes, UINT codePage);

// The tool's redirected output as a user reads it from a file: in the code page it writes that
// in (the console's, else the ANSI one), or UTF-8 after a byte order mark; as UTF-8 here.
std::string ReadableHostOutput(const std::string& bytes);

// Windows counts a thread's windows as not responding once it has taken no message for 5 s; the
// test's own windows answer just before each run of the tool.
void AnswerMessages();

// The event Ctrl+C sets in a tool this process started (a watch, an execute), once the tool has made
// it; empty when none did within timeoutMs. Setting it is what the tool's Ctrl+C handler does.
UniqueHandle OpenHostStopEvent(DWORD timeoutMs);

// The tool run to its end, its output readable.
ChildResult RunHost(const std::string& arguments, DWORD timeoutMs = 60000, const char* folder = nullptr);
