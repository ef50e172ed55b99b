// What a loaded module's PE headers say: its export table and the DLLs it imports from.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The headers and data directories of a module mapped by the loader.
const IMAGE_NT_HEADERS& ImageHeaders(HMODULE module);
const IMAGE_DATA_DIRECTORY& ImageDirectory(HMODULE module, int index);

// What lies at a relative virtual address of a mapped module.
template <typename T>
T* ImageAt(HMODULE module, DWORD rva)
{
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + rva);
}

struct ModuleExport {
    std::string name;  // empty for an export by ordinal only
    WORD ordinal;
    FARPROC address;
};

std::vector<ModuleExport> ReadExports(HMODULE module);
std::vector<std::string> ReadImportedDlls(HMODULE module);

// The PE file header of the file at path (its machine, IMAGE_FILE_DLL for a DLL); false when the
// file is no PE image.
bool ReadImageFileHeader(const wchar_t* path, IMAGE_FILE_HEADER& header);
