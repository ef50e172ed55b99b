// The report's file: a new file, never one that is there already, written whole or not at all,
// in the form Notepad reads on every Windows: UTF-8 with a byte order mark and CRLF line ends.
#pragma once

#include "report_path.h"

#include <windows.h>

#include <string>
#include <vector>

struct ReportFileResult {
    ReportFileProblem problem = ReportFileProblem::None;
    DWORD error = 0;    // the system's error behind the problem; 0 when the name alone was refused
    std::wstring path;  // the file written, or the one refused, completed against the current folder
};

// A UTF-8 byte order mark, then each line in UTF-8 and CRLF. A CR, LF or CRLF inside a line ends
// it there as well, so that every line of the file ends in CRLF; a lone surrogate (a window title
// may hold one) becomes U+FFFD, as Windows converts it.
std::string ReportFileBytes(const std::vector<std::wstring>& lines);

// Whether a report could go to file, without creating anything: an answer before the long survey.
// A folder that may not be written shows only when the file is created.
ReportFileResult CheckReportFile(const std::wstring& file);

// Creates file (CREATE_NEW: a file that appeared since the check is not overwritten either) and
// writes the lines to it.
ReportFileResult WriteReportFile(const std::wstring& file, const std::vector<std::wstring>& lines);

// Creates a file named for localTime in folder, the next of "-2", "-3", ... while a name is taken,
// and writes the lines to it.
ReportFileResult WriteReportInFolder(const std::wstring& folder, const SYSTEMTIME& localTime,
                                     const std::vector<std::wstring>& lines);
