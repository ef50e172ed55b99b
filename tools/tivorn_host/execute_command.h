// `execute`: the plug-in's Execute called as Tivorn calls it, with what it waits for said while it
// waits, and afterwards whose window ended the wait.
#pragma once

#include "messages.h"
#include "plugin_loader.h"
#include "tool_output.h"

#include <windows.h>

#include <string>

// The command `execute`: calls the plug-in's Execute export with commandLine in the ANSI code page, as
// Tivorn passes it. Returns Execute's result; Ctrl+C during the wait ends the process with
// EXIT_INTERRUPTED instead.
int CallExecute(const Plugin& plugin, const std::wstring& commandLine, bool dismissBox, DWORD dismissDelayMs,
                Language language, const ToolOutput& out);
