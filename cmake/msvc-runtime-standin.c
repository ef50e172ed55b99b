// Stands in for Visual Studio's static C runtime (libcmt.lib) where scripts/msvc-check.sh links
// the plug-in with clang-cl: the DLL entry point, the /GS stack cookie and the load configuration.
// The C functions come from Wine's msvcrt import library instead of being linked in. Never part
// of a shipped build.
#include <windows.h>

#pragma comment(lib, "msvcrt.lib")

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

// The loader replaces this default (MSVC's own) with a random cookie before DllMain runs; it
// finds the cookie through the load configuration below.
#ifdef _WIN64
UINT_PTR __security_cookie = 0x00002B992DDFA232;
#else
UINT_PTR __security_cookie = 0xBB40E64E;
#endif

// libcmt's load configuration: the cookie's address and, on x86, the SafeSEH table lld-link
// writes. Its absolute addresses are also what gives a 64-bit DLL base relocations to move by.
#ifdef _WIN64
const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used = {
    .Size = sizeof(IMAGE_LOAD_CONFIG_DIRECTORY64),
    .SecurityCookie = (ULONGLONG)&__security_cookie,
};
#else
extern PVOID __safe_se_handler_table[];
extern BYTE __safe_se_handler_count;  // the linker's count is this symbol's address
const IMAGE_LOAD_CONFIG_DIRECTORY32 _load_config_used = {
    .Size = sizeof(IMAGE_LOAD_CONFIG_DIRECTORY32),
    .SecurityCookie = (DWORD)&__security_cookie,
    .SEHandlerTable = (DWORD)__safe_se_handler_table,
    .SEHandlerCount = (DWORD)&__safe_se_handler_count,
};
#endif

// A changed cookie means the frame's buffer overran: end the process as libcmt does, with
// STATUS_STACK_BUFFER_OVERRUN.
void __fastcall __security_check_cookie(UINT_PTR cookie)
{
    if (cookie != __security_cookie) TerminateProcess(GetCurrentProcess(), 0xC0000409);
}

// libcmt also runs the C and C++ initializers here; the plug-in has none, and msvcrt.dll has
// initialized itself.
BOOL WINAPI _DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    return DllMain(instance, reason, reserved);
}
