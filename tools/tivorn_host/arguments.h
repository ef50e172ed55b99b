// The commands of tivorn_host as one table (name, arguments, options, usage, handler), the usage
// text printed from it, and the command line checked strictly against it.
#pragma once

#include "mail_client_contract.h"
#include "messages.h"

#include <windows.h>

#include <string>
#include <vector>

// The exit codes of the tool's own: every other one is the export's result.
constexpr int EXIT_USAGE = 100;
constexpr int EXIT_UNUSABLE_PLUGIN = 101;
// Ctrl+C stopped execute before the plug-in's Execute returned: 128 + 2 (SIGINT), as a shell reports
// a program that Ctrl+C ended, and none of Execute's results.
constexpr int EXIT_INTERRUPTED = 130;

// The positional arguments a command takes.
enum class CommandArguments { None, Plugin, PluginAndCommandLine, OptionalSeconds, OptionalPluginAndFile };

// The options a command takes, as bits.
enum CommandOption : unsigned { OPTION_NONE = 0, OPTION_ALL = 1, OPTION_DISMISS_BOX = 2 };

struct HostCommandRow;

struct HostArguments {
    Language language = Language::English;
    const HostCommandRow* command = nullptr;
    std::wstring pluginPath;
    std::wstring commandLine;  // execute's
    bool dismissBox = false;
    DWORD dismissDelayMs = 0;
    bool all = false;         // windows and watch: every window
    DWORD watchSeconds = 0;   // 0: until Ctrl+C
    std::wstring reportFile;  // report's; empty: a new name in the current folder
};

using CommandHandler = int (*)(const HostArguments& arguments);

struct HostCommandRow {
    const wchar_t* name;
    CommandArguments arguments;
    unsigned options;                          // CommandOption bits
    std::wstring (*usage)(Language language);  // what the command does, for the usage text
    CommandHandler handler;
};

// The usage text in language, from the table.
std::wstring UsageText(const std::vector<HostCommandRow>& table, Language language);

// The language --lang names anywhere on the command line, else fallback; false with the problem
// when --lang has no value or one other than ja and en.
bool ParseLanguage(const std::vector<std::wstring>& arguments, Language fallback, Language& language,
                   std::wstring& problem);

// Fills parsed from arguments (argv without the program name); false with the problem in
// parsed.language when they are not a command line the table takes. The table's first row whose
// name is the first argument is the command; "--help", "-h" and "/?" name the row "--help".
bool ParseArguments(const std::vector<HostCommandRow>& table, const std::vector<std::wstring>& arguments,
                    HostArguments& parsed, std::wstring& problem);
