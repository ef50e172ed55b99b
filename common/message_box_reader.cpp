/*
 * Finds this process's visible dialog among the top-level windows, then reads or dismisses it
 * through window messages, which works while the box's own thread sits in its modal loop.
 */
#include "message_box_reader.h"

#include <vector>

namespace {
constexpr int MESSAGE_TEXT_ID = 0xFFFF;  // the static control that holds a message box's text
}

HWND FindOwnMessageBox()
{
    // Each search resumes behind the last box found, so other processes' dialogs are stepped over.
    for (HWND box = FindWindowExA(nullptr, nullptr, "#32770", nullptr); box != nullptr;
         box = FindWindowExA(nullptr, box, "#32770", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(box, &pid);
        // Visible only after WM_INITDIALOG, when the text is in place.
        if (pid == GetCurrentProcessId() && IsWindowVisible(box)) return box;
    }
    return nullptr;
}

std::string MessageBoxText(HWND box)
{
    // Room for 131,071 bytes and the NUL; longer text is cut.
    std::vector<char> text(1 << 17);
    const UINT length = GetDlgItemTextA(box, MESSAGE_TEXT_ID, text.data(), static_cast<int>(text.size()));
    return std::string(text.data(), length);
}

std::string MessageBoxCaption(HWND box)
{
    char caption[256];
    const int length = GetWindowTextA(box, caption, sizeof caption);
    return std::string(caption, length > 0 ? static_cast<size_t>(length) : 0);
}

void CloseMessageBox(HWND box)
{
    // Sent, not posted: the call returns only after the box's thread has handled the command.
    SendMessageA(box, WM_COMMAND, IDOK, 0);
}
