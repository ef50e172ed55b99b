// The Windows version as the system itself reports it. GetVersionEx answers what a compatibility
// shim or a missing manifest makes it (6.2.9200 to every program without one on Windows 8.1 and
// later); RtlGetVersion, in ntdll, answers the version of the system.
#pragma once

#include <windows.h>

#include <string>

struct WindowsVersion {
    bool known = false;  // RtlGetVersion answered
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;
    // The update build revision, the number after the build (10.0.19045.4291), from the registry
    // where Windows 10 and later keep it; earlier Windows (and Wine) have none.
    bool revisionKnown = false;
    DWORD revision = 0;
    BYTE productType = 0;         // VER_NT_WORKSTATION, VER_NT_DOMAIN_CONTROLLER or VER_NT_SERVER
    std::wstring servicePack;     // "Service Pack 1", as the system writes it; empty without one
    std::wstring edition;         // the registry's EditionID ("Professional", "Core"); empty where absent
    std::wstring displayVersion;  // the registry's DisplayVersion ("23H2"), from Windows 10 20H2 on
};

WindowsVersion ReadWindowsVersion();
