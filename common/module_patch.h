// Redirects calls between modules: the host tool watches the plug-in's own CreateProcessA with it, and
// the tests put probes between the plug-in and the system.
#pragma once

#include <windows.h>

// Points module's import slot for dll!function at replacement; returns the previous target,
// or null when the module does not import it.
void* PatchImport(HMODULE module, const char* dll, const char* function, void* replacement);

// Points dll's own export of function at replacement, so every module bound later calls it.
// Returns the previous address, or null. Restore with the address returned.
void* PatchExport(HMODULE dll, const char* function, void* replacement);

// One import of a module pointed at a replacement for the hook's lifetime, then put back. A
// replacement passes calls on through this program's own import of the function, so hooks left
// behind by an abandoned test never call one another; a replacement that hooks this program's own
// import as well must call the system DLL's export itself (GetProcAddress).
class ImportHook {
public:
    // Throws when module does not import dll!function.
    ImportHook(HMODULE module, const char* dll, const char* function, void* replacement);
    ~ImportHook();
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;

private:
    HMODULE module_;
    const char* dll_;
    const char* function_;
    void* previous_;
};
