/*
 * Creates real windows for tests and collects the commands posted to them. Constructing a
 * TestWindow registers the window classes on first use and then creates a top-level window;
 * AddChildren hangs one arrangement of children below it, and the system destroys those along with
 * it. Windows and their messages belong to the thread that created them, so creation, destruction
 * and TakePostedCommands have to happen on the same thread.
 */
#include "desktop_windows.h"

#include <string.h>

#include <stdexcept>

namespace {

constexpr char TOP_LEVEL_CLASS_NAME[] = "QuilpenTestWindow";
constexpr char FRAME_CLASS_OTHER_CASE[] = "afxmdiframe42s";
constexpr char FRAME_CLASS_LONGER[] = "AfxMDIFrame42sd";
constexpr char FRAME_CLASS_WITH_DIGIT[] = "AfxMDIFrame42s2";
constexpr char FRAME_CLASS_ONE_SHORT[] = "AfxMDIFrame42";

// One module cannot register two classes whose names differ only in letter case: the other-case
// frame class belongs to another module of the process.
HINSTANCE InstanceFor(const char* className)
{
    return GetModuleHandleA(strcmp(className, FRAME_CLASS_OTHER_CASE) == 0 ? "kernel32.dll" : nullptr);
}

void RegisterTestClasses()
{
    // Runs once per process and keeps the outcome: after a failed registration, later calls throw
    // as well without trying again.
    static const bool registered = [] {
        for (const char* name :
             {TOP_LEVEL_CLASS_NAME, FRAME_CHILD_CLASS_NAME, PLAIN_CHILD_CLASS_NAME, FRAME_CLASS_OTHER_CASE,
              FRAME_CLASS_LONGER, FRAME_CLASS_WITH_DIGIT, FRAME_CLASS_ONE_SHORT}) {
            WNDCLASSA windowClass{};
            windowClass.lpfnWndProc = DefWindowProcA;
            windowClass.hInstance = InstanceFor(name);
            windowClass.lpszClassName = name;
            if (RegisterClassA(&windowClass) == 0) return false;
        }
        return true;
    }();
    if (!registered) throw std::runtime_error("window classes did not register");
}

}  // namespace

TestWindow::TestWindow(const std::string& title, bool visible)
{
    RegisterTestClasses();
    window_ = CreateWindowExA(0, TOP_LEVEL_CLASS_NAME, title.c_str(), WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0),
                              10, 10, 300, 120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window_ == nullptr) throw std::runtime_error("CreateWindowExA failed");
}

TestWindow::~TestWindow()
{
    DestroyWindow(window_);
    TakePostedCommands(window_);
}

HWND TestWindow::AddChild(const char* className, HWND parent)
{
    // The instance must be the one the class was registered under. With this program's instance,
    // "afxmdiframe42s" would find the class registered as "AfxMDIFrame42s", because the lookup
    // ignores case.
    HWND child = CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent ? parent : window_,
                                 nullptr, InstanceFor(className), nullptr);
    if (child == nullptr) throw std::runtime_error("child window not created");
    return child;
}

void AddChildren(TestWindow& window, Child child)
{
    if (child == Child::DirectFrame) window.AddChild(FRAME_CHILD_CLASS_NAME);
    if (child == Child::PlainChild) window.AddChild(PLAIN_CHILD_CLASS_NAME);
    if (child == Child::GrandchildFrame)
        window.AddChild(FRAME_CHILD_CLASS_NAME, window.AddChild(PLAIN_CHILD_CLASS_NAME));
    // The innermost call runs first and its window becomes the next one's parent: top-level
    // window, pane, pane, frame.
    if (child == Child::GreatGrandchildFrame) {
        window.AddChild(FRAME_CHILD_CLASS_NAME,
                        window.AddChild(PLAIN_CHILD_CLASS_NAME, window.AddChild(PLAIN_CHILD_CLASS_NAME)));
    }
    if (child == Child::DirectFrameOtherCase) window.AddChild(FRAME_CLASS_OTHER_CASE);
    if (child == Child::DirectFrameClassLonger) window.AddChild(FRAME_CLASS_LONGER);
    if (child == Child::DirectFrameClassWithDigit) window.AddChild(FRAME_CLASS_WITH_DIGIT);
    if (child == Child::DirectFrameClassOneShort) window.AddChild(FRAME_CLASS_ONE_SHORT);
}

std::vector<PostedCommand> TakePostedCommands(HWND window)
{
    std::vector<PostedCommand> commands;
    MSG message;
    // The filter takes WM_COMMAND alone and leaves other posted messages queued. A null window
    // would match every window of this thread.
    while (PeekMessageA(&message, window, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
        commands.push_back({message.wParam, message.lParam});
    }
    return commands;
}
