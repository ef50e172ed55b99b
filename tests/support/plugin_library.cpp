#include "plugin_library.h"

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

// FARPROC returns an int: an export of another type is converted through a pointer to nothing.
template <typename Function>
Function Bind(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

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

PluginLibrary::PluginLibrary() : module_(LoadLibraryA(PathBesideTests("quilpen32.dll").c_str()))
{
    if (!module_) throw std::runtime_error("quilpen32.dll did not load: " + std::to_string(GetLastError()));
    exports_ = BindExports(module_.get());
    if (!exports_.identity || !exports_.aboutName || !exports_.version || !exports_.execute || !exports_.retreive)
        throw std::runtime_error("quilpen32.dll lacks one of the five exports");
}
