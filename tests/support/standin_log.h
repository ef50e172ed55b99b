// The stand-in mail client's record, and the job its processes join.
#pragma once

#include "unique_resource.h"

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
    // Creates the record's job: every stand-in started with CommandLine() joins it first of all,
    // and it ends them all when this test program closes it, even by crashing.
    StandInLog();
    // Ends every stand-in in the job and deletes the record.
    ~StandInLog();
    StandInLog(const StandInLog&) = delete;
    StandInLog& operator=(const StandInLog&) = delete;

    const std::string& path() const { return path_; }
    // The command line that starts a stand-in that joins the job and writes to this record.
    std::string CommandLine(const std::string& arguments) const;
    // Starts a stand-in directly (not through the plug-in) and waits until it logged "until".
    void Start(const std::string& arguments, const char* until = "window ", DWORD timeoutMs = 10000);
    // The same from a copy of the stand-in (another file name, "Quilpen.exe", as a user's program
    // has); its process id.
    DWORD StartAs(const std::string& program, const std::string& arguments, const char* until = "window ",
                  DWORD timeoutMs = 10000);

    std::vector<std::string> Lines(const char* prefix) const;
    bool WaitForLine(const char* prefix, DWORD timeoutMs) const;
    std::vector<LoggedCommand> Commands() const;
    // The main window the stand-in logged, or null.
    HWND LoggedWindow() const;
    // The time the stand-in logged after prefix ("creating ", "window ", "idle "), or a negative value.
    double TimeOf(const char* prefix) const;
    // Ends the stand-ins in the job (and whatever they started) and waits until they are gone.
    void EndProcesses() const;

private:
    std::string CommandLineOf(const std::string& program, const std::string& arguments) const;

    std::string path_;
    std::string jobName_;
    UniqueHandle job_;
};

std::string StandInPath();
