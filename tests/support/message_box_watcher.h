// Reads and dismisses the message boxes this process shows, from a thread of its own,
// the way a user would see and close them.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

struct SeenMessageBox {
    std::string text;  // bytes as GetDlgItemTextA returns them in the ANSI code page
    std::string caption;
    int visibleButtons = 0;
    bool okButtonVisible = false;
    bool errorIcon = false;
};

class MessageBoxWatcher {
public:
    // With keepDetails false only the boxes are counted.
    explicit MessageBoxWatcher(bool keepDetails = true);
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    std::vector<SeenMessageBox> Seen();
    int Count() const { return count_; }

private:
    static DWORD WINAPI Run(void* self);
    void Dismiss(HWND box);

    bool keepDetails_;
    std::atomic<bool> stop_{false};
    std::atomic<int> count_{0};
    std::mutex mutex_;
    std::vector<SeenMessageBox> seen_;
    HANDLE thread_;
};

// The caption a message box gets from the system when its caller passes none.
std::string DefaultMessageBoxCaption();
