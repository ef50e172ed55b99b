#include "mail_client.h"

#include <string.h>

namespace {

bool HasDirectFrameChild(HWND window)
{
    // With a parent, FindWindowExA looks at direct children only, never deeper descendants.
    return FindWindowExA(window, nullptr, MAIL_CLIENT_FRAME_CLASS, nullptr) != nullptr;
}

BOOL CALLBACK StopAtMailClientWindow(HWND window, LPARAM found)
{
    if (!IsMailClientWindow(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

WindowCheck CheckMailClientWindow(HWND window, char (&title)[TITLE_BUFFER_BYTES], size_t& length)
{
    title[0] = '\0';
    // A failed read (a closed window, a title that cannot be had) counts as an empty title.
    length = GetWindowTextA(window, title, TITLE_BUFFER_BYTES) > 0 ? strnlen(title, TITLE_BYTES_READ) : 0;
    title[length] = '\0';
    const TitleForm form = ClassifyTitle(std::string_view(title, length));
    return {form, form == TitleForm::ExactName && HasDirectFrameChild(window)};
}

bool IsMailClientWindow(HWND window)
{
    char title[TITLE_BUFFER_BYTES];
    size_t length = 0;
    return CheckMailClientWindow(window, title, length).passes();
}

HWND FindMailClientWindow()
{
    // EnumWindows also returns 0 when it fails, so only the callback's own record says "found".
    HWND found = nullptr;
    EnumWindows(StopAtMailClientWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}
