#include "plugin_loader.h"

#include "plugin_image.h"
#include "text_format.h"

#include <vector>

namespace {

#ifdef _WIN64
constexpr WORD HOST_MACHINE = IMAGE_FILE_MACHINE_AMD64;
#else
constexpr WORD HOST_MACHINE = IMAGE_FILE_MACHINE_I386;
#endif

std::string FullPath(const char* path)
{
    std::vector<char> full(MAX_PATH);
    DWORD length = GetFullPathNameA(path, static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {  // the buffer was too small: length is the size it needs
        full.resize(length + 1);
        length = GetFullPathNameA(path, static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    return length == 0 || length >= full.size() ? std::string(path) : std::string(full.data(), length);
}

}  // namespace

Plugin::~Plugin()
{
    if (module_ != nullptr) FreeLibrary(module_);
}

bool Plugin::Load(const char* path, std::string& error)
{
    const std::string full = FullPath(path);
    const DWORD attributes = GetFileAttributesA(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = Format("cannot open %s: ", full.c_str()) + SystemMessage(GetLastError());
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = Format("%s is a folder, not a plug-in DLL: name the DLL file itself", full.c_str());
        return false;
    }
    const WORD machine = ReadImageMachine(full.c_str());
    if (machine == 0) {
        error = Format("%s is not a Windows DLL (no PE header)", full.c_str());
        return false;
    }
    if (machine != HOST_MACHINE) {
        error = Format("%s is a %s module, but this host is %s: a host loads only plug-ins of its own bitness "
                       "(use the tivorn_host.exe built beside that DLL)",
                       full.c_str(), MachineName(machine), MachineName(HOST_MACHINE));
        return false;
    }
    // A full path with this flag loads that very file and resolves its own imports from its folder;
    // a bare name would go through the search order and could find another copy beside this tool.
    module_ = LoadLibraryExA(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module_ == nullptr) {
        error = Format("%s did not load: ", full.c_str()) + SystemMessage(GetLastError());
        return false;
    }
    constexpr const char* EXPORT_NAMES[] = {"TivornIdentity", "AboutName", "Version", "Execute", "Retreive"};
    std::string missing;
    for (const char* name : EXPORT_NAMES) {
        if (GetProcAddress(module_, name) == nullptr) missing += missing.empty() ? name : std::string(", ") + name;
    }
    if (!missing.empty()) {
        error = Format("%s is not a Tivorn plug-in: it does not export ", LoadedPath().c_str()) + missing;
        return false;
    }
    return true;
}

std::string Plugin::LoadedPath() const
{
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(module_, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return "(unknown path)";
        if (length < path.size()) return std::string(path.data(), length);
        path.resize(path.size() * 2);  // cut to the buffer: try a larger one
    }
}

std::string FileVersion(const std::string& path)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) return "";
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return "";
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize) || fixed == nullptr ||
        fixedSize < sizeof *fixed) {
        return "";
    }
    return Format("%lu.%lu.%lu.%lu", static_cast<unsigned long>(HIWORD(fixed->dwFileVersionMS)),
                  static_cast<unsigned long>(LOWORD(fixed->dwFileVersionMS)),
                  static_cast<unsigned long>(HIWORD(fixed->dwFileVersionLS)),
                  static_cast<unsigned long>(LOWORD(fixed->dwFileVersionLS)));
}

std::string LoadedPluginLine(const Plugin& plugin)
{
    const std::string path = plugin.LoadedPath();
    const std::string version = FileVersion(path);
    return "plug-in         " + path +
           (version.empty() ? "  (no file version: the DLL has no VERSIONINFO resource)\n"
                            : "  (file version " + version + ")\n");
}
