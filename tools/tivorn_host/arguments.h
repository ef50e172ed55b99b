// The command line of tivorn_host, checked strictly: anything it does not know is a usage error.
#pragma once

#include <windows.h>

#include <string>

enum class HostCommand { Help, Info, Retrieve, Execute, Windows, Watch };

struct HostArguments {
    HostCommand command = HostCommand::Help;
    std::string pluginPath;
    std::string commandLine;  // execute's
    bool dismissBox = false;
    DWORD dismissDelayMs = 0;
    bool all = false;        // windows and watch: also the windows without a title
    DWORD watchSeconds = 0;  // 0: until Ctrl+C
};

extern const char USAGE_TEXT[];

// False with the problem in words when argv is not a command line this tool takes.
bool ParseArguments(int argc, char** argv, HostArguments& arguments, std::string& problem);
