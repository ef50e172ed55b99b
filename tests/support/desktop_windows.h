// Real top-level windows on the test thread, for the window tests to recognise or pass over.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class TestWindow {
public:
    explicit TestWindow(const std::string& title, bool visible = false);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND handle() const { return window_; }
    // A child of parent (this window when null) of the given class; destroyed with this window.
    HWND AddChild(const char* className, HWND parent = nullptr);

private:
    HWND window_;
};

// Spelled here, not taken from the plug-in: the class the mail client's frame window really has.
constexpr char FRAME_CHILD_CLASS_NAME[] = "AfxMDIFrame42s";
constexpr char PLAIN_CHILD_CLASS_NAME[] = "QuilpenTestPane";

// The children a test window gets: none, a direct "AfxMDIFrame42s" child, a child of another
// class, the "AfxMDIFrame42s" class one or two levels deeper, a direct child of that class in other
// letter case (class names ignore case), or of a class one letter longer or shorter.
enum class Child {
    None,
    DirectFrame,
    PlainChild,
    GrandchildFrame,
    GreatGrandchildFrame,
    DirectFrameOtherCase,       // "afxmdiframe42s"
    DirectFrameClassLonger,     // "AfxMDIFrame42sd"
    DirectFrameClassWithDigit,  // "AfxMDIFrame42s2"
    DirectFrameClassOneShort,   // "AfxMDIFrame42"
};
void AddChildren(TestWindow& window, Child child);

// Whether the window has a direct child whose class is the frame class, as the system compares names.
constexpr bool HasDirectFrameChild(Child child)
{
    return child == Child::DirectFrame || child == Child::DirectFrameOtherCase;
}

struct PostedCommand {
    WPARAM wParam;
    LPARAM lParam;
};

// Removes and returns the WM_COMMAND messages waiting in this thread's queue for window.
std::vector<PostedCommand> TakePostedCommands(HWND window);
