// One table of window titles for every test that needs the plug-in's verdict on a title: the pure
// rule for every row, real windows through Retreive and the window test for the rows marked so, the
// host tool's analysis of each row's facts and its explanations of a real window. A new case is
// written once, here.
#pragma once

#include "analysis.h"
#include "desktop_windows.h"
#include "mail_client.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t ANY_NUMBER = static_cast<size_t>(-1);

// One reason or detail the host tool's analysis must give, in its place.
struct ExpectedFinding {
    Reason reason;
    bool wholeTitle = false;
    const char* bytes = nullptr;  // checked when given
    size_t number = ANY_NUMBER;   // checked when given
};

struct TitleCase {
    const char* name;
    // The bytes the window is titled with through SetWindowTextA; for a row with a wide title, the
    // bytes GetWindowTextA must give for it.
    std::string title;
    Child children;
    TitleForm form;
    // The host tool's analysis of the window's facts: the verdict it shows, a near miss's reasons
    // in the order it says them (none: not a near miss), and the details it adds below them.
    Verdict verdict;
    std::vector<ExpectedFinding> reasons;
    std::vector<Reason> details;
    // Also made as a real window for the plug-in's own window test: the proof that what the window
    // part reads is what the rule is given. Every other row goes through the rule alone.
    bool asWindow;
    // UTF-8 fragments the host tool's entry for the window must contain (title form, explanation), as
    // its output redirected to a file reads: a character that file's code page lacks shows as <U+2013>.
    std::vector<const char*> explanation;
    // When not empty, the window is titled with SetWindowTextW: characters an ANSI code page may lack.
    std::wstring wideTitle = L"";
    bool visible = false;
};

// The host tool prints more than the one verdict line: near-miss reasons, or details.
inline bool IsDetailed(const TitleCase& row)
{
    return !row.reasons.empty() || !row.details.empty();
}

// GoogleTest names a row by its name instead of dumping its bytes.
inline void PrintTo(const TitleCase& row, std::ostream* out)
{
    *out << row.name;
}

const std::vector<TitleCase>& TitleCases();
// The rows marked asWindow, in table order.
std::vector<TitleCase> WindowRows();

// A real top-level window with the row's title, children and visibility.
std::unique_ptr<TestWindow> MakeTitleWindow(const TitleCase& row);

// The row's bytes or characters mean what they say only under code page 932: the test skips elsewhere.
bool NeedsCodePage932(const TitleCase& row);

// The bytes the window part hands the rule for the row's window: the title as far as it is read.
std::string_view TitleBytesRead(const TitleCase& row);

// Whether the plug-in takes the row's window for the mail client's.
inline bool RowPasses(const TitleCase& row)
{
    return PassesMailClientTest(row.form, HasDirectFrameChild(row.children));
}
