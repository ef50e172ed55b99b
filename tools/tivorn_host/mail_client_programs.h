// The running programs that look like the mail client by their file name: what a user means by
// "Quilpen is running", whatever its windows are titled.
#pragma once

#include "process_bitness.h"
#include "process_facts.h"

#include <windows.h>

#include <string>
#include <vector>

constexpr wchar_t MAIL_CLIENT_NAME_PART[] = L"quilpen";

struct MailClientProgram {
    DWORD pid = 0;         // joins the program to its windows
    std::wstring exeName;  // the snapshot's file name
    std::wstring path;     // the program's path; empty when it cannot be had
    ProcessBitness bitness;
    IntegrityLevel integrity;
    bool sessionKnown = false;
    DWORD session = 0;
};

// Whether a program file's name holds "quilpen" in any letter case ("Quilpen.exe", "QUILPEN32.EXE").
bool LooksLikeMailClient(const std::wstring& exeName);

// Every such process but this tool, in the snapshot's order.
std::vector<MailClientProgram> FindMailClientPrograms();
