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

private:
    T value_ = empty();
};

using UniqueHandle = UniqueResource<HANDLE, CloseHandle>;
using UniqueFile = UniqueResource<HANDLE, CloseHandle, -1>;  // CreateFile fails with INVALID_HANDLE_VALUE
using UniqueModule = UniqueResource<HMODULE, FreeLibrary>;
using HeapText = UniqueResource<char*, free>;
