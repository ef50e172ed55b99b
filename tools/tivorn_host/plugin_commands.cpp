#include "plugin_commands.h"

#include "clock.h"
#include "line_layout.h"
#include "mail_client_contract.h"
#include "plugin_export_names.h"
#include "plugin_exports.h"
#include "plugin_info.h"
#include "plugin_words.h"
#include "text_conversion.h"
#include "window_listing.h"

#include <string>

void PrintPluginLine(const Plugin& plugin, Language language, const ToolOutput& out)
{
    const std::wstring path = plugin.LoadedPath();
    out.Print(PluginLine(language, path, FileVersion(path), out.columns()) + L"\n");
}

int ShowPluginInfo(const Plugin& plugin, Language language, const ToolOutput& out)
{
    out.PrintLines(InfoLines(language, ReadPluginInfo(plugin), out.columns()));
    return 0;
}

int CallRetreive(const Plugin& plugin, Language language, const ToolOutput& out)
{
    PrintPluginLine(plugin, language, out);
    PrintTarget(language, out);
    const double start = NowMs();
    const int result = plugin.Bind<TivornRetreiveExport>(RETREIVE_EXPORT)();
    const std::wstring elapsed = FixedPoint(NowMs() - start, 1);
    const std::wstring value = std::to_wstring(result);
    const std::wstring said = result == RETREIVE_POSTED ? Say<Msg::RetrievePosted>(language, value, elapsed)
                              : result == RETREIVE_NO_MAIL_CLIENT_WINDOW
                                  ? Say<Msg::RetrieveNothing>(language, value, elapsed)
                                  : Say<Msg::RetrieveUnknown>(language, value, elapsed);
    out.Print(Wrapped(said, out.columns(), L"") + L"\n");
    return result;
}
