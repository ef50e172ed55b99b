// The commands that drive a loaded plug-in the way the Tivorn host does.
#pragma once

#include "messages.h"
#include "plugin_loader.h"
#include "tool_output.h"

// "plug-in  C:\...\quilpen32.dll  (file version 1.0.0.0)": the file the loader mapped and its
// version, the line every plug-in command starts with.
void PrintPluginLine(const Plugin& plugin, Language language, const ToolOutput& out);

// `info`: the loaded file, its version, its three texts and its export table.
int ShowPluginInfo(const Plugin& plugin, Language language, const ToolOutput& out);
// `retrieve`: where the command would go, then the plug-in's Retreive export called as Tivorn calls it.
int CallRetreive(const Plugin& plugin, Language language, const ToolOutput& out);
