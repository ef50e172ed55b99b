// The DLL under test, loaded, and its five exports bound once through the pointer types of the
// host's header.
#pragma once

#include "plugin_exports.h"
#include "unique_resource.h"

#include <windows.h>

#include <string>

std::string PathBesideTests(const char* fileName);

// The DLL every test loads: the one QUILPEN_DLL_UNDER_TEST names by its full path when it is set
// (another build, a release, a DLL a user hands in), read when the program runs; else the
// quilpen32.dll built beside the tests. Every program records its path and SHA-256 at the top of its
// XML result; a bad setting stops the program before any case runs.
std::string DllUnderTest();
std::wstring WideDllUnderTest();

// Records in the running case's result the path and SHA-256 of the file the module was loaded from.
void RecordLoadedDll(HMODULE module);

// The five exports of one loaded copy of a plug-in, each null when the module lacks it.
struct PluginExports {
    TivornTextExport identity = nullptr;
    TivornTextExport aboutName = nullptr;
    TivornTextExport version = nullptr;
    TivornExecuteExport execute = nullptr;
    TivornRetreiveExport retreive = nullptr;
};
PluginExports BindExports(HMODULE module);

class PluginLibrary {
public:
    PluginLibrary();

    HMODULE module() const { return module_.get(); }
    FARPROC Export(const char* name) const { return GetProcAddress(module_.get(), name); }
    const PluginExports& exports() const { return exports_; }

    const char* Identity() const { return exports_.identity(); }
    const char* About() const { return exports_.aboutName(); }
    const char* VersionText() const { return exports_.version(); }
    int Retrieve() const { return exports_.retreive(); }
    int Execute(const char* commandLine) const { return exports_.execute(commandLine); }

private:
    UniqueModule module_;
    PluginExports exports_;
};
