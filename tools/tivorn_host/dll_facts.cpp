/*
 * Collects the facts in order and returns at the first answer that rules out the rest: a path
 * without attributes leaves with the error, a folder leaves before its size, version, hash and
 * machine are asked for.
 */
#include "dll_facts.h"

#include "file_hash.h"
#include "path_names.h"
#include "plugin_image.h"
#include "plugin_loader.h"
#include "process_bitness.h"

DllFileFacts ReadDllFileFacts(const std::wstring& path)
{
    DllFileFacts facts;
    facts.path = FullPathName(path);
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    if (!GetFileAttributesExW(facts.path.c_str(), GetFileExInfoStandard, &attributes)) {
        facts.error = GetLastError();
        return facts;
    }
    facts.exists = true;
    facts.isFolder = (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (facts.isFolder) return facts;
    facts.sizeKnown = true;
    // The size comes in two 32-bit halves: high 1 and low 0 make 4294967296 bytes.
    facts.size = (static_cast<ULONGLONG>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
    facts.fileVersion = FileVersion(facts.path);
    facts.sha256 = Sha256OfFile(facts.path.c_str());
    IMAGE_FILE_HEADER header{};
    facts.machine = ReadImageFileHeader(facts.path.c_str(), header) ? header.Machine : 0;
    facts.bits = MachineBits(facts.machine);
    return facts;
}
