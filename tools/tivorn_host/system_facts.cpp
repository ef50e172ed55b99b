/*
 * Collects the facts about this tool and its Windows into one SystemFacts, which ReadSystemFacts
 * fills from the two readers here and from those for version, bitness and elevation. A name or
 * path Windows does not give stays empty, and the remaining facts are still read.
 */
#include "system_facts.h"

#include "path_names.h"
#include "plugin_loader.h"

ToolFacts ReadToolFacts()
{
    ToolFacts tool;
    tool.path = ModuleFilePath(nullptr);
    if (!tool.path.empty()) tool.fileVersion = FileVersion(tool.path);
    return tool;
}

RegionalFacts ReadRegionalFacts()
{
    RegionalFacts regional;
    regional.ansiCodePage = GetACP();
    regional.oemCodePage = GetOEMCP();
    regional.uiLanguage = GetUserDefaultUILanguage();
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    // The name lookup takes an LCID, so the bare language identifier is first joined with the
    // default sort order.
    if (LCIDToLocaleName(MAKELCID(regional.uiLanguage, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) > 0) {
        regional.uiLanguageName = name;
    }
    wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH) > 0) regional.locale = locale;
    return regional;
}

SystemFacts ReadSystemFacts()
{
    SystemFacts facts;
    facts.tool = ReadToolFacts();
    facts.windows = ReadWindowsVersion();
    facts.bitness = ReadProcessBitness(GetCurrentProcess());
    facts.regional = ReadRegionalFacts();
    facts.elevation = OwnElevation();
    return facts;
}

std::wstring BesideThisTool(const std::wstring& fileName)
{
    const std::wstring tool = ModuleFilePath(nullptr);
    if (tool.empty()) return std::wstring();
    // Only the file name's length is cut, so the separator stays: "C:\t\a.exe" leaves "C:\t\" and
    // fileName follows directly.
    return tool.substr(0, tool.size() - FileNamePart(tool).size()) + fileName;
}
