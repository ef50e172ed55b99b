// One table of window titles, each made as a real window, for every test that needs the plug-in's
// verdict on a title: the rules through Retreive, the verdicts of the window test, the host tool's
// explanations. A new case is written once, here.
#pragma once

#include "desktop_windows.h"
#include "mail_client.h"

#include <memory>
#include <string>
#include <vector>

struct TitleCase {
    const char* name;
    // The bytes the window is titled with through SetWindowTextA; for a row with a wide title, the
    // bytes GetWindowTextA must give for it.
    std::string title;
    Child children;
    TitleForm form;
    // The host tool prints more than the one verdict line: near-miss reasons, or the characters the
    // plug-in reads otherwise than the window holds them.
    bool detailed;
    // UTF-8 fragments the host tool's entry for the window must contain (title form, explanation).
    std::vector<const char*> explanation;
    // When not empty, the window is titled with SetWindowTextW: characters an ANSI code page may lack.
    std::wstring wideTitle = L"";
    bool visible = false;
};

const std::vector<TitleCase>& TitleCases();

// A real top-level window with the row's title, children and visibility.
std::unique_ptr<TestWindow> MakeTitleWindow(const TitleCase& row);

// The row's bytes or characters mean what they say only under code page 932: the test skips elsewhere.
bool NeedsCodePage932(const TitleCase& row);

// Whether the plug-in takes the row's window for the mail client's.
inline bool RowPasses(const TitleCase& row)
{
    return PassesMailClientTest(row.form, row.children == Child::DirectFrame);
}
