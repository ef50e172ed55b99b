// The stand-in mail client's record, and the processes that wrote to it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct LoggedCommand {
    unsigned long wParam;
    long lParam;
    double atMs;
};

class StandInLog {
public:
    StandInLog();
    // Ends every stand-in that logged its pid here and deletes the record.
    ~StandInLog();
    StandInLog(const StandInLog&) = delete;
    StandInLog& operator=(const StandInLog&) = delete;

    const std::string& path() const { return path_; }
    // The command line that starts a stand-in writing to this record, with extra arguments.
    std::string CommandLine(const std::string& arguments) const;
    // Starts a stand-in directly (not through the plug-in) and waits until it logged "until".
    void Start(const std::string& arguments, const char* until = "window ", DWORD timeoutMs = 10000);

    std::vector<std::string> Lines(const char* prefix) const;
    bool WaitForLine(const char* prefix, DWORD timeoutMs) const;
    std::vector<LoggedCommand> Commands() const;
    // The time the stand-in logged after prefix ("window ", "idle "), or a negative value.
    double TimeOf(const char* prefix) const;
    void EndProcesses() const;

private:
    std::string path_;
};

std::string StandInPath();
