// Everything a report says, read once: the tool and Windows, the plug-in file and what info shows
// of it, the processes that have it loaded, the programs named like the mail client, the survey
// of the desktop and the marks of the web. The report's lines are a function of this alone, so
// that a test can make up any of it.
#pragma once

#include "dll_facts.h"
#include "loaded_plugins.h"
#include "mail_client_programs.h"
#include "plugin_info.h"
#include "survey.h"
#include "system_facts.h"
#include "zone_mark.h"

#include <windows.h>

#include <string>
#include <vector>

// Which DLL the report is about: the one the user named, or the quilpen32.dll beside the tool.
enum class PluginChoice { Named, BesideTool };

struct PluginReportFacts {
    PluginChoice choice = PluginChoice::BesideTool;
    bool pathKnown = false;  // false: none named, and the tool's own folder is not known
    DllFileFacts file;
    ZoneMark mark;
    bool loaded = false;  // loaded as info loads it, with every export there
    LoadOutcome load;     // what became of the load; info's words for it when not loaded
    PluginInfo info;      // what info shows, when loaded
};

struct ReportFacts {
    SYSTEMTIME localTime{};
    SystemFacts system;
    ZoneMark toolMark;
    PluginReportFacts plugin;
    ModuleSurvey notifier;                      // the processes with quilpen32.dll loaded
    std::vector<MailClientProgram> mailClient;  // the programs named like the mail client
    Survey survey;
};
