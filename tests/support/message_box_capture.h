// Records what a module hands to MessageBoxA, byte for byte, before the box is shown: a box's
// static control under Wine shows nothing of a text over 32,767 characters, and 64-bit Wine's
// message box crashes on such a text, so for those the box can be left out (MessageBoxA then
// answers IDOK as if the user had closed it).
#pragma once

#include "module_patch.h"

#include <windows.h>

#include <string>
#include <vector>

struct MessageBoxCall {
    HWND owner;
    std::string text;
    bool captionIsNull;
    UINT type;
};

// One capture at a time.
class MessageBoxCapture {
public:
    MessageBoxCapture(HMODULE module, bool showBoxes);
    MessageBoxCapture(const MessageBoxCapture&) = delete;
    MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

    std::vector<MessageBoxCall> Calls() const;

private:
    ImportHook hook_;
};
