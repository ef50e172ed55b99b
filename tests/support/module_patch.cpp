/*
 * Redirects calls by rewriting the tables of a module already loaded in memory: an import slot
 * changes one module's calls, an export entry changes what later lookups in the DLL resolve to.
 * Both routes find their tables through Directory and At, which turn offsets in the image into
 * pointers from the module's base. Both write through WriteProtected and hand back the old
 * address, so that a caller can put it back.
 */
#include "module_patch.h"

#include <string.h>

namespace {

const IMAGE_DATA_DIRECTORY& Directory(HMODULE module, int index)
{
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const auto* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    return nt->OptionalHeader.DataDirectory[index];
}

template <typename T>
T* At(HMODULE module, DWORD rva)
{
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + rva);
}

template <typename T>
void WriteProtected(T* slot, T value)
{
    DWORD previous = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous);
    *slot = value;
    // VirtualProtect fails when its last argument is null, so previous doubles as the output of
    // the call that restores it.
    VirtualProtect(slot, sizeof *slot, previous, &previous);
}

#ifdef _WIN64
// An export holds a 32-bit offset from its DLL, so a far target needs a jump placed above the DLL.
void* ReachableFrom(HMODULE dll, void* target)
{
    const ULONG_PTR base = reinterpret_cast<ULONG_PTR>(dll);
    // Candidates step by 64 KB, the granularity of reservations, and stay within 2 GB of the base
    // so that the offset fits 32 bits. A base of 0x180000000 tries 0x190000000, then 0x190010000;
    // an address already in use just moves on to the next.
    for (ULONG_PTR candidate = (base + 0x10000000) & ~ULONG_PTR{0xFFFF}; candidate < base + 0x7FFF0000;
         candidate += 0x10000) {
        BYTE* stub = static_cast<BYTE*>(
            VirtualAlloc(reinterpret_cast<void*>(candidate), 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
        if (stub == nullptr) continue;
        const BYTE jump[] = {0xFF, 0x25, 0, 0, 0, 0};  // jmp qword ptr [rip+0], the address follows
        memcpy(stub, jump, sizeof jump);
        memcpy(stub + sizeof jump, &target, sizeof target);
        return stub;
    }
    return nullptr;
}
#else
void* ReachableFrom(HMODULE, void* target)
{
    return target;  // a 32-bit offset wraps around the whole 32-bit address space
}
#endif

}  // namespace

void* PatchImport(HMODULE module, const char* dll, const char* function, void* replacement)
{
    const IMAGE_DATA_DIRECTORY& directory = Directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
    for (auto* entry = At<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress); entry->Name != 0; ++entry) {
        if (lstrcmpiA(At<char>(module, entry->Name), dll) != 0) continue;
        // The two arrays run in parallel: the first keeps the names, the second holds the
        // addresses the loader filled in.
        auto* names = At<IMAGE_THUNK_DATA>(module, entry->OriginalFirstThunk);
        auto* slots = At<IMAGE_THUNK_DATA>(module, entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal carries no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = At<IMAGE_IMPORT_BY_NAME>(module, static_cast<DWORD>(names->u1.AddressOfData));
            if (strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            void* previous = reinterpret_cast<void*>(slots->u1.Function);
            WriteProtected(&slots->u1.Function, reinterpret_cast<decltype(slots->u1.Function)>(replacement));
            return previous;
        }
    }
    return nullptr;
}

void* PatchExport(HMODULE dll, const char* function, void* replacement)
{
    const IMAGE_DATA_DIRECTORY& directory = Directory(dll, IMAGE_DIRECTORY_ENTRY_EXPORT);
    auto* table = At<IMAGE_EXPORT_DIRECTORY>(dll, directory.VirtualAddress);
    auto* functions = At<DWORD>(dll, table->AddressOfFunctions);
    const auto* names = At<DWORD>(dll, table->AddressOfNames);
    const auto* ordinals = At<WORD>(dll, table->AddressOfNameOrdinals);
    for (DWORD n = 0; n < table->NumberOfNames; ++n) {
        if (strcmp(At<char>(dll, names[n]), function) != 0) continue;
        // A name's index is not its function's index: if ordinals[3] is 7, the third-index name
        // belongs to functions[7].
        DWORD* slot = &functions[ordinals[n]];
        void* previous = At<BYTE>(dll, *slot);
        void* target = replacement;
        // The subtraction is unsigned, so a target below the DLL wraps to a huge value and takes
        // the stub as well. Restoring the original address gives back its old small offset and
        // needs no stub.
        if (reinterpret_cast<ULONG_PTR>(target) - reinterpret_cast<ULONG_PTR>(dll) > 0xFFFFFFFFu) {
            target = ReachableFrom(dll, replacement);
            // Leaves before the write, so the export stays as it was.
            if (target == nullptr) return nullptr;
        }
        WriteProtected(slot,
                       static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(target) - reinterpret_cast<ULONG_PTR>(dll)));
        return previous;
    }
    return nullptr;
}
