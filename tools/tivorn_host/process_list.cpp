/*
 * Copies a Toolhelp snapshot of the running processes into a list, or gives the error that
 * prevented the snapshot.
 */
#include "process_list.h"

#include "unique_resource.h"

#include <tlhelp32.h>

namespace {

using ProcessSnapshot = UniqueFile;  // CreateToolhelp32Snapshot fails with INVALID_HANDLE_VALUE

}  // namespace

ProcessList ListProcesses()
{
    ProcessList list;
    const ProcessSnapshot snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        // Read at once, before another call can replace the thread's last error.
        list.error = GetLastError();
        return list;
    }
    list.taken = true;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless dwSize holds the structure's size.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        list.processes.push_back(ListedProcess{entry.th32ProcessID, entry.th32ParentProcessID, entry.szExeFile});
    }
    return list;
}
