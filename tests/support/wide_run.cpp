/*
 * Runs a program with its standard output and error on one pipe and its input on another. No
 * thread reads in the background: output grows while WaitForOutput or Finish polls, and a program
 * that fills the pipe between those calls blocks until the next one.
 */
#include "wide_run.h"

#include "clock.h"
#include "host_tool_run.h"
#include "kill_on_close_job.h"
#include "plugin_library.h"
#include "wine_start.h"

#include <string.h>

WideRun::WideRun(std::wstring commandLine, DWORD flags, const wchar_t* folder) : job_(CreateKillOnCloseJob())
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    CreatePipe(&read, &write, &inheritable, 0);
    output_.reset(read);
    const UniqueHandle childsOutput(write);
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    CreatePipe(&read, &write, &inheritable, 0);
    input_.reset(write);
    const UniqueHandle childsInput(read);
    // This side's ends must not be inherited: a program holding the write end of its own input
    // would never see that input end.
    SetHandleInformation(write, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childsInput.get();
    startup.hStdOutput = childsOutput.get();
    startup.hStdError = childsOutput.get();
    // Suspended until it is in the job, so nothing it starts can slip out of it.
    if (!StartProgramW(&commandLine[0], TRUE, flags | CREATE_SUSPENDED, folder, &startup, process_.put())) {
        return;
    }
    AssignProcessToJobObject(job_.get(), process_.process());
    ResumeThread(process_.thread());
    process_.CloseThread();
}

bool WideRun::Running() const
{
    return WaitForSingleObject(process_.process(), 0) == WAIT_TIMEOUT;
}

bool WideRun::WaitForOutput(const std::string& text, DWORD timeoutMs, size_t from)
{
    const double deadline = NowMs() + timeoutMs;
    // The whole output is converted anew each round, so from is an offset into the converted text,
    // not into output.
    while (ReadableHostOutput(output).find(text, from) == std::string::npos) {
        if (NowMs() > deadline) return false;
        Drain();
        Sleep(10);
    }
    return true;
}

void WideRun::Type(const char* text)
{
    DWORD written = 0;
    WriteFile(input_.get(), text, static_cast<DWORD>(strlen(text)), &written, nullptr);
}

DWORD WideRun::Finish(DWORD timeoutMs)
{
    const double deadline = NowMs() + timeoutMs;
    while (WaitForSingleObject(process_.process(), 10) == WAIT_TIMEOUT) {
        // Without this, a program blocked on a full pipe would never end.
        Drain();
        if (NowMs() > deadline) return 999;
    }
    // Fetches what was written between the last round and the end.
    Drain();
    DWORD code = 0;
    GetExitCodeProcess(process_.process(), &code);
    return code;
}

void WideRun::Drain()
{
    char buffer[4096];
    DWORD available = 0;
    // Peeking first keeps ReadFile from blocking on an empty pipe. With 10,000 bytes waiting, the
    // reads take 4,096, 4,096 and 1,808.
    while (PeekNamedPipe(output_.get(), nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        DWORD read = 0;
        if (!ReadFile(output_.get(), buffer, available < sizeof buffer ? available : sizeof buffer, &read, nullptr) ||
            read == 0)
            return;
        output.append(buffer, read);
    }
}

std::wstring WideHost()
{
    return L"\"" + WideFromCodePage(PathBesideTests("tivorn_host.exe"), CP_ACP) + L"\"";
}
