#include "window_facts.h"

#include <string.h>

#include <algorithm>

namespace {

constexpr size_t WIDE_TITLE_LIMIT = 32768;  // characters; a longer title is read only this far

// InternalGetWindowText reads the text the window holds without sending it a message, so a hung
// program cannot stall the survey (GetWindowTextLengthW would send WM_GETTEXTLENGTH).
std::wstring ReadWideTitle(HWND window)
{
    std::wstring title(WIDE_TITLE_LIMIT, L'\0');
    const int read = InternalGetWindowText(window, &title[0], static_cast<int>(title.size()));
    title.resize(read > 0 ? static_cast<size_t>(read) : 0);
    return title;
}

std::string ToAnsi(const wchar_t* text, size_t length, bool* usedDefault)
{
    if (length == 0) return std::string();
    BOOL defaulted = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0, nullptr, &defaulted);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), &bytes[0], size, nullptr, nullptr);
    if (usedDefault != nullptr) *usedDefault = defaulted != FALSE;
    return bytes;
}

std::wstring FromAnsi(const std::string& bytes)
{
    if (bytes.empty()) return std::wstring();
    const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], size);
    return text;
}

bool IsHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// Converts character by character, so each one's bytes (and whether it was lost) are known.
std::vector<TitleCharacter> CharactersOf(const std::wstring& wide, const std::string& title)
{
    std::vector<TitleCharacter> characters;
    size_t bytesSoFar = 0;
    for (size_t i = 0; i < wide.size() && bytesSoFar < title.size();) {
        const size_t units = IsHighSurrogate(wide[i]) && i + 1 < wide.size() ? 2 : 1;
        TitleCharacter character{wide.substr(i, units), std::string(), false, false};
        character.bytes = ToAnsi(&wide[i], units, &character.lost);
        character.lookAlike = !character.lost && FromAnsi(character.bytes) != character.original;
        bytesSoFar += character.bytes.size();
        characters.push_back(character);
        i += units;
    }
    std::string joined;
    for (const TitleCharacter& character : characters) joined += character.bytes;
    if (joined == title) return characters;

    // The title changed between the two reads: describe the bytes alone.
    characters.clear();
    for (size_t i = 0; i < title.size();) {
        const size_t size = IsDBCSLeadByte(static_cast<BYTE>(title[i])) && i + 1 < title.size() ? 2 : 1;
        const std::string bytes = title.substr(i, size);
        characters.push_back({FromAnsi(bytes), bytes, false, false});
        i += size;
    }
    return characters;
}

void CollectDirectChildClasses(HWND window, ChildSurvey& survey)
{
    constexpr size_t LISTED_CLASSES = 12;
    for (HWND child = GetWindow(window, GW_CHILD);
         child != nullptr && survey.directChildClasses.size() < LISTED_CLASSES; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[256] = {};
        GetClassNameA(child, name, sizeof name);
        survey.directChildClasses.emplace_back(name);
    }
}

// Breadth first, so the depth found is the shallowest; bounded, as a window can have thousands of descendants.
int FrameDepth(HWND window)
{
    constexpr int DEEPEST = 8;
    constexpr size_t MOST_WINDOWS = 4096;
    std::vector<HWND> level{window};
    size_t visited = 0;
    for (int depth = 1; depth <= DEEPEST && !level.empty(); ++depth) {
        std::vector<HWND> next;
        for (HWND parent : level) {
            for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr && visited < MOST_WINDOWS;
                 child = GetWindow(child, GW_HWNDNEXT), ++visited) {
                char name[256] = {};
                GetClassNameA(child, name, sizeof name);
                if (lstrcmpiA(name, MAIL_CLIENT_FRAME_CLASS) == 0) return depth;  // class names ignore case
                next.push_back(child);
            }
        }
        level.swap(next);
    }
    return 0;
}

}  // namespace

WindowFacts ReadWindowFacts(HWND window)
{
    WindowFacts facts;
    facts.window = window;
    GetWindowThreadProcessId(window, &facts.pid);
    facts.visible = IsWindowVisible(window) != FALSE;
    char title[TITLE_BUFFER_BYTES];
    size_t length = 0;
    facts.check = CheckMailClientWindow(window, title, length);
    facts.title.assign(title, length);
    facts.wideTitle = ReadWideTitle(window);
    const std::string fullAnsi = ToAnsi(facts.wideTitle.data(), facts.wideTitle.size(), nullptr);
    facts.fullAnsiLength = fullAnsi.size();
    if (fullAnsi.size() > facts.title.size()) {
        constexpr size_t ENDING_BYTES = 16;
        facts.fullAnsiEnding = fullAnsi.substr(fullAnsi.size() > ENDING_BYTES ? fullAnsi.size() - ENDING_BYTES : 0);
    }
    facts.characters = CharactersOf(facts.wideTitle, facts.title);
    return facts;
}

bool TitleFormsDiffer(const WindowFacts& facts)
{
    return std::any_of(facts.characters.begin(), facts.characters.end(),
                       [](const TitleCharacter& character) { return character.lost || character.lookAlike; });
}

ChildSurvey SurveyChildren(HWND window)
{
    ChildSurvey survey;
    CollectDirectChildClasses(window, survey);
    survey.frameDepth = FrameDepth(window);
    return survey;
}
