#include "plugin_commands.h"

#include "clock.h"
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

int Info(const Plugin& plugin, Language language, const ToolOutput& out)
{
    const UINT ansiCodePage = GetACP();  // the plug-in's texts are ANSI strings
    out.Print(LoadedPluginLine(plugin, language));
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
    out.Print(Say<Msg::ImportsFrom>(language, dlls) + L"\n");
    return 0;
}

int Retrieve(const Plugin& plugin, Language language, const ToolOutput& out)
{
    out.Print(LoadedPluginLine(plugin, language));
    PrintTarget(language, out);
    const double start = NowMs();
    const int result = plugin.Bind<TivornRetreiveExport>("Retreive")();
    const std::wstring elapsed = FixedPoint(NowMs() - start, 1);
    const std::wstring value = std::to_wstring(result);
    if (result == RETREIVE_POSTED) out.Print(Say<Msg::RetrievePosted>(language, value, elapsed) + L"\n");
    else if (result == RETREIVE_NO_MAIL_CLIENT_WINDOW)
        out.Print(Say<Msg::RetrieveNothing>(language, value, elapsed) + L"\n");
    else out.Print(Say<Msg::RetrieveUnknown>(language, value, elapsed) + L"\n");
    return result;
}
