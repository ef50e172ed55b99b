#include "report_file.h"

#include "line_layout.h"
#include "path_names.h"
#include "system_function.h"
#include "text_conversion.h"
#include "unique_resource.h"

#include <utility>

namespace {

constexpr unsigned MOST_NAME_ATTEMPTS = 10000;

using RtlAreLongPathsEnabledFunction = BOOLEAN(WINAPI*)();

// Long paths are on for this program only when the machine allows them and its manifest asks for
// them; ntdll answers from Windows 10 1607 on, and earlier Windows have none.
bool LongPathsEnabled()
{
    const auto enabled = SystemFunction<RtlAreLongPathsEnabledFunction>(L"ntdll.dll", "RtlAreLongPathsEnabled");
    return enabled != nullptr && enabled() != FALSE;
}

// Windows completes a device's name to one the user never typed ("con.txt" to "\\.\con"): a name
// refused as such is said as typed.
std::wstring NameAsSaid(ReportFileProblem problem, const std::wstring& typed, const std::wstring& path)
{
    return problem == ReportFileProblem::BadName ? typed : path;
}

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

ReportFileResult Result(ReportFileProblem problem, DWORD error, const std::wstring& path)
{
    ReportFileResult result;
    result.problem = problem;
    result.error = error;
    result.path = path;
    return result;
}

// A refused CreateFileW: an existing folder of that name is told as such, whatever error came.
ReportFileResult CreateRefused(DWORD error, const std::wstring& path)
{
    return Result(IsFolder(path) ? ReportFileProblem::NamesAFolder : ProblemFromCreateError(error), error, path);
}

bool WriteAll(HANDLE file, const std::string& bytes, DWORD& error)
{
    for (size_t at = 0; at < bytes.size();) {
        const size_t left = bytes.size() - at;
        const DWORD chunk = left > (1u << 20) ? (1u << 20) : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + at, chunk, &written, nullptr) || written == 0) {
            error = GetLastError();
            return false;
        }
        at += written;
    }
    return true;
}

// Writes into a file that CREATE_NEW just made; one that cannot be written whole is removed, so
// no half report is left for a user to send.
ReportFileResult Fill(UniqueFile file, const std::wstring& path, const std::vector<std::wstring>& lines)
{
    // A device the name rules did not know opens as well; it is no file, and nothing goes to it.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return Result(ReportFileProblem::BadName, 0, path);
    DWORD error = 0;
    const bool written = WriteAll(file.get(), ReportFileBytes(lines), error);
    if (written && !FlushFileBuffers(file.get())) error = GetLastError();
    file.reset();
    if (written && error == 0) return Result(ReportFileProblem::None, 0, path);
    DeleteFileW(path.c_str());
    return Result(ReportFileProblem::WriteFailed, error, path);
}

UniqueFile CreateNew(const std::wstring& path)
{
    return UniqueFile(
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

std::string ReportFileBytes(const std::vector<std::wstring>& lines)
{
    std::wstring text;
    for (const std::wstring& line : lines) text += line + L"\n";
    for (size_t at = text.find(L'\r'); at != std::wstring::npos; at = text.find(L'\r', at + 1)) {
        if (text[at + 1] != L'\n') text[at] = L'\n';  // a CR alone ends a line as well
    }
    return "\xEF\xBB\xBF" + AnsiFromWide(WithLineEnds(text, WINDOWS_LINE_END), CP_UTF8);
}

ReportFileResult CheckReportFile(const std::wstring& file)
{
    const std::wstring path = FullPathName(file);
    const ReportFileProblem named = ProblemWithName(path, LongPathsEnabled());
    if (named != ReportFileProblem::None) return Result(named, 0, NameAsSaid(named, file, path));
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return Result(folder ? ReportFileProblem::NamesAFolder : ReportFileProblem::FileExists, 0, path);
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return CreateRefused(error, path);
    // The file is not there; its folder must be.
    const std::wstring folder = path.substr(0, path.size() - FileNamePart(path).size());
    if (!IsFolder(folder)) return Result(ReportFileProblem::FolderMissing, ERROR_PATH_NOT_FOUND, path);
    return Result(ReportFileProblem::None, 0, path);
}

ReportFileResult WriteReportFile(const std::wstring& file, const std::vector<std::wstring>& lines)
{
    const std::wstring path = FullPathName(file);
    const ReportFileProblem named = ProblemWithName(path, LongPathsEnabled());
    if (named != ReportFileProblem::None) return Result(named, 0, NameAsSaid(named, file, path));
    UniqueFile created = CreateNew(path);
    if (!created) return CreateRefused(GetLastError(), path);
    return Fill(std::move(created), path, lines);
}

ReportFileResult WriteReportInFolder(const std::wstring& folder, const SYSTEMTIME& localTime,
                                     const std::vector<std::wstring>& lines)
{
    // GetFullPathNameW keeps a trailing backslash (a drive's root has one) and turns slashes into backslashes.
    const std::wstring prefix = FullPathName(folder.empty() ? L"." : folder);
    const std::wstring base = !prefix.empty() && prefix.back() == L'\\' ? prefix : prefix + L"\\";
    const bool longPaths = LongPathsEnabled();
    std::wstring path;
    for (unsigned attempt = 1; attempt <= MOST_NAME_ATTEMPTS; ++attempt) {
        path = base + DefaultReportName(localTime, attempt);
        const ReportFileProblem named = ProblemWithName(path, longPaths);
        if (named != ReportFileProblem::None) return Result(named, 0, path);
        UniqueFile created = CreateNew(path);
        if (created) return Fill(std::move(created), path, lines);
        const DWORD error = GetLastError();
        // Taken, by a file or a folder of that name: the next name.
        if (ProblemFromCreateError(error) != ReportFileProblem::FileExists && !IsFolder(path)) {
            return CreateRefused(error, path);
        }
    }
    return Result(ReportFileProblem::FileExists, ERROR_FILE_EXISTS, path);
}
