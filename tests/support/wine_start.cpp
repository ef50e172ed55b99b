#include "wine_start.h"

#include "host_tool_run.h"

#include <stdio.h>

#include <string>

namespace {

bool IsAFile(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
bool IsAFile(const std::string& path)
{
    return IsAFile(GetFileAttributesA(path.c_str()));
}
bool IsAFile(const std::wstring& path)
{
    return IsAFile(GetFileAttributesW(path.c_str()));
}

std::string Printable(const std::string& text)
{
    return text;
}
std::string Printable(const std::wstring& text)
{
    return Utf8(text);
}

// The program a command line starts, read as Windows reads its first word: inside the quotes, or
// up to the first blank.
template <typename Character>
std::basic_string<Character> ProgramOf(const Character* application, const Character* commandLine)
{
    if (application != nullptr) return application;
    if (commandLine == nullptr) return {};
    const std::basic_string<Character> line(commandLine);
    if (!line.empty() && line[0] == Character('"')) return line.substr(1, line.find(Character('"'), 1) - 1);
    return line.substr(0, line.find(Character(' ')));
}

// Whether to start once more after a start that failed with error: not when the program is not
// there, as a caller may expect. Says so on stderr; the last error is error again either way.
template <typename Character>
bool WineFailedToStart(DWORD error, const Character* application, const Character* commandLine)
{
    const std::basic_string<Character> program = ProgramOf(application, commandLine);
    const bool exists = IsAFile(program);
    if (exists) {
        fprintf(stderr, "[ WINE     ] CreateProcess failed (error %lu) for %s: starting it once more\n", error,
                Printable(commandLine != nullptr ? std::basic_string<Character>(commandLine) : program).c_str());
        fflush(stderr);
    }
    SetLastError(error);
    return exists;
}

}  // namespace

BOOL StartProgramA(LPSTR commandLine, BOOL inheritHandles, DWORD flags, LPCSTR directory, LPSTARTUPINFOA startup,
                   LPPROCESS_INFORMATION process)
{
    return CreateProcessAOnceMore(nullptr, commandLine, nullptr, nullptr, inheritHandles, flags, nullptr, directory,
                                  startup, process);
}

BOOL StartProgramW(LPWSTR commandLine, BOOL inheritHandles, DWORD flags, LPCWSTR directory, LPSTARTUPINFOW startup,
                   LPPROCESS_INFORMATION process)
{
    const auto start = [&] {
        return CreateProcessW(nullptr, commandLine, nullptr, nullptr, inheritHandles, flags, nullptr, directory,
                              startup, process);
    };
    if (start()) return TRUE;
    return WineFailedToStart<wchar_t>(GetLastError(), nullptr, commandLine) ? start() : FALSE;
}

BOOL WINAPI CreateProcessAOnceMore(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                                   LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                                   LPVOID environment, LPCSTR directory, LPSTARTUPINFOA startup,
                                   LPPROCESS_INFORMATION process)
{
    // kernel32's own export, not this program's import, which a test may point here.
    const auto create = reinterpret_cast<decltype(&CreateProcessA)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "CreateProcessA")));
    const auto start = [&] {
        return create(application, commandLine, processAttributes, threadAttributes, inheritHandles, flags, environment,
                      directory, startup, process);
    };
    if (start()) return TRUE;
    return WineFailedToStart<char>(GetLastError(), application, commandLine) ? start() : FALSE;
}
