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

constexpr char FRAME_CHILD_CLASS_NAME[] = "AfxMDIFrame42s";
constexpr char PLAIN_CHILD_CLASS_NAME[] = "QuilpenTestPane";

// The children a test window gets: none, a direct "AfxMDIFrame42s" child, a child of another
// class, or the "AfxMDIFrame42s" class one or two levels deeper.
enum class Child { None, DirectFrame, PlainChild, GrandchildFrame, GreatGrandchildFrame };
void AddChildren(TestWindow& window, Child child);

struct PostedCommand {
    WPARAM wParam;
    LPARAM lParam;
};

// Removes and returns the WM_COMMAND messages waiting in this thread's queue for window.
std::vector<PostedCommand> TakePostedCommands(HWND window);
