#include "message_box_capture.h"

#include "module_patch.h"

#include <mutex>
#include <stdexcept>

namespace {

using MessageBoxAFunction = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT);

std::mutex callsMutex;
std::vector<MessageBoxCall> calls;
MessageBoxAFunction showBox = nullptr;
bool showBoxes = true;

int WINAPI CapturingMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    {
        std::lock_guard<std::mutex> lock(callsMutex);
        calls.push_back({owner, text ? text : "", caption == nullptr, type});
    }
    return showBoxes ? showBox(owner, text, caption, type) : IDOK;
}

}  // namespace

MessageBoxCapture::MessageBoxCapture(HMODULE module, bool show) : module_(module)
{
    showBoxes = show;
    {
        std::lock_guard<std::mutex> lock(callsMutex);
        calls.clear();
    }
    original_ = PatchImport(module, "user32.dll", "MessageBoxA", reinterpret_cast<void*>(CapturingMessageBoxA));
    if (original_ == nullptr) throw std::runtime_error("module does not import MessageBoxA");
    showBox = reinterpret_cast<MessageBoxAFunction>(original_);
}

MessageBoxCapture::~MessageBoxCapture()
{
    PatchImport(module_, "user32.dll", "MessageBoxA", original_);
}

std::vector<MessageBoxCall> MessageBoxCapture::Calls() const
{
    std::lock_guard<std::mutex> lock(callsMutex);
    return calls;
}
