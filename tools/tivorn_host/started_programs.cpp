#include "started_programs.h"

#include "unique_resource.h"

#include <tlhelp32.h>

#include <algorithm>

namespace {

using ProcessSnapshot = UniqueFile;  // CreateToolhelp32Snapshot fails with INVALID_HANDLE_VALUE

bool StartTime(DWORD pid, FILETIME& start)
{
    const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    FILETIME exit{};
    FILETIME kernel{};
    FILETIME user{};
    return process && GetProcessTimes(process.get(), &start, &exit, &kernel, &user);
}

std::vector<PROCESSENTRY32W> Processes()
{
    std::vector<PROCESSENTRY32W> processes;
    const ProcessSnapshot snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        processes.push_back(entry);
    }
    return processes;
}

struct WindowsOfProcess {
    DWORD pid;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindowOf(HWND window, LPARAM parameter)
{
    try {
        auto& search = *reinterpret_cast<WindowsOfProcess*>(parameter);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid == search.pid) search.windows.push_back(window);
        return TRUE;
    } catch (...) {
        return FALSE;  // no exception may cross back into the system
    }
}

}  // namespace

StartedPrograms::StartedPrograms()
{
    GetSystemTimeAsFileTime(&since_);
    for (const PROCESSENTRY32W& process : Processes()) {
        if (process.th32ParentProcessID == GetCurrentProcessId()) before_.push_back(process.th32ProcessID);
    }
}

void StartedPrograms::Survey()
{
    const std::vector<PROCESSENTRY32W> processes = Processes();
    std::vector<DWORD> parents(seen_.size());
    std::transform(seen_.begin(), seen_.end(), parents.begin(),
                   [](const StartedProgram& program) { return program.pid; });
    parents.push_back(GetCurrentProcessId());
    // A parent ID is only a number: a process that started before the survey began and names one of
    // these as its parent had a parent that ended and whose ID went to one of these.
    for (bool grew = true; grew;) {
        grew = false;
        for (const PROCESSENTRY32W& process : processes) {
            const DWORD pid = process.th32ProcessID;
            const bool known = std::find(parents.begin(), parents.end(), pid) != parents.end() ||
                               std::find(before_.begin(), before_.end(), pid) != before_.end();
            const bool child = std::find(parents.begin(), parents.end(), process.th32ParentProcessID) != parents.end();
            FILETIME start{};
            if (known || !child || !StartTime(pid, start) || CompareFileTime(&start, &since_) < 0) continue;
            parents.push_back(pid);
            seen_.push_back(StartedProgram{pid, process.szExeFile});
            grew = true;
        }
    }
}

bool IsRunning(DWORD pid)
{
    const UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
    return process && WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

std::vector<HWND> TopLevelWindowsOf(DWORD pid)
{
    WindowsOfProcess search{pid, {}};
    EnumWindows(CollectWindowOf, reinterpret_cast<LPARAM>(&search));
    return search.windows;
}
