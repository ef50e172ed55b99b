#include "plugin_library.h"

#include "file_hash.h"

#include <gtest/gtest.h>

#include <stdexcept>

std::string PathBesideTests(const char* fileName)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    folder.resize(folder.find_last_of("\\/") + 1);
    return folder + fileName;
}

namespace {

constexpr char DLL_UNDER_TEST_VARIABLE[] = "QUILPEN_DLL_UNDER_TEST";

// The results say which DLL was tested: a run meant for another build's DLL can be told from one
// that quietly took the DLL beside the tests.
class DllUnderTestRecord : public testing::Environment {
public:
    void SetUp() override
    {
        const std::wstring path = WideDllUnderTest();
        testing::Test::RecordProperty("dll_under_test", DllUnderTest());
        testing::Test::RecordProperty("dll_under_test_sha256", Sha256OfFile(path.c_str()));
    }
};

const testing::Environment* const DLL_UNDER_TEST_RECORD = testing::AddGlobalTestEnvironment(new DllUnderTestRecord);

// FARPROC returns an int: an export of another type is converted through a pointer to nothing.
template <typename Function>
Function Bind(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

std::string DllUnderTest()
{
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA(DLL_UNDER_TEST_VARIABLE, path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) return std::string(path, length);
    return PathBesideTests("quilpen32.dll");
}

std::wstring WideDllUnderTest()
{
    const std::string path = DllUnderTest();
    std::wstring wide(path.size(), L'\0');
    wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), &wide[0],
                                                        static_cast<int>(wide.size()))));
    return wide;
}

PluginExports BindExports(HMODULE module)
{
    PluginExports exports;
    exports.identity = Bind<TivornTextExport>(module, "TivornIdentity");
    exports.aboutName = Bind<TivornTextExport>(module, "AboutName");
    exports.version = Bind<TivornTextExport>(module, "Version");
    exports.execute = Bind<TivornExecuteExport>(module, "Execute");
    exports.retreive = Bind<TivornRetreiveExport>(module, "Retreive");
    return exports;
}

PluginLibrary::PluginLibrary() : module_(LoadLibraryA(DllUnderTest().c_str()))
{
    if (!module_) throw std::runtime_error(DllUnderTest() + " did not load: " + std::to_string(GetLastError()));
    exports_ = BindExports(module_.get());
    if (!exports_.identity || !exports_.aboutName || !exports_.version || !exports_.execute || !exports_.retreive)
        throw std::runtime_error("quilpen32.dll lacks one of the five exports");
}
