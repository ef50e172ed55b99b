// A function of a system DLL every process has loaded (kernel32, ntdll), looked up when it is called,
// for the functions older Windows lack, so that the tool still starts there.
#pragma once

#include <windows.h>

// Null when the DLL or the function is not there.
template <typename Function>
Function SystemFunction(const wchar_t* dll, const char* name)
{
    const HMODULE module = GetModuleHandleW(dll);
    return module == nullptr ? nullptr
                             : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
