// The five functions a Tivorn host calls, for C and C++ hosts alike. The calling convention is
// written here once.
#pragma once

#include <windows.h>

#define TIVORN_API WINAPI

#ifdef __cplusplus
extern "C" {
#endif

const char* TIVORN_API TivornIdentity(void);
const char* TIVORN_API AboutName(void);
const char* TIVORN_API Version(void);

// Starts the mail client from commandLine and waits for its main window: 0 started,
// 1 not started (the user was shown why), 2 started but no main window came up.
int TIVORN_API Execute(const char* commandLine);

// Posts the retrieve command to the running mail client: 0 posted, non-zero none found.
int TIVORN_API Retreive(void);

// Pointer types for hosts that bind the exports with GetProcAddress.
typedef const char*(TIVORN_API* TivornTextExport)(void);
typedef int(TIVORN_API* TivornExecuteExport)(const char*);
typedef int(TIVORN_API* TivornRetreiveExport)(void);

#ifdef __cplusplus
}
#endif
