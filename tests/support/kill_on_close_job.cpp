/*
 * Creates a job object whose processes end with its last handle, and throws when the name is
 * already in use.
 */
#include "kill_on_close_job.h"

#include <stdexcept>
#include <string>

UniqueHandle CreateKillOnCloseJob(const char* name)
{
    // For a taken name CreateJobObjectA still returns a handle, to the existing job; only the last
    // error tells.
    SetLastError(ERROR_SUCCESS);
    UniqueHandle job(CreateJobObjectA(nullptr, name));
    if (!job || GetLastError() == ERROR_ALREADY_EXISTS) {
        throw std::runtime_error("no new job " + std::string(name == nullptr ? "" : name) + ": " +
                                 std::to_string(GetLastError()));
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        throw std::runtime_error("job limits refused: " + std::to_string(GetLastError()));
    }
    return job;
}
