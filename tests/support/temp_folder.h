// Files and folders of a test's own: a folder under %TEMP%, removed with all it holds, and a
// file's bytes written and read back whole.
#pragma once

#include <windows.h>

#include <string>

// Removes the folder and everything below it.
void RemoveTree(const std::wstring& folder);

// A new folder under %TEMP%; its path is taken as \\?\ for removal, so that a long path inside goes too.
class TempFolder {
public:
    explicit TempFolder(const wchar_t* name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& path() const { return path_; }
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
    // The same in the ANSI code page, for the ANSI functions and the command lines a test builds.
    std::string AnsiPath() const;
    std::string AnsiFile(const std::string& name) const { return AnsiPath() + "\\" + name; }

private:
    std::wstring path_;
};

// Writes the bytes as the whole file (made anew); throws when it cannot.
void WriteFileBytes(const std::wstring& path, const std::string& bytes);

// The whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
