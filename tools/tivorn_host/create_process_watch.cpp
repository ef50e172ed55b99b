#include "create_process_watch.h"

#include "module_patch.h"

#include <type_traits>

// What the replacement notes of the first call. The loader calls the replacement with no way to
// pass context, so it reaches the record through a named mapping of this process.
struct CreatedProcessRecord {
    volatile LONG state;  // NOTHING_YET, NOTING, NOTED
    BOOL created;
    DWORD pid;
    HANDLE process;  // duplicated for this tool; the plug-in closes its own
};

namespace {

constexpr LONG NOTHING_YET = 0;
constexpr LONG NOTING = 1;
constexpr LONG NOTED = 2;

constexpr wchar_t RECORD_NAME[] = L"Local\\tivorn_host-created-process-";
constexpr size_t NAME_SIZE = sizeof RECORD_NAME / sizeof RECORD_NAME[0] + 10;  // and a DWORD's 10 digits

// Written without allocating: the replacement must not throw, and runs inside the plug-in's call.
void RecordName(DWORD pid, wchar_t (&name)[NAME_SIZE])
{
    size_t length = 0;
    for (const wchar_t* c = RECORD_NAME; *c != L'\0'; ++c) name[length++] = *c;
    wchar_t digits[10];
    size_t count = 0;
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + pid % 10);
        pid /= 10;
    } while (pid != 0);
    while (count > 0) name[length++] = digits[--count];
    name[length] = L'\0';
}

void NoteCall(BOOL created, const PROCESS_INFORMATION* information) noexcept
{
    wchar_t name[NAME_SIZE];
    RecordName(GetCurrentProcessId(), name);
    const UniqueHandle mapping(OpenFileMappingW(FILE_MAP_WRITE, FALSE, name));
    if (!mapping) return;
    auto* record = static_cast<CreatedProcessRecord*>(
        MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, sizeof(CreatedProcessRecord)));
    if (record == nullptr) return;
    if (InterlockedCompareExchange(&record->state, NOTING, NOTHING_YET) == NOTHING_YET) {
        record->created = created;
        if (created && information != nullptr) {
            record->pid = information->dwProcessId;
            HANDLE own = nullptr;
            if (DuplicateHandle(GetCurrentProcess(), information->hProcess, GetCurrentProcess(), &own, 0, FALSE,
                                DUPLICATE_SAME_ACCESS))
                record->process = own;
        }
        InterlockedExchange(&record->state, NOTED);
    }
    UnmapViewOfFile(record);
}

// Calls on through this program's own import of CreateProcessA, which no hook touches; the last
// error is the system's, whatever noting the call did to it.
BOOL WINAPI WatchedCreateProcessA(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                                  LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                                  LPVOID environment, LPCSTR folder, LPSTARTUPINFOA startup,
                                  LPPROCESS_INFORMATION information)
{
    const BOOL created = CreateProcessA(application, commandLine, processAttributes, threadAttributes, inheritHandles,
                                        flags, environment, folder, startup, information);
    const DWORD error = GetLastError();
    NoteCall(created, information);
    SetLastError(error);
    return created;
}

static_assert(std::is_same<decltype(&WatchedCreateProcessA), decltype(&CreateProcessA)>::value,
              "the replacement has CreateProcessA's own type");

}  // namespace

CreateProcessWatch::CreateProcessWatch(HMODULE plugin) : plugin_(plugin)
{
    wchar_t name[NAME_SIZE];
    RecordName(GetCurrentProcessId(), name);
    mapping_.reset(
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(CreatedProcessRecord), name));
    // Another watch of this process would share the record: only one watches at a time.
    if (!mapping_ || GetLastError() == ERROR_ALREADY_EXISTS) return;
    record_ = static_cast<CreatedProcessRecord*>(
        MapViewOfFile(mapping_.get(), FILE_MAP_WRITE, 0, 0, sizeof(CreatedProcessRecord)));
    if (record_ == nullptr) return;  // a new mapping is zero-filled: nothing noted yet
    previous_ = PatchImport(plugin_, "kernel32.dll", "CreateProcessA", reinterpret_cast<void*>(WatchedCreateProcessA));
}

CreateProcessWatch::~CreateProcessWatch()
{
    if (previous_ != nullptr) PatchImport(plugin_, "kernel32.dll", "CreateProcessA", previous_);
    if (record_ == nullptr) return;
    if (InterlockedCompareExchange(&record_->state, NOTED, NOTED) == NOTED && record_->process != nullptr)
        CloseHandle(record_->process);
    UnmapViewOfFile(record_);
}

bool CreateProcessWatch::Started(DWORD& pid, HANDLE& process) const
{
    if (record_ == nullptr || InterlockedCompareExchange(&record_->state, NOTED, NOTED) != NOTED ||
        record_->process == nullptr)
        return false;
    pid = record_->pid;
    process = record_->process;
    return true;
}
