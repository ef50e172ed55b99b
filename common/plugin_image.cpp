/*
 * Reads PE headers in two ways. For a module already mapped, it follows relative addresses from
 * the module's base to the export and import tables; for a file on disk, it reads by file offset
 * and loads nothing. The mapped readers rely on the loader having accepted the image, whereas the
 * file reader checks both signatures and the size of each read.
 */
#include "plugin_image.h"

#include "unique_resource.h"

const IMAGE_NT_HEADERS& ImageHeaders(HMODULE module)
{
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    // The DOS header sits at the module's base, and e_lfanew is the offset from there to the NT
    // headers.
    return *reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
}

const IMAGE_DATA_DIRECTORY& ImageDirectory(HMODULE module, int index)
{
    return ImageHeaders(module).OptionalHeader.DataDirectory[index];
}

std::vector<ModuleExport> ReadExports(HMODULE module)
{
    std::vector<ModuleExport> exports;
    const IMAGE_DATA_DIRECTORY& directory = ImageDirectory(module, IMAGE_DIRECTORY_ENTRY_EXPORT);
    // Address zero means the module has no such table; following it would read the DOS header as
    // one.
    if (directory.VirtualAddress == 0) return exports;
    const auto* table = ImageAt<const IMAGE_EXPORT_DIRECTORY>(module, directory.VirtualAddress);
    const DWORD* functions = ImageAt<const DWORD>(module, table->AddressOfFunctions);
    const DWORD* names = ImageAt<const DWORD>(module, table->AddressOfNames);
    const WORD* nameOrdinals = ImageAt<const WORD>(module, table->AddressOfNameOrdinals);
    // Walks the addresses rather than the names, so that exports with only an ordinal are listed
    // too.
    for (DWORD index = 0; index < table->NumberOfFunctions; ++index) {
        if (functions[index] == 0) continue;  // a gap in the ordinal range
        // Table indexes start at 0 and ordinals at Base: with Base 1, index 2 is ordinal 3.
        ModuleExport entry{"", static_cast<WORD>(table->Base + index),
                           reinterpret_cast<FARPROC>(reinterpret_cast<ULONG_PTR>(module) + functions[index])};
        for (DWORD n = 0; n < table->NumberOfNames; ++n) {
            // Where several names share one address slot, the last one in the name table is kept.
            if (nameOrdinals[n] == index) entry.name = ImageAt<const char>(module, names[n]);
        }
        exports.push_back(entry);
    }
    return exports;
}

std::vector<std::string> ReadImportedDlls(HMODULE module)
{
    std::vector<std::string> dlls;
    const IMAGE_DATA_DIRECTORY& directory = ImageDirectory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
    if (directory.VirtualAddress == 0) return dlls;
    // The import table has no count; a descriptor with a zero Name ends it.
    for (const auto* entry = ImageAt<const IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress); entry->Name != 0;
         ++entry) {
        dlls.emplace_back(ImageAt<const char>(module, entry->Name));
    }
    return dlls;
}

// The header is meaningful only when this returns true, since a short last read may fill part of
// it.
bool ReadImageFileHeader(const wchar_t* path, IMAGE_FILE_HEADER& header)
{
    const UniqueFile file(
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    IMAGE_DOS_HEADER dos{};
    DWORD read = 0;
    DWORD signature = 0;
    // The order matters: each step uses what the one before it read, and the file header directly
    // follows the signature, so it needs no seek. ReadFile also succeeds at the end of a file with
    // fewer bytes, hence the size checks.
    return ReadFile(file.get(), &dos, sizeof dos, &read, nullptr) && read == sizeof dos &&
           dos.e_magic == IMAGE_DOS_SIGNATURE &&
           SetFilePointer(file.get(), dos.e_lfanew, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           ReadFile(file.get(), &signature, sizeof signature, &read, nullptr) && read == sizeof signature &&
           signature == IMAGE_NT_SIGNATURE && ReadFile(file.get(), &header, sizeof header, &read, nullptr) &&
           read == sizeof header;
}
