// tivorn_host: a stand-in for the Tivorn host that loads a plug-in and drives it, to answer
// "the notifier says the mail client isn't running, but it is: why?".
#include "arguments.h"
#include "console_text.h"
#include "plugin_commands.h"
#include "plugin_loader.h"
#include "watch.h"
#include "window_listing.h"

#include <string>

namespace {

constexpr int EXIT_USAGE = 100;
constexpr int EXIT_BAD_PLUGIN = 101;

int Run(const HostArguments& arguments)
{
    switch (arguments.command) {
    case HostCommand::Help: PrintAnsi(USAGE_TEXT); return 0;
    case HostCommand::Windows: return ListWindows(arguments.all);
    case HostCommand::Watch: return Watch(arguments.watchSeconds, arguments.all);
    default: break;
    }
    Plugin plugin;
    std::string error;
    if (!plugin.Load(arguments.pluginPath.c_str(), error)) {
        PrintAnsiError("tivorn_host: " + error + "\n");
        return EXIT_BAD_PLUGIN;
    }
    if (arguments.command == HostCommand::Info) return Info(plugin);
    if (arguments.command == HostCommand::Retrieve) return Retrieve(plugin);
    return Execute(plugin, arguments.commandLine.c_str(), arguments.dismissBox, arguments.dismissDelayMs);
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        HostArguments arguments;
        std::string problem;
        if (!ParseArguments(argc, argv, arguments, problem)) {
            PrintAnsiError("tivorn_host: " + problem + "\n\n" + USAGE_TEXT);
            return EXIT_USAGE;
        }
        return Run(arguments);
    } catch (...) {
        PrintAnsiError("tivorn_host: out of memory\n");
        return EXIT_FAILURE;
    }
}
