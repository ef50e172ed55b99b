/*
 * Chooses the DLL the tests run against, loads it and binds its exports. DllUnderTest reads the
 * environment variable anew on each call and falls back to the DLL beside the test program. A
 * global GoogleTest environment calls it before the first case, so a bad setting ends the process
 * there. PluginLibrary then loads that path, records which file was really loaded and refuses a
 * DLL with an export missing.
 */
#include "plugin_library.h"

#include "file_hash.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <stdexcept>

std::string PathBesideTests(const char* fileName)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    // Keeps the last separator, so the name can be appended directly: C:\t\a.exe becomes C:\t\.
    folder.resize(folder.find_last_of("\\/") + 1);
    return folder + fileName;
}

namespace {

constexpr char DLL_UNDER_TEST_VARIABLE[] = "QUILPEN_DLL_UNDER_TEST";

// The results say which DLL the run named (the top of every program's result) and which one each
// case loaded (RecordLoadedDll): a run meant for another build's DLL can be told from one that
// quietly took the DLL beside the tests.
class DllUnderTestRecord : public testing::Environment {
public:
    void SetUp() override
    {
        testing::Test::RecordProperty("dll_under_test", DllUnderTest());
        testing::Test::RecordProperty("dll_under_test_sha256", Sha256OfFile(WideDllUnderTest().c_str()));
    }
};

// Registered while globals are initialised, hence before main runs the tests; GoogleTest owns the
// object and deletes it.
const testing::Environment* const DLL_UNDER_TEST_RECORD = testing::AddGlobalTestEnvironment(new DllUnderTestRecord);

[[noreturn]] void StopBeforeTesting(const std::string& why)
{
    fprintf(stderr, "%s\n", why.c_str());
    fflush(stderr);
    ExitProcess(2);  // no result is written, so the run fails and says why
}

// FARPROC returns an int: an export of another type is converted through a pointer to nothing.
template <typename Function>
Function Bind(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

std::string DllUnderTest()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        // A return of 0 can mean unset or empty, and only the last error tells them apart, so an
        // older error must not linger.
        SetLastError(ERROR_SUCCESS);
        const DWORD length =
            GetEnvironmentVariableA(DLL_UNDER_TEST_VARIABLE, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return PathBesideTests("quilpen32.dll");
        if (length == 0) StopBeforeTesting(std::string(DLL_UNDER_TEST_VARIABLE) + " is set, but empty");
        // On success the length leaves out the NUL and is below the buffer size; otherwise it
        // counts the NUL. A 300-byte path in the 260-byte buffer gives 301, and the second pass
        // returns 300 and ends the loop.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(length);  // too small: length is the size it needs
    }
    // Accepts C:\x.dll, C:/x.dll and \\server\share\x.dll; C:x.dll and \x.dll are refused because
    // they depend on the current directory or drive.
    const bool absolute =
        (path.size() > 2 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) || path.compare(0, 2, "\\\\") == 0;
    if (!absolute)
        StopBeforeTesting(std::string(DLL_UNDER_TEST_VARIABLE) + " must name the DLL by a full path: " + path);
    return path;
}

std::wstring WideDllUnderTest()
{
    const std::string path = DllUnderTest();
    std::wstring wide(path.size(), L'\0');
    wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), &wide[0],
                                                        static_cast<int>(wide.size()))));
    return wide;
}

void RecordLoadedDll(HMODULE module)
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    // A path that does not fit is cut and the buffer size returned, so equality means try again
    // with 520, then 1040 characters.
    while ((length = GetModuleFileNameW(module, &path[0], static_cast<DWORD>(path.size()))) == path.size())
        path.resize(path.size() * 2);
    path.resize(length);
    std::string ansi(path.size() * 2, '\0');
    ansi.resize(static_cast<size_t>(WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), &ansi[0],
                                                        static_cast<int>(ansi.size()), nullptr, nullptr)));
    testing::Test::RecordProperty("dll_loaded", ansi);
    testing::Test::RecordProperty("dll_loaded_sha256", Sha256OfFile(path.c_str()));
}

PluginExports BindExports(HMODULE module)
{
    PluginExports exports;
    exports.identity = Bind<TivornTextExport>(module, "TivornIdentity");
    exports.aboutName = Bind<TivornTextExport>(module, "AboutName");
    exports.version = Bind<TivornTextExport>(module, "Version");
    exports.execute = Bind<TivornExecuteExport>(module, "Execute");
    // The spelling must match the DLL's export table exactly, or the lookup yields null.
    exports.retreive = Bind<TivornRetreiveExport>(module, "Retreive");
    return exports;
}

PluginLibrary::PluginLibrary() : module_(LoadLibraryA(DllUnderTest().c_str()))
{
    if (!module_) throw std::runtime_error(DllUnderTest() + " did not load: " + std::to_string(GetLastError()));
    RecordLoadedDll(module_.get());
    exports_ = BindExports(module_.get());
    // The call methods use these pointers unchecked, so no object may exist with one of them null.
    if (!exports_.identity || !exports_.aboutName || !exports_.version || !exports_.execute || !exports_.retreive)
        throw std::runtime_error("quilpen32.dll lacks one of the five exports");
}
