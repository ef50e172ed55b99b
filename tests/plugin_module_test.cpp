// The module as a host and a user see it: its export and import tables, the three texts, a host
// written in C, the version resource and the PE header's hardening bits.
#include "c_host.h"
#include "case_name.h"
#include "message_box_watcher.h"
#include "plugin_image.h"
#include "plugin_library.h"

#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Ordinal-only exports read back with an empty name, so the set leaves room for no alias, no
// English spelling and no extra ordinal; the loader binds each name to its ordinal's code.
TEST(ExportTable, HoldsExactlyTheFiveNamesAtTheirOrdinalsAndNothingElse)
{
    PluginLibrary plugin;
    std::set<std::pair<std::string, int>> found;
    for (const ModuleExport& entry : ReadExports(plugin.module())) found.insert({entry.name, entry.ordinal});
    const std::set<std::pair<std::string, int>> expected = {
        {"TivornIdentity", 1}, {"AboutName", 2}, {"Version", 3}, {"Execute", 4}, {"Retreive", 5}};
    EXPECT_EQ(found, expected);
    for (const auto& [name, ordinal] : expected) {
        FARPROC byName = plugin.Export(name.c_str());
        ASSERT_NE(byName, nullptr) << name;
        EXPECT_EQ(byName, GetProcAddress(plugin.module(), MAKEINTRESOURCEA(ordinal))) << name;
    }
}

// The directory as link.exe writes it for the .def: ordinals counted from 1, one slot per export.
// ReadExports skips empty slots, so a table from 0 with a gap (as lld 14 writes) passes above.
TEST(ExportTable, CountsFromOrdinalOneWithOneSlotPerExport)
{
    PluginLibrary plugin;
    const IMAGE_DATA_DIRECTORY& directory = ImageDirectory(plugin.module(), IMAGE_DIRECTORY_ENTRY_EXPORT);
    ASSERT_NE(directory.VirtualAddress, 0u);
    const auto* table = ImageAt<const IMAGE_EXPORT_DIRECTORY>(plugin.module(), directory.VirtualAddress);
    EXPECT_EQ(table->Base, 1u);
    EXPECT_EQ(table->NumberOfFunctions, 5u);
    EXPECT_EQ(table->NumberOfNames, 5u);
}

TEST(ImportTable, NamesOnlySystemDlls)
{
    PluginLibrary plugin;
    const std::set<std::string> allowed = {"kernel32.dll", "user32.dll", "msvcrt.dll"};
    const std::vector<std::string> imports = ReadImportedDlls(plugin.module());
    EXPECT_FALSE(imports.empty());
    for (std::string dll : imports) {
        std::transform(dll.begin(), dll.end(), dll.begin(), [](char c) { return static_cast<char>(tolower(c)); });
        EXPECT_EQ(allowed.count(dll), 1u) << dll;
    }
}

struct TextCase {
    const char* name;  // the export's name
    TivornTextExport PluginExports::*text;
    const char* expected;
};

class IdentificationText : public testing::TestWithParam<TextCase> {};

const char* CallText(const PluginLibrary& plugin, const TextCase& c)
{
    return (plugin.exports().*c.text)();
}

TEST_P(IdentificationText, IsExactBytesInTheModulesReadOnlyData)
{
    PluginLibrary plugin;
    const char* text = CallText(plugin, GetParam());
    ASSERT_NE(text, nullptr);
    const size_t size = strlen(GetParam().expected) + 1;
    EXPECT_EQ(memcmp(text, GetParam().expected, size), 0) << text;

    MEMORY_BASIC_INFORMATION region{};
    ASSERT_NE(VirtualQuery(text, &region, sizeof region), 0u);
    EXPECT_EQ(region.AllocationBase, static_cast<void*>(plugin.module()));
    EXPECT_EQ(region.Protect, static_cast<DWORD>(PAGE_READONLY));
}

