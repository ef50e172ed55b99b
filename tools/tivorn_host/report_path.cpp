/*
 * Judges a report's path by its text and an error by its number, without touching the disk, so the
 * same input gives the same answer. The default name is built from a time and an attempt number. A
 * completed path goes through the name rules before a file is created; what they cannot see comes
 * back as an error from CreateFileW and is sorted into the same set of problems.
 */
#include "report_path.h"

#include "text_conversion.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {

// Pads with zeros on the left and never cuts: 7 in width 2 gives "07", 123 in width 2 stays "123".
std::wstring Digits(unsigned value, size_t width)
{
    std::wstring digits = std::to_wstring(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), L'0');
    return digits;
}

bool StartsWith(const std::wstring& text, const wchar_t* prefix)
{
    // A text shorter than the prefix compares unequal, so no length check is needed first.
    return text.compare(0, wcslen(prefix), prefix) == 0;
}

// Where a share's names begin: after the backslash that ends "server\share", which starts at from.
size_t AfterShare(const std::wstring& path, size_t from)
{
    const size_t server = path.find(L'\\', from);
    // For "\\server\share" the search from 2 finds the backslash after the server and then no
    // other, which gives npos.
    return server == std::wstring::npos ? std::wstring::npos : path.find(L'\\', server + 1);
}

// Where the names begin: after "C:", "\\server\share" or "\\?\C:" (whose colon is the drive's);
// npos for a share named without a folder.
size_t NamesStart(const std::wstring& path)
{
    size_t start = 0;
    // The longer prefix goes first: "\\?\UNC\" also begins with "\\?\", and both begin with "\\".
    if (StartsWith(path, L"\\\\?\\UNC\\")) return AfterShare(path, 8);
    if (StartsWith(path, L"\\\\?\\") || StartsWith(path, L"\\\\.\\")) start = 4;
    else if (StartsWith(path, L"\\\\")) return AfterShare(path, 2);
    // In "\\?\C:\a.txt" start is 4 and the colon stands at 5, so the names begin at 6.
    if (path.size() >= start + 2 && path[start + 1] == L':') start += 2;
    return start;
}

}  // namespace

bool IsDeviceName(const std::wstring& fileName)
{
    // The device is the name up to its first dot, blanks after it not counted.
    std::wstring stem = fileName.substr(0, fileName.find(L'.'));
    while (!stem.empty() && stem.back() == L' ') stem.pop_back();
    const wchar_t* const devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    if (std::any_of(std::begin(devices), std::end(devices),
                    [&](const wchar_t* device) { return SameAsciiIgnoringCase(stem, device); }))
        return true;
    // The length must be exactly four: "COM1.txt" has the stem "COM1" and is a device, "COM10" is
    // an ordinary name.
    if (stem.size() != 4 ||
        !(SameAsciiIgnoringCase(stem.substr(0, 3), L"COM") || SameAsciiIgnoringCase(stem.substr(0, 3), L"LPT"))) {
        return false;
    }
    const wchar_t number = stem[3];
    return (number >= L'0' && number <= L'9') || number == L'\u00B9' || number == L'\u00B2' || number == L'\u00B3';
}

std::wstring DefaultReportName(const SYSTEMTIME& localTime, unsigned attempt)
{
    std::wstring name = L"tivorn-report-" + Digits(localTime.wYear, 4) + Digits(localTime.wMonth, 2) +
                        Digits(localTime.wDay, 2) + L"-" + Digits(localTime.wHour, 2) + Digits(localTime.wMinute, 2) +
                        Digits(localTime.wSecond, 2);
    // The first try has no number, so the suffixes begin at "-2".
    if (attempt >= 2) name += L"-" + std::to_wstring(attempt);
    return name + L".txt";
}

bool TooLongForWindows(const std::wstring& fullPath, bool longPathsEnabled)
{
    return !longPathsEnabled && !StartsWith(fullPath, L"\\\\?\\") && fullPath.size() >= MAX_PATH;
}

ReportFileProblem ProblemWithName(const std::wstring& fullPath, bool longPathsEnabled)
{
    // This must come first, since back() needs at least one character.
    if (fullPath.empty()) return ReportFileProblem::BadName;
    if (fullPath.back() == L'\\' || fullPath.back() == L'/') return ReportFileProblem::NamesAFolder;
    const size_t names = NamesStart(fullPath);
    // The search starts past the drive's colon: "C:\report.txt" passes, while "C:\report.txt:x"
    // has a second colon at 13 and is refused.
    if (names == std::wstring::npos || fullPath.find(L':', names) != std::wstring::npos) {
        return ReportFileProblem::BadName;
    }
    const size_t lastSeparator = fullPath.find_last_of(L"\\/");
    const std::wstring fileName = lastSeparator == std::wstring::npos ? fullPath : fullPath.substr(lastSeparator + 1);
    // GetFullPathNameW makes "nul" \\.\nul; the device namespace holds no report.
    if (StartsWith(fullPath, L"\\\\.\\") || IsDeviceName(fileName)) return ReportFileProblem::BadName;
    // Length is judged last, so a path that is both a device's name and too long is told as a bad
    // name.
    if (TooLongForWindows(fullPath, longPathsEnabled)) return ReportFileProblem::PathTooLong;
    return ReportFileProblem::None;
}

ReportFileProblem ProblemFromCreateError(DWORD error)
{
    switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return ReportFileProblem::FileExists;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ReportFileProblem::FolderMissing;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED: return ReportFileProblem::FolderNotWritable;
    case ERROR_FILENAME_EXCED_RANGE: return ReportFileProblem::PathTooLong;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return ReportFileProblem::BadName;
    // An error without a case of its own still counts as a problem, never as None.
    default: return ReportFileProblem::WriteFailed;
    }
}
