/*
 * Runs the report in three steps: reads the facts, turns them into lines, then writes the lines
 * and tells the user the outcome. ReadReportFacts does the reading for both commands, and the text
 * is made from its result alone. Every write ends in Said, which takes the message, the output
 * stream and the exit code from one result.
 */
#include "report_command.h"

#include "desktop_folder.h"
#include "line_layout.h"
#include "report_content.h"
#include "report_errors.h"
#include "text_conversion.h"

namespace {

// Each early return leaves the later fields at their defaults. AddPlugin tests pathKnown, exists
// and isFolder in the same order before it prints what depends on them, so a step moved here has
// to move there too.
PluginReportFacts ReadPluginReportFacts(const std::wstring& dllArgument)
{
    PluginReportFacts plugin;
    plugin.choice = dllArgument.empty() ? PluginChoice::BesideTool : PluginChoice::Named;
    const std::wstring path = dllArgument.empty() ? BesideThisTool(PLUGIN_MODULE_NAME) : dllArgument;
    plugin.pathKnown = !path.empty();
    if (!plugin.pathKnown) return plugin;
    plugin.file = ReadDllFileFacts(path);
    if (!plugin.file.exists || plugin.file.isFolder) return plugin;
    plugin.mark = ReadZoneMark(plugin.file.path);
    // Loaded as info loads it, and let go before the processes are looked into.
    Plugin loaded;
    plugin.load = loaded.Load(plugin.file.path);
    plugin.loaded = plugin.load.loaded();
    if (plugin.loaded) plugin.info = ReadPluginInfo(loaded);
    return plugin;
}

// Prints what became of the file; the exit code for it.
int Said(const ReportFileResult& result, Language language, const ToolOutput& out)
{
    const int code = ReportExitCode(result.problem);
    if (code == 0) {
        out.Print(Wrapped(ReportProblemText(language, result), out.columns(), L"  ") + L"\n");
    } else {
        out.PrintError(Wrapped(Say<Msg::UsageErrorPrefix>(language, ReportProblemText(language, result)),
                               out.errorColumns(), L"  ") +
                       L"\n");
    }
    return code;
}

}  // namespace

ReportFacts ReadReportFacts(const std::wstring& dllArgument)
{
    ReportFacts facts;
    // One clock reading serves both the report's title and WriteReportInFolder, so the two cannot
    // disagree however long the reading below takes.
    GetLocalTime(&facts.localTime);
    facts.system = ReadSystemFacts();
    facts.toolMark = ReadZoneMark(facts.system.tool.path);
    facts.plugin = ReadPluginReportFacts(dllArgument);
    facts.notifier = SurveyLoadedPlugins();
    // The programs and the windows one after the other: the windows are joined to the programs by pid.
    facts.mailClient = FindMailClientPrograms();
    facts.survey = TakeSurvey();
    return facts;
}

int Report(const std::wstring& dllArgument, const std::wstring& fileArgument, Language language, const ToolOutput& out)
{
    if (!fileArgument.empty()) {
        // None here is not the last word: the disk can change while the facts are read, so the
        // write below returns a result of its own, and that one sets the exit code.
        const ReportFileResult checked = CheckReportFile(fileArgument);
        if (checked.problem != ReportFileProblem::None) return Said(checked, language, out);
    }
    const ReportFacts facts = ReadReportFacts(dllArgument);
    const std::vector<std::wstring> lines = ReportLines(language, facts);
    return Said(fileArgument.empty() ? WriteReportInFolder(L"", facts.localTime, lines)
                                     : WriteReportFile(fileArgument, lines),
                language, out);
}

int SaveReportOnDesktop(Language language, const ToolOutput& out)
{
    const DesktopFolder desktop = FindDesktopFolder();
    if (!desktop.found) {
        out.PrintError(Wrapped(Say<Msg::UsageErrorPrefix>(
                                   language, Say<Msg::ReportNoDesktop>(
                                                 language, HexNumber(static_cast<unsigned long>(desktop.error), 8))),
                               out.errorColumns(), L"  ") +
                       L"\n");
        // Returned directly, as there is no ReportFileResult to hand to Said when nothing was
        // tried.
        return EXIT_REPORT_FOLDER_MISSING;
    }
    const ReportFacts facts = ReadReportFacts(L"");
    return Said(WriteReportInFolder(desktop.path, facts.localTime, ReportLines(language, facts)), language, out);
}
