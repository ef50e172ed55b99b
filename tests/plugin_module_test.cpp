// The DLL as a host sees it: its export and import tables, the three texts, loading and unloading.
#include "c_host.h"
#include "case_name.h"
#include "leak_probes.h"
#include "message_box_watcher.h"
#include "plugin_image.h"
#include "plugin_library.h"

#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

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
    const char* expected;
};

class IdentificationText : public testing::TestWithParam<TextCase> {};

const char* CallText(const PluginLibrary& plugin, const char* name)
{
    return reinterpret_cast<TivornTextExport>(reinterpret_cast<void*>(plugin.Export(name)))();
}

TEST_P(IdentificationText, IsExactBytesInTheModulesReadOnlyData)
{
    PluginLibrary plugin;
    const char* text = CallText(plugin, GetParam().name);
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
    const char* first = CallText(plugin, GetParam().name);
    EXPECT_EQ(CallText(plugin, GetParam().name), first);

    MessageBoxWatcher watcher;
    EXPECT_NE(plugin.Retrieve(), 0);  // no mail client on this desktop
    EXPECT_EQ(plugin.Execute(nullptr), 1);
    EXPECT_EQ(plugin.Execute(""), 1);  // shows the start-failure box, which the watcher closes

    const char* after = CallText(plugin, GetParam().name);
    EXPECT_EQ(after, first);
    EXPECT_STREQ(after, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, IdentificationText,
                         testing::Values(TextCase{"TivornIdentity", "Quilpen 32"},
                                         TextCase{"AboutName", "About Dll for Quilpen32"},
                                         TextCase{"Version", "Version 1.0"}),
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

TEST(LeakProbes, CatchADeliberateLeak)
{
    const size_t handles = CountOpenHandles();
    HANDLE leaked = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(CountOpenHandles(), handles + 1);
    CloseHandle(leaked);
    EXPECT_EQ(CountOpenHandles(), handles);

    CrtAllocationProbe heap;
    HMODULE leaky = LoadLibraryA(PathBesideTests("leaky_module.dll").c_str());
    ASSERT_NE(leaky, nullptr);
    const long atLoad = heap.Outstanding();
    using Leak = void* (*)();
    using Balanced = int (*)();
    const auto leak = reinterpret_cast<Leak>(reinterpret_cast<void*>(GetProcAddress(leaky, "LeakOneBlock")));
    const auto balanced =
        reinterpret_cast<Balanced>(reinterpret_cast<void*>(GetProcAddress(leaky, "AllocateAndRelease")));
    ASSERT_EQ(balanced(), 1);
    EXPECT_EQ(heap.Outstanding(), atLoad);
    void* block = leak();
    EXPECT_EQ(heap.Outstanding(), atLoad + 1);
    free(block);
    FreeLibrary(leaky);
}

}  // namespace
