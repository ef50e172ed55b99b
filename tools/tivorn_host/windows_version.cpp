#include "windows_version.h"

#include "system_function.h"
#include "unique_resource.h"

#include <vector>

namespace {

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOEXW* version);

constexpr wchar_t CURRENT_VERSION_KEY[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// The key as 64-bit Windows keeps it: a 32-bit program would otherwise read the WOW64 view.
UniqueRegistryKey OpenCurrentVersionKey()
{
    HKEY key = nullptr;
    // Only read: KEY_QUERY_VALUE is the one right asked for.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, CURRENT_VERSION_KEY, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) !=
        ERROR_SUCCESS) {
        return UniqueRegistryKey();
    }
    return UniqueRegistryKey(key);
}

// The type and size are checked because the call succeeds for a value of another type that fits
// four bytes. It may then have written to value, so the number counts only when this returns true.
bool ReadNumber(HKEY key, const wchar_t* name, DWORD& value)
{
    DWORD type = 0;
    DWORD size = sizeof value;
    return RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
           type == REG_DWORD && size == sizeof value;
}

// Asks for the size first, then for the text. "23H2" stored with its zero is 10 bytes: the buffer
// gets 6 units, 5 are taken and the zero is dropped. The extra unit also makes room for an odd
// last byte. A value that grew between the two calls no longer fits and gives an empty text.
std::wstring ReadText(HKEY key, const wchar_t* name)
{
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) {
        return std::wstring();
    }
    // The value need not end in a zero, and its size is in bytes.
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::wstring();
    }
    std::wstring value(text.data(), size / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0') value.pop_back();
    return value;
}

}  // namespace

WindowsVersion ReadWindowsVersion()
{
    WindowsVersion version;
    const auto rtlGetVersion = SystemFunction<RtlGetVersionFunction>(L"ntdll.dll", "RtlGetVersion");
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (rtlGetVersion != nullptr && rtlGetVersion(&info) == 0) {  // STATUS_SUCCESS
        version.known = true;
        version.major = info.dwMajorVersion;
        version.minor = info.dwMinorVersion;
        version.build = info.dwBuildNumber;
        version.productType = info.wProductType;
        version.servicePack = info.szCSDVersion;
    }
    const UniqueRegistryKey key = OpenCurrentVersionKey();
    if (key) {
        version.revisionKnown = ReadNumber(key.get(), L"UBR", version.revision);
        version.edition = ReadText(key.get(), L"EditionID");
        version.displayVersion = ReadText(key.get(), L"DisplayVersion");
    }
    return version;
}
