// The desktop's top-level windows in the order Retreive sees them, and how each is printed.
#pragma once

#include "near_miss.h"
#include "window_facts.h"

#include <windows.h>

#include <string>
#include <vector>

// Every top-level window, newest first as EnumWindows gives them.
std::vector<HWND> TopLevelWindows();

// An ANSI title on one line: a long one keeps its start and its end, control characters become ".".
std::string ShownTitle(const std::string& title);

// "0x0001002A  pid 312  hidden  15 bytes  "Inbox - Quilpen"": the title as the plug-in reads it.
std::string WindowLine(const WindowFacts& facts);

// Prints the lines below a window's own line: near-miss reasons, the characters the plug-in cannot
// read as the window holds them, and the last bytes read.
void PrintDetails(const WindowFacts& facts, const Explanation& explanation);

// The `windows` command; untitled windows only with all.
int ListWindows(bool all);
