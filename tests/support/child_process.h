// Runs a program to its end and collects what it wrote to stdout and stderr.
#pragma once

#include <windows.h>

#include <string>

struct ChildResult {
    DWORD exitCode;
    std::string output;  // stdout and stderr together
};

// currentDirectory: the child's current folder (null: this process's).
ChildResult RunToEnd(const std::string& commandLine, DWORD timeoutMs = 60000, const char* currentDirectory = nullptr);
