// The DLL as a host sees it: its export and import tables, the three texts, loading and unloading.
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

TEST(ExportTable, HoldsExactlyTheFiveNamesAtTheirOrdinals)
{
    PluginLibrary plugin;
    std::set<std::pair<std::string, int>> found;
    for (const ModuleExport& entry : ReadExports(plugin.module())) found.insert({entry.name, entry.ordinal});
    const std::set<std::pair<std::string, int>> expected = {
        {"TivornIdentity", 1}, {"AboutName", 2}, {"Version", 3}, {"Execute", 4}, {"Retreive", 5}};
    EXPECT_EQ(found, expected);
}

TEST(ExportTable, LookupByNameMatchesLookupByOrdinal)
{
    PluginLibrary plugin;
    const std::pair<const char*, WORD> exports[] = {
        {"TivornIdentity", 1}, {"AboutName", 2}, {"Version", 3}, {"Execute", 4}, {"Retreive", 5}};
    for (const auto& [name, ordinal] : exports) {
        FARPROC byName = plugin.Export(name);
        ASSERT_NE(byName, nullptr) << name;
        EXPECT_EQ(byName, GetProcAddress(plugin.module(), MAKEINTRESOURCEA(ordinal))) << name;
    }
}

TEST(ExportTable, HasNoEnglishSpellingAndNoDecoratedAliases)
{
    PluginLibrary plugin;
    for (const char* name : {"Retrieve", "retrieve", "RETRIEVE", "retreive", "Retreive@0", "_Retreive@0", "_Retreive",
                             "Version@0", "_Version@0", "_Version", "Execute@4", "_Execute@4", "TivornIdentity@0",
                             "_AboutName@0", "DllMain", "DllMain@12", "_DllMain@12"}) {
        EXPECT_EQ(plugin.Export(name), nullptr) << name;
    }
    EXPECT_EQ(GetProcAddress(plugin.module(), MAKEINTRESOURCEA(6)), nullptr);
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

DWORD WINAPI CallVersionOnThisThread(void* module)
{
    const auto version = reinterpret_cast<TivornTextExport>(
        reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), "Version")));
    return strcmp(version(), "Version 1.0") == 0 ? 0 : 1;
}

TEST(ModuleEntryPoint, AcceptsThreadNotificationsAndThreadsRunWhileLoaded)
{
    PluginLibrary plugin;
    using EntryPoint = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
    const auto entry = reinterpret_cast<EntryPoint>(
        ImageAt<void>(plugin.module(), ImageHeaders(plugin.module()).OptionalHeader.AddressOfEntryPoint));
    EXPECT_EQ(entry(reinterpret_cast<HINSTANCE>(plugin.module()), DLL_THREAD_ATTACH, nullptr), TRUE);
    EXPECT_EQ(entry(reinterpret_cast<HINSTANCE>(plugin.module()), DLL_THREAD_DETACH, nullptr), TRUE);

    // Real thread attach and detach notifications, with a text export called on each thread.
    for (int i = 0; i < 8; ++i) {
        HANDLE thread = CreateThread(nullptr, 0, CallVersionOnThisThread, plugin.module(), 0, nullptr);
        ASSERT_NE(thread, nullptr);
        WaitForSingleObject(thread, INFINITE);
        DWORD code = 99;
        GetExitCodeThread(thread, &code);
        CloseHandle(thread);
        EXPECT_EQ(code, 0u);
    }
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
