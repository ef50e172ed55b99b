// What a report's file problem tells the user, and the exit code of each kind.
#pragma once

#include "messages.h"
#include "report_arguments.h"
#include "report_file.h"

constexpr int EXIT_REPORT_FILE_EXISTS = 110;
constexpr int EXIT_REPORT_NAMES_A_FOLDER = 111;
constexpr int EXIT_REPORT_FOLDER_NOT_WRITABLE = 112;
constexpr int EXIT_REPORT_PATH_TOO_LONG = 113;
constexpr int EXIT_REPORT_FOLDER_MISSING = 114;
constexpr int EXIT_REPORT_BAD_NAME = 115;
constexpr int EXIT_REPORT_WRITE_FAILED = 116;

// 0 for no problem.
int ReportExitCode(ReportFileProblem problem);

// The sentence for words after "report" that are no report's command line.
std::wstring ReportArgumentsProblemText(Language language, const ReportArguments& parsed);

// The sentence for the problem with the file result.path, with the system's words for its error.
std::wstring ReportProblemText(Language language, const ReportFileResult& result);
