// `execute`: the plug-in's Execute called as Tivorn calls it, with what it waits for said while it
// waits, and afterwards whose window ended the wait.
#pragma once

#include "messages.h"
#include "plugin_loader.h"

#include <windows.h>

#include <string>

// commandLine goes to Execute in the ANSI code page, as Tivorn passes it. Returns Execute's result;
// Ctrl+C during the wait ends the process with EXIT_INTERRUPTED instead.
int ExecuteCommand(const Plugin& plugin, const std::wstring& commandLine, bool dismissBox, DWORD dismissDelayMs,
                   Language language);
