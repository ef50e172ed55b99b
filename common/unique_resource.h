// One move-only owner for each kind of handle or heap block, released on every path out of a scope.
#pragma once

#include <windows.h>

#include <stdlib.h>

// Release is the function that gives the resource back; Empty is the value that owns nothing
// (a number, because a pointer such as INVALID_HANDLE_VALUE cannot be a template argument).
template <typename T, auto Release, INT_PTR Empty = 0>
class UniqueResource {
public:
    UniqueResource() = default;
    explicit UniqueResource(T value) : value_(value) {}
    ~UniqueResource() { reset(); }

    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    UniqueResource(UniqueResource&& other) noexcept : value_(other.release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept
    {
        if (this != &other) {
            reset();
            value_ = other.release();
        }
        return *this;
    }

    static T empty() { return reinterpret_cast<T>(Empty); }
    T get() const { return value_; }
    explicit operator bool() const { return value_ != empty(); }
    T release()
    {
        T value = value_;
        value_ = empty();
        return value;
    }
    void reset(T value = empty())
    {
        if (value_ != empty()) Release(value_);
        value_ = value;
    }
    // For a call that hands the resource back through a pointer (OpenProcessToken's last
    // argument): releases what is owned now, and owns what the call writes there.
    T* put()
    {
        reset();
        return &value_;
    }

private:
    T value_ = empty();
};

using UniqueHandle = UniqueResource<HANDLE, CloseHandle>;
using UniqueFile = UniqueResource<HANDLE, CloseHandle, -1>;  // CreateFile fails with INVALID_HANDLE_VALUE
using UniqueModule = UniqueResource<HMODULE, FreeLibrary>;
using HeapText = UniqueResource<char*, free>;
using UniqueRegistryKey = UniqueResource<HKEY, RegCloseKey>;

// The two handles CreateProcess hands back, each closed exactly once: put() for CreateProcess's
// last argument, then either may be let go first; whatever is still open goes at the end of scope.
class UniqueProcessInformation {
public:
    UniqueProcessInformation() = default;
    ~UniqueProcessInformation() { reset(); }
    UniqueProcessInformation(const UniqueProcessInformation&) = delete;
    UniqueProcessInformation& operator=(const UniqueProcessInformation&) = delete;

    PROCESS_INFORMATION* put()
    {
        reset();
        return &info_;
    }
    HANDLE process() const { return info_.hProcess; }
    HANDLE thread() const { return info_.hThread; }
    DWORD processId() const { return info_.dwProcessId; }
    // What a failed CreateProcess left in the record is no handle of the caller's: forgotten, not closed.
    void Forget() { info_ = PROCESS_INFORMATION{}; }
    void CloseThread() { Close(info_.hThread); }
    void CloseProcess() { Close(info_.hProcess); }
    void reset()
    {
        CloseThread();
        CloseProcess();
        info_ = PROCESS_INFORMATION{};
    }

private:
    static void Close(HANDLE& handle)
    {
        if (handle != nullptr) CloseHandle(handle);
        handle = nullptr;
    }
    PROCESS_INFORMATION info_{};
};