TEST_P(IdentificationText, IsTheSamePointerEveryCallAndAfterTheOtherExports)
{
    PluginLibrary plugin;
    const char* first = CallText(plugin, GetParam());
    EXPECT_EQ(CallText(plugin, GetParam()), first);

    MessageBoxWatcher watcher;
    EXPECT_NE(plugin.Retrieve(), 0);  // no mail client on this desktop
    EXPECT_EQ(plugin.Execute(nullptr), 1);
    EXPECT_EQ(plugin.Execute(""), 1);  // shows the start-failure box, which the watcher closes

    const char* after = CallText(plugin, GetParam());
    EXPECT_EQ(after, first);
    EXPECT_STREQ(after, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, IdentificationText,
                         testing::Values(TextCase{"TivornIdentity", &PluginExports::identity, "Quilpen 32"},
                                         TextCase{"AboutName", &PluginExports::aboutName, "About Dll for Quilpen32"},
                                         TextCase{"Version", &PluginExports::version, "Version 1.0"}),
                         CaseName());

// A host written in C, through the same header: the same texts, and the two calls' results.
TEST(CHost, BindsAndCallsEveryExportWithTheHeadersPointerTypes)
{
    PluginLibrary plugin;
    CHostResults results{};
    ASSERT_TRUE(CHostCallExports(plugin.module(), &results));
    EXPECT_EQ(results.identity, plugin.Identity());
    EXPECT_STREQ(results.identity, "Quilpen 32");
    EXPECT_STREQ(results.about, "About Dll for Quilpen32");
    EXPECT_STREQ(results.version, "Version 1.0");
    EXPECT_NE(results.retrieveResult, 0);  // no mail client on this desktop
    EXPECT_EQ(results.executeNullResult, 1);
}

// The two files a release ships, as a user's Explorer and a loader see them.
struct ShippedFileCase {
    const char* name;  // the file, beside the tests
    DWORD fileType;    // VS_FIXEDFILEINFO's dwFileType
};

void PrintTo(const ShippedFileCase& c, std::ostream* out)
{
    *out << c.name;
}

const ShippedFileCase SHIPPED_FILES[] = {{"quilpen32.dll", VFT_DLL}, {"tivorn_host.exe", VFT_APP}};

std::string ShippedFileCaseName(const testing::TestParamInfo<ShippedFileCase>& info)
{
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

// A file's version resource, read the way Explorer's Details tab reads it.
class VersionInfo {
public:
    explicit VersionInfo(const std::string& path)
    {
        DWORD ignored = 0;
        block_.resize(GetFileVersionInfoSizeA(path.c_str(), &ignored));
        if (!block_.empty() && !GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(block_.size()), block_.data()))
            block_.clear();
    }

    bool Found() const { return !block_.empty(); }

    // The value under subBlock, or null when the resource has none.
    const void* Value(const char* subBlock, UINT* length) const
    {
        void* value = nullptr;
        *length = 0;
        if (block_.empty() || !VerQueryValueA(block_.data(), subBlock, &value, length)) return nullptr;
        return value;
    }

private:
    std::vector<char> block_;
};

// The DLL is the one under test; the host tool is the one built beside the tests.
std::string ShippedPath(const char* name)
{
    return strcmp(name, "quilpen32.dll") == 0 ? DllUnderTest() : PathBesideTests(name);
}

class ShippedFile : public testing::TestWithParam<ShippedFileCase> {
protected:
    std::string Path() const { return ShippedPath(GetParam().name); }
};

TEST_P(ShippedFile, CarriesVersionOneZeroZeroZeroInUsEnglishUtf16)
{
    const VersionInfo info(Path());
    ASSERT_TRUE(info.Found()) << GetLastError();

    UINT length = 0;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(info.Value("\\", &length));
    ASSERT_NE(fixed, nullptr);
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(0, 1)));  // 1.0
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);                                  // .0.0
    EXPECT_EQ(fixed->dwProductVersionMS, static_cast<DWORD>(MAKELONG(0, 1)));
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);  // no debug, pre-release or patched build
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, GetParam().fileType);

    const auto* translation = static_cast<const WORD*>(info.Value("\\VarFileInfo\\Translation", &length));
    ASSERT_NE(translation, nullptr);
    ASSERT_EQ(length, 2 * sizeof(WORD));  // exactly one language
    EXPECT_EQ(translation[0], 0x0409);    // U.S. English
    EXPECT_EQ(translation[1], 0x04B0);    // UTF-16
}

