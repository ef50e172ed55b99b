// The tool's commands as one table, and a command line run through it: what wmain does, open to
// tests that drive the tool in their own process.
#pragma once

#include <string>
#include <vector>

// Runs the command the words (argv without the program name) name and returns the exit code.
int RunTool(const std::vector<std::wstring>& words);
