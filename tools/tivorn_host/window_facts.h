// What one top-level window shows the plug-in and the user: the verdict of the plug-in's own test,
// the title as the plug-in reads it (ANSI bytes) and as the window holds it (UTF-16).
#pragma once

#include "mail_client.h"

#include <windows.h>

#include <string>
#include <vector>

// One character of the title as the window holds it, with the ANSI bytes it turned into.
struct TitleCharacter {
    std::wstring original;  // one UTF-16 unit, or a surrogate pair
    std::string bytes;      // what GetWindowTextA gives for it
    bool lost;              // the code page has no such character: the default character "?" stands in
    bool lookAlike;         // the bytes are another character that resembles it (a best-fit mapping)
};

struct WindowFacts {
    HWND window = nullptr;
    DWORD pid = 0;
    bool visible = false;
    WindowCheck check{TitleForm::TooShort, false};
    std::string title;           // the bytes the plug-in compares (at most 1,023)
    std::wstring wideTitle;      // as the window holds it
    size_t fullAnsiLength = 0;   // bytes of the whole title in the ANSI code page
    std::string fullAnsiEnding;  // the last bytes of the whole title, when it is longer than what is read
    // The characters behind title's bytes, in order; empty when the two reads do not line up
    // (the window was retitled in between).
    std::vector<TitleCharacter> characters;
};

// The verdict and both forms of the title.
WindowFacts ReadWindowFacts(HWND window);

// Whether a character was lost or replaced by a look-alike on the way to the ANSI code page.
bool TitleFormsDiffer(const WindowFacts& facts);

// The classes of window's direct children, and the depth (1: a child, 2: a grandchild, ...) of the
// first "AfxMDIFrame42s" window below it, 0 when there is none within the depth looked at.
struct ChildSurvey {
    std::vector<std::string> directChildClasses;
    int frameDepth = 0;
};
ChildSurvey SurveyChildren(HWND window);
