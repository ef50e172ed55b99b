// Stands in for the default DllMain of Visual Studio's static C runtime, for a DLL that has none of
// its own (a test fixture): an object of its own in libcmt.lib, which the linker takes only when
// nothing else defines DllMain. Never part of a shipped build.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}
