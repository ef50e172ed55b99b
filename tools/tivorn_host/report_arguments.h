// The words after "report": [PLUGIN.dll] [FILE].
#pragma once

#include "messages.h"

#include <string>
#include <vector>

struct ReportArguments {
    std::wstring dll;   // empty: the quilpen32.dll beside this tool
    std::wstring file;  // empty: a new name in the current folder
};

// One argument is the DLL when it ends in ".dll" in any letter case, else the FILE; two are the DLL
// and the FILE. False with the problem for more, and for a FILE that ends in ".dll": the two were
// swapped, and a report must not take a DLL's name.
bool ParseReportArguments(const std::vector<std::wstring>& positional, Language language, ReportArguments& parsed,
                          std::wstring& problem);
