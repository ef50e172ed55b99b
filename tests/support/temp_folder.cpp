/*
 * Gives a test a folder of its own under the temporary path and reads or writes whole files as
 * bytes. TempFolder builds a unique name, clears any leftover of that name, creates the folder and
 * removes the tree again on destruction. Failing to create the folder or write a file throws,
 * while removal ignores errors and reading returns what it got.
 */
#include "temp_folder.h"

#include "unique_resource.h"

#include <atomic>
#include <stdexcept>

void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // Following these two entries would recurse without end.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                RemoveTree(path);
            } else {
                // A read-only file cannot be deleted until that attribute is cleared.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &entry));
        // The search handle must be closed first, as an open one can keep the folder from being
        // removed.
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

TempFolder::TempFolder(const wchar_t* name)
{
    static std::atomic<unsigned> counter{0};
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    path_ =
        std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    // A folder left by an earlier process with the same id would make CreateDirectoryW fail.
    RemoveTree(L"\\\\?\\" + path_);
    if (!CreateDirectoryW(path_.c_str(), nullptr)) throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder()
{
    RemoveTree(L"\\\\?\\" + path_);
}

std::string TempFolder::AnsiPath() const
{
    // The first call only measures; with an explicit length no NUL is counted, so size is exactly
    // the string's length.
    const int size =
        WideCharToMultiByte(CP_ACP, 0, path_.data(), static_cast<int>(path_.size()), nullptr, 0, nullptr, nullptr);
    std::string path(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, path_.data(), static_cast<int>(path_.size()), &path[0], size, nullptr, nullptr);
    return path;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    const UniqueFile file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file || !WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        throw std::runtime_error("a test file could not be written: error " + std::to_string(GetLastError()));
    }
}

std::string ReadFileBytes(const std::wstring& path)
{
    const UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string bytes;
    // A missing file and an empty one therefore look the same to the caller.
    if (!file) return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read != 0) bytes.append(buffer, read);
    return bytes;
}
