// A host written in C: binds the plug-in's exports through GetProcAddress with the pointer types
// of plugin_exports.h and calls each one, so that header stays usable from C.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

struct CHostResults {
    int boundAll;  // every one of the five names was found
    const char* identity;
    const char* about;
    const char* version;
    int retrieveResult;
    int executeNullResult;
};

// Fills results from the plug-in in module; returns results->boundAll.
int CHostCallExports(HMODULE module, struct CHostResults* results);

#ifdef __cplusplus
}
#endif
