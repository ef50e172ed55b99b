// Loads the plug-in file the user named, that file and no other, and checks it can be driven.
#pragma once

#include "messages.h"
#include "unique_resource.h"

#include <windows.h>

#include <string>

class Plugin {
public:
    // Resolves path against the current folder and loads exactly that file; false with the reason.
    bool Load(const std::wstring& path, Language language, std::wstring& error);

    HMODULE module() const { return module_.get(); }
    // The file the loader mapped, as it reports it.
    std::wstring LoadedPath(Language language) const;

    template <typename Function>
    Function Bind(const char* name) const
    {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_.get(), name)));
    }

private:
    UniqueModule module_;
};

// "1.0.0.0" from the file's VERSIONINFO resource, or empty when it has none.
std::wstring FileVersion(const std::wstring& path);

// "plug-in  C:\...\quilpen32.dll  (file version 1.0.0.0)": the line every plug-in command starts
// with, laid out in columns; an empty version says the file has none.
std::wstring PluginLine(Language language, const std::wstring& path, const std::wstring& fileVersion, size_t columns);
std::wstring LoadedPluginLine(const Plugin& plugin, Language language, size_t columns);

// The system's message for a Win32 error code, with the code, in language when Windows has it so.
std::wstring SystemErrorText(DWORD error, Language language);
