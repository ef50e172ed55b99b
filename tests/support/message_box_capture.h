// Records what a module hands to MessageBoxA, byte for byte, before the box is shown: a box's
// static control under Wine shows nothing of a text over 32,767 characters.
#pragma once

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
    explicit MessageBoxCapture(HMODULE module);
    ~MessageBoxCapture();
    MessageBoxCapture(const MessageBoxCapture&) = delete;
    MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

    std::vector<MessageBoxCall> Calls() const;

private:
    HMODULE module_;
    void* original_;
};
