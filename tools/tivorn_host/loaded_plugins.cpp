#include "loaded_plugins.h"

#include "file_hash.h"
#include "path_names.h"
#include "plugin_loader.h"
#include "process_facts.h"
#include "process_list.h"
#include "unique_resource.h"

// psapi.dll's own names (Vista on), not Windows 7's K32 aliases in kernel32.
#define PSAPI_VERSION 1
#include <psapi.h>

// The SDK's and MinGW-w64's psapi.h have it; Wine's, which the MSVC check compiles against, not.
#ifndef LIST_MODULES_ALL
#define LIST_MODULES_ALL 0x03  // LIST_MODULES_32BIT | LIST_MODULES_64BIT
#endif

#include <vector>

namespace {

// Every module, the 32-bit ones of a WOW64 process included when this tool is 64-bit; false with
// the error when the list cannot be read.
bool ListModules(HANDLE process, std::vector<HMODULE>& modules, DWORD& error)
{
    modules.resize(256);
    for (;;) {
        const DWORD bytes = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
        DWORD needed = 0;
        if (!EnumProcessModulesEx(process, modules.data(), bytes, &needed, LIST_MODULES_ALL)) {
            error = GetLastError();
            return false;
        }
        if (needed <= bytes) {
            modules.resize(needed / sizeof(HMODULE));
            return true;
        }
        modules.resize(needed / sizeof(HMODULE) + 16);  // more than fit: the process may load others meanwhile
    }
}

std::wstring ModuleBaseName(HANDLE process, HMODULE module)
{
    wchar_t name[MAX_PATH] = {};
    const DWORD length = GetModuleBaseNameW(process, module, name, MAX_PATH);
    return std::wstring(name, length);
}

std::wstring ModulePathIn(HANDLE process, HMODULE module)
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameExW(process, module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::wstring();
        if (length < path.size() - 1) return std::wstring(path.data(), length);
        path.resize(path.size() * 2);  // it may have been cut to fit
    }
}

bool HasEnded(HANDLE process)
{
    DWORD code = 0;
    return GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
}

UnseenProcess Unseen(const ListedProcess& listed, const std::wstring& program, const ProcessBitness& bitness,
                     UnseenReason reason, DWORD error)
{
    UnseenProcess unseen;
    unseen.pid = listed.pid;
    unseen.exeName = listed.exeName;
    unseen.program = program;
    unseen.bitness = bitness;
    unseen.reason = reason;
    unseen.error = error;
    return unseen;
}

// Looks into one process: found, looked into without the module, or not seen.
void LookInto(const ListedProcess& listed, const std::wstring& moduleName, ModuleSurvey& survey)
{
    // The limited right is granted even for most processes of another user or a higher level.
    const UniqueHandle limited(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, listed.pid));
    if (!limited) {
        const DWORD error = GetLastError();
        // A process id that names no process any more is an invalid parameter to OpenProcess.
        const UnseenReason reason = error == ERROR_INVALID_PARAMETER ? UnseenReason::Ended : UnseenReason::CannotOpen;
        survey.unseen.push_back(Unseen(listed, L"", ProcessBitness(), reason, error));
        return;
    }
    const std::wstring image = ProcessImagePath(limited.get());
    const std::wstring program = image.empty() ? listed.exeName : image;
    const ProcessBitness bitness = ReadProcessBitness(limited.get());
    if (HasEnded(limited.get())) {
        survey.unseen.push_back(Unseen(listed, image, bitness, UnseenReason::Ended, 0));
        return;
    }
    if (!CanListModulesOf(TOOL_BITS, bitness)) {
        survey.unseen.push_back(Unseen(listed, image, bitness, UnseenReason::OtherBitness, 0));
        return;
    }
    const UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, listed.pid));
    if (!process) {
        survey.unseen.push_back(Unseen(listed, image, bitness, UnseenReason::CannotOpen, GetLastError()));
        return;
    }
    std::vector<HMODULE> modules;
    DWORD error = 0;
    if (!ListModules(process.get(), modules, error)) {
        const UnseenReason reason = HasEnded(process.get()) ? UnseenReason::Ended : UnseenReason::ListFailed;
        survey.unseen.push_back(Unseen(listed, image, bitness, reason, error));
        return;
    }
    ++survey.processesLookedInto;
    ProcessWithModule found;
    for (const HMODULE module : modules) {
        if (!SameNameIgnoringCase(ModuleBaseName(process.get(), module), moduleName)) continue;
        LoadedModuleFacts facts;
        facts.path = ModulePathIn(process.get(), module);
        if (!facts.path.empty()) {
            facts.fileVersion = FileVersion(facts.path);
            facts.sha256 = Sha256OfFile(facts.path.c_str());
        }
        found.modules.push_back(facts);
    }
    if (found.modules.empty()) return;
    found.pid = listed.pid;
    found.program = program;
    found.bitness = bitness;
    survey.found.push_back(found);
}

}  // namespace

bool CanListModulesOf(unsigned toolBits, const ProcessBitness& process)
{
    return !(toolBits == 32 && process.known && process.bits == 64);
}

ModuleSurvey SurveyProcessesWithModule(const std::wstring& moduleName)
{
    ModuleSurvey survey;
    const ProcessList list = ListProcesses();
    survey.processesListed = list.taken;
    survey.error = list.error;
    for (const ListedProcess& listed : list.processes) {
        // Process 0 is the System Idle Process, which runs no program of its own.
        if (listed.pid == 0 || listed.pid == GetCurrentProcessId()) continue;
        LookInto(listed, moduleName, survey);
    }
    return survey;
}

ModuleSurvey SurveyLoadedPlugins()
{
    return SurveyProcessesWithModule(PLUGIN_MODULE_NAME);
}
