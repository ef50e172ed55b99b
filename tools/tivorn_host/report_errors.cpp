/*
 * Turns the outcome of a report command into an exit code and a sentence. ReportExitCode and
 * ReportProblemText switch over the same problems, so a new one needs a case in both, or it is
 * told as a failed write.
 */
#include "report_errors.h"

#include "line_layout.h"
#include "plugin_words.h"
#include "text_conversion.h"

int ReportExitCode(ReportFileProblem problem)
{
    switch (problem) {
    case ReportFileProblem::None: return 0;
    case ReportFileProblem::FileExists: return EXIT_REPORT_FILE_EXISTS;
    case ReportFileProblem::NamesAFolder: return EXIT_REPORT_NAMES_A_FOLDER;
    case ReportFileProblem::FolderNotWritable: return EXIT_REPORT_FOLDER_NOT_WRITABLE;
    case ReportFileProblem::PathTooLong: return EXIT_REPORT_PATH_TOO_LONG;
    case ReportFileProblem::FolderMissing: return EXIT_REPORT_FOLDER_MISSING;
    case ReportFileProblem::BadName: return EXIT_REPORT_BAD_NAME;
    // Leads to the return below, which also catches values without a case: an unforeseen problem
    // never yields 0.
    case ReportFileProblem::WriteFailed: break;
    }
    return EXIT_REPORT_WRITE_FAILED;
}

std::wstring ReportArgumentsProblemText(Language language, const ReportArguments& parsed)
{
    switch (parsed.problem) {
    case ReportArgumentsProblem::None: break;
    case ReportArgumentsProblem::ExtraArgument: return Say<Msg::UnexpectedArgument>(language, parsed.word);
    case ReportArgumentsProblem::FileNamedLikeADll: return Say<Msg::ReportFileNamedLikeADll>(language, parsed.word);
    }
    // Empty when there is no problem, so test parsed.problem before printing.
    return L"";
}

std::wstring ReportProblemText(Language language, const ReportFileResult& result)
{
    const std::wstring path = Whole(result.path);  // a path a line never breaks inside
    // Worded for every result, though only the unwritable folder, the missing folder and the
    // failed write use it.
    const std::wstring error = SystemErrorText(result.error, language);
    switch (result.problem) {
    case ReportFileProblem::None: return Say<Msg::ReportWritten>(language, path);
    case ReportFileProblem::FileExists: return Say<Msg::ReportFileExists>(language, path);
    case ReportFileProblem::NamesAFolder: return Say<Msg::ReportNamesAFolder>(language, path);
    case ReportFileProblem::FolderNotWritable: return Say<Msg::ReportFolderNotWritable>(language, path, error);
    case ReportFileProblem::PathTooLong:
        // MAX_PATH counts the closing null, so the limit shown is 259 characters. The length is
        // that of result.path, as Whole's text is meant for the layout.
        return Say<Msg::ReportPathTooLong>(language, path, Decimal(result.path.size()), Decimal(MAX_PATH - 1));
    case ReportFileProblem::FolderMissing: return Say<Msg::ReportFolderMissing>(language, path, error);
    case ReportFileProblem::BadName: return Say<Msg::ReportBadName>(language, path);
    case ReportFileProblem::WriteFailed: break;
    }
    return Say<Msg::ReportWriteFailed>(language, path, error);
}
