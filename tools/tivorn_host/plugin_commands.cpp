#include "plugin_commands.h"

#include "clock.h"
#include "line_layout.h"
#include "mail_client_contract.h"
#include "plugin_exports.h"
#include "plugin_image.h"
#include "text_conversion.h"
#include "window_listing.h"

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

int ShowPluginInfo(const Plugin& plugin, Language language, const ToolOutput& out)
{
    const UINT ansiCodePage = GetACP();  // the plug-in's texts are ANSI strings
    out.Print(LoadedPluginLine(plugin, language, out.columns()));
    for (const char* name : {"TivornIdentity", "AboutName", "Version"}) {
        const std::string text = plugin.Bind<TivornTextExport>(name)();
        out.Print(
            Say<Msg::PluginText>(language, Padded(WideFromAscii(name), 14), WideFromCodePage(text, ansiCodePage)) +
            L"\n");
    }
    out.Print(Say<Msg::ExportsHeader>(language) + L"\n");
    for (const ModuleExport& entry : ReadExports(plugin.module())) {
        const std::wstring name =
            entry.name.empty() ? Say<Msg::ByOrdinalOnly>(language) : WideFromCodePage(entry.name, ansiCodePage);
        out.Print(Say<Msg::ExportRow>(language, Padded(std::to_wstring(entry.ordinal), 3), Padded(name, 16),
                                      Address(reinterpret_cast<const void*>(entry.address))) +
                  L"\n");
    }
    std::wstring dlls;
    for (const std::string& dll : ReadImportedDlls(plugin.module()))
        dlls += (dlls.empty() ? L"" : L" ") + WideFromCodePage(dll, ansiCodePage);
    out.Print(Wrapped(Say<Msg::ImportsFrom>(language, dlls), out.columns(), L"  ") + L"\n");
    return 0;
}

int CallRetreive(const Plugin& plugin, Language language, const ToolOutput& out)
{
    out.Print(LoadedPluginLine(plugin, language, out.columns()));
    PrintTarget(language, out);
    const double start = NowMs();
    const int result = plugin.Bind<TivornRetreiveExport>("Retreive")();
    const std::wstring elapsed = FixedPoint(NowMs() - start, 1);
    const std::wstring value = std::to_wstring(result);
    const std::wstring said = result == RETREIVE_POSTED ? Say<Msg::RetrievePosted>(language, value, elapsed)
                              : result == RETREIVE_NO_MAIL_CLIENT_WINDOW
                                  ? Say<Msg::RetrieveNothing>(language, value, elapsed)
                                  : Say<Msg::RetrieveUnknown>(language, value, elapsed);
    out.Print(Wrapped(said, out.columns(), L"") + L"\n");
    return result;
}