// Hardening is asked for on the link line; each bit is read from the file as the loader reads it.
TEST_P(ShippedFile, AsksForAslrAndDepInItsPeHeader)
{
    std::ifstream file(Path(), std::ios::binary);
    IMAGE_DOS_HEADER dos{};
    ASSERT_TRUE(file.read(reinterpret_cast<char*>(&dos), sizeof dos));
    ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
    IMAGE_NT_HEADERS nt{};
    ASSERT_TRUE(file.seekg(dos.e_lfanew).read(reinterpret_cast<char*>(&nt), sizeof nt));
    ASSERT_EQ(nt.Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));

    const WORD flags = nt.OptionalHeader.DllCharacteristics;
    EXPECT_NE(flags & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE, 0) << std::hex << flags;
    EXPECT_NE(flags & IMAGE_DLLCHARACTERISTICS_NX_COMPAT, 0) << std::hex << flags;
#ifdef _WIN64
    EXPECT_NE(flags & IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA, 0) << std::hex << flags;
#endif
    // ASLR moves only an image that kept its base relocations.
    EXPECT_EQ(nt.FileHeader.Characteristics & IMAGE_FILE_RELOCS_STRIPPED, 0);
    EXPECT_GT(nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].Size, 0u);
}

INSTANTIATE_TEST_SUITE_P(Release, ShippedFile, testing::ValuesIn(SHIPPED_FILES), ShippedFileCaseName);

struct VersionStringCase {
    const char* name;
    const char* file;
    const char* key;  // under \StringFileInfo\040904B0
    const char* expected;
};

void PrintTo(const VersionStringCase& c, std::ostream* out)
{
    *out << c.file << " " << c.key;
}

class VersionString : public testing::TestWithParam<VersionStringCase> {};

TEST_P(VersionString, IsTheTextExplorerShows)
{
    const VersionInfo info(ShippedPath(GetParam().file));
    ASSERT_TRUE(info.Found()) << GetLastError();
    UINT length = 0;
    const std::string key = std::string("\\StringFileInfo\\040904B0\\") + GetParam().key;
    const auto* text = static_cast<const char*>(info.Value(key.c_str(), &length));
    ASSERT_NE(text, nullptr) << key;
    EXPECT_EQ(std::string(text, strnlen(text, length)), GetParam().expected);
}

constexpr char DLL[] = "quilpen32.dll";
constexpr char HOST[] = "tivorn_host.exe";

INSTANTIATE_TEST_SUITE_P(
    Release, VersionString,
    testing::Values(VersionStringCase{"DllFileDescription", DLL, "FileDescription",
                                      "Tivorn notifier plug-in that checks the Quilpen mail client for new mail"},
                    VersionStringCase{"DllFileVersion", DLL, "FileVersion", "1.0"},
                    VersionStringCase{"DllProductVersion", DLL, "ProductVersion", "1.0"},
                    VersionStringCase{"DllProductName", DLL, "ProductName", "Quilpen 32"},
                    VersionStringCase{"DllInternalName", DLL, "InternalName", "quilpen32"},
                    VersionStringCase{"DllOriginalFilename", DLL, "OriginalFilename", "quilpen32.dll"},
                    VersionStringCase{"HostFileDescription", HOST, "FileDescription",
                                      "Troubleshooting host that loads a Tivorn plug-in and shows what it sees"},
                    VersionStringCase{"HostFileVersion", HOST, "FileVersion", "1.0"},
                    VersionStringCase{"HostProductVersion", HOST, "ProductVersion", "1.0"},
                    VersionStringCase{"HostProductName", HOST, "ProductName", "Quilpen 32"},
                    VersionStringCase{"HostInternalName", HOST, "InternalName", "tivorn_host"},
                    VersionStringCase{"HostOriginalFilename", HOST, "OriginalFilename", "tivorn_host.exe"}),
    CaseName());

}  // namespace
