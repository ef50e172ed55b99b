#include "started_programs.h"

#include "unique_resource.h"

#include <tlhelp32.h>

#include <algorithm>

namespace {

using ProcessSnapshot = UniqueFile;  // CreateToolhelp32Snapshot fails with INVALID_HANDLE_VALUE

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

bool CreationTime(HANDLE process, ULONGLONG& created)
{
    FILETIME creation{};
    FILETIME exit{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetProcessTimes(process, &creation, &exit, &kernel, &user)) return false;
    created = (static_cast<ULONGLONG>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
    return true;
}

ProgramFacts ReadProgram(HANDLE process, DWORD pid)
{
    ProgramFacts facts;
    facts.pid = pid;
    std::wstring image(32768, L'\0');
    DWORD length = static_cast<DWORD>(image.size());
    if (QueryFullProcessImageNameW(process, 0, &image[0], &length)) facts.image = image.substr(0, length);
    facts.running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    DWORD code = 0;
    // Asked only of a program that has ended: a running one reads as STILL_ACTIVE (259).
    facts.exitCodeKnown = !facts.running && GetExitCodeProcess(process, &code);
    facts.exitCode = facts.exitCodeKnown ? code : 0;
    return facts;
}

InputIdle AskInputIdle(HANDLE process)
{
    switch (WaitForInputIdle(process, 0)) {
    case 0: return InputIdle::Idle;
    case WAIT_TIMEOUT: return InputIdle::NotYet;
    default: return InputIdle::NoMessageQueue;  // a console program, or one that has ended
    }
}

struct Parent {
    DWORD pid;
    ULONGLONG created;
};

}  // namespace

StartedFacts ReadStartedFacts(HANDLE process, DWORD pid, bool askIdle)
{
    StartedFacts facts;
    facts.known = true;
    facts.program = ReadProgram(process, pid);
    if (askIdle) facts.idle = AskInputIdle(process);
    // A parent ID is only a number, which Windows gives to a new process once the old one and every
    // handle of it are gone: a child counts only when it began after the parent it names. This
    // tool's handle keeps the started program's own ID from being given away.
    std::vector<Parent> parents;
    ULONGLONG created = 0;
    if (CreationTime(process, created)) parents.push_back({pid, created});
    const std::vector<PROCESSENTRY32W> processes = Processes();
    for (size_t next = 0; next < parents.size(); ++next) {
        for (const PROCESSENTRY32W& entry : processes) {
            if (entry.th32ParentProcessID != parents[next].pid || entry.th32ProcessID == pid) continue;
            const bool seen = std::any_of(parents.begin(), parents.end(),
                                          [&](const Parent& known) { return known.pid == entry.th32ProcessID; });
            const UniqueHandle child(
                OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, entry.th32ProcessID));
            ULONGLONG childCreated = 0;
            if (seen || !child || !CreationTime(child.get(), childCreated) || childCreated < parents[next].created)
                continue;
            parents.push_back({entry.th32ProcessID, childCreated});
            ProgramFacts program = ReadProgram(child.get(), entry.th32ProcessID);
            if (program.image.empty()) program.image = entry.szExeFile;
            facts.startedByIt.push_back(program);
        }
    }
    return facts;
}
