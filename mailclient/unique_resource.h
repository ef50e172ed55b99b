// One move-only owner for a handle or a heap block, released on every path out of a scope.
#pragma once

#include <windows.h>

#include <stdlib.h>

template <typename T, void (*Release)(T)>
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

    T get() const { return value_; }
    explicit operator bool() const { return value_ != T{}; }
    T release()
    {
        T value = value_;
        value_ = T{};
        return value;
    }
    void reset()
    {
        if (value_ != T{}) Release(release());
    }

private:
    T value_{};
};

inline void CloseOwnedHandle(HANDLE handle)
{
    CloseHandle(handle);
}

inline void FreeHeapText(char* text)
{
    free(text);
}

using UniqueHandle = UniqueResource<HANDLE, CloseOwnedHandle>;
using HeapText = UniqueResource<char*, FreeHeapText>;
