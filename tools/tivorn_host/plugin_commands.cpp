#include "plugin_commands.h"

#include "clock.h"
#include "console_text.h"
#include "mail_client_contract.h"
#include "number_text.h"
#include "plugin_exports.h"
#include "plugin_image.h"
#include "window_listing.h"

#include <string.h>

#include <string>

namespace {

std::wstring Padded(std::wstring text, size_t width)
{
    if (text.size() < width) text.append(width - text.size(), L' ');
    return text;
}

std::wstring Address(const void* address)
{
    return HexNumber(reinterpret_cast<ULONG_PTR>(address), static_cast<int>(sizeof address * 2));
}

}  // namespace

int Info(const Plugin& plugin, Language language)
{
    Print(LoadedPluginLine(plugin, language));
    for (const char* name : {"TivornIdentity", "AboutName", "Version"}) {
        const std::string text = plugin.Bind<TivornTextExport>(name)();
        Print(Say<Msg::PluginText>(language, Padded(std::wstring(name, name + strlen(name)), 14), WideFromAnsi(text)) +
              L"\n");
    }
    Print(Say<Msg::ExportsHeader>(language) + L"\n");
    for (const ModuleExport& entry : ReadExports(plugin.module())) {
        const std::wstring name = entry.name.empty() ? Say<Msg::ByOrdinalOnly>(language) : WideFromAnsi(entry.name);
        Print(Say<Msg::ExportRow>(language, Padded(std::to_wstring(entry.ordinal), 3), Padded(name, 16),
                                  Address(reinterpret_cast<const void*>(entry.address))) +
              L"\n");
    }
    std::wstring dlls;
    for (const std::string& dll : ReadImportedDlls(plugin.module()))
        dlls += (dlls.empty() ? L"" : L" ") + WideFromAnsi(dll);
    Print(Say<Msg::ImportsFrom>(language, dlls) + L"\n");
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
