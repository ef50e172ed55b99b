#include "plugin_loader.h"

#include "path_names.h"
#include "plugin_export_names.h"
#include "plugin_image.h"
#include "text_conversion.h"

namespace {

#ifdef _WIN64
// A process can load only DLLs built for its own machine type, so the expected value follows this
// tool's build.
constexpr WORD HOST_MACHINE = IMAGE_FILE_MACHINE_AMD64;
#else
constexpr WORD HOST_MACHINE = IMAGE_FILE_MACHINE_I386;
#endif

LoadOutcome Problem(LoadProblem problem, const std::wstring& path, DWORD error = 0, WORD machine = 0)
{
    LoadOutcome outcome;
    outcome.problem = problem;
    outcome.path = path;
    outcome.error = error;
    outcome.machine = machine;
    return outcome;
}

}  // namespace

LoadOutcome Plugin::Load(const std::wstring& path)
{
    const std::wstring full = FullPathName(path);
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Problem(LoadProblem::CannotOpen, full, GetLastError());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Problem(LoadProblem::IsAFolder, full);
    IMAGE_FILE_HEADER header{};
    if (!ReadImageFileHeader(full.c_str(), header)) return Problem(LoadProblem::NotAWindowsDll, full);
    // A program's image is a PE image too; Windows would load it, and its exports would not be there.
    if ((header.Characteristics & IMAGE_FILE_DLL) == 0) return Problem(LoadProblem::IsAProgram, full);
    if (header.Machine != HOST_MACHINE) return Problem(LoadProblem::OtherMachine, full, 0, header.Machine);
    // A full path with this flag loads that very file and resolves its own imports from its folder;
    // a bare name would go through the search order and could find another copy beside this tool.
    module_.reset(LoadLibraryExW(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!module_) return Problem(LoadProblem::DidNotLoad, full, GetLastError());
    LoadOutcome outcome = Problem(LoadProblem::None, full);
    for (const char* name : PLUGIN_EXPORTS) {
        if (GetProcAddress(module_.get(), name) == nullptr) outcome.missing.push_back(name);
    }
    if (!outcome.missing.empty()) {
        outcome.problem = LoadProblem::MissingExports;
        outcome.path = LoadedPath();
    }
    return outcome;
}

std::wstring Plugin::LoadedPath() const
{
    return ModuleFilePath(module_.get());
}

// Gives an empty string whenever a step fails, so a file without version data is not an error;
// PluginLine then picks the wording without a version.
std::wstring FileVersion(const std::wstring& path)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return L"";
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return L"";
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    // The root block "\\" holds the fixed version numbers. fixed points into block, so block must
    // outlive its use below.
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) || fixed == nullptr ||
        fixedSize < sizeof *fixed) {
        return L"";
    }
    return Decimal(HIWORD(fixed->dwFileVersionMS)) + L"." + Decimal(LOWORD(fixed->dwFileVersionMS)) + L"." +
           Decimal(HIWORD(fixed->dwFileVersionLS)) + L"." + Decimal(LOWORD(fixed->dwFileVersionLS));
}
