// Everything the tool learns of one top-level window, read once: the verdict of the plug-in's own
// test, the title as the plug-in reads it (ANSI bytes) and as the window holds it (UTF-16), its
// state, its children and its process. The analysis reads this record and never the window.
#pragma once

#include "mail_client.h"
#include "process_facts.h"

#include <windows.h>

#include <map>
#include <string>
#include <vector>

// One character of the title as the window holds it, with the ANSI bytes it turned into.
struct TitleCharacter {
    std::wstring original;   // one UTF-16 unit, or a surrogate pair
    std::string bytes;       // what GetWindowTextA gives for it
    std::wstring read;       // those bytes as the ANSI code page reads them back
    bool lost = false;       // the code page has no such character: the default character "?" stands in
    bool lookAlike = false;  // the bytes are another character that resembles it (a best-fit mapping)
    bool cut = false;        // only its first byte was read: the 1,023-byte read ended inside it
};

// The classes of the window's direct children, and the depth (1: a child, 2: a grandchild, ...)
// of the first frame-class window below it, 0 when there is none within the depth looked at.
struct ChildSurvey {
    std::vector<std::string> directChildClasses;
    int frameDepth = 0;
};

struct WindowFacts {
    HWND window = nullptr;
    DWORD pid = 0;
    bool visible = false;
    bool hung = false;       // IsHungAppWindow: the program has not taken its messages for 5 s
    std::wstring className;  // "Ghost" for the window Windows puts over a hung one
    unsigned codePage = 0;
    WindowCheck check{TitleForm::TooShort, false};
    std::string title;       // the bytes the plug-in compares (at most 1,023)
    std::wstring wideTitle;  // as the window holds it
    // The characters behind title's bytes, in order; when the two reads do not line up (the window
    // was retitled in between), the bytes alone.
    std::vector<TitleCharacter> characters;
    // The whole title in the ANSI code page, only when it is longer than what the plug-in reads.
    std::string wholeTitle;
    std::vector<TitleCharacter> wholeCharacters;
    ChildSurvey children;  // surveyed only for a title that is exactly the name: no other verdict needs it
    ProcessFacts process;
};

// Reads the process behind each id once, however many windows it has.
using ProcessCache = std::map<DWORD, ProcessFacts>;

WindowFacts ReadWindowFacts(HWND window, ProcessCache& processes);

// The characters behind facts.title's bytes and the whole title beyond them, from facts.wideTitle in
// codePage: the part of the facts that needs no window.
void DescribeTitle(WindowFacts& facts, UINT codePage);

// Every top-level window, newest first as EnumWindows gives them, which is the order Retreive tests them in.
std::vector<WindowFacts> ReadDesktop(ProcessCache& processes);
