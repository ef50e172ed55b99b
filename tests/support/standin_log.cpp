#include "standin_log.h"

#include "clock.h"
#include "plugin_library.h"

#include <stdio.h>
#include <stdlib.h>

#include <atomic>
#include <stdexcept>

std::string StandInPath()
{
    return PathBesideTests("standin_mail_client.exe");
}

StandInLog::StandInLog()
{
    static std::atomic<unsigned> counter{0};
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    path_ = std::string(folder) + "quilpen-standin-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++counter) + ".log";
    DeleteFileA(path_.c_str());
}

StandInLog::~StandInLog()
{
    EndProcesses();
    DeleteFileA(path_.c_str());
}

std::string StandInLog::CommandLine(const std::string& arguments) const
{
    return "\"" + StandInPath() + "\" --log \"" + path_ + "\"" + (arguments.empty() ? "" : " " + arguments);
}

void StandInLog::Start(const std::string& arguments, const char* until, DWORD timeoutMs)
{
    std::string commandLine = CommandLine(arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        throw std::runtime_error("stand-in did not start: " + std::to_string(GetLastError()));
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!WaitForLine(until, timeoutMs)) throw std::runtime_error(std::string("stand-in never logged ") + until);
}

std::vector<std::string> StandInLog::Lines(const char* prefix) const
{
    std::vector<std::string> lines;
    HANDLE file = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lines;
    std::string content;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read != 0) content.append(buffer, read);
    CloseHandle(file);
    const std::string wanted(prefix);
    size_t start = 0;
    for (size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = content.substr(start, end - start);
        if (line.compare(0, wanted.size(), wanted) == 0) lines.push_back(line);
    }
    return lines;
}

bool StandInLog::WaitForLine(const char* prefix, DWORD timeoutMs) const
{
    const double deadline = NowMs() + timeoutMs;
    while (Lines(prefix).empty()) {
        if (NowMs() > deadline) return false;
        Sleep(10);
    }
    return true;
}

std::vector<LoggedCommand> StandInLog::Commands() const
{
    std::vector<LoggedCommand> commands;
    for (const std::string& line : Lines("command ")) {
        LoggedCommand command{};
        if (sscanf(line.c_str(), "command %lu %ld %lf", &command.wParam, &command.lParam, &command.atMs) == 3) {
            commands.push_back(command);
        }
    }
    return commands;
}

double StandInLog::TimeOf(const char* prefix) const
{
    const std::vector<std::string> lines = Lines(prefix);
    if (lines.empty()) return -1;
    const std::string& line = lines.front();
    return atof(line.c_str() + line.find_last_of(' ') + 1);
}

void StandInLog::EndProcesses() const
{
    for (const std::string& line : Lines("pid ")) {
        const DWORD pid = static_cast<DWORD>(strtoul(line.c_str() + 4, nullptr, 10));
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
        if (process == nullptr) continue;
        TerminateProcess(process, 0);
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
}
