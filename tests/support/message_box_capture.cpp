/*
 * Replaces a module's MessageBoxA import with a function that records each call in a process-wide
 * list and then shows the real box or answers IDOK.
 */
#include "message_box_capture.h"

#include "module_patch.h"

#include <mutex>

namespace {

std::mutex callsMutex;
std::vector<MessageBoxCall> calls;
bool showBoxes = true;

int WINAPI CapturingMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    {
        // The lock covers only the recording. Held while the box is open, it would block Calls()
        // on another thread until the box closed.
        std::lock_guard<std::mutex> lock(callsMutex);
        calls.push_back({owner, text ? text : "", caption == nullptr, type});
    }
    // This program's own import of MessageBoxA, which the hook leaves alone, shows the real box.
    return showBoxes ? MessageBoxA(owner, text, caption, type) : IDOK;
}

}  // namespace

MessageBoxCapture::MessageBoxCapture(HMODULE module, bool show)
    : hook_(module, "user32.dll", "MessageBoxA", reinterpret_cast<void*>(CapturingMessageBoxA))
{
    showBoxes = show;
    std::lock_guard<std::mutex> lock(callsMutex);
    calls.clear();
}

std::vector<MessageBoxCall> MessageBoxCapture::Calls() const
{
    std::lock_guard<std::mutex> lock(callsMutex);
    return calls;
}
