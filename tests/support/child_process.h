// Runs a program to its end and collects what it wrote to stdout and stderr.
#pragma once

#include <windows.h>

#include <string>

struct ChildResult {
    DWORD exitCode;      // 999 when the time limit ended the child
    std::string output;  // stdout and stderr together
    bool timedOut;
};

// The child and everything it starts run in a job that ends them all when this returns, and the
// limit counts from the start: a child that hangs, or a process it started that holds the output
// pipe open, ends the run at the limit instead of blocking it. currentDirectory: the child's
// current folder (null: this process's).
ChildResult RunToEnd(const std::string& commandLine, DWORD timeoutMs = 60000, const char* currentDirectory = nullptr);

// One argument for a command line: a quote inside it, and the backslashes before one, escaped.
std::string AsOneArgument(const std::string& text);
