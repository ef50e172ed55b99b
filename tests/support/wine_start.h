// Wine now and then fails to start a program that exists and starts every other time: on a loaded
// machine its CreateProcess returns FALSE for a process that died before it was set up (under
// `wine` from a shell, start.exe then says "ShellExecuteEx failed"). That is Wine's, not what any
// test checks, so the tests start their programs through these: a failed start of a program file
// that exists is tried once more, a moment later, and a line on stderr says so, with the first
// error, every time; a program that cannot start fails the same way again. docs/benchmarks.md
// records where it was seen.
#pragma once

#include <windows.h>

// CreateProcessA/W without an application name, the other arguments as given; once more as above.
BOOL StartProgramA(LPSTR commandLine, BOOL inheritHandles, DWORD flags, LPCSTR directory, LPSTARTUPINFOA startup,
                   LPPROCESS_INFORMATION process);
BOOL StartProgramW(LPWSTR commandLine, BOOL inheritHandles, DWORD flags, LPCWSTR directory, LPSTARTUPINFOW startup,
                   LPPROCESS_INFORMATION process);

// A stand-in for kernel32's CreateProcessA in a module's import table (the plug-in's, or this
// program's own for the mail-client code linked in), with the same rule: a start that must fail (no
// such program) fails once, as the caller expects. It calls kernel32's own export, so it may take
// this program's own import too.
BOOL WINAPI CreateProcessAOnceMore(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                                   LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                                   LPVOID environment, LPCSTR directory, LPSTARTUPINFOA startup,
                                   LPPROCESS_INFORMATION process);
