#include "wine_start.h"

#include "host_tool_run.h"
#include "system_function.h"

#include <stdio.h>

#include <string>

namespace {

constexpr DWORD RETRY_AFTER_MS = 250;      // a moment for the load that failed the start to ease
constexpr DWORD ELEVATION_REQUIRED = 740;  // ERROR_ELEVATION_REQUIRED, which MinGW's headers lack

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

// Errors a second start would only give again: the file is there but is no program to start so.
bool SaysTheProgramCannotStart(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_PARAMETER:
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_DIRECTORY:
    case ELEVATION_REQUIRED: return true;
    default: return false;
    }
}

// Whether to start once more after a start that failed with error: not when the program is not
// there or cannot start, as a caller may expect. The first word is taken as Windows takes a quoted
// program, without the search path or an added ".exe": a program it does not find is started once.
// Says so on stderr; the last error is error again either way.
template <typename Character>
bool WineFailedToStart(DWORD error, const Character* application, const Character* commandLine)
{
    const std::basic_string<Character> program = ProgramOf(application, commandLine);
    const bool exists = !SaysTheProgramCannotStart(error) && IsAFile(program);
    if (exists) {
        fprintf(stderr, "[ WINE     ] CreateProcess failed (error %lu) for %s: starting it once more\n", error,
                Printable(commandLine != nullptr ? std::basic_string<Character>(commandLine) : program).c_str());
        fflush(stderr);
        Sleep(RETRY_AFTER_MS);
    }
    SetLastError(error);
    return exists;
}

// start() once, and once more when WineFailedToStart says so.
template <typename Character, typename Start>
BOOL StartOnceMore(const Character* application, const Character* commandLine, Start start)
{
    if (start()) return TRUE;
    return WineFailedToStart<Character>(GetLastError(), application, commandLine) ? start() : FALSE;
}

// kernel32's own export, not this program's import, which a test may point elsewhere.
template <typename Function>
Function Kernel32Function(const char* name)
{
    return SystemFunction<Function>(L"kernel32.dll", name);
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
    const auto create = Kernel32Function<decltype(&CreateProcessW)>("CreateProcessW");
    return StartOnceMore<wchar_t>(nullptr, commandLine, [&] {
        return create(nullptr, commandLine, nullptr, nullptr, inheritHandles, flags, nullptr, directory, startup,
                      process);
    });
}

BOOL WINAPI CreateProcessAOnceMore(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                                   LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                                   LPVOID environment, LPCSTR directory, LPSTARTUPINFOA startup,
                                   LPPROCESS_INFORMATION process)
{
    const auto create = Kernel32Function<decltype(&CreateProcessA)>("CreateProcessA");
    return StartOnceMore<char>(application, commandLine, [&] {
        return create(application, commandLine, processAttributes, threadAttributes, inheritHandles, flags, environment,
                      directory, startup, process);
    });
}
