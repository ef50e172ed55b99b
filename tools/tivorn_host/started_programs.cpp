#include "started_programs.h"

#include "process_facts.h"
#include "process_list.h"
#include "unique_resource.h"

#include <algorithm>

namespace {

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
    facts.image = ProcessImagePath(process);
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
    const std::vector<ListedProcess> processes = ListProcesses().processes;
    for (size_t next = 0; next < parents.size(); ++next) {
        for (const ListedProcess& entry : processes) {
            if (entry.parentPid != parents[next].pid || entry.pid == pid) continue;
            const bool seen = std::any_of(parents.begin(), parents.end(),
                                          [&](const Parent& known) { return known.pid == entry.pid; });
            const UniqueHandle child(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, entry.pid));
            ULONGLONG childCreated = 0;
            if (seen || !child || !CreationTime(child.get(), childCreated) || childCreated < parents[next].created)
                continue;
            parents.push_back({entry.pid, childCreated});
            ProgramFacts program = ReadProgram(child.get(), entry.pid);
            if (program.image.empty()) program.image = entry.exeName;
            facts.startedByIt.push_back(program);
        }
    }
    return facts;
}
