// What the tool says of a plug-in file: why it cannot be driven, and the line every plug-in command
// starts with.
#pragma once

#include "messages.h"
#include "plugin_loader.h"

#include <windows.h>

#include <string>

// The reason, with the path and the system's words for its error; a DLL of the other bitness
// names the archive to take.
std::wstring LoadProblemText(Language language, const LoadOutcome& outcome);

// "plug-in  C:\...\quilpen32.dll  (file version 1.0.0.0)": laid out in columns; an empty path says
// it is not known, an empty version that the file has none.
std::wstring PluginLine(Language language, const std::wstring& path, const std::wstring& fileVersion, size_t columns);

// The system's message for a Win32 error code, with the code, in language when Windows has it so.
std::wstring SystemErrorText(DWORD error, Language language);
