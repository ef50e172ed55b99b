// The plug-in's own CreateProcessA, watched through the plug-in's import table: every call goes to
// the system unchanged, with its arguments and its results untouched, and this tool keeps a handle
// of its own to the process the call started, from the first moment on, even of a program that
// ends within milliseconds.
#pragma once

#include "unique_resource.h"

#include <windows.h>

struct CreatedProcessRecord;

class CreateProcessWatch {
public:
    explicit CreateProcessWatch(HMODULE plugin);
    // Puts the import back, and closes this tool's handle of the started process.
    ~CreateProcessWatch();
    CreateProcessWatch(const CreateProcessWatch&) = delete;
    CreateProcessWatch& operator=(const CreateProcessWatch&) = delete;

    // Whether the plug-in's calls are watched: it imports CreateProcessA from KERNEL32.
    bool watching() const { return previous_ != nullptr; }

    // The process the plug-in's first call started, once the call has returned; false before, and
    // when that call started nothing. The handle stays the watch's own.
    bool Started(DWORD& pid, HANDLE& process) const;

private:
    HMODULE plugin_;
    UniqueHandle mapping_;
    CreatedProcessRecord* record_ = nullptr;
    void* previous_ = nullptr;
};
