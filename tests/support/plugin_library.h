// The built quilpen32.dll, loaded from the folder the test program runs from.
#pragma once

#include "plugin_exports.h"

#include <windows.h>

#include <string>

std::string PathBesideTests(const char* fileName);

class PluginLibrary {
public:
    PluginLibrary();
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    HMODULE module() const { return module_; }
    FARPROC Export(const char* name) const { return GetProcAddress(module_, name); }

    const char* Identity() const;
    const char* About() const;
    const char* VersionText() const;
    int Retrieve() const;
    int Execute(const char* commandLine) const;

private:
    HMODULE module_;
};
