// What the one who answers a question about the tool asks first: which tool, on which Windows,
// with which code pages and language, and whether it runs elevated (where it runs, the survey
// reads). Facts only, as the system gives them; the words are the report's.
#pragma once

#include "process_bitness.h"
#include "token_elevation.h"
#include "windows_version.h"

#include <windows.h>

#include <string>

struct ToolFacts {
    std::wstring path;         // this program's file; empty when Windows does not say
    std::wstring fileVersion;  // its VERSIONINFO's file version ("1.0.0.0"); empty without one
    unsigned bits = TOOL_BITS;
};

// What text in the ANSI functions, on the console and in the user's language means.
struct RegionalFacts {
    UINT ansiCodePage = 0;        // GetACP: what the plug-in's window titles are read in
    UINT oemCodePage = 0;         // GetOEMCP: a console's code page unless chcp changed it
    LANGID uiLanguage = 0;        // GetUserDefaultUILanguage: the display language, 0x0411 Japanese
    std::wstring uiLanguageName;  // that language's name, "ja-JP"; empty when Windows has none
    std::wstring locale;          // GetUserDefaultLocaleName: formats, "ja-JP"
};

struct SystemFacts {
    ToolFacts tool;
    WindowsVersion windows;
    ProcessBitness bitness;  // this tool's process: 32- or 64-bit Windows, under WOW64 or not
    RegionalFacts regional;
    Elevation elevation;
};

ToolFacts ReadToolFacts();
RegionalFacts ReadRegionalFacts();
SystemFacts ReadSystemFacts();

// The file of that name in this tool's folder (the quilpen32.dll the archive puts beside it);
// empty when the tool's own path is not known.
std::wstring BesideThisTool(const std::wstring& fileName);
