// The command line of tivorn_host against one table of commands and options: the usage text is
// printed from it, and one loop takes the words in order, so an error names the first word that
// is wrong. Words are taken as Windows users type them: a command or an option in any letter
// case; an option after "--", "-" or "/" (--all, /all, /ALL, -h, /?); its value after a blank, an
// equals sign or a colon (--lang en, --lang=en, /lang:en).
#pragma once

#include "messages.h"
#include "tool_output.h"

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

// What follows an option's name.
enum class OptionValue {
    None,                  // --all
    OptionalMilliseconds,  // --dismiss-box, --dismiss-box=500: attached only, as a word after it is an argument
    Language,              // --lang ja, --lang=ja, /lang:ja
};

struct HostCommandRow;

struct HostArguments {
    Language language = Language::English;
    const HostCommandRow* command = nullptr;
    bool help = false;
    std::wstring pluginPath;
    std::wstring commandLine;  // execute's
    bool dismissBox = false;
    DWORD dismissDelayMs = 0;
    bool all = false;         // windows and watch: every window
    DWORD watchSeconds = 0;   // 0: until Ctrl+C
    std::wstring reportFile;  // report's; empty: a new name in the current folder
};

// An option: the names it is typed by, what follows it, what the usage says of it, and the fields
// of HostArguments it sets (the ones its kind of value needs; the others null).
struct OptionRow {
    const wchar_t* names[3];  // the first is shown in the usage; the rest null
    OptionValue value;
    Msg usage;
    bool everyCommand;  // taken by every command (--lang, --help), else only by the commands that list it
    bool HostArguments::*given;
    DWORD HostArguments::*milliseconds;
    Language HostArguments::*language;
};

using CommandHandler = int (*)(const HostArguments& arguments, const ToolOutput& out);

struct HostCommandRow {
    const wchar_t* name;  // typed in any letter case
    CommandArguments arguments;
    std::vector<const wchar_t*> options;       // the first names of the rows it takes besides everyCommand ones
    std::wstring (*usage)(Language language);  // what the command does, for the usage text
    CommandHandler handler;
};

struct CommandTable {
    std::vector<HostCommandRow> commands;
    std::vector<OptionRow> options;
};

// The usage text in language from the table, laid out in columns.
std::wstring UsageText(const CommandTable& table, Language language, size_t columns);

// Fills parsed from words (argv without the program name); false with the problem, in
// parsed.language, when they are not a command line the table takes. parsed.language comes in as
// the language to use without --lang. With the help option anywhere the rest is not checked.
bool ParseArguments(const CommandTable& table, const std::vector<std::wstring>& words, HostArguments& parsed,
                    std::wstring& problem);
