// The words after "report": [PLUGIN.dll] [FILE].
#pragma once

#include <string>
#include <vector>

// Why the words are no report's command line.
enum class ReportArgumentsProblem {
    None,
    ExtraArgument,      // word: the third
    FileNamedLikeADll,  // word: the FILE, which ends in ".dll"
};

struct ReportArguments {
    std::wstring dll;   // empty: the quilpen32.dll beside this tool
    std::wstring file;  // empty: a new name in the current folder
    ReportArgumentsProblem problem = ReportArgumentsProblem::None;
    std::wstring word;  // the word the problem is about
};

// One argument is the DLL when it ends in ".dll" in any letter case, else the FILE; two are the DLL
// and the FILE. A problem for more, and for a FILE that ends in ".dll": the two were swapped, and a
// report must not take a DLL's name.
ReportArguments ParseReportArguments(const std::vector<std::wstring>& positional);
