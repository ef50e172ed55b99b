/*
 * Loads a plug-in DLL, refusing in stages so that each kind of wrong file gets its own message,
 * and supplies the path, version and system error texts those messages need. Load examines the
 * file on disk first and maps it only once its type and machine fit; the exports can be checked
 * only after that. The path shown for a loaded plug-in comes from the module itself, not from what
 * the user typed.
 */
#include "plugin_loader.h"

#include "archive_names.h"
#include "line_layout.h"
#include "path_names.h"
#include "plugin_image.h"
#include "text_conversion.h"

#include <algorithm>
#include <vector>

namespace {

#ifdef _WIN64
// A process can load only DLLs built for its own machine type, so the expected value follows this
// tool's build.
constexpr WORD HOST_MACHINE = IMAGE_FILE_MACHINE_AMD64;
#else
constexpr WORD HOST_MACHINE = IMAGE_FILE_MACHINE_I386;
#endif

// Load calls this only for a machine other than HOST_MACHINE, so an x86 or x64 value here means
// the other bitness, and the message can name both archives. Any other machine gets the wording
// without the second archive, as ARM64 or as a four-digit hex number.
std::wstring WrongMachine(const std::wstring& path, WORD machine, Language language)
{
    const std::wstring ownBits = Decimal(TOOL_BITS);
    if (machine == IMAGE_FILE_MACHINE_I386 || machine == IMAGE_FILE_MACHINE_AMD64) {
        const std::wstring dllBits = Decimal(machine == IMAGE_FILE_MACHINE_AMD64 ? 64 : 32);
        return Say<Msg::OtherBitness>(language, Whole(path), ownBits, dllBits, OWN_ARCHIVE, OTHER_ARCHIVE);
    }
    const std::wstring name = machine == IMAGE_FILE_MACHINE_ARM64
                                  ? std::wstring(L"ARM64")
                                  : Say<Msg::MachineNumber>(language, HexNumber(machine, 4));
    return Say<Msg::OtherMachine>(language, Whole(path), name, ownBits, OWN_ARCHIVE);
}

}  // namespace

// Returns true with module_ holding the DLL, or false with error filled in. error is left alone on
// success.
bool Plugin::Load(const std::wstring& path, Language language, std::wstring& error)
{
    const std::wstring full = FullPathName(path);
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = Say<Msg::CannotOpen>(language, Whole(full), SystemErrorText(GetLastError(), language));
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = Say<Msg::IsAFolder>(language, Whole(full));
        return false;
    }
    IMAGE_FILE_HEADER header{};
    // Reading the header from the file lets the next two checks refuse a program or a DLL for
    // another machine before Windows is asked to load it.
    if (!ReadImageFileHeader(full.c_str(), header)) {
        error = Say<Msg::NotAWindowsDll>(language, Whole(full));
        return false;
    }
    // A program's image is a PE image too; Windows would load it, and its exports would not be there.
    if ((header.Characteristics & IMAGE_FILE_DLL) == 0) {
        error = Say<Msg::IsAProgram>(language, Whole(full));
        return false;
    }
    if (header.Machine != HOST_MACHINE) {
        error = WrongMachine(full, header.Machine, language);
        return false;
    }
    // A full path with this flag loads that very file and resolves its own imports from its folder;
    // a bare name would go through the search order and could find another copy beside this tool.
    module_.reset(LoadLibraryExW(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!module_) {
        error = Say<Msg::DidNotLoad>(language, Whole(full), SystemErrorText(GetLastError(), language));
        return false;
    }
    constexpr const char* EXPORT_NAMES[] = {"TivornIdentity", "AboutName", "Version", "Execute", "Retreive"};
    std::wstring missing;
    // Goes through all the names before failing, so the message lists each missing export at once.
    // GetProcAddress is case-sensitive, so the spelling must match exactly, "Retreive" included.
    for (const char* name : EXPORT_NAMES) {
        if (GetProcAddress(module_.get(), name) != nullptr) continue;
        if (!missing.empty()) missing += Say<Msg::ListSeparator>(language);
        missing += WideFromAscii(name);
    }
    if (!missing.empty()) {
        // module_ still holds the DLL at this point, which LoadedPath needs to name the file that
        // was really mapped.
        error = Say<Msg::NotATivornPlugin>(language, Whole(LoadedPath(language)), missing);
        return false;
    }
    return true;
}

std::wstring Plugin::LoadedPath(Language language) const
{
    const std::wstring path = ModuleFilePath(module_.get());
    return path.empty() ? Say<Msg::UnknownPath>(language) : path;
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

std::wstring PluginLine(Language language, const std::wstring& path, const std::wstring& fileVersion, size_t columns)
{
    const std::wstring line = fileVersion.empty() ? Say<Msg::PluginLineNoVersion>(language, Whole(path))
                                                  : Say<Msg::PluginLine>(language, Whole(path), fileVersion);
    return Wrapped(line, columns, std::wstring(16, L' '));
}

std::wstring LoadedPluginLine(const Plugin& plugin, Language language, size_t columns)
{
    const std::wstring path = plugin.LoadedPath(language);
    return PluginLine(language, path, FileVersion(path), columns) + L"\n";
}

std::wstring SystemErrorText(DWORD error, Language language)
{
    // No arguments are passed, so inserts such as %1 in a system message must be left as they
    // stand rather than filled in.
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    const WORD wanted = language == Language::Japanese ? MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN)
                                                       : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    // Starts out as zeros, so if both calls fail, for an unknown code or a text too long for the
    // buffer, message is empty and the unknown-error text takes its place.
    wchar_t text[512] = {};
    // Windows holds its messages in the languages installed; the user's default stands in for the rest.
    if (FormatMessageW(flags, nullptr, error, wanted, text, sizeof text / sizeof text[0], nullptr) == 0)
        FormatMessageW(flags, nullptr, error, 0, text, sizeof text / sizeof text[0], nullptr);
    // One sentence on the tool's line: Windows ends its messages, and breaks some, with CRLF.
    std::wstring message(text);
    std::replace_if(
        message.begin(), message.end(), [](wchar_t c) { return c == L'\r' || c == L'\n'; }, L' ');
    while (!message.empty() && message.back() == L' ') message.pop_back();
    if (message.empty()) message = Say<Msg::UnknownError>(language);
    // The number is added in either case, so an error without a text can still be looked up.
    return Say<Msg::SystemError>(language, message, Decimal(error));
}
