// A command line whose program path has blanks and no quotes. CreateProcess then takes the line up
// to each blank in turn as the program's path ("C:\Program" for "C:\Program Files\..."), with
// ".exe" added to a name without an extension, and starts the first of them that exists.
#pragma once

#include <string>
#include <vector>

struct UnquotedProgram {
    std::vector<std::wstring> triedFirst;  // the paths Windows tries before the program, in order
    std::wstring program;                  // the program's own path, up to its ".exe"
    std::wstring quoted;                   // the command line with that path in quotes
};

// triedFirst is empty unless the path evidently has blanks: the line does not start with a quote,
// and a word after its first blank ends in ".exe" or ".com".
UnquotedProgram FindUnquotedProgram(const std::wstring& commandLine);
