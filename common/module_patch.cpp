/*
 * Redirects calls by rewriting a loaded module's import or export table in memory. An import patch
 * changes the one slot through which a module calls a function; an export patch changes the offset
 * later lookups resolve, and leaves slots already bound alone. Both return the old address, which
 * is what a later call needs to undo the patch, and ImportHook does that by itself at the end of
 * its scope.
 */
#include "module_patch.h"

#include "plugin_image.h"

#include <string.h>

#include <stdexcept>
#include <string>

namespace {

// The tables may lie in read-only pages, so the page is made writable for the one store and then
// gets its old protection back. The last call passes previous again because VirtualProtect fails
// without a place to write the old value.
template <typename T>
void WriteProtected(T* slot, T value)
{
    DWORD previous = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, previous, &previous);
}

#ifdef _WIN64
// An export holds a 32-bit offset from its DLL, so a far target needs a jump placed above the DLL.
void* ReachableFrom(HMODULE dll, void* target)
{
    const ULONG_PTR base = reinterpret_cast<ULONG_PTR>(dll);
    // Starts 256 MB above the DLL and tries each 64 KB allocation boundary below about 2 GB, so
    // the offset fits in 32 bits. A DLL at 0x180000000 gives 0x190000000 as the first try.
    for (ULONG_PTR candidate = (base + 0x10000000) & ~ULONG_PTR{0xFFFF}; candidate < base + 0x7FFF0000;
         candidate += 0x10000) {
        BYTE* stub = static_cast<BYTE*>(
            VirtualAlloc(reinterpret_cast<void*>(candidate), 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
        // This address is taken; try the next one.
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
    const IMAGE_DATA_DIRECTORY& directory = ImageDirectory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
    for (auto* entry = ImageAt<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress); entry->Name != 0; ++entry) {
        // The loader ignores case in DLL names, so the comparison does too.
        if (lstrcmpiA(ImageAt<char>(module, entry->Name), dll) != 0) continue;
        // The loader overwrites FirstThunk with addresses, while OriginalFirstThunk still holds
        // the names. The two arrays run in parallel, so they are stepped together.
        auto* names = ImageAt<IMAGE_THUNK_DATA>(module, entry->OriginalFirstThunk);
        auto* slots = ImageAt<IMAGE_THUNK_DATA>(module, entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal carries no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = ImageAt<IMAGE_IMPORT_BY_NAME>(module, static_cast<DWORD>(names->u1.AddressOfData));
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
    const IMAGE_DATA_DIRECTORY& directory = ImageDirectory(dll, IMAGE_DIRECTORY_ENTRY_EXPORT);
    auto* table = ImageAt<IMAGE_EXPORT_DIRECTORY>(dll, directory.VirtualAddress);
    auto* functions = ImageAt<DWORD>(dll, table->AddressOfFunctions);
    const auto* names = ImageAt<DWORD>(dll, table->AddressOfNames);
    const auto* ordinals = ImageAt<WORD>(dll, table->AddressOfNameOrdinals);
    for (DWORD n = 0; n < table->NumberOfNames; ++n) {
        if (strcmp(ImageAt<char>(dll, names[n]), function) != 0) continue;
        // The name's position leads to an index into the address table, without the ordinal base
        // added.
        DWORD* slot = &functions[ordinals[n]];
        void* previous = ImageAt<BYTE>(dll, *slot);
        void* target = replacement;
        // The subtraction is unsigned, so a target below the DLL wraps to a huge value and also
        // needs a stub: 0x140001000 less 0x180000000 gives 0xFFFFFFFFC0001000. Restoring an
        // address inside the DLL gives a small offset and needs none.
        if (reinterpret_cast<ULONG_PTR>(target) - reinterpret_cast<ULONG_PTR>(dll) > 0xFFFFFFFFu) {
            target = ReachableFrom(dll, replacement);
            if (target == nullptr) return nullptr;
        }
        WriteProtected(slot,
                       static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(target) - reinterpret_cast<ULONG_PTR>(dll)));
        return previous;
    }
    return nullptr;
}

// The two names are kept as pointers, so they must outlive the hook. When the constructor throws,
// no slot was changed and the destructor does not run.
ImportHook::ImportHook(HMODULE module, const char* dll, const char* function, void* replacement)
    : module_(module), dll_(dll), function_(function), previous_(PatchImport(module, dll, function, replacement))
{
    if (previous_ == nullptr) throw std::runtime_error(std::string("the module does not import ") + function);
}

// Writes back the target found at construction, so hooks on the same import must end in reverse
// order, while the module is still loaded.
ImportHook::~ImportHook()
{
    PatchImport(module_, dll_, function_, previous_);
}
