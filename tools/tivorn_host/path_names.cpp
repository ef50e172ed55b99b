/*
 * Wraps the Windows calls that complete, fetch and compare paths, so that callers deal in
 * std::wstring and need not think about buffer sizes or terminating zeros.
 */
#include "path_names.h"

#include <vector>

std::wstring FullPathName(const std::wstring& path)
{
    // The first call says how many characters the completed path needs, its terminating zero counted.
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::vector<wchar_t> full(needed);
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    // On success the length leaves out the terminating zero and so is below needed. A larger value
    // means the path outgrew the buffer between the two calls, and the input is returned.
    return length == 0 || length >= needed ? path : std::wstring(full.data(), length);
}

std::wstring ModuleFilePath(HMODULE module)
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::wstring();
        // A cut name returns the full buffer size, so only a smaller length is complete; otherwise
        // the buffer doubles, 260 to 520 and so on.
        if (length < path.size()) return std::wstring(path.data(), length);
        path.resize(path.size() * 2);  // the name was cut to fit the buffer
    }
}

std::wstring FileNamePart(const std::wstring& path)
{
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

bool SameNameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

bool ContainsIgnoringCase(const std::wstring& text, const std::wstring& part)
{
    if (part.size() > text.size()) return false;
    for (size_t at = 0; at + part.size() <= text.size(); ++at) {
        // The explicit lengths let it compare a stretch inside text without copying it.
        if (CompareStringOrdinal(text.data() + at, static_cast<int>(part.size()), part.data(),
                                 static_cast<int>(part.size()), TRUE) == CSTR_EQUAL) {
            return true;
        }
    }
    return false;
}
