// Which quilpen32.dll the running programs really have loaded: every process whose modules
// include one of that name, in any letter case, with the file the loader mapped. Where the tool
// cannot look into a process it says so, and why, instead of counting it as one without.
#pragma once

#include "process_bitness.h"

#include <windows.h>

#include <string>
#include <vector>

constexpr wchar_t PLUGIN_MODULE_NAME[] = L"quilpen32.dll";

struct LoadedModuleFacts {
    std::wstring path;         // the file the loader mapped, as the process's module list has it
    std::wstring fileVersion;  // its VERSIONINFO's file version; empty without one
    std::string sha256;        // lower-case hex; empty when the file cannot be read
};

struct ProcessWithModule {
    DWORD pid = 0;
    std::wstring program;  // the program's path; the snapshot's file name when the path cannot be had
    ProcessBitness bitness;
    // Every module of that name: two files of one name from two folders can both be loaded.
    std::vector<LoadedModuleFacts> modules;
};

enum class UnseenReason {
    Ended,         // the process ended between the snapshot and the look
    CannotOpen,    // OpenProcess refused (5, access denied: a service, another user's or an elevated program)
    OtherBitness,  // a 64-bit process, and this tool runs as 32-bit on 64-bit Windows, which gives it no way in
    ListFailed,    // opened, but its module list could not be read
};

struct UnseenProcess {
    DWORD pid = 0;
    std::wstring exeName;  // the snapshot's file name
    std::wstring program;  // the program's path where the system gives it even so; empty otherwise
    ProcessBitness bitness;
    UnseenReason reason = UnseenReason::CannotOpen;
    DWORD error = 0;  // the system's error behind CannotOpen and ListFailed
};

// This tool's own process is left out: loading the DLL to read its exports puts one in it.
struct ModuleSurvey {
    bool processesListed = false;
    DWORD error = 0;                 // why the processes could not be listed
    size_t processesLookedInto = 0;  // whose module lists were read
    std::vector<ProcessWithModule> found;
    std::vector<UnseenProcess> unseen;
};

// Whether a tool of toolBits can read the module list of that process: a 32-bit program on
// 64-bit Windows cannot read a 64-bit process's (its 32-bit pointers do not reach that list);
// every other pair can, and a process of unknown bitness is tried.
bool CanListModulesOf(unsigned toolBits, const ProcessBitness& process);

ModuleSurvey SurveyProcessesWithModule(const std::wstring& moduleName);
ModuleSurvey SurveyLoadedPlugins();
