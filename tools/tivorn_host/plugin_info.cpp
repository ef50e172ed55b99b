#include "plugin_info.h"

#include "line_layout.h"
#include "plugin_export_names.h"
#include "plugin_exports.h"
#include "plugin_image.h"
#include "plugin_words.h"
#include "text_conversion.h"

#include <algorithm>
#include <iterator>

namespace {

// Text already wider than the column is kept whole, so a long export name pushes its row to the
// right and is not cut.
std::wstring Padded(std::wstring text, size_t width)
{
    if (text.size() < width) text.append(width - text.size(), L' ');
    return text;
}

std::wstring Address(const void* address)
{
    // Two hex digits per byte: 8 digits in a 32-bit build, 16 in a 64-bit one.
    return HexNumber(reinterpret_cast<ULONG_PTR>(address), static_cast<int>(sizeof address * 2));
}

}  // namespace

PluginInfo ReadPluginInfo(const Plugin& plugin)
{
    PluginInfo info;
    info.path = plugin.LoadedPath();
    info.fileVersion = FileVersion(info.path);
    const UINT ansiCodePage = GetACP();  // the plug-in's texts and its tables' names are ANSI strings
    for (const char* name : TEXT_EXPORTS) {
        info.texts.push_back(
            {WideFromAscii(name), WideFromCodePage(plugin.Bind<TivornTextExport>(name)(), ansiCodePage)});
    }
    for (const ModuleExport& entry : ReadExports(plugin.module())) {
        info.exports.push_back(
            {entry.ordinal, WideFromCodePage(entry.name, ansiCodePage), reinterpret_cast<const void*>(entry.address)});
    }
    for (const std::string& dll : ReadImportedDlls(plugin.module()))
        info.importedDlls.push_back(WideFromCodePage(dll, ansiCodePage));
    return info;
}

std::vector<std::wstring> InfoLines(Language language, const PluginInfo& info, size_t columns)
{
    std::vector<std::wstring> lines{PluginLine(language, info.path, info.fileVersion, columns)};
    std::transform(info.texts.begin(), info.texts.end(), std::back_inserter(lines), [&](const PluginTextFacts& text) {
        // 14 is the length of "TivornIdentity", the longest of the three names; "AboutName" gets 5
        // blanks.
        return Say<Msg::PluginText>(language, Padded(text.exportName, 14), text.text);
    });
    lines.push_back(Say<Msg::ExportsHeader>(language));
    for (const PluginExportFacts& entry : info.exports) {
        const std::wstring name = entry.name.empty() ? Say<Msg::ByOrdinalOnly>(language) : entry.name;
        lines.push_back(Say<Msg::ExportRow>(language, Padded(std::to_wstring(entry.ordinal), 3), Padded(name, 16),
                                            Address(entry.address)));
    }
    std::wstring dlls;
    for (const std::wstring& dll : info.importedDlls) dlls += (dlls.empty() ? L"" : L" ") + dll;
    lines.push_back(Wrapped(Say<Msg::ImportsFrom>(language, dlls), columns, L"  "));
    return lines;
}
