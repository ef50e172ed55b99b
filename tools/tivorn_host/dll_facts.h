// A plug-in file's facts, read without loading it: which file, which build (version, SHA-256)
// and which bitness, or why there is none to read.
#pragma once

#include <windows.h>

#include <string>

struct DllFileFacts {
    std::wstring path;  // completed against the current folder
    bool exists = false;
    DWORD error = 0;        // GetFileAttributesW's error when it does not exist (2: no such file)
    bool isFolder = false;  // the path names a folder: none of the facts below apply
    bool sizeKnown = false;
    ULONGLONG size = 0;        // in bytes
    std::wstring fileVersion;  // its VERSIONINFO's file version ("1.0.0.0"); empty without one
    std::string sha256;        // lower-case hex; empty when the file cannot be read
    WORD machine = 0;          // the PE header's IMAGE_FILE_MACHINE_*; 0 when it is no PE image
    unsigned bits = 0;         // 32 or 64 from the machine; 0 for no image or a machine the tool does not know
};

DllFileFacts ReadDllFileFacts(const std::wstring& path);
