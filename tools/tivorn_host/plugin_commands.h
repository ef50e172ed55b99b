// The commands that drive a loaded plug-in the way the Tivorn host does.
#pragma once

#include "messages.h"
#include "plugin_loader.h"

#include <windows.h>

#include <string>

int Info(const Plugin& plugin, Language language);
int Retrieve(const Plugin& plugin, Language language);
// commandLine goes to Execute in the ANSI code page, as Tivorn passes it.
int Execute(const Plugin& plugin, const std::wstring& commandLine, bool dismissBox, DWORD dismissDelayMs,
            Language language);
