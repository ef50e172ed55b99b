#include "desktop_windows.h"

#include <stdexcept>

namespace {

constexpr char TOP_LEVEL_CLASS_NAME[] = "QuilpenTestWindow";

void RegisterTestClasses()
{
    static const bool registered = [] {
        for (const char* name : {TOP_LEVEL_CLASS_NAME, FRAME_CHILD_CLASS_NAME, PLAIN_CHILD_CLASS_NAME}) {
            WNDCLASSA windowClass{};
            windowClass.lpfnWndProc = DefWindowProcA;
            windowClass.hInstance = GetModuleHandleA(nullptr);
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
    HWND child = CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent ? parent : window_,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    if (child == nullptr) throw std::runtime_error("child window not created");
    return child;
}

void AddChildren(TestWindow& window, Child child)
{
    if (child == Child::DirectFrame) window.AddChild(FRAME_CHILD_CLASS_NAME);
    if (child == Child::PlainChild) window.AddChild(PLAIN_CHILD_CLASS_NAME);
    if (child == Child::GrandchildFrame)
        window.AddChild(FRAME_CHILD_CLASS_NAME, window.AddChild(PLAIN_CHILD_CLASS_NAME));
    if (child == Child::GreatGrandchildFrame) {
        window.AddChild(FRAME_CHILD_CLASS_NAME,
                        window.AddChild(PLAIN_CHILD_CLASS_NAME, window.AddChild(PLAIN_CHILD_CLASS_NAME)));
    }
}

std::vector<PostedCommand> TakePostedCommands(HWND window)
{
    std::vector<PostedCommand> commands;
    MSG message;
    while (PeekMessageA(&message, window, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
        commands.push_back({message.wParam, message.lParam});
    }
    return commands;
}
