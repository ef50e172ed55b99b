#include "child_process.h"

#include <stdexcept>

ChildResult RunToEnd(const std::string& commandLine, DWORD timeoutMs, const char* currentDirectory)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) throw std::runtime_error("CreatePipe failed");
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    std::string writable = commandLine;
    const BOOL started =
        CreateProcessA(nullptr, &writable[0], nullptr, nullptr, TRUE, 0, nullptr, currentDirectory, &startup, &process);
    CloseHandle(writeEnd);  // the child holds the only write end now, so the pipe ends with it
    if (!started) {
        CloseHandle(readEnd);
        throw std::runtime_error("could not start: " + commandLine);
    }
    ChildResult result{0, ""};
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read != 0) result.output.append(buffer, read);
    if (WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 999);
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(readEnd);
    return result;
}
