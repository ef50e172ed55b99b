/*
 * Looks up five exports by name in a loaded module and, only when all five are found, calls each
 * once and stores its answer in the caller's struct.
 */
#include "c_host.h"

#include "plugin_exports.h"

#include <string.h>

typedef void (*AnyFunction)(void);

/* FARPROC returns an int; void (*)(void) is the type any function pointer converts through. */
static AnyFunction Bind(HMODULE module, const char* name)
{
    return (AnyFunction)GetProcAddress(module, name);
}

int CHostCallExports(HMODULE module, struct CHostResults* results)
{
    TivornTextExport identity = (TivornTextExport)Bind(module, "TivornIdentity");
    TivornTextExport about = (TivornTextExport)Bind(module, "AboutName");
    TivornTextExport version = (TivornTextExport)Bind(module, "Version");
    TivornExecuteExport execute = (TivornExecuteExport)Bind(module, "Execute");
    TivornRetreiveExport retreive = (TivornRetreiveExport)Bind(module, "Retreive");

    /* Cleared before the check, so when an export is missing the caller gets 0 back with null
       texts and zero numbers, not leftovers. */
    memset(results, 0, sizeof *results);
    results->boundAll = identity && about && version && execute && retreive;
    if (!results->boundAll) return 0;
    results->identity = identity();
    results->about = about();
    results->version = version();
    results->retrieveResult = retreive();
    results->executeNullResult = execute(NULL);
    return 1;
}
