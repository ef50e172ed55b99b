// Loads the plug-in file the user named, that file and no other, and checks it can be driven.
#pragma once

#include <windows.h>

#include <string>

class Plugin {
public:
    Plugin() = default;
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // Resolves path against the current folder and loads exactly that file; false with the reason.
    bool Load(const char* path, std::string& error);

    HMODULE module() const { return module_; }
    // The file the loader mapped, as it reports it.
    std::string LoadedPath() const;

    template <typename Function>
    Function Bind(const char* name) const
    {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }

private:
    HMODULE module_ = nullptr;
};

// "1.0.0.0" from the file's VERSIONINFO resource, or empty when it has none.
std::string FileVersion(const std::string& path);

// "plug-in  C:\...\quilpen32.dll  (file version 1.0.0.0)": the line every plug-in command starts with.
std::string LoadedPluginLine(const Plugin& plugin);
