// `report`: reads the facts at the edge, writes the report's file and says where it went.
#pragma once

#include "messages.h"
#include "report_facts.h"
#include "tool_output.h"

#include <string>

// The facts, read now: dllArgument names the DLL, or is empty for the quilpen32.dll beside the tool.
ReportFacts ReadReportFacts(const std::wstring& dllArgument);

// tivorn_host report [DLL] [FILE]: a FILE that cannot be written is refused before anything is read.
// Prints the full path written; the exit code is 0 or the file problem's own.
int Report(const std::wstring& dllArgument, const std::wstring& fileArgument, Language language, const ToolOutput& out);

// After a double-click: the report goes into the user's Desktop folder under a new name. Prints its
// full path or why not; the exit code report would have given (a Desktop that cannot be found is a
// missing folder).
int SaveReportOnDesktop(Language language, const ToolOutput& out);
