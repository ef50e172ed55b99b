// Redirects calls between modules, for probes that watch what the plug-in hands to the system.
#pragma once

#include <windows.h>

// Points module's import slot for dll!function at replacement; returns the previous target,
// or null when the module does not import it.
void* PatchImport(HMODULE module, const char* dll, const char* function, void* replacement);

// Points dll's own export of function at replacement, so every module bound later calls it.
// Returns the previous address, or null. Restore with the address returned.
void* PatchExport(HMODULE dll, const char* function, void* replacement);
