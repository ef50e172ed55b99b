#include "child_process.h"

#include "clock.h"
#include "kill_on_close_job.h"
#include "wine_start.h"

#include <stdexcept>

namespace {

// Appends what the pipe holds now, without waiting for more.
void ReadWhatIsThere(HANDLE pipe, std::string& output)
{
    char buffer[4096];
    for (;;) {
        DWORD available = 0;
        const bool peeked = PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) != FALSE;
        if (peeked && available == 0) return;
        // A failed peek means every write end is closed: a read then returns what is left, never blocks.
        const DWORD wanted = peeked && available < sizeof buffer ? available : sizeof buffer;
        DWORD read = 0;
        if (!ReadFile(pipe, buffer, wanted, &read, nullptr) || read == 0) return;
        output.append(buffer, read);
    }
}

}  // namespace

ChildResult RunToEnd(const std::string& commandLine, DWORD timeoutMs, const char* currentDirectory)
{
    constexpr DWORD TIMED_OUT_EXIT_CODE = 999;
    constexpr DWORD POLL_MS = 10;
    const double deadline = NowMs() + timeoutMs;
    const UniqueHandle job = CreateKillOnCloseJob();
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) throw std::runtime_error("CreatePipe failed");
    const UniqueHandle pipe(readEnd);
    UniqueHandle childsEnd(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    UniqueProcessInformation process;
    std::string writable = commandLine;
    // Suspended until it is in the job, so nothing it starts can escape the job.
    const BOOL started = StartProgramA(&writable[0], TRUE, CREATE_SUSPENDED, currentDirectory, &startup, process.put());
    const DWORD startError = started ? ERROR_SUCCESS : GetLastError();
    childsEnd.reset();  // the child (and what it starts) holds the only write ends now
    if (!started)
        throw std::runtime_error("could not start (error " + std::to_string(startError) + "): " + commandLine);
    const HANDLE processHandle = process.process();
    if (!AssignProcessToJobObject(job.get(), processHandle)) {
        TerminateProcess(processHandle, TIMED_OUT_EXIT_CODE);
        throw std::runtime_error("could not put the child in a job: " + std::to_string(GetLastError()));
    }
    ResumeThread(process.thread());

    ChildResult result{0, "", false};
    // Drained while the child runs, so that it never blocks on a full pipe.
    while (WaitForSingleObject(processHandle, POLL_MS) == WAIT_TIMEOUT) {
        ReadWhatIsThere(pipe.get(), result.output);
        if (NowMs() > deadline) {
            result.timedOut = true;
            TerminateJobObject(job.get(), TIMED_OUT_EXIT_CODE);
            WaitForSingleObject(processHandle, 5000);
            break;
        }
    }
    ReadWhatIsThere(pipe.get(), result.output);  // all the child wrote is in the pipe once it has ended
    GetExitCodeProcess(processHandle, &result.exitCode);
    return result;
}

std::string AsOneArgument(const std::string& text)
{
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : text) {
        if (c == '"') quoted.append(backslashes + 1, '\\');
        backslashes = c == '\\' ? backslashes + 1 : 0;
        quoted += c;
    }
    return quoted.append(backslashes, '\\') + "\"";
}
