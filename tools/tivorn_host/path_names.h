// Paths and file names as Windows compares and completes them.
#pragma once

#include <windows.h>

#include <string>

// path completed against the current folder (GetFullPathNameW), or path itself when Windows
// cannot complete it.
std::wstring FullPathName(const std::wstring& path);

// The file a loaded module was mapped from, however long; empty when Windows does not say.
std::wstring ModuleFilePath(HMODULE module);

// What follows the last backslash or slash.
std::wstring FileNamePart(const std::wstring& path);

// Letter case aside, as the file system compares names (CompareStringOrdinal, ignoring case).
bool SameNameIgnoringCase(const std::wstring& a, const std::wstring& b);
bool ContainsIgnoringCase(const std::wstring& text, const std::wstring& part);
