/*
 * Measures what code leaves behind in two ways: by counting the process's valid handles, and by
 * redirecting four msvcrt.dll exports to wrappers that count heap blocks. The probe's constructor
 * zeroes the counters before it redirects anything, and its destructor puts the original exports
 * back. The counters are globals shared by the wrappers, so they cover every module bound to them.
 */
#include "leak_probes.h"

#include "module_patch.h"
#include "plugin_image.h"

#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <stdexcept>
#include <string>

size_t CountOpenHandles()
{
    constexpr ULONG_PTR HIGHEST_HANDLE_VALUE = 4 * 16384;  // handle values are multiples of 4
    size_t open = 0;
    // Asks about 4, 8 and so on up to 65536, which is 16384 values; a handle above that is not
    // counted.
    for (ULONG_PTR value = 4; value <= HIGHEST_HANDLE_VALUE; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++open;
    }
    return open;
}

const char* CrtAllocationProbeUnavailable()
{
    // The wrappers call the real functions through this program's own msvcrt.dll imports.
    for (const std::string& dll : ReadImportedDlls(GetModuleHandleA(nullptr))) {
        if (_stricmp(dll.c_str(), "msvcrt.dll") == 0) return nullptr;
    }
    return "the heap probe redirects msvcrt.dll's exports, and this build does not import msvcrt.dll (MSVC links "
           "its C runtime into each module)";
}

namespace {

std::atomic<long> allocations{0};
std::atomic<long> releases{0};
std::atomic<long> allowedBeforeRefusing{0};
std::atomic<long> refusals{0};

bool Refuse()
{
    // Checked first, so the allowance is used up only while refusals are pending. After
    // RefuseAllocations(2, 1), two allocations succeed, the third gets null and the fourth
    // succeeds.
    if (refusals <= 0) return false;
    if (allowedBeforeRefusing > 0) {
        --allowedBeforeRefusing;
        return false;
    }
    --refusals;
    return true;
}

// The wrappers reach the real functions through this program's own imports, which stay bound.
void* __cdecl CountingMalloc(size_t size)
{
    if (Refuse()) return nullptr;
    void* block = malloc(size);
    if (block != nullptr) ++allocations;
    return block;
}

void* __cdecl CountingCalloc(size_t count, size_t size)
{
    if (Refuse()) return nullptr;
    void* block = calloc(count, size);
    if (block != nullptr) ++allocations;
    return block;
}

void* __cdecl CountingRealloc(void* block, size_t size)
{
    void* moved = realloc(block, size);
    // Resizing an existing block changes neither counter. Only a null block counts as taken, and
    // size 0 as given back, since msvcrt's realloc then frees the block.
    if (block == nullptr && moved != nullptr) ++allocations;
    if (block != nullptr && size == 0) ++releases;
    return moved;
}

void __cdecl CountingFree(void* block)
{
    if (block != nullptr) ++releases;
    free(block);
}

struct Wrapper {
    const char* name;
    void* replacement;
    void* original;
};

Wrapper wrappers[] = {
    {"malloc", reinterpret_cast<void*>(CountingMalloc), nullptr},
    {"calloc", reinterpret_cast<void*>(CountingCalloc), nullptr},
    {"realloc", reinterpret_cast<void*>(CountingRealloc), nullptr},
    {"free", reinterpret_cast<void*>(CountingFree), nullptr},
};

}  // namespace

CrtAllocationProbe::CrtAllocationProbe()
{
    allocations = 0;
    releases = 0;
    refusals = 0;
    HMODULE msvcrt = GetModuleHandleA("msvcrt.dll");
    for (Wrapper& wrapper : wrappers) {
        wrapper.original = msvcrt ? PatchExport(msvcrt, wrapper.name, wrapper.replacement) : nullptr;
        if (wrapper.original == nullptr) throw std::runtime_error("msvcrt.dll export not redirected");
    }
}

CrtAllocationProbe::~CrtAllocationProbe()
{
    // A module bound during the probe keeps the wrappers' addresses in its import table, so
    // refusals must end here for its later allocations.
    refusals = 0;
    HMODULE msvcrt = GetModuleHandleA("msvcrt.dll");
    for (Wrapper& wrapper : wrappers) PatchExport(msvcrt, wrapper.name, wrapper.original);
}

long CrtAllocationProbe::Outstanding() const
{
    // Negative when blocks taken before the probe are freed through the wrappers.
    return allocations - releases;
}

long CrtAllocationProbe::Allocations() const
{
    return allocations;
}

void CrtAllocationProbe::RefuseAllocations(long succeed, long fail)
{
    // Set before refusals, which is what arms Refuse, so that a call on another thread cannot be
    // refused ahead of its allowance.
    allowedBeforeRefusing = succeed;
    refusals = fail;
}
