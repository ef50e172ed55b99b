// The commands that drive a loaded plug-in the way the Tivorn host does.
#pragma once

#include "plugin_loader.h"

#include <windows.h>

int Info(const Plugin& plugin);
int Retrieve(const Plugin& plugin);
int Execute(const Plugin& plugin, const char* commandLine, bool dismissBox, DWORD dismissDelayMs);
