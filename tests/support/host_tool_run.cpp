#include "host_tool_run.h"

#include "clock.h"
#include "console_stop.h"
#include "desktop_windows.h"
#include "kill_on_close_job.h"
#include "plugin_library.h"
#include "wine_start.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <stdio.h>

namespace {

// Wine starts its desktop process with the first window of a fresh session. Started from a tool
// run here, it would inherit the write end of the tool's output pipe and keep that pipe open for
// good; started from the test program, it inherits nothing of the kind. Every program that runs
// the tool links this file, so the environment is registered wherever it is needed.
class DesktopFirst : public testing::Environment {
public:
    void SetUp() override { TestWindow first(""); }
};

const testing::Environment* const DESKTOP_FIRST = testing::AddGlobalTestEnvironment(new DesktopFirst);

}  // namespace

std::string HostCommandLine(const std::string& arguments)
{
    return "\"" + PathBesideTests("tivorn_host.exe") + "\" " + arguments;
}

std::string WindowHandleText(HWND window)
{
    char text[32];
    snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(window)));
    return text;
}

std::string Utf8(const std::wstring& wide)
{
    if (wide.empty()) return "";
    std::string utf8(wide.size() * 4, '\0');
    utf8.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                                        &utf8[0], static_cast<int>(utf8.size()), nullptr, nullptr)));
    return utf8;
}

std::string ReadableHostOutput(const std::string& bytes)
{
    constexpr char BOM[] = "\xEF\xBB\xBF";
    if (bytes.compare(0, 3, BOM) == 0) return bytes.substr(3);
    const UINT console = GetConsoleOutputCP();
    std::string text = Utf8(WideFromCodePage(bytes, console != 0 ? console : GetACP()));
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
}

std::string RunHostIntoFile(const std::string& arguments, const std::string& path, DWORD timeoutMs)
{
    AnswerMessages();
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    {
        const UniqueFile file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return "";
        const UniqueHandle job = CreateKillOnCloseJob();
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = file.get();
        startup.hStdError = file.get();
        std::string commandLine = HostCommandLine(arguments);
        UniqueProcessInformation process;
        if (!StartProgramA(&commandLine[0], TRUE, CREATE_SUSPENDED, nullptr, &startup, process.put())) return "";
        AssignProcessToJobObject(job.get(), process.process());
        ResumeThread(process.thread());
        WaitForSingleObject(process.process(), timeoutMs);
    }
    std::string bytes;
    const UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    char buffer[4096];
    for (DWORD read = 0; file && ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0;)
        bytes.append(buffer, read);
    return bytes;
}

void AnswerMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

ChildResult RunHost(const std::string& arguments, DWORD timeoutMs, const char* folder)
{
    AnswerMessages();
    ChildResult result = RunToEnd(HostCommandLine(arguments), timeoutMs, folder);
    result.output = ReadableHostOutput(result.output);
    return result;
}

UniqueHandle OpenHostStopEvent(DWORD timeoutMs)
{
    const double deadline = NowMs() + timeoutMs;
    for (;;) {
        const UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        PROCESSENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32First(snapshot.get(), &entry); snapshot && more;
             more = Process32Next(snapshot.get(), &entry)) {
            if (entry.th32ParentProcessID != GetCurrentProcessId() ||
                lstrcmpiA(entry.szExeFile, "tivorn_host.exe") != 0)
                continue;
            UniqueHandle stop(
                OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, StopEventName(entry.th32ProcessID).c_str()));
            if (stop) return stop;
        }
        if (NowMs() > deadline) return UniqueHandle();
        Sleep(10);
    }
}
