#include "arguments.h"

#include <stdlib.h>
#include <string.h>

#include <vector>

const char USAGE_TEXT[] =
    "usage: tivorn_host COMMAND ...\n"
    "\n"
    "  info PLUGIN.dll                  the plug-in's file, version, three texts and export table\n"
    "  retrieve PLUGIN.dll              call Retreive; the exit code is its result\n"
    "  execute PLUGIN.dll \"COMMAND LINE\" [--dismiss-box[=MS]]\n"
    "                                   call Execute; the exit code is its result. --dismiss-box\n"
    "                                   prints the start-failure box's text and closes it after MS\n"
    "  windows [--all]                  the top-level windows with a title, in the order Retreive\n"
    "                                   sees them, with the mail-client test's verdict and, for a\n"
    "                                   near miss, why it fails; --all lists untitled windows too\n"
    "  watch [SECONDS] [--all]          every 300 ms, as the plug-in polls: one line per window that\n"
    "                                   appears, is retitled or goes, and per change of the window\n"
    "                                   Retreive would post to; ends after SECONDS or on Ctrl+C\n"
    "  --help                           this text\n"
    "\n"
    "PLUGIN.dll is loaded from exactly that path (relative to the current folder), never from\n"
    "the DLL search order.\n"
    "Exit codes: the export's own result for retrieve and execute; 100 for a usage error;\n"
    "101 for a plug-in that cannot be used (missing, a folder, not a DLL, wrong bitness, missing exports).\n";

namespace {

bool IsDecimal(const char* text)
{
    if (*text == '\0' || strlen(text) > 9) return false;  // nine digits keep the value inside a DWORD
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return false;
    }
    return true;
}

DWORD Decimal(const char* text)
{
    return static_cast<DWORD>(strtoul(text, nullptr, 10));
}

bool ParseExecuteOption(const char* option, HostArguments& arguments)
{
    constexpr char DISMISS_BOX[] = "--dismiss-box";
    constexpr size_t DISMISS_BOX_LENGTH = sizeof DISMISS_BOX - 1;
    if (strcmp(option, DISMISS_BOX) == 0) {
        arguments.dismissBox = true;
        return true;
    }
    if (strncmp(option, DISMISS_BOX, DISMISS_BOX_LENGTH) != 0 || option[DISMISS_BOX_LENGTH] != '=') return false;
    if (!IsDecimal(option + DISMISS_BOX_LENGTH + 1)) return false;
    arguments.dismissBox = true;
    arguments.dismissDelayMs = Decimal(option + DISMISS_BOX_LENGTH + 1);
    return true;
}

// Options start with "-"; what is left is the command's positional arguments.
void SplitOptions(int argc, char** argv, std::vector<const char*>& positional, std::vector<const char*>& options)
{
    for (int i = 2; i < argc; ++i) {
        if (argv[i][0] == '-' && argv[i][1] != '\0') options.push_back(argv[i]);
        else positional.push_back(argv[i]);
    }
}

}  // namespace

bool ParseArguments(int argc, char** argv, HostArguments& arguments, std::string& problem)
{
    if (argc < 2) {
        problem = "no command given";
        return false;
    }
    const std::string command = argv[1];
    std::vector<const char*> positional;
    std::vector<const char*> options;
    SplitOptions(argc, argv, positional, options);

    size_t maxPositional = 0;
    if (command == "--help" || command == "-h" || command == "/?") {
        arguments.command = HostCommand::Help;
    } else if (command == "info" || command == "retrieve" || command == "execute") {
        arguments.command = command == "info"       ? HostCommand::Info
                            : command == "retrieve" ? HostCommand::Retrieve
                                                    : HostCommand::Execute;
        if (positional.empty()) {
            problem = "'" + command + "' needs the path of a plug-in DLL";
            return false;
        }
        arguments.pluginPath = positional[0];
        maxPositional = 1;
        if (arguments.command == HostCommand::Execute) {
            if (positional.size() < 2) {
                problem = "'execute' needs the command line to start, in quotes";
                return false;
            }
            arguments.commandLine = positional[1];
            maxPositional = 2;
        }
    } else if (command == "windows") {
        arguments.command = HostCommand::Windows;
    } else if (command == "watch") {
        arguments.command = HostCommand::Watch;
        if (!positional.empty()) {
            if (!IsDecimal(positional[0]) || Decimal(positional[0]) == 0) {
                problem = std::string("'watch' takes a whole number of seconds, not: ") + positional[0];
                return false;
            }
            arguments.watchSeconds = Decimal(positional[0]);
            maxPositional = 1;
        }
    } else {
        problem = "unknown command: " + command;
        return false;
    }

    if (positional.size() > maxPositional) {
        problem = std::string("unexpected argument: ") + positional[maxPositional];
        return false;
    }
    for (const char* option : options) {
        const bool listsWindows = arguments.command == HostCommand::Windows || arguments.command == HostCommand::Watch;
        if (listsWindows && strcmp(option, "--all") == 0) arguments.all = true;
        else if (arguments.command == HostCommand::Execute && ParseExecuteOption(option, arguments)) continue;
        else {
            problem = "unknown option for '" + command + "': " + option;
            return false;
        }
    }
    return true;
}
