#include "standin_log.h"

#include "kill_on_close_job.h"
#include "plugin_library.h"
#include "wait_until.h"
#include "wine_start.h"

#include <stdio.h>
#include <stdlib.h>

#include <atomic>
#include <stdexcept>

std::string StandInPath()
{
    return PathBesideTests("standin_mail_client.exe");
}

namespace {

// A failed query counts as no processes, so EndProcesses stops waiting at once instead of using up
// its limit.
DWORD ActiveProcesses(HANDLE job)
{
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting, nullptr)) {
        return 0;
    }
    return accounting.ActiveProcesses;
}

}  // namespace

StandInLog::StandInLog()
{
    // Shared by all records of this program, so two alive at once differ; the process id keeps
    // test programs running side by side apart. The second record of process 1234 gets
    // "quilpen-standin-1234-2.log".
    static std::atomic<unsigned> counter{0};
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string unique = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
    path_ = std::string(folder) + "quilpen-standin-" + unique + ".log";
    // The tick count as well: a process id comes back soon after its process has ended.
    jobName_ = "quilpen-standin-job-" + unique + "-" + std::to_string(GetTickCount());
    job_ = CreateKillOnCloseJob(jobName_.c_str());
    // The file name has no tick count, so a log left by an earlier process with the same id would
    // be read as this record's.
    DeleteFileA(path_.c_str());
}

StandInLog::~StandInLog()
{
    // Processes go first: one still running could hold the log open or write to it again.
    EndProcesses();
    DeleteFileA(path_.c_str());
}

std::string StandInLog::CommandLine(const std::string& arguments) const
{
    return CommandLineOf(StandInPath(), arguments);
}

std::string StandInLog::CommandLineOf(const std::string& program, const std::string& arguments) const
{
    // The job name has no blanks and needs no quotes; the temp folder's path may have some.
    return "\"" + program + "\" --job " + jobName_ + " --log \"" + path_ + "\"" +
           (arguments.empty() ? "" : " " + arguments);
}

void StandInLog::Start(const std::string& arguments, const char* until, DWORD timeoutMs)
{
    StartAs(StandInPath(), arguments, until, timeoutMs);
}

DWORD StandInLog::StartAs(const std::string& program, const std::string& arguments, const char* until, DWORD timeoutMs)
{
    std::string commandLine = CommandLineOf(program, arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    UniqueProcessInformation process;
    if (!StartProgramA(&commandLine[0], FALSE, 0, nullptr, &startup, process.put())) {
        throw std::runtime_error("stand-in did not start: " + std::to_string(GetLastError()));
    }
    process.CloseThread();
    // A stand-in that ended without the line will never write it.
    WaitUntil(timeoutMs, [&] {
        // Looked for before the errors, so an error logged after the wanted line does not fail the
        // start.
        if (!Lines(until).empty()) return true;
        const std::vector<std::string> errors = Lines("error ");
        if (!errors.empty()) throw std::runtime_error("stand-in logged " + errors.front());
        return WaitForSingleObject(process.process(), 0) == WAIT_OBJECT_0;
    });
    // Read again because the wait also ends with the process, which may have written the line just
    // after the last look.
    if (Lines(until).empty()) throw std::runtime_error(std::string("stand-in never logged ") + until);
    return process.processId();
}

std::vector<std::string> StandInLog::Lines(const char* prefix) const
{
    std::vector<std::string> lines;
    const UniqueFile file(CreateFileA(path_.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return lines;
    std::string content;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read != 0) content.append(buffer, read);
    const std::string wanted(prefix);
    size_t start = 0;
    // Text after the last line feed is left for a later call, so a half-written line is never
    // parsed.
    for (size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = content.substr(start, end - start);
        if (line.compare(0, wanted.size(), wanted) == 0) lines.push_back(line);
    }
    return lines;
}

bool StandInLog::WaitForLine(const char* prefix, DWORD timeoutMs) const
{
    return WaitUntil(timeoutMs, [&] { return !Lines(prefix).empty(); });
}

std::vector<LoggedCommand> StandInLog::Commands() const
{
    std::vector<LoggedCommand> commands;
    for (const std::string& line : Lines("command ")) {
        LoggedCommand command{};
        // "command 32786 0 1520.5" gives wParam 32786, lParam 0 and atMs 1520.5; a line lacking
        // one of the three is dropped.
        if (sscanf(line.c_str(), "command %lu %ld %lf", &command.wParam, &command.lParam, &command.atMs) == 3) {
            commands.push_back(command);
        }
    }
    return commands;
}

HWND StandInLog::LoggedWindow() const
{
    const std::vector<std::string> lines = Lines("window ");
    void* window = nullptr;
    if (lines.empty() || sscanf(lines.front().c_str(), "window %p", &window) != 1) return nullptr;
    return static_cast<HWND>(window);
}

double StandInLog::TimeOf(const char* prefix) const
{
    const std::vector<std::string> lines = Lines(prefix);
    if (lines.empty()) return -1;
    const std::string& line = lines.front();
    // The time is the line's last word: "idle 1520.5" gives 1520.5. Without a blank, npos + 1
    // wraps to 0 and the whole line is parsed.
    return atof(line.c_str() + line.find_last_of(' ') + 1);
}

void StandInLog::EndProcesses() const
{
    constexpr DWORD ENDING_LIMIT_MS = 5000;
    // Returns before the processes are gone, hence the wait below, which gives up silently after 5
    // s.
    TerminateJobObject(job_.get(), 0);
    // A process leaves the job's count once it is gone, and its windows with it.
    WaitUntil(
        ENDING_LIMIT_MS, [&] { return ActiveProcesses(job_.get()) == 0; }, 5);
}
