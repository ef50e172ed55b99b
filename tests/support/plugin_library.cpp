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

PluginLibrary::PluginLibrary() : module_(LoadLibraryA(PathBesideTests("quilpen32.dll").c_str()))
{
    if (module_ == nullptr) throw std::runtime_error("quilpen32.dll did not load: " + std::to_string(GetLastError()));
}

PluginLibrary::~PluginLibrary()
{
    FreeLibrary(module_);
}

namespace {
template <typename Function>
Function Bind(HMODULE module, const char* name)
{
    FARPROC address = GetProcAddress(module, name);
    if (address == nullptr) throw std::runtime_error(std::string("export missing: ") + name);
    return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}
}  // namespace

const char* PluginLibrary::Identity() const
{
    return Bind<TivornTextExport>(module_, "TivornIdentity")();
}

const char* PluginLibrary::About() const
{
    return Bind<TivornTextExport>(module_, "AboutName")();
}

const char* PluginLibrary::VersionText() const
{
    return Bind<TivornTextExport>(module_, "Version")();
}

int PluginLibrary::Retrieve() const
{
    return Bind<TivornRetreiveExport>(module_, "Retreive")();
}

int PluginLibrary::Execute(const char* commandLine) const
{
    return Bind<TivornExecuteExport>(module_, "Execute")(commandLine);
}
