/*
 * Turns the command line's words into one command's run and its exit code. A single static table
 * ties each command's name to its argument shape, its options, its usage text and its handler, and
 * the parser and the usage text both read that table. RunTool fills a HostArguments through the
 * table and calls the handler of the chosen row. The handlers are thin adapters that pass on the
 * fields their command needs; those that need a loaded plug-in go through WithPlugin.
 */
#include "tool_commands.h"

#include "arguments.h"
#include "execute_command.h"
#include "explorer_start.h"
#include "line_layout.h"
#include "mail_client_contract.h"
#include "plugin_commands.h"
#include "plugin_loader.h"
#include "plugin_words.h"
#include "report_command.h"
#include "watch.h"
#include "window_listing.h"

namespace {

// The plug-in the arguments name, loaded, or an error printed and the exit code for it.
template <typename Command>
int WithPlugin(const HostArguments& arguments, const ToolOutput& out, Command command)
{
    // The plug-in is a local of this call: command gets it by reference and must finish with it
    // before returning, as it is destroyed on the way out.
    Plugin plugin;
    const LoadOutcome loaded = plugin.Load(arguments.pluginPath);
    if (!loaded.loaded()) {
        out.PrintError(
            Wrapped(Say<Msg::UsageErrorPrefix>(arguments.language, LoadProblemText(arguments.language, loaded)),
                    out.errorColumns(), L"  ") +
            L"\n");
        return EXIT_UNUSABLE_PLUGIN;
    }
    // What command returns becomes the tool's exit code, so it must stay distinct from
    // EXIT_UNUSABLE_PLUGIN for a script to tell the two apart.
    return command(plugin);
}

int RunInfo(const HostArguments& arguments, const ToolOutput& out)
{
    return WithPlugin(arguments, out,
                      [&](const Plugin& plugin) { return ShowPluginInfo(plugin, arguments.language, out); });
}

int RunRetrieve(const HostArguments& arguments, const ToolOutput& out)
{
    return WithPlugin(arguments, out,
                      [&](const Plugin& plugin) { return CallRetreive(plugin, arguments.language, out); });
}

int RunExecute(const HostArguments& arguments, const ToolOutput& out)
{
    // The dismiss-box option fills two fields, the switch and its delay, and both go along even
    // when the option was not given.
    return WithPlugin(arguments, out, [&](const Plugin& plugin) {
        return CallExecute(plugin, arguments.commandLine, arguments.dismissBox, arguments.dismissDelayMs,
                           arguments.language, out);
    });
}

int RunWindows(const HostArguments& arguments, const ToolOutput& out)
{
    return ListWindows(arguments.all, arguments.language, out);
}

int RunWatch(const HostArguments& arguments, const ToolOutput& out)
{
    return Watch(arguments.watchSeconds, arguments.all, arguments.language, out);
}

// Takes the plug-in's path and not a loaded plug-in, so a DLL that does not load does not end this
// command with EXIT_UNUSABLE_PLUGIN as it does info, retrieve and execute.
int RunReport(const HostArguments& arguments, const ToolOutput& out)
{
    return Report(arguments.pluginPath, arguments.reportFile, arguments.language, out);
}

}  // namespace

// Options are named by the first of their names in a command's row; every command takes --lang and --help.
const CommandTable& ToolCommandTable()
{
    // Static because the caller gets a reference. Rows are filled by position, so a new member in
    // the row types shifts the values here. An option writes through its member pointers: "all"
    // sets HostArguments::all, which RunWindows and RunWatch then pass on.
    static const CommandTable table = {
        {
            {L"info",
             CommandArguments::Plugin,
             {},
             [](Language language) { return Say<Msg::UsageInfo>(language); },
             RunInfo},
            {L"retrieve",
             CommandArguments::Plugin,
             {},
             [](Language language) { return Say<Msg::UsageRetrieve>(language); },
             RunRetrieve},
            {L"execute",
             CommandArguments::PluginAndCommandLine,
             {L"dismiss-box"},
             [](Language language) { return Say<Msg::UsageExecute>(language); },
             RunExecute},
            {L"windows",
             CommandArguments::None,
             {L"all"},
             [](Language language) { return Say<Msg::UsageWindows>(language); },
             RunWindows},
            {L"watch",
             CommandArguments::OptionalSeconds,
             {L"all"},
             [](Language language) { return Say<Msg::UsageWatch>(language, std::to_wstring(POLL_INTERVAL_MS)); },
             RunWatch},
            {L"report",
             CommandArguments::OptionalPluginAndFile,
             {},
             [](Language language) { return Say<Msg::UsageReport>(language); },
             RunReport},
        },
        {
            {{L"all"}, OptionValue::None, Msg::OptionAllUsage, false, &HostArguments::all, nullptr, nullptr},
            {{L"dismiss-box"},
             OptionValue::OptionalMilliseconds,
             Msg::OptionDismissBoxUsage,
             false,
             &HostArguments::dismissBox,
             &HostArguments::dismissDelayMs,
             nullptr},
            {{L"lang"},
             OptionValue::Language,
             Msg::OptionLanguageUsage,
             true,
             nullptr,
             nullptr,
             &HostArguments::language},
            {{L"help", L"h", L"?"},
             OptionValue::None,
             Msg::OptionHelpUsage,
             true,
             &HostArguments::help,
             nullptr,
             nullptr},
        },
    };
    return table;
}

int RunTool(const std::vector<std::wstring>& words)
{
    const ToolOutput out;
    HostArguments arguments;
    // Set before parsing, since the double-click branch parses nothing and a usage error needs a
    // language too; the lang option overwrites it.
    arguments.language = UserLanguage();
    // Tested before parsing: with argc 1, wmain drops the program's name and words is empty, which
    // names no command.
    if (IsDoubleClickStart(words.size(), ProcessesOnConsole())) {
        const int result = ListWindows(false, arguments.language, out);
        out.Print(Wrapped(Say<Msg::StartedFromExplorer>(arguments.language), out.columns(), L"") + L"\n\n" +
                  Wrapped(Say<Msg::PressReportKeyOrEnter>(arguments.language), out.columns(), L"") + L"\n");
        // A saved report needs a second wait, or the console could close before its outcome is
        // read.
        if (WaitForReportKeyOrEnter() == KeyChoice::SaveReport) {
            SaveReportOnDesktop(arguments.language, out);
            out.Print(L"\n" + Wrapped(Say<Msg::PressEnterToClose>(arguments.language), out.columns(), L"") + L"\n");
            WaitForEnter();
        }
        // The exit code is the listing's, whichever key was pressed.
        return result;
    }
    std::wstring problem;
    if (!ParseArguments(ToolCommandTable(), words, arguments, problem)) {
        out.PrintError(Wrapped(Say<Msg::UsageErrorPrefix>(arguments.language, problem), out.errorColumns(), L"  ") +
                       L"\n\n" + UsageText(ToolCommandTable(), arguments.language, out.errorColumns()));
        return EXIT_USAGE;
    }
    // Help is answered before the handler is reached, so a command given with it does not run.
    if (arguments.help) {
        out.Print(UsageText(ToolCommandTable(), arguments.language, out.columns()));
        return 0;
    }
    return arguments.command->handler(arguments, out);
}
