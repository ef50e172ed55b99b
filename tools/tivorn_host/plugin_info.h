// What `info` shows of a loaded plug-in, read once: the file the loader mapped, its version, the
// three texts and the export and import tables. The report shows the same lines.
#pragma once

#include "messages.h"
#include "plugin_loader.h"

#include <windows.h>

#include <string>
#include <vector>

struct PluginTextFacts {
    std::wstring exportName;  // "TivornIdentity"
    std::wstring text;        // what it returns, from the ANSI code page
};

struct PluginExportFacts {
    WORD ordinal = 0;
    std::wstring name;  // empty for an export by ordinal only
    const void* address = nullptr;
};

struct PluginInfo {
    std::wstring path;         // the file the loader mapped; empty when it does not say
    std::wstring fileVersion;  // empty without a VERSIONINFO
    std::vector<PluginTextFacts> texts;
    std::vector<PluginExportFacts> exports;
    std::vector<std::wstring> importedDlls;
};

// Calls the three text exports and reads the tables of the loaded plug-in.
PluginInfo ReadPluginInfo(const Plugin& plugin);

// The plug-in's line, its texts, its exports and the DLLs it imports from, laid out in columns.
std::vector<std::wstring> InfoLines(Language language, const PluginInfo& info, size_t columns);
