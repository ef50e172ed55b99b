#include "window_facts.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr size_t WIDE_TITLE_LIMIT = 32768;  // characters; a longer title is read only this far

// InternalGetWindowText reads the text the window holds without sending it a message, so a hung
// program cannot stall the survey (GetWindowTextLengthW would send WM_GETTEXTLENGTH).
std::wstring ReadWideTitle(HWND window)
{
    // Most titles fit the short buffer; one that fills it is read again into the long one.
    for (size_t size = TITLE_BUFFER_BYTES;; size = WIDE_TITLE_LIMIT) {
        std::wstring title(size, L'\0');
        const int read = InternalGetWindowText(window, &title[0], static_cast<int>(title.size()));
        title.resize(read > 0 ? static_cast<size_t>(read) : 0);
        if (title.size() + 1 < size || size == WIDE_TITLE_LIMIT) return title;
    }
}

std::string ToAnsi(const wchar_t* text, size_t length, UINT codePage, bool* usedDefault)
{
    if (length == 0) return std::string();
    BOOL defaulted = FALSE;
    const int size = WideCharToMultiByte(codePage, 0, text, static_cast<int>(length), nullptr, 0, nullptr, &defaulted);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(codePage, 0, text, static_cast<int>(length), &bytes[0], size, nullptr, nullptr);
    if (usedDefault != nullptr) *usedDefault = defaulted != FALSE;
    return bytes;
}

std::wstring FromAnsi(const std::string& bytes, UINT codePage)
{
    if (bytes.empty()) return std::wstring();
    const int size = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], size);
    return text;
}

bool IsHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// Converts character by character until byteLimit bytes, so each one's bytes (and whether it was
// lost) are known; the last one may be cut when the limit falls inside it.
std::vector<TitleCharacter> CharactersOf(const std::wstring& wide, size_t byteLimit, UINT codePage)
{
    std::vector<TitleCharacter> characters;
    size_t bytesSoFar = 0;
    for (size_t i = 0; i < wide.size() && bytesSoFar < byteLimit;) {
        const size_t units = IsHighSurrogate(wide[i]) && i + 1 < wide.size() ? 2 : 1;
        TitleCharacter character;
        character.original = wide.substr(i, units);
        character.bytes = ToAnsi(&wide[i], units, codePage, &character.lost);
        character.lookAlike = !character.lost && FromAnsi(character.bytes, codePage) != character.original;
        if (bytesSoFar + character.bytes.size() > byteLimit) {
            character.bytes.resize(byteLimit - bytesSoFar);
            character.cut = true;
        }
        character.read = character.cut ? std::wstring() : FromAnsi(character.bytes, codePage);
        bytesSoFar += character.bytes.size();
        characters.push_back(character);
        i += units;
    }
    return characters;
}

// The title changed between the two reads: describe the bytes alone.
std::vector<TitleCharacter> CharactersOfBytes(const std::string& title, UINT codePage)
{
    std::vector<TitleCharacter> characters;
    for (size_t i = 0; i < title.size();) {
        const bool lead = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(title[i])) != FALSE;
        const size_t size = lead && i + 1 < title.size() ? 2 : 1;
        TitleCharacter character;
        character.bytes = title.substr(i, size);
        character.cut = lead && size == 1;
        character.read = character.cut ? std::wstring() : FromAnsi(character.bytes, codePage);
        character.original = character.read;
        characters.push_back(character);
        i += size;
    }
    return characters;
}

std::string Joined(const std::vector<TitleCharacter>& characters)
{
    std::string joined;
    for (const TitleCharacter& character : characters) joined += character.bytes;
    return joined;
}

std::string ClassName(HWND window)
{
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::wstring WideClassName(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, sizeof name / sizeof name[0]);
    return name;
}

