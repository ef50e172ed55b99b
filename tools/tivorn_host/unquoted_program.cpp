/*
 * Judges from the text alone, without looking for files, whether a program's path has blanks
 * outside quotes. FindUnquotedProgram grows a cut from the first non-blank character to each blank
 * in turn. Cuts without a program extension pile up as the paths tried earlier; the first cut with
 * one is the program and ends the search.
 */
#include "unquoted_program.h"

namespace {

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

wchar_t AsciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool EndsWithProgramExtension(const std::wstring& line, size_t end)
{
    for (const wchar_t* extension : {L".exe", L".com"}) {
        if (end < 4) return false;
        bool same = true;
        for (size_t i = 0; i < 4 && same; ++i) same = AsciiLower(line[end - 4 + i]) == extension[i];
        if (same) return true;
    }
    return false;
}

// A cut as Windows tries it: ".exe" added when its file name has no extension.
std::wstring AsTried(const std::wstring& cut)
{
    // The dot is looked for from the last separator on, so one in a folder's name is no extension:
    // C:\v1.2\My becomes C:\v1.2\My.exe.
    const size_t name = cut.find_last_of(L"\\/");
    const size_t dot = cut.find(L'.', name == std::wstring::npos ? 0 : name);
    return dot == std::wstring::npos ? cut + L".exe" : cut;
}

}  // namespace

UnquotedProgram FindUnquotedProgram(const std::wstring& commandLine)
{
    UnquotedProgram found;
    const size_t start = commandLine.find_first_not_of(L" \t");
    if (start == std::wstring::npos || commandLine[start] == L'"') return found;
    std::vector<std::wstring> cuts;
    for (size_t at = start; at <= commandLine.size(); ++at) {
        if (at != commandLine.size() && !IsBlank(commandLine[at])) continue;
        if (at == start || IsBlank(commandLine[at - 1])) continue;  // a run of blanks cuts once
        const std::wstring cut = commandLine.substr(start, at - start);
        if (EndsWithProgramExtension(commandLine, at)) {
            if (cuts.empty()) return found;  // the program's path has no blank
            found.triedFirst = cuts;
            found.program = cut;
            // For C:\My App\a.exe /x, triedFirst holds C:\My.exe and quoted is "C:\My App\a.exe"
            // /x, the arguments unchanged.
            found.quoted = commandLine.substr(0, start) + L"\"" + cut + L"\"" + commandLine.substr(at);
            return found;
        }
        cuts.push_back(AsTried(cut));
    }
    return found;
}
