// Loads the plug-in file the user named, that file and no other, and checks it can be driven. What
// became of it is a value; the words for it are plugin_words.h's.
#pragma once

#include "unique_resource.h"

#include <windows.h>

#include <string>
#include <vector>

// Why a file cannot be driven as a plug-in, checked in this order.
enum class LoadProblem {
    None,
    CannotOpen,      // error: GetFileAttributesW's
    IsAFolder,       //
    NotAWindowsDll,  // no PE header
    IsAProgram,      // a PE image without IMAGE_FILE_DLL
    OtherMachine,    // machine: the DLL's, not this tool's
    DidNotLoad,      // error: LoadLibraryExW's
    MissingExports,  // missing: the exports it lacks; path: the file the loader mapped ("" when not known)
};

struct LoadOutcome {
    LoadProblem problem = LoadProblem::None;
    std::wstring path;  // the full path the file was looked for at
    DWORD error = 0;
    WORD machine = 0;
    std::vector<std::string> missing;
    bool loaded() const { return problem == LoadProblem::None; }
};

class Plugin {
public:
    // Resolves path against the current folder and loads exactly that file.
    LoadOutcome Load(const std::wstring& path);

    HMODULE module() const { return module_.get(); }
    // The file the loader mapped, as it reports it; empty when it does not say.
    std::wstring LoadedPath() const;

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
