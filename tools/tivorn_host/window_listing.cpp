#include "window_listing.h"

#include "console_text.h"
#include "text_format.h"

#include <algorithm>

namespace {

constexpr char INDENT[] = "      ";

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows)
{
    try {
        reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
        return TRUE;
    } catch (...) {
        return FALSE;  // no exception may cross back into the system
    }
}

// Where each character of an ANSI title starts: a cut elsewhere would split a double-byte character.
size_t CharacterBoundaryAtOrBefore(const std::string& title, size_t limit)
{
    size_t boundary = 0;
    for (size_t i = 0; i < title.size() && i <= limit;) {
        boundary = i;
        i += IsDBCSLeadByte(static_cast<BYTE>(title[i])) ? 2u : 1u;
    }
    return boundary;
}

std::wstring ShownWideTitle(const std::wstring& title)
{
    constexpr size_t LONGEST_SHOWN = 120;
    std::wstring shown = title.size() <= LONGEST_SHOWN ? title
                                                       : title.substr(0, LONGEST_SHOWN / 2) + L"[...]" +
                                                             title.substr(title.size() - LONGEST_SHOWN / 2);
    std::replace_if(
        shown.begin(), shown.end(), [](wchar_t unit) { return unit < 0x20; }, L'.');
    return shown;
}

}  // namespace

// A long title keeps its start and its end, which is where the test looks, on one readable line.
std::string ShownTitle(const std::string& title)
{
    constexpr size_t LONGEST_SHOWN = 160;
    constexpr size_t HEAD = 60;
    constexpr size_t TAIL = 60;
    std::string shown;
    if (title.size() <= LONGEST_SHOWN) {
        shown = title;
    } else {
        const size_t headEnd = CharacterBoundaryAtOrBefore(title, HEAD);
        size_t tailStart = CharacterBoundaryAtOrBefore(title, title.size() - TAIL);
        shown = title.substr(0, headEnd) + Format("[... %lu bytes ...]", Count(tailStart - headEnd)) +
                title.substr(tailStart);
    }
    // A line break in a title would split the line.
    std::replace_if(
        shown.begin(), shown.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x20; }, '.');
    return shown;
}

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::string WindowLine(const WindowFacts& facts)
{
    return Format("%s  pid %lu  %s  %lu bytes  \"", HandleText(facts.window).c_str(), facts.pid,
                  facts.visible ? "shown " : "hidden", Count(facts.title.size())) +
           ShownTitle(facts.title) + "\"";
}

void PrintDetails(const WindowFacts& facts, const Explanation& explanation)
{
    if (explanation.nearMiss) {
        for (const std::string& reason : explanation.reasons)
            PrintAnsi(std::string(INDENT) + "near miss: " + reason + "\n");
    }
    if (!explanation.lostCharacters.empty() && (explanation.nearMiss || facts.check.passes())) {
        PrintAnsi(std::string(INDENT) + "the window holds \"");
        PrintWide(ShownWideTitle(facts.wideTitle));
        PrintAnsi("\", the plug-in reads other characters: " + explanation.lostCharacters + "\n");
    }
    if (!explanation.endingBytes.empty())
        PrintAnsi(std::string(INDENT) + "last bytes read: " + explanation.endingBytes + "\n");
}

int ListWindows(bool all)
{
    const std::vector<HWND> windows = TopLevelWindows();
    HWND postTarget = nullptr;
    size_t passing = 0;
    size_t nearMisses = 0;
    size_t unlisted = 0;
    for (size_t index = 0; index < windows.size(); ++index) {
        const WindowFacts facts = ReadWindowFacts(windows[index]);
        const Explanation explanation = Explain(facts);
        const bool passes = facts.check.passes();
        const bool target = passes && postTarget == nullptr;
        if (passes) ++passing;
        if (explanation.nearMiss) ++nearMisses;
        if (target) postTarget = windows[index];
        if (!all && facts.title.empty() && facts.wideTitle.empty() && !explanation.nearMiss) {
            ++unlisted;
            continue;
        }
        PrintAnsi(Format("[%lu] ", Count(index + 1)) + WindowLine(facts) + "  " + explanation.verdict +
                  (target ? "  <== Retreive posts here\n" : "\n"));
        PrintDetails(facts, explanation);
    }
    PrintAnsi(Format("%lu top-level windows", Count(windows.size())) +
              (unlisted != 0 ? Format(" (%lu without a title not listed: --all lists them)", Count(unlisted)) : "") +
              Format(", %lu pass the mail-client test, %lu near miss(es); ", Count(passing), Count(nearMisses)));
    PrintAnsi(postTarget ? "Retreive would post to " + HandleText(postTarget) + "\n"
                         : std::string("Retreive would post nothing and return non-zero\n"));
    return 0;
}
