#include "plugin_commands.h"

#include "clock.h"
#include "console_text.h"
#include "mail_client_contract.h"
#include "number_text.h"
#include "plugin_exports.h"
#include "plugin_info.h"
#include "window_listing.h"

#include <string>

int Info(const Plugin& plugin, Language language)
{
    for (const std::wstring& line : InfoLines(language, ReadPluginInfo(plugin, language))) Print(line + L"\n");
    return 0;
}

int Retrieve(const Plugin& plugin, Language language)
{
    Print(LoadedPluginLine(plugin, language));
    PrintTarget(language);
    const double start = NowMs();
    const int result = plugin.Bind<TivornRetreiveExport>("Retreive")();
    const std::wstring elapsed = FixedPoint(NowMs() - start, 1);
    const std::wstring value = std::to_wstring(result);
    if (result == RETREIVE_POSTED) Print(Say<Msg::RetrievePosted>(language, value, elapsed) + L"\n");
    else if (result == RETREIVE_NO_MAIL_CLIENT_WINDOW)
        Print(Say<Msg::RetrieveNothing>(language, value, elapsed) + L"\n");
    else Print(Say<Msg::RetrieveUnknown>(language, value, elapsed) + L"\n");
    return result;
}
