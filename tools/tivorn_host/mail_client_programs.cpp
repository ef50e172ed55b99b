/*
 * Picks processes out of one snapshot by file name alone, then asks the system about each by its
 * pid. A process may end in between, so a failed query leaves its field unset and the program is
 * still listed.
 */
#include "mail_client_programs.h"

#include "path_names.h"
#include "process_list.h"
#include "unique_resource.h"

bool LooksLikeMailClient(const std::wstring& exeName)
{
    return ContainsIgnoringCase(exeName, MAIL_CLIENT_NAME_PART);
}

std::vector<MailClientProgram> FindMailClientPrograms()
{
    std::vector<MailClientProgram> programs;
    for (const ListedProcess& listed : ListProcesses().processes) {
        if (listed.pid == GetCurrentProcessId() || !LooksLikeMailClient(listed.exeName)) continue;
        MailClientProgram program;
        program.pid = listed.pid;
        program.exeName = listed.exeName;
        const ProcessFacts facts = ReadProcessFacts(listed.pid);
        program.path = facts.image;
        program.integrity = facts.integrity;
        // The limited right suffices to read bitness; without a handle, bitness keeps its default
        // value.
        const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, listed.pid));
        if (process) program.bitness = ReadProcessBitness(process.get());
        program.sessionKnown = ProcessIdToSessionId(listed.pid, &program.session) != FALSE;
        programs.push_back(program);
    }
    return programs;
}
