// Where a report may go, as pure rules: its default name, the names Windows will refuse, and
// what a refused CreateFileW means to the user.
#pragma once

#include <windows.h>

#include <string>

enum class ReportFileProblem {
    None,
    FileExists,         // never overwritten
    NamesAFolder,       // an existing folder, or a path ending in a backslash
    FolderMissing,      // the folder it would go into is not there (a typing error, a drive or share that is not)
    FolderNotWritable,  // the folder is there, but this user may not create files in it
    PathTooLong,        // longer than Windows takes from this program
    BadName,            // a name Windows takes for something else (a device, a stream after a colon) or refuses
    WriteFailed,        // created, but not written whole (a full disk): the file is removed again
};

// "tivorn-report-20240131-235959.txt" from the local time; the second and later tries insert
// "-2", "-3", ... before ".txt".
std::wstring DefaultReportName(const SYSTEMTIME& localTime, unsigned attempt);

// Windows refuses a path of MAX_PATH characters or more (room is left for the terminating zero)
// unless it starts with \\?\ or long paths are on for the program (a machine policy and the
// program's manifest, both from Windows 10 1607 on).
bool TooLongForWindows(const std::wstring& fullPath, bool longPathsEnabled);

// Whether Windows takes a file name for a device: NUL, CON, PRN, AUX, COM0-9, LPT0-9 (and the
// superscript ones), CONIN$, CONOUT$, in any letter case, also with an extension or blanks after
// it ("nul.txt", "CON "), as every Windows before 11 does. A report written there is lost, or
// lands on the console or a printer.
bool IsDeviceName(const std::wstring& fileName);

// What the completed path alone shows: a trailing backslash or slash names a folder; a colon after
// the drive's names an alternate data stream of another file (NTFS writes "report.txt:x" into a
// stream of "report.txt", where no one would find it); a device's name or the device namespace
// (\\.\); a path too long.
ReportFileProblem ProblemWithName(const std::wstring& fullPath, bool longPathsEnabled);

// What CreateFileW's error for a new file means: the name taken, the folder missing or not
// writable, the name refused; any other error is a failed write.
ReportFileProblem ProblemFromCreateError(DWORD error);
