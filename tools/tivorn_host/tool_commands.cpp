#include "tool_commands.h"

#include "arguments.h"
#include "console_text.h"
#include "execute_command.h"
#include "explorer_start.h"
#include "plugin_commands.h"
#include "plugin_loader.h"
#include "report_command.h"
#include "watch.h"
#include "window_listing.h"

namespace {

// The plug-in the arguments name, loaded, or an error printed and the exit code for it.
template <typename Command>
int WithPlugin(const HostArguments& arguments, Command command)
{
    Plugin plugin;
    std::wstring error;
    if (!plugin.Load(arguments.pluginPath, arguments.language, error)) {
        PrintError(Say<Msg::UsageErrorPrefix>(arguments.language, error) + L"\n");
        return EXIT_UNUSABLE_PLUGIN;
    }
    return command(plugin);
}

int RunInfo(const HostArguments& arguments)
{
    return WithPlugin(arguments, [&](const Plugin& plugin) { return Info(plugin, arguments.language); });
}

int RunRetrieve(const HostArguments& arguments)
{
    return WithPlugin(arguments, [&](const Plugin& plugin) { return Retrieve(plugin, arguments.language); });
}

int RunExecute(const HostArguments& arguments)
{
    return WithPlugin(arguments, [&](const Plugin& plugin) {
        return ExecuteCommand(plugin, arguments.commandLine, arguments.dismissBox, arguments.dismissDelayMs,
                              arguments.language);
    });
}

int RunWindows(const HostArguments& arguments)
{
    return ListWindows(arguments.all, arguments.language);
}

int RunWatch(const HostArguments& arguments)
{
    return Watch(arguments.watchSeconds, arguments.all, arguments.language);
}

int RunReport(const HostArguments& arguments)
{
    return Report(arguments.pluginPath, arguments.reportFile, arguments.language);
}

int RunHelp(const HostArguments& arguments);

const std::vector<HostCommandRow>& Commands()
{
    static const std::vector<HostCommandRow> table = {
        {L"info", CommandArguments::Plugin, OPTION_NONE,
         [](Language language) { return Say<Msg::UsageInfo>(language); }, RunInfo},
        {L"retrieve", CommandArguments::Plugin, OPTION_NONE,
         [](Language language) { return Say<Msg::UsageRetrieve>(language); }, RunRetrieve},
        {L"execute", CommandArguments::PluginAndCommandLine, OPTION_DISMISS_BOX,
         [](Language language) { return Say<Msg::UsageExecute>(language); }, RunExecute},
        {L"windows", CommandArguments::None, OPTION_ALL,
         [](Language language) { return Say<Msg::UsageWindows>(language); }, RunWindows},
        {L"watch", CommandArguments::OptionalSeconds, OPTION_ALL,
         [](Language language) { return Say<Msg::UsageWatch>(language, std::to_wstring(POLL_INTERVAL_MS)); }, RunWatch},
        {L"report", CommandArguments::OptionalPluginAndFile, OPTION_NONE,
         [](Language language) { return Say<Msg::UsageReport>(language); }, RunReport},
        {L"--help", CommandArguments::None, OPTION_NONE,
         [](Language language) { return Say<Msg::UsageHelp>(language); }, RunHelp},
    };
    return table;
}

int RunHelp(const HostArguments& arguments)
{
    Print(UsageText(Commands(), arguments.language));
    return 0;
}

}  // namespace

int RunTool(const std::vector<std::wstring>& words)
{
    HostArguments arguments;
    arguments.language = UserLanguage();
    if (IsDoubleClickStart(words.size(), ProcessesOnConsole())) {
        const int result = ListWindows(false, arguments.language);
        Print(Say<Msg::StartedFromExplorer>(arguments.language) + L"\n\n" +
              Say<Msg::PressReportKeyOrEnter>(arguments.language) + L"\n");
        if (WaitForReportKeyOrEnter() == KeyChoice::SaveReport) {
            SaveReportOnDesktop(arguments.language);
            Print(L"\n" + Say<Msg::PressEnterToClose>(arguments.language) + L"\n");
            WaitForEnter();
        }
        return result;
    }
    std::wstring problem;
    if (!ParseArguments(Commands(), words, arguments, problem)) {
        PrintError(Say<Msg::UsageErrorPrefix>(arguments.language, problem) + L"\n\n" +
                   UsageText(Commands(), arguments.language));
        return EXIT_USAGE;
    }
    return arguments.command->handler(arguments);
}