// The plug-in's own test, on a window of any other thread than this tool's own ones. A window of
// this process answers GetWindowTextA only through a WM_GETTEXT to its thread, which may be waiting
// in the plug-in's Execute: such a window's title is taken as the default handling gives it.
WindowCheck CheckWindow(HWND window, DWORD pid, const std::wstring& wideTitle, std::string& title)
{
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    if (pid != GetCurrentProcessId() || thread == GetCurrentThreadId()) {
        char read[TITLE_BUFFER_BYTES];
        size_t length = 0;
        const WindowCheck check = CheckMailClientWindow(window, read, length);
        title.assign(read, length);
        return check;
    }
    title = ToAnsi(wideTitle.data(), wideTitle.size(), CP_ACP, nullptr);
    if (title.size() > TITLE_BYTES_READ) title.resize(TITLE_BYTES_READ);
    const TitleForm form = ClassifyTitle(title);
    const bool frame =
        form == TitleForm::ExactName && FindWindowExA(window, nullptr, MAIL_CLIENT_FRAME_CLASS, nullptr) != nullptr;
    return {form, frame};
}

// Breadth first, so the depth found is the shallowest; bounded, as a window can have thousands of descendants.
ChildSurvey SurveyChildren(HWND window)
{
    constexpr size_t LISTED_CLASSES = 12;
    constexpr int DEEPEST = 8;
    constexpr size_t MOST_WINDOWS = 4096;
    ChildSurvey survey;
    std::vector<HWND> level{window};
    size_t visited = 0;
    for (int depth = 1; depth <= DEEPEST && !level.empty(); ++depth) {
        std::vector<HWND> next;
        for (HWND parent : level) {
            for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr && visited < MOST_WINDOWS;
                 child = GetWindow(child, GW_HWNDNEXT), ++visited) {
                const std::string name = ClassName(child);
                if (depth == 1 && survey.directChildClasses.size() < LISTED_CLASSES)
                    survey.directChildClasses.push_back(name);
                // Class names compare ignoring case.
                if (survey.frameDepth == 0 && lstrcmpiA(name.c_str(), MAIL_CLIENT_FRAME_CLASS) == 0)
                    survey.frameDepth = depth;
                next.push_back(child);
            }
        }
        if (survey.frameDepth != 0) break;
        level.swap(next);
    }
    return survey;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows)
{
    try {
        reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
        return TRUE;
    } catch (...) {
        return FALSE;  // no exception may cross back into the system
    }
}

}  // namespace

void DescribeTitle(WindowFacts& facts, UINT codePage)
{
    facts.codePage = codePage;
    facts.characters = CharactersOf(facts.wideTitle, facts.title.size(), codePage);
    facts.wholeTitle.clear();
    facts.wholeCharacters.clear();
    if (Joined(facts.characters) != facts.title) {
        facts.characters = CharactersOfBytes(facts.title, codePage);
        return;
    }
    const std::string whole = ToAnsi(facts.wideTitle.data(), facts.wideTitle.size(), codePage, nullptr);
    if (whole.size() > facts.title.size()) {
        facts.wholeTitle = whole;
        facts.wholeCharacters = CharactersOf(facts.wideTitle, whole.size(), codePage);
    }
}

WindowFacts ReadWindowFacts(HWND window, ProcessCache& processes)
{
    WindowFacts facts;
    facts.window = window;
    GetWindowThreadProcessId(window, &facts.pid);
    facts.visible = IsWindowVisible(window) != FALSE;
    facts.hung = IsHungAppWindow(window) != FALSE;
    facts.className = WideClassName(window);
    facts.wideTitle = ReadWideTitle(window);
    facts.check = CheckWindow(window, facts.pid, facts.wideTitle, facts.title);
    DescribeTitle(facts, GetACP());
    if (facts.check.form == TitleForm::ExactName) facts.children = SurveyChildren(window);
    const auto known = processes.find(facts.pid);
    facts.process = known != processes.end() ? known->second : (processes[facts.pid] = ReadProcessFacts(facts.pid));
    return facts;
}

std::vector<WindowFacts> ReadDesktop(ProcessCache& processes)
{
    std::vector<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    std::vector<WindowFacts> desktop;
    std::transform(windows.begin(), windows.end(), std::back_inserter(desktop),
                   [&processes](HWND window) { return ReadWindowFacts(window, processes); });
    return desktop;
}
