// The facts a report is made of, read as the user's machine gives them: the Windows and the tool,
// a plug-in file, the processes that have the plug-in loaded, the programs named like the mail
// client, the internet zone mark, the report's own file and the Desktop folder. Pure rules as
// tables; the rest on real files, real processes and a real loaded copy of the DLL, and an
// import-table hook where only another Windows than this one would show the path.
#include "case_name.h"
#include "child_process.h"
#include "desktop_folder.h"
#include "dll_facts.h"
#include "file_hash.h"
#include "host_tool_run.h"
#include "kill_on_close_job.h"
#include "loaded_plugins.h"
#include "mail_client_programs.h"
#include "module_patch.h"
#include "path_names.h"
#include "plugin_library.h"
#include "process_bitness.h"
#include "report_file.h"
#include "standin_log.h"
#include "system_facts.h"
#include "temp_folder.h"
#include "tool_place.h"
#include "wait_until.h"
#include "wine_start.h"
#include "zone_mark.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <string.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Files and folders of the test's own (removed with all they hold), paths, and what hooks need.

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Paths made by the narrow helpers are read in the system's ANSI code page. Names outside that
// code page cannot pass through here and have to stay wide from the start.
std::wstring Wide(const std::string& ansi)
{
    return WideFromCodePage(ansi, CP_ACP);
}

std::wstring OwnProgramPath()
{
    // The buffer starts zeroed, so a failed call gives an empty string, which then fails the
    // comparison in the test instead of reading garbage. A path of MAX_PATH characters or more
    // comes back cut.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    // Compares the texts only, without regard to letter case. A relative path, or a short 8.3
    // name, does not equal the full path of the same file, so both sides have to be in the same
    // form before they get here.
    return lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

std::string Quoted(const std::string& path)
{
    // Adds the quotes and escapes nothing. That is enough for a file path, since a Windows file
    // name cannot hold a quote, but a path ending in a backslash would turn the closing quote into
    // an escaped one.
    return "\"" + path + "\"";
}

// A real function of a system DLL, past any hook this program's import table has.
template <typename Function>
Function Real(const char* dll, const char* name)
{
    // GetModuleHandleA loads nothing, so the DLL must already be in this process. The
    // GetProcAddress call itself goes through this program's import table: while
    // GetProcAddressHook lives it lands in GetProcAddressHooked, which passes on every name except
    // IsWow64Process2. The step through void* converts between unrelated function pointer types.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(dll), name)));
}

// The tool's parts are linked into this program: their imports are this program's.
HMODULE ThisProgram()
{
    return GetModuleHandleW(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Bitness: the rule from what Windows answers, then the answers of this Windows.

struct MachinesCase {
    const char* name;
    // Both machines are as IsWow64Process2 reports them. IMAGE_FILE_MACHINE_UNKNOWN here means
    // that the process is not under WOW64, so its bitness has to come from nativeMachine.
    USHORT processMachine;
    USHORT nativeMachine;
    unsigned bits;
    unsigned windowsBits;
    bool wow64;
};

// GoogleTest finds PrintTo through the argument's namespace when it prints a test parameter.
// Without it, a struct with no stream operator is shown as a dump of its bytes, padding and
// pointers included. The other case structs have theirs for the same reason.
void PrintTo(const MachinesCase& c, std::ostream* out)
{
    *out << c.name;
}

class BitnessFromMachinesTable : public testing::TestWithParam<MachinesCase> {};

TEST_P(BitnessFromMachinesTable, SaysWhatTheProcessRunsAsAndOnWhichWindows)
{
    const MachinesCase& c = GetParam();
    const ProcessBitness bitness = BitnessFromMachines(c.processMachine, c.nativeMachine);
    // Expected for every row, also for the unrecognised machine 0x1234, whose bits and windowsBits
    // are both 0. So known says that there was an answer, not that the machine was recognised, and
    // a user of the result has to allow for bits being 0.
    EXPECT_TRUE(bitness.known);
    EXPECT_EQ(bitness.bits, c.bits);
    EXPECT_EQ(bitness.windowsBits, c.windowsBits);
    EXPECT_EQ(bitness.wow64, c.wow64);
    EXPECT_EQ(bitness.nativeMachine, c.nativeMachine);
}

// In these rows wow64 is true exactly where the process machine is not UNKNOWN. I386 on AMD64
// gives 32 bits on a 64-bit Windows, under WOW64. UNKNOWN on I386 falls back to the native machine
// and gives 32 on 32, with no WOW64.
INSTANTIATE_TEST_SUITE_P(
    IsWow64Process2, BitnessFromMachinesTable,
    testing::Values(
        MachinesCase{"X86OnX86Windows", IMAGE_FILE_MACHINE_UNKNOWN, IMAGE_FILE_MACHINE_I386, 32, 32, false},
        MachinesCase{"X64OnX64Windows", IMAGE_FILE_MACHINE_UNKNOWN, IMAGE_FILE_MACHINE_AMD64, 64, 64, false},
        MachinesCase{"X86UnderWow64OnX64", IMAGE_FILE_MACHINE_I386, IMAGE_FILE_MACHINE_AMD64, 32, 64, true},
        MachinesCase{"X86UnderWow64OnArm64", IMAGE_FILE_MACHINE_I386, IMAGE_FILE_MACHINE_ARM64, 32, 64, true},
        MachinesCase{"Arm32UnderWow64OnArm64", IMAGE_FILE_MACHINE_ARMNT, IMAGE_FILE_MACHINE_ARM64, 32, 64, true},
        // An x64 program emulated on ARM64 is not under WOW64: Windows answers "unknown" for it.
        MachinesCase{"X64EmulatedOnArm64", IMAGE_FILE_MACHINE_UNKNOWN, IMAGE_FILE_MACHINE_ARM64, 64, 64, false},
        MachinesCase{"AMachineNotKnown", IMAGE_FILE_MACHINE_UNKNOWN, 0x1234, 0, 0, false}),
    CaseName());

struct Wow64FlagCase {
    const char* name;
    bool wow64;
    // The processor architecture of Windows itself, as SYSTEM_INFO gives it. These
    // PROCESSOR_ARCHITECTURE values are a different numbering from the IMAGE_FILE_MACHINE values
    // of the table above, so the two must not be mixed.
    WORD architecture;
    unsigned bits;
    unsigned windowsBits;
};

void PrintTo(const Wow64FlagCase& c, std::ostream* out)
{
    *out << c.name;
}

class BitnessFromWow64FlagTable : public testing::TestWithParam<Wow64FlagCase> {};

TEST_P(BitnessFromWow64FlagTable, SaysTheSameWithoutIsWow64Process2)
{
    const Wow64FlagCase& c = GetParam();
    // The flag alone cannot settle the bitness. False with INTEL means 32 bits on a 32-bit
    // Windows, while false with AMD64 means 64 on 64. True means a 32-bit process on a 64-bit
    // Windows, in both rows that have it. An unknown architecture without the flag gives 0 and 0.
    const ProcessBitness bitness = BitnessFromWow64Flag(c.wow64, c.architecture);
    EXPECT_EQ(bitness.bits, c.bits);
    EXPECT_EQ(bitness.windowsBits, c.windowsBits);
    EXPECT_EQ(bitness.wow64, c.wow64);
}

INSTANTIATE_TEST_SUITE_P(IsWow64Process, BitnessFromWow64FlagTable,
                         testing::Values(Wow64FlagCase{"X86Windows", false, PROCESSOR_ARCHITECTURE_INTEL, 32, 32},
                                         Wow64FlagCase{"X64Windows", false, PROCESSOR_ARCHITECTURE_AMD64, 64, 64},
                                         Wow64FlagCase{"Wow64OnX64", true, PROCESSOR_ARCHITECTURE_AMD64, 32, 64},
                                         Wow64FlagCase{"Wow64OnItanium", true, PROCESSOR_ARCHITECTURE_IA64, 32, 64},
                                         Wow64FlagCase{"AnArchitectureNotKnown", false, PROCESSOR_ARCHITECTURE_UNKNOWN,
                                                       0, 0}),
                         CaseName());

// What the fake IsWow64Process2 below answers: this process as x86 under WOW64 on x64 Windows,
// every other one as a native x64 process: a 32-bit tool among 64-bit programs.
using GetProcAddressFunction = FARPROC(WINAPI*)(HMODULE module, LPCSTR name);
// GetProcAddressHooked calls through this pointer for every name it does not answer itself, so it
// must be set before the import is redirected. With a null pointer, the next lookup anywhere in
// this program would crash.
GetProcAddressFunction g_realGetProcAddress = nullptr;
// True makes the lookup of IsWow64Process2 fail, as on a Windows that lacks it. False makes it
// succeed with the fake above.
bool g_withoutIsWow64Process2 = false;

BOOL WINAPI IsWow64Process2OnX64(HANDLE process, USHORT* processMachine, USHORT* nativeMachine)
{
    // This process can come in as the pseudo-handle of GetCurrentProcess, which equals a plain
    // constant, or as a real handle from OpenProcess. The first comparison catches the one and the
    // process id the other. If either were missed, the tool would see itself as a 64-bit process.
    const bool self = process == GetCurrentProcess() || GetProcessId(process) == GetCurrentProcessId();
    *processMachine = self ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_UNKNOWN;
    *nativeMachine = IMAGE_FILE_MACHINE_AMD64;
    return TRUE;
}

// Stands in for each GetProcAddress call that goes through this program's import table, Real's own
// included. A lookup by ordinal carries a number up to 0xFFFF in place of the name pointer, and
// strcmp would read from that address, so the range is tested before the name is compared.
FARPROC WINAPI GetProcAddressHooked(HMODULE module, LPCSTR name)
{
    // An ordinal is no name.
    if (reinterpret_cast<ULONG_PTR>(name) > 0xFFFF && strcmp(name, "IsWow64Process2") == 0) {
        if (g_withoutIsWow64Process2) return nullptr;
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(IsWow64Process2OnX64));
    }
    return g_realGetProcAddress(module, name);
}

// GetProcAddress pointed at the hook above for as long as it lives.
class GetProcAddressHook {
public:
    explicit GetProcAddressHook(bool withoutIsWow64Process2)
    {
        // The order matters: Real has to fetch the true function and the flag has to be set before
        // the import changes, since from that moment any lookup arrives in the hook.
        g_realGetProcAddress = Real<GetProcAddressFunction>("kernel32.dll", "GetProcAddress");
        g_withoutIsWow64Process2 = withoutIsWow64Process2;
        hook_ = std::make_unique<ImportHook>(ThisProgram(), "kernel32.dll", "GetProcAddress",
                                             reinterpret_cast<void*>(GetProcAddressHooked));
    }

private:
    // Held by pointer so that the hook can be made in the constructor's body, after the two
    // globals are set. A plain ImportHook member would be built before the body runs, while
    // g_realGetProcAddress might still be null.
    std::unique_ptr<ImportHook> hook_;
};

TEST(ProcessBitnessOfThisProcess, IsTheToolsOwnWithOrWithoutIsWow64Process2)
{
    // Read before the hook exists, so this is the answer Windows really gives. The second reading,
    // with IsWow64Process2 hidden, is then held against it field by field and not against
    // constants, which keeps the test valid for 32-bit and 64-bit builds on any of these systems.
    const ProcessBitness direct = ReadProcessBitness(GetCurrentProcess());
    ASSERT_TRUE(direct.known);
    EXPECT_EQ(direct.bits, TOOL_BITS);
    EXPECT_EQ(direct.wow64, TOOL_BITS == 32 && direct.windowsBits == 64);

    const GetProcAddressHook hook(true);  // as on Windows before 10 1709
    const ProcessBitness fallback = ReadProcessBitness(GetCurrentProcess());
    ASSERT_TRUE(fallback.known);
    EXPECT_EQ(fallback.bits, direct.bits);
    EXPECT_EQ(fallback.windowsBits, direct.windowsBits);
    EXPECT_EQ(fallback.wow64, direct.wow64);
}

TEST(ProcessBitnessOfThisProcess, UnderWow64IsA32BitToolOn64BitWindows)
{
    // The fake reports this process as I386 on an AMD64 Windows whatever it was built as. The
    // expected values are therefore the literals 32 and 64 and not TOOL_BITS, and a 64-bit build
    // has to give them too.
    const GetProcAddressHook hook(false);
    const SystemFacts facts = ReadSystemFacts();
    EXPECT_TRUE(facts.bitness.wow64);
    EXPECT_EQ(facts.bitness.bits, 32u);
    EXPECT_EQ(facts.bitness.windowsBits, 64u);
}

// ---------------------------------------------------------------------------------------------
// The Windows version, checked against the registry's own record of it: a shim changes what
// GetVersionEx answers, not the registry.

UniqueRegistryKey CurrentVersionKey()
{
    // KEY_WOW64_64KEY makes a 32-bit build read the 64-bit view of the registry. Without it WOW64
    // would redirect the key to the 32-bit view, whose values need not be the same. A key that
    // cannot be opened throws, which fails the test, rather than handing an empty key to the
    // readers below.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0,
                      KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
        throw std::runtime_error("the CurrentVersion key cannot be read");
    }
    return UniqueRegistryKey(key);
}

bool RegistryNumber(const wchar_t* name, DWORD& value)
{
    // RRF_RT_REG_DWORD turns away a value of another type, so false covers both a missing value
    // and one that is no number. The key is opened afresh for each read and its temporary owner
    // lives until the whole expression has been evaluated.
    DWORD size = sizeof value;
    return RegGetValueW(CurrentVersionKey().get(), nullptr, name, RRF_RT_REG_DWORD, nullptr, &value, &size) ==
           ERROR_SUCCESS;
}

std::wstring RegistryText(const wchar_t* name)
{
    // A missing value, one of another type and one too long for the buffer all give an empty
    // string. The version tests lean on this: where Windows has no DisplayVersion, the tool is
    // expected to report an empty one, and the two compare equal.
    wchar_t text[256] = {};
    DWORD size = sizeof text;
    if (RegGetValueW(CurrentVersionKey().get(), nullptr, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return L"";
    return text;
}

void ExpectTheRegistrysVersion(const WindowsVersion& version)
{
    // The ASSERT returns from this helper alone, which is also why the helper must return void.
    // When the version is not known, nothing below is compared, since the numbers would mean
    // nothing.
    ASSERT_TRUE(version.known);
    EXPECT_EQ(std::to_wstring(version.build), RegistryText(L"CurrentBuildNumber"));
    DWORD major = 0;
    DWORD minor = 0;
    // Windows 10 and later keep "6.3" in CurrentVersion for old programs, and the truth beside it.
    if (RegistryNumber(L"CurrentMajorVersionNumber", major) && RegistryNumber(L"CurrentMinorVersionNumber", minor)) {
        EXPECT_EQ(version.major, major);
        EXPECT_EQ(version.minor, minor);
    } else {
        // On a Windows without the two separate numbers the version is one text, so the tool's
        // numbers are joined to match it: major 6 and minor 1 become "6.1".
        EXPECT_EQ(std::to_wstring(version.major) + L"." + std::to_wstring(version.minor),
                  RegistryText(L"CurrentVersion"));
    }
    DWORD revision = 0;
    // The revision is optional. Where the registry has no UBR value the tool must say that the
    // revision is not known, and not report a revision of 0, which would read like a real one.
    const bool revisionThere = RegistryNumber(L"UBR", revision);
    EXPECT_EQ(version.revisionKnown, revisionThere);
    if (revisionThere) {
        EXPECT_EQ(version.revision, revision);
    }
    EXPECT_EQ(version.edition, RegistryText(L"EditionID"));
    EXPECT_EQ(version.displayVersion, RegistryText(L"DisplayVersion"));
}

TEST(WindowsVersionRead, IsTheRegistrysRecordOfThisWindows)
{
    ExpectTheRegistrysVersion(ReadWindowsVersion());
}

BOOL WINAPI GetVersionExWAsShimmed(OSVERSIONINFOW* info)
{
    // What Windows 8.1 and later answer a program without a manifest.
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 2;
    info->dwBuildNumber = 9200;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    info->szCSDVersion[0] = L'\0';
    return TRUE;
}

DWORD WINAPI GetVersionAsShimmed()
{
    // GetVersion packs the major version into the lowest byte, the minor into the next and the
    // build into the upper 16 bits. Here 6, 2 and 9200 give 0x23F00206.
    return 6 | (2 << 8) | (9200u << 16);
}

// Points an import at a replacement where this program has it at all, and back at the end.
class ImportIfThere {
public:
    // PatchImport hands back the pointer that was there before, and null is taken to mean that
    // this program does not import the function. The two names are kept as bare pointers, so they
    // must outlive the object; the callers pass string literals.
    ImportIfThere(const char* dll, const char* function, void* replacement)
        : dll_(dll), function_(function), previous_(PatchImport(ThisProgram(), dll, function, replacement))
    {
    }
    ~ImportIfThere()
    {
        // With a null previous_ nothing was replaced, and writing it back would put a null pointer
        // into the import table.
        if (previous_ != nullptr) PatchImport(ThisProgram(), dll_, function_, previous_);
    }
    // A copy would put the old import back twice, the first time while the other object still
    // counts on its replacement being in place.
    ImportIfThere(const ImportIfThere&) = delete;
    ImportIfThere& operator=(const ImportIfThere&) = delete;

private:
    const char* dll_;
    const char* function_;
    void* previous_;
};

TEST(WindowsVersionRead, IsNotWhatACompatibilityShimAnswers)
{
    // Where the tool asks GetVersionEx at all, it gets what a shim gives; the registry still knows better.
    const ImportIfThere wide("kernel32.dll", "GetVersionExW", reinterpret_cast<void*>(GetVersionExWAsShimmed));
    // The wide replacement serves the ANSI function as well. OSVERSIONINFOA and OSVERSIONINFOW
    // begin with the same five DWORD members, and the wide terminator it writes afterwards takes
    // the first two bytes of the service pack text, which both structures have room for.
    const ImportIfThere ansi("kernel32.dll", "GetVersionExA", reinterpret_cast<void*>(GetVersionExWAsShimmed));
    const ImportIfThere plain("kernel32.dll", "GetVersion", reinterpret_cast<void*>(GetVersionAsShimmed));
    ExpectTheRegistrysVersion(ReadWindowsVersion());
}

// ---------------------------------------------------------------------------------------------
// The tool and where it runs.

TEST(SystemFactsRead, NameThisProgramAndAgreeWithItsToken)
{
    const SystemFacts facts = ReadSystemFacts();
    EXPECT_TRUE(SamePath(facts.tool.path, OwnProgramPath()));
    EXPECT_EQ(facts.tool.bits, TOOL_BITS);
    // The tool's code is linked into this program, so the folder beside the tool is the folder of
    // the tests. The name is joined there and no DLL needs to exist for this check.
    EXPECT_TRUE(SamePath(BesideThisTool(L"quilpen32.dll"), Wide(PathBesideTests("quilpen32.dll"))));
    ASSERT_TRUE(facts.elevation.known);
    // The integrity level is read by another function than the elevation, so two separate facts of
    // the same token are held against each other. A usual user runs at medium level, 0x2000, below
    // the high level of 0x3000, and must be reported as not elevated.
    const IntegrityLevel integrity = ReadToolPlace().integrity;
    ASSERT_TRUE(integrity.known);
    // An elevated token is one of a high level or above (System's own included); a limited one is not.
    EXPECT_EQ(facts.elevation.elevated, integrity.rid >= SECURITY_MANDATORY_HIGH_RID) << integrity.rid;
    // Full and Limited are the two halves of a token that user account control has split, and each
    // fixes the answer. For any other type no demand is made here beyond the integrity check
    // above, since such a token may or may not be elevated.
    if (facts.elevation.type == ElevationType::Full) {
        EXPECT_TRUE(facts.elevation.elevated);
    }
    if (facts.elevation.type == ElevationType::Limited) {
        EXPECT_FALSE(facts.elevation.elevated);
    }
    EXPECT_NE(facts.elevation.type, ElevationType::Unknown);
    EXPECT_FALSE(facts.regional.uiLanguageName.empty()) << facts.regional.uiLanguage;
    EXPECT_FALSE(facts.regional.locale.empty());
}

// ---------------------------------------------------------------------------------------------
// A plug-in file's facts.

#ifdef _WIN64
constexpr WORD TOOL_MACHINE = IMAGE_FILE_MACHINE_AMD64;
// TOOL_MACHINE and OTHER_MACHINE swap with the build, so the tables below can ask for an image of
// the opposite bitness without knowing which way these tests were compiled.
constexpr WORD OTHER_MACHINE = IMAGE_FILE_MACHINE_I386;
#else
constexpr WORD TOOL_MACHINE = IMAGE_FILE_MACHINE_I386;
constexpr WORD OTHER_MACHINE = IMAGE_FILE_MACHINE_AMD64;
#endif

// The start of a PE image for machine: the headers a bitness is read from, and nothing more.
std::string ImageHeaderFor(WORD machine)
{
    // Zeroed bytes leave the optional header's magic number at 0 and the section count at 0. The
    // file cannot be loaded as a DLL, so the bitness has to come from the machine field alone.
    std::string image(512, '\0');
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(&image[0]);
    dos->e_magic = IMAGE_DOS_SIGNATURE;
    // The offset of the PE signature. The signature takes 4 bytes from 0x80, so the file header
    // with the machine field starts at 0x84, well inside the 512 bytes.
    dos->e_lfanew = 0x80;
    *reinterpret_cast<DWORD*>(&image[0x80]) = IMAGE_NT_SIGNATURE;
    reinterpret_cast<IMAGE_FILE_HEADER*>(&image[0x84])->Machine = machine;
    return image;
}

ULONGLONG SizeOf(const std::wstring& path)
{
    const UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    // A file that cannot be opened gives 0, the same as an empty one. That does no harm where this
    // is used, because a built DLL is larger than 0 bytes and a failed open shows up as a
    // mismatch.
    if (!file || !GetFileSizeEx(file.get(), &size)) return 0;
    return static_cast<ULONGLONG>(size.QuadPart);
}

TEST(DllFileFactsRead, OfTheBuiltPluginAreItsBuild)
{
    const std::wstring dll = WideDllUnderTest();
    const DllFileFacts facts = ReadDllFileFacts(dll);
    ASSERT_TRUE(facts.exists);
    EXPECT_FALSE(facts.isFolder);
    // The report is to name the file by its full path, so the given path is made full before the
    // comparison; SamePath would not match a relative one.
    EXPECT_TRUE(SamePath(facts.path, FullPathName(dll)));
    ASSERT_TRUE(facts.sizeKnown);
    EXPECT_EQ(facts.size, SizeOf(dll));
    EXPECT_EQ(facts.fileVersion, L"1.0.0.0");
    EXPECT_EQ(facts.sha256, Sha256OfFile(dll.c_str()));
    EXPECT_EQ(facts.sha256.size(), 64u);
    EXPECT_EQ(facts.machine, TOOL_MACHINE);
    EXPECT_EQ(facts.bits, TOOL_BITS);
}

TEST(DllFileFactsRead, OfACopyNamedRelativelyOutsideTheAnsiCodePage)
{
    const TempFolder folder(L"report-dll-\U00020BB7");  // 𠮷, outside every ANSI code page
    const std::wstring copy = folder.File(L"\U00020BB7\u91CE\u5BB6.dll");
    ASSERT_TRUE(CopyFileW(WideDllUnderTest().c_str(), copy.c_str(), TRUE)) << GetLastError();
    // The current folder belongs to the whole process, so it is put back directly after the one
    // call that needs it and before the first expectation. The temporary folder could not be
    // removed while it is the current folder, and later tests would resolve relative names in the
    // wrong place.
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.path().c_str()));
    const DllFileFacts facts = ReadDllFileFacts(L"\U00020BB7\u91CE\u5BB6.dll");
    SetCurrentDirectoryW(previous);
    EXPECT_TRUE(SamePath(facts.path, copy)) << Utf8(facts.path);
    EXPECT_EQ(facts.fileVersion, L"1.0.0.0");
    EXPECT_EQ(facts.sha256, Sha256OfFile(WideDllUnderTest().c_str()));
    EXPECT_EQ(facts.bits, TOOL_BITS);
}

struct DllFileCase {
    const char* name;
    std::string content;  // written as file.dll; empty: nothing written
    ULONGLONG size;
    const char* sha256;
    WORD machine;
    unsigned bits;
};

void PrintTo(const DllFileCase& c, std::ostream* out)
{
    *out << c.name;
}

class DllFileFactsOfOtherFiles : public testing::TestWithParam<DllFileCase> {};

TEST_P(DllFileFactsOfOtherFiles, SayWhatTheFileIs)
{
    const DllFileCase& c = GetParam();
    const TempFolder folder(L"report-dll-file");
    const std::wstring path = folder.File(L"file.dll");
    // The row named Empty still needs a file here: with no content to write, a file of 0 bytes
    // must be left, because the test goes on to assert that it exists.
    WriteFileBytes(path, c.content);
    const DllFileFacts facts = ReadDllFileFacts(path);
    ASSERT_TRUE(facts.exists);
    ASSERT_TRUE(facts.sizeKnown);
    EXPECT_EQ(facts.size, c.size);
    // A hash is written in the table only for bytes fixed there; an image's is the file's own.
    EXPECT_EQ(facts.sha256, c.sha256 != nullptr ? std::string(c.sha256) : Sha256OfFile(path.c_str()));
    EXPECT_EQ(facts.sha256.size(), 64u);
    // None of these files has a version resource, so an empty text is the right answer and no
    // error. The bitness is judged separately: the two bare headers have no version either and
    // still give their machine and bits.
    EXPECT_EQ(facts.fileVersion, L"");
    EXPECT_EQ(facts.machine, c.machine);
    EXPECT_EQ(facts.bits, c.bits);
}

// The text "not a DLL at all" is 16 characters, 17 with its line feed, and has no PE header, so
// machine and bits stay 0. The two images are 512 bytes each; their bits follow from the machine,
// 64 for ARM64 and the opposite of TOOL_BITS for the other machine.
INSTANTIATE_TEST_SUITE_P(
    Files, DllFileFactsOfOtherFiles,
    testing::Values(DllFileCase{"TextNamedDll", "not a DLL at all\n", 17,
                                "4ca748fdaa8106160026d11d69a759ddd1499bf7c71598b9458a5ae61f0f7926", 0, 0},
                    DllFileCase{"Empty", "", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", 0,
                                0},
                    DllFileCase{"ImageOfTheOtherBitness", ImageHeaderFor(OTHER_MACHINE), 512, nullptr, OTHER_MACHINE,
                                TOOL_BITS == 64 ? 32u : 64u},
                    DllFileCase{"ImageForArm64", ImageHeaderFor(IMAGE_FILE_MACHINE_ARM64), 512, nullptr,
                                IMAGE_FILE_MACHINE_ARM64, 64}),
    CaseName());

TEST(DllFileFactsRead, OfWhatIsNoFile)
{
    const TempFolder folder(L"report-dll-none");
    // Two kinds of absence are told apart by the error. Where the folder is there and the file is
    // not, it is ERROR_FILE_NOT_FOUND; where the folder itself is missing, ERROR_PATH_NOT_FOUND. A
    // report can then say which of the two the user has to look at.
    const DllFileFacts missing = ReadDllFileFacts(folder.File(L"quilpen32.dll"));
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(missing.sha256.empty());
    const DllFileFacts noFolder = ReadDllFileFacts(folder.File(L"no-such-folder\\quilpen32.dll"));
    EXPECT_FALSE(noFolder.exists);
    EXPECT_EQ(noFolder.error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // A folder does exist, so exists is true and isFolder sets it apart. It has no size, no hash
    // and no bitness, and sizeKnown must be false so that a size of 0 is not shown as a fact.
    const DllFileFacts aFolder = ReadDllFileFacts(folder.path());
    EXPECT_TRUE(aFolder.exists);
    EXPECT_TRUE(aFolder.isFolder);
    EXPECT_FALSE(aFolder.sizeKnown);
    EXPECT_TRUE(aFolder.sha256.empty());
    EXPECT_EQ(aFolder.bits, 0u);
}

// ---------------------------------------------------------------------------------------------
// Processes that have the plug-in loaded.

// A program run in a job of the test's own, ended with the job: its output thrown away, its input
// a pipe that stays open and empty, so that a program reading it waits.
class RunningProgram {
public:
    explicit RunningProgram(const std::string& commandLine) : job_(CreateKillOnCloseJob())
    {
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        nowhere_.reset(CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                   OPEN_EXISTING, 0, nullptr));
        HANDLE inputRead = nullptr;
        HANDLE inputWrite = nullptr;
        if (!CreatePipe(&inputRead, &inputWrite, &inheritable, 0)) throw std::runtime_error("CreatePipe failed");
        input_.reset(inputRead);
        inputWriteEnd_.reset(inputWrite);
        SetHandleInformation(inputWrite, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input_.get();
        startup.hStdOutput = nowhere_.get();
        startup.hStdError = nowhere_.get();
        std::string writable = commandLine;
        // Suspended until it is in the job, so that nothing it starts escapes the job.
        if (!StartProgramA(&writable[0], TRUE, CREATE_SUSPENDED, nullptr, &startup, process_.put())) {
            throw std::runtime_error("could not start " + commandLine + ": " + std::to_string(GetLastError()));
        }
        if (!AssignProcessToJobObject(job_.get(), process_.process())) {
            TerminateProcess(process_.process(), 1);
            throw std::runtime_error("could not put the program in a job");
        }
        ResumeThread(process_.thread());
        process_.CloseThread();
    }

    DWORD pid() const { return process_.processId(); }

private:
    // Declared first, so destroyed last. The write end of the pipe is closed before that, and
    // closing the job then ends the program and whatever it has started, even if it does not react
    // to the end of its input.
    UniqueHandle job_;
    UniqueFile nowhere_;
    UniqueHandle input_;
    UniqueHandle inputWriteEnd_;
    UniqueProcessInformation process_;
};

// The pointer leads into the survey's own list, so it is good only while that survey lives and is
// not assigned anew. Null means that the process is not among those with the module loaded.
const ProcessWithModule* Found(const ModuleSurvey& survey, DWORD pid)
{
    for (const ProcessWithModule& process : survey.found) {
        if (process.pid == pid) return &process;
    }
    return nullptr;
}

// Lists the processes the tool could not look into. A process in neither list was looked into and
// does not have the module, or was not listed at all. The tests check both lists, because leaving
// out an unreadable process would wrongly report it as one without the plug-in.
const UnseenProcess* Unseen(const ModuleSurvey& survey, DWORD pid)
{
    for (const UnseenProcess& process : survey.unseen) {
        if (process.pid == pid) return &process;
    }
    return nullptr;
}

// A host that has a copy of the plug-in loaded: tivorn_host.exe driving Execute, which waits for
// a mail-client window that the stand-in it started never shows. The copy's name has another
// letter case, as a user's copy may have; this test program has the plug-in loaded as well.
class PluginInAnotherProcess : public testing::Test {
protected:
    PluginInAnotherProcess()
        : folder_(L"report-loaded"), copy_(folder_.File(L"QuilPen32.DLL")),
          copied_(CopyFileW(WideDllUnderTest().c_str(), copy_.c_str(), TRUE) != FALSE),
          host_(HostCommandLine("execute " + Quoted(Utf8(copy_)) + " " +
                                AsOneArgument(log_.CommandLine("--no-mail-window"))))
    {
    }

    // The checks are here and not in the constructor because an ASSERT has to return from a void
    // function. If the copy failed there is no plug-in to load, so the 20 seconds of waiting are
    // not spent.
    void SetUp() override
    {
        ASSERT_TRUE(copied_);
        // Execute starts the stand-in only once the host has loaded the plug-in.
        ASSERT_TRUE(log_.WaitForLine("window ", 20000)) << "the stand-in never showed its window";
    }

    // The order of these members is part of the test. The host is last, so it ends first, and its
    // copy of the DLL is unloaded before folder_ is removed; Windows refuses to delete a DLL that
    // is still loaded.
    const PluginLibrary ownCopy_;
    const TempFolder folder_;
    const std::wstring copy_;
    const bool copied_;
    const StandInLog log_;
    const RunningProgram host_;
};

TEST_F(PluginInAnotherProcess, IsFoundWithTheFileItLoaded)
{
    const ModuleSurvey survey = SurveyLoadedPlugins();
    ASSERT_TRUE(survey.processesListed) << survey.error;
    const ProcessWithModule* host = Found(survey, host_.pid());
    ASSERT_NE(host, nullptr) << "the host with the plug-in loaded was not found; " << survey.found.size() << " found, "
                             << survey.unseen.size() << " not looked into";
    EXPECT_TRUE(SamePath(host->program, Wide(PathBesideTests("tivorn_host.exe")))) << Utf8(host->program);
    EXPECT_EQ(host->bitness.bits, TOOL_BITS);
    // The host has one matching module, the copy. The check also catches a module that is listed
    // twice for the same process.
    ASSERT_EQ(host->modules.size(), 1u);
    const LoadedModuleFacts& module = host->modules.front();
    EXPECT_TRUE(SamePath(module.path, copy_)) << Utf8(module.path);
    EXPECT_EQ(module.fileVersion, L"1.0.0.0");
    EXPECT_EQ(module.sha256, Sha256OfFile(copy_.c_str()));
    // The stand-in the host started has no plug-in; this program's own copy is left out.
    EXPECT_EQ(Found(survey, GetCurrentProcessId()), nullptr);
    // This process has the plug-in loaded through ownCopy_, yet it must be in neither list:
    // listing it as not looked into would make the tool report itself as a doubtful program.
    EXPECT_EQ(Unseen(survey, GetCurrentProcessId()), nullptr);
    const std::vector<std::string> pids = log_.Lines("pid ");
    ASSERT_FALSE(pids.empty());
    // The log line begins with "pid ", four characters, so the number starts at offset 4: "pid
    // 1234" gives 1234.
    const DWORD standIn = static_cast<DWORD>(strtoul(pids.front().c_str() + 4, nullptr, 10));
    EXPECT_EQ(Found(survey, standIn), nullptr);
    EXPECT_EQ(Unseen(survey, standIn), nullptr) << "the stand-in could be looked into";
    EXPECT_GE(survey.processesLookedInto, 2u);
}

TEST_F(PluginInAnotherProcess, IsOnlyCountedAsNotLookedIntoWhenBeyondA32BitToolsReach)
{
    if (TOOL_BITS != 32) GTEST_SKIP() << "a 64-bit tool reads the modules of every process";
    // Every other process a 64-bit one, this tool under WOW64: as on 64-bit Windows.
    const GetProcAddressHook hook(false);
    // With the fake in place, this process counts as 32-bit and every other one as 64-bit, though
    // the host is really a 32-bit program. So the host must be recorded as out of reach, with the
    // 64 bits the fake gave it, and the count of processes looked into must be 0.
    const ModuleSurvey survey = SurveyLoadedPlugins();
    EXPECT_EQ(Found(survey, host_.pid()), nullptr) << "a process the tool cannot look into was looked into";
    const UnseenProcess* host = Unseen(survey, host_.pid());
    ASSERT_NE(host, nullptr) << "a process beyond the tool's reach was left out as one without the plug-in";
    EXPECT_EQ(host->reason, UnseenReason::OtherBitness);
    EXPECT_EQ(host->bitness.bits, 64u);
    // The path and the name are still expected for a process whose modules cannot be read. Without
    // them a report could give the user no more than a number.
    EXPECT_TRUE(SamePath(host->program, Wide(PathBesideTests("tivorn_host.exe")))) << Utf8(host->program);
    EXPECT_EQ(host->exeName, L"tivorn_host.exe");
    EXPECT_EQ(survey.processesLookedInto, 0u);
}

DWORD g_refusedPid = 0;

HANDLE WINAPI OpenProcessRefusingToRead(DWORD access, BOOL inherit, DWORD pid)
{
    // Refuses the right to read memory and nothing else. An open that asks merely for information
    // about the process still succeeds, and that is how the program's path can be known although
    // its modules cannot be read. The error is set because the caller reads it with GetLastError.
    if (pid == g_refusedPid && (access & PROCESS_VM_READ) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);  // as for an elevated program, seen from a limited one
        return nullptr;
    }
    // The true function is looked up by name, since a plain call to OpenProcess here would go
    // through the redirected import and back into this function without end.
    return Real<decltype(&OpenProcess)>("kernel32.dll", "OpenProcess")(access, inherit, pid);
}

TEST_F(PluginInAnotherProcess, ThatRefusesToBeReadIsRecordedAsSuch)
{
    // Set before the hook is installed, so that the first call through it already knows which
    // process to refuse.
    g_refusedPid = host_.pid();
    const ImportHook hook(ThisProgram(), "kernel32.dll", "OpenProcess",
                          reinterpret_cast<void*>(OpenProcessRefusingToRead));
    const ModuleSurvey survey = SurveyLoadedPlugins();
    EXPECT_EQ(Found(survey, host_.pid()), nullptr);
    const UnseenProcess* host = Unseen(survey, host_.pid());
    ASSERT_NE(host, nullptr) << "a process that could not be opened was left out as one without the plug-in";
    EXPECT_EQ(host->reason, UnseenReason::CannotOpen);
    EXPECT_EQ(host->error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(SamePath(host->program, Wide(PathBesideTests("tivorn_host.exe")))) << Utf8(host->program);
}

TEST(ModulesOfA32BitProcess, AreReadByA64BitTool)
{
    // The length is 0 on a 32-bit Windows, which has no such folder. A length of MAX_PATH or more
    // is the size that would be needed, with nothing usable in the buffer, so that skips the test
    // as well.
    wchar_t wow64Folder[MAX_PATH] = {};
    const UINT length = GetSystemWow64DirectoryW(wow64Folder, MAX_PATH);
    if (TOOL_BITS != 64 || length == 0 || length >= MAX_PATH) {
        GTEST_SKIP() << "needs a 64-bit tool on 64-bit Windows, which runs 32-bit programs from SysWOW64";
    }
    // A 32-bit command interpreter waits on its input, which never comes.
    const RunningProgram wow64(Quoted(Utf8(std::wstring(wow64Folder) + L"\\cmd.exe")) + " /k");
    // Declared outside the wait because found points into it. Each round assigns a new survey,
    // which makes the earlier pointer stale, and found is set again at once in the same round.
    ModuleSurvey survey;
    const ProcessWithModule* found = nullptr;
    // The loader maps kernel32.dll into a new process a moment after it starts.
    WaitUntil(10000, [&] {
        survey = SurveyProcessesWithModule(L"KERNEL32.dll");
        found = Found(survey, wow64.pid());
        return found != nullptr;
    });
    // Tells two failures apart: a process in the unseen list could not be looked into, while one
    // in neither list was missed or did not have the module yet.
    ASSERT_NE(found, nullptr) << (Unseen(survey, wow64.pid()) == nullptr ? "not seen at all" : "not looked into");
    EXPECT_EQ(found->bitness.bits, 32u);
    EXPECT_TRUE(found->bitness.wow64);
    ASSERT_FALSE(found->modules.empty());
    // The 32-bit kernel32.dll, not the 64-bit one that WOW64 processes have too (ntdll's, that is).
    EXPECT_TRUE(SamePath(found->modules.front().path, std::wstring(wow64Folder) + L"\\kernel32.dll"))
        << Utf8(found->modules.front().path);
}

struct ReachCase {
    const char* name;
    unsigned toolBits;
    bool known;
    unsigned processBits;
    bool readable;
};

void PrintTo(const ReachCase& c, std::ostream* out)
{
    *out << c.name;
}

class ModuleListReach : public testing::TestWithParam<ReachCase> {};

TEST_P(ModuleListReach, IsDeniedOnlyTo32BitToolsFor64BitProcesses)
{
    const ReachCase& c = GetParam();
    ProcessBitness process;
    process.known = c.known;
    process.bits = c.processBits;
    // Of the five rows just one is refused, a 32-bit tool with a 64-bit process. A process whose
    // bitness is not known counts as readable, so that the tool tries it and lets the attempt
    // decide instead of giving up beforehand.
    EXPECT_EQ(CanListModulesOf(c.toolBits, process), c.readable);
}

INSTANTIATE_TEST_SUITE_P(Bitness, ModuleListReach,
                         testing::Values(ReachCase{"Tool32Process32", 32, true, 32, true},
                                         ReachCase{"Tool32Process64", 32, true, 64, false},
                                         ReachCase{"Tool64Process32", 64, true, 32, true},
                                         ReachCase{"Tool64Process64", 64, true, 64, true},
                                         ReachCase{"Tool32ProcessNotKnown", 32, false, 0, true}),
                         CaseName());

// ---------------------------------------------------------------------------------------------
// Programs that look like the mail client.

struct NameCase {
    const char* name;
    const wchar_t* exeName;
    bool looksLikeIt;
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.name;
}

class MailClientNames : public testing::TestWithParam<NameCase> {};

TEST_P(MailClientNames, HoldQuilpenInAnyLetterCase)
{
    EXPECT_EQ(LooksLikeMailClient(GetParam().exeName), GetParam().looksLikeIt);
}

// The name matches wherever "quilpen" stands in it, in any letter case and with or without an
// extension. Full-width letters must not match: a comparison by the rules of a language may treat
// them as equal to the plain ones, so the rule has to compare the characters themselves.
INSTANTIATE_TEST_SUITE_P(
    Names, MailClientNames,
    testing::Values(NameCase{"Plain", L"quilpen.exe", true}, NameCase{"Capitalised", L"Quilpen.exe", true},
                    NameCase{"UpperCase", L"QUILPEN32.EXE", true}, NameCase{"Inside", L"MyQuilPenHelper.exe", true},
                    NameCase{"AtTheEnd", L"startquilpen", true}, NameCase{"ALetterShort", L"quilpe.exe", false},
                    NameCase{"Split", L"quil pen.exe", false},
                    NameCase{"FullWidth", L"\uFF51\uFF55\uFF49\uFF4C\uFF50\uFF45\uFF4E.exe", false},
                    NameCase{"Empty", L"", false}),
    CaseName());

const MailClientProgram* Program(const std::vector<MailClientProgram>& programs, DWORD pid)
{
    // The result points into the given vector and is null when no listed program has that process
    // id.
    const auto found =
        std::find_if(programs.begin(), programs.end(), [&](const MailClientProgram& p) { return p.pid == pid; });
    return found == programs.end() ? nullptr : &*found;
}

TEST(MailClientProgramsFound, AreTheProgramsNamedLikeItWithTheirFacts)
{
    const TempFolder folder(L"report-programs");
    const std::wstring names[] = {L"Quilpen.exe", L"QUILPEN-Beta.EXE"};
    StandInLog logs[3];
    std::vector<DWORD> pids;
    for (size_t i = 0; i < 2; ++i) {
        const std::wstring copy = folder.File(names[i]);
        ASSERT_TRUE(CopyFileW(Wide(StandInPath()).c_str(), copy.c_str(), TRUE));
        pids.push_back(logs[i].StartAs(Utf8(copy), "", "window ", 20000));
    }
    logs[2].Start("");  // standin_mail_client.exe: a mail-client window, but not the name
    // The third program's process id is taken from its window. It shows a window like the mail
    // client's, so finding it in the list would mean that the tool judges by windows and not by
    // the program's name.
    const HWND otherWindow = logs[2].LoggedWindow();
    DWORD otherPid = 0;
    GetWindowThreadProcessId(otherWindow, &otherPid);

    const std::vector<MailClientProgram> programs = FindMailClientPrograms();
    EXPECT_EQ(Program(programs, otherPid), nullptr) << "a program whose name lacks quilpen";
    DWORD ownSession = 0;
    // The expected session is this test's own, because the copies are started from it.
    ProcessIdToSessionId(GetCurrentProcessId(), &ownSession);
    for (size_t i = 0; i < 2; ++i) {
        const MailClientProgram* program = Program(programs, pids[i]);
        ASSERT_NE(program, nullptr) << Utf8(names[i]);
        EXPECT_EQ(program->exeName, names[i]);
        EXPECT_TRUE(SamePath(program->path, folder.File(names[i]))) << Utf8(program->path);
        EXPECT_EQ(program->bitness.bits, TOOL_BITS);
        ASSERT_TRUE(program->integrity.known);
        EXPECT_EQ(program->integrity.rid, OwnIntegrityLevel().rid);  // started by this process, with its token
        ASSERT_TRUE(program->sessionKnown);
        EXPECT_EQ(program->session, ownSession);
    }
}

// ---------------------------------------------------------------------------------------------
// The Zone.Identifier text.

struct ZoneTextCase {
    const char* name;
    std::string text;
    // To be read before zoneId and zone. Where no number was found, the rows expect zoneId to be
    // 0, which is also the number of the local machine zone; only the verdict tells the two apart.
    ZoneTextVerdict verdict;
    long zoneId;
    Zone zone;
    bool namesAddresses;
};

void PrintTo(const ZoneTextCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string Utf16Le(const std::wstring& text, bool mark)
{
    // Writes each 16-bit unit with its low byte first, so "[" (0x005B) becomes 5B 00. The mark FF
    // FE is optional, because the reader is also expected to recognise little-endian text that
    // does not have it.
    std::string bytes = mark ? "\xFF\xFE" : "";
    for (const wchar_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>((unit >> 8) & 0xFF);
    }
    return bytes;
}

std::string Utf16Be(const std::wstring& text)
{
    // The high byte comes first here, so "[" becomes 00 5B. The mark FE FF is always written; the
    // table has no unmarked big-endian text.
    std::string bytes = "\xFE\xFF";
    for (const wchar_t unit : text) {
        bytes += static_cast<char>((unit >> 8) & 0xFF);
        bytes += static_cast<char>(unit & 0xFF);
    }
    return bytes;
}

class ZoneIdentifierTexts : public testing::TestWithParam<ZoneTextCase> {};

TEST_P(ZoneIdentifierTexts, AreReadAsAProfileReaderReadsThem)
{
    const ZoneTextCase& c = GetParam();
    const ZoneIdentifierText read = ReadZoneIdentifierText(c.text);
    EXPECT_EQ(read.verdict, c.verdict);
    EXPECT_EQ(read.zoneId, c.zoneId);
    EXPECT_EQ(read.zone, c.zone);
    EXPECT_EQ(read.namesAddresses, c.namesAddresses);
}

constexpr ZoneTextVerdict ZONE = ZoneTextVerdict::Zone;
constexpr ZoneTextVerdict NO_SECTION = ZoneTextVerdict::NoZoneTransferSection;
constexpr ZoneTextVerdict NO_ZONE_ID = ZoneTextVerdict::NoZoneId;
constexpr ZoneTextVerdict NOT_A_NUMBER = ZoneTextVerdict::ZoneIdNotANumber;
const std::string BROWSER = "[ZoneTransfer]\r\nZoneId=3\r\nReferrerUrl=https://example.com/downloads\r\n"
                            "HostUrl=https://example.com/quilpen32-1.0-win32.zip\r\n";

// Keys are compared whole: AppZoneId=4 is not a ZoneId, so the 3 after it counts. Only the
// ZoneTransfer section is read, up to the next section, and its first ZoneId wins. An address key
// sets namesAddresses even if no zone is given, but not when it stands outside the section. 1000
// and -1 are numbers, so the verdict is Zone and the zone Other. 99999999999 is past the
// 2147483647 that a Windows long holds and counts as no number, as does 3x.
INSTANTIATE_TEST_SUITE_P(
    Written, ZoneIdentifierTexts,
    testing::Values(
        ZoneTextCase{"AsABrowserWritesIt", BROWSER, ZONE, 3, Zone::Internet, true},
        ZoneTextCase{"AsAttachmentManagerWritesIt", "[ZoneTransfer]\r\nZoneId=3\r\n", ZONE, 3, Zone::Internet, false},
        ZoneTextCase{"LineFeedsOnly", "[ZoneTransfer]\nZoneId=3\nHostUrl=about:internet\n", ZONE, 3, Zone::Internet,
                     true},
        ZoneTextCase{"CarriageReturnsOnly", "[ZoneTransfer]\rZoneId=4\r", ZONE, 4, Zone::Restricted, false},
        ZoneTextCase{"NoLineEndAtTheEnd", "[ZoneTransfer]\r\nZoneId=2", ZONE, 2, Zone::Trusted, false},
        ZoneTextCase{"Utf8ByteOrderMark", "\xEF\xBB\xBF[ZoneTransfer]\r\nZoneId=3\r\n", ZONE, 3, Zone::Internet, false},
        ZoneTextCase{"Utf16LittleEndianMarked", Utf16Le(L"[ZoneTransfer]\r\nZoneId=3\r\nHostUrl=x\r\n", true), ZONE, 3,
                     Zone::Internet, true},
        ZoneTextCase{"Utf16LittleEndianUnmarked", Utf16Le(L"[ZoneTransfer]\r\nZoneId=1\r\n", false), ZONE, 1,
                     Zone::Intranet, false},
        ZoneTextCase{"Utf16BigEndian", Utf16Be(L"[ZoneTransfer]\r\nZoneId=0\r\n"), ZONE, 0, Zone::LocalMachine, false},
        ZoneTextCase{"AnyLetterCase", "[zonetransfer]\r\nZONEID=3\r\nhosturl=x\r\n", ZONE, 3, Zone::Internet, true},
        ZoneTextCase{"BlanksAroundNamesAndValue", "  [ZoneTransfer]\t\r\n\tZoneId =  3 \r\n", ZONE, 3, Zone::Internet,
                     false},
        ZoneTextCase{"OtherKeysFirst", "[ZoneTransfer]\r\nLastWriterPackageFamilyName=x\r\nAppZoneId=4\r\nZoneId=3\r\n",
                     ZONE, 3, Zone::Internet, false},
        ZoneTextCase{"OtherSectionsAround",
                     "[Other]\r\nZoneId=4\r\n[ZoneTransfer]\r\nZoneId=3\r\n[More]\r\nZoneId=1\r\n", ZONE, 3,
                     Zone::Internet, false},
        ZoneTextCase{"TheFirstZoneIdCounts", "[ZoneTransfer]\r\nZoneId=3\r\nZoneId=0\r\n", ZONE, 3, Zone::Internet,
                     false},
        ZoneTextCase{"ACommentedZoneIdDoesNot", "[ZoneTransfer]\r\n;ZoneId=0\r\nZoneId=3\r\n", ZONE, 3, Zone::Internet,
                     false},
        ZoneTextCase{"AZoneOfItsOwn", "[ZoneTransfer]\r\nZoneId=1000\r\n", ZONE, 1000, Zone::Other, false},
        ZoneTextCase{"TheInvalidZone", "[ZoneTransfer]\r\nZoneId=-1\r\n", ZONE, -1, Zone::Other, false},
        ZoneTextCase{"Empty", "", NO_SECTION, 0, Zone::Other, false},
        ZoneTextCase{"NoSection", "ZoneId=3\r\nHostUrl=x\r\n", NO_SECTION, 0, Zone::Other, false},
        ZoneTextCase{"AnotherSectionOnly", "[Other]\r\nZoneId=3\r\n", NO_SECTION, 0, Zone::Other, false},
        ZoneTextCase{"AnUnclosedSection", "[ZoneTransfer\r\nZoneId=3\r\n", NO_SECTION, 0, Zone::Other, false},
        ZoneTextCase{"Junk", std::string("MZ\x90\x00\x03\x00\x00\x00\xFF\xFF", 10), NO_SECTION, 0, Zone::Other, false},
        ZoneTextCase{"SectionWithoutZoneId", "[ZoneTransfer]\r\nHostUrl=x\r\n", NO_ZONE_ID, 0, Zone::Other, true},
        ZoneTextCase{"ZoneIdInTheNextSection", "[ZoneTransfer]\r\n[Other]\r\nZoneId=3\r\n", NO_ZONE_ID, 0, Zone::Other,
                     false},
        ZoneTextCase{"ZoneIdEmpty", "[ZoneTransfer]\r\nZoneId=\r\n", NOT_A_NUMBER, 0, Zone::Other, false},
        ZoneTextCase{"ZoneIdAWord", "[ZoneTransfer]\r\nZoneId=Internet\r\n", NOT_A_NUMBER, 0, Zone::Other, false},
        ZoneTextCase{"ZoneIdWithMore", "[ZoneTransfer]\r\nZoneId=3x\r\n", NOT_A_NUMBER, 0, Zone::Other, false},
        ZoneTextCase{"ZoneIdTooLarge", "[ZoneTransfer]\r\nZoneId=99999999999\r\n", NOT_A_NUMBER, 0, Zone::Other,
                     false}),
    CaseName());

struct ZoneMarkCase {
    const char* name;
    ZoneMarkEvidence evidence;
    ZoneMarkState state;
    ZoneUnknownReason reason;
    // The Windows error behind the state, and 0 where the state does not come from a failed call,
    // as for a volume that answers but has no named streams.
    DWORD error;
};

void PrintTo(const ZoneMarkCase& c, std::ostream* out)
{
    *out << c.name;
}

ZoneMarkEvidence Evidence(DWORD fileError, bool volumeKnown, DWORD volumeFlags, DWORD streamError,
                          const std::string& text)
{
    // The volume error is filled in exactly when the volume is not known. The rows can then tell
    // which of the three errors ends up in the mark, that of the file, the volume or the stream.
    ZoneMarkEvidence evidence;
    evidence.fileError = fileError;
    evidence.volumeKnown = volumeKnown;
    evidence.volumeError = volumeKnown ? 0u : static_cast<DWORD>(ERROR_NOT_READY);
    evidence.volumeFlags = volumeFlags;
    evidence.streamError = streamError;
    evidence.streamText = text;
    return evidence;
}

class ZoneMarkJudged : public testing::TestWithParam<ZoneMarkCase> {};

// A wrong "no mark" would tell the user that a file was not downloaded when nobody could know. The
// state NoMark is therefore expected in one row alone, where the file is there, the volume has
// named streams and the stream is missing.
TEST_P(ZoneMarkJudged, SaysNoMarkOnlyWhereAStreamCouldBe)
{
    const ZoneMarkCase& c = GetParam();
    const ZoneMark mark = JudgeZoneMark(c.evidence);
    EXPECT_EQ(mark.state, c.state);
    EXPECT_EQ(mark.reason, c.reason);
    EXPECT_EQ(mark.error, c.error);
}

constexpr DWORD STREAMS = FILE_NAMED_STREAMS | FILE_CASE_PRESERVED_NAMES;
// Differs from STREAMS in the one point the judgement depends on: FILE_NAMED_STREAMS is not set.
constexpr DWORD NO_STREAMS = FILE_CASE_PRESERVED_NAMES | FILE_PERSISTENT_ACLS;  // Wine's drives
const std::string MARK = "[ZoneTransfer]\r\nZoneId=3\r\n";

// The rows fix the order of the questions. The file's own error comes first: NoFile also has an
// unknown volume and a missing stream and still gives FileUnavailable. Next comes a volume that
// did not answer, then one without named streams, where even text that was read does not count.
// After that the stream's error decides: not found means no mark, any other error means not known.
// Last, the text must name a zone.
INSTANTIATE_TEST_SUITE_P(
    Evidence, ZoneMarkJudged,
    testing::Values(
        ZoneMarkCase{"Marked", Evidence(0, true, STREAMS, 0, MARK), ZoneMarkState::Marked, ZoneUnknownReason::None, 0},
        ZoneMarkCase{"StreamWithoutAZone", Evidence(0, true, STREAMS, 0, "[Other]\r\n"), ZoneMarkState::NotAMark,
                     ZoneUnknownReason::None, 0},
        ZoneMarkCase{"NoStream", Evidence(0, true, STREAMS, ERROR_FILE_NOT_FOUND, ""), ZoneMarkState::NoMark,
                     ZoneUnknownReason::None, 0},
        ZoneMarkCase{"NoStreamOnAVolumeWithoutStreams", Evidence(0, true, NO_STREAMS, ERROR_FILE_NOT_FOUND, ""),
                     ZoneMarkState::NotKnown, ZoneUnknownReason::NoNamedStreams, 0},
        ZoneMarkCase{"AMarkReadOnAVolumeWithoutStreams", Evidence(0, true, NO_STREAMS, 0, MARK),
                     ZoneMarkState::NotKnown, ZoneUnknownReason::NoNamedStreams, 0},
        ZoneMarkCase{"StreamInUse", Evidence(0, true, STREAMS, ERROR_SHARING_VIOLATION, ""), ZoneMarkState::NotKnown,
                     ZoneUnknownReason::StreamUnreadable, ERROR_SHARING_VIOLATION},
        ZoneMarkCase{"StreamDenied", Evidence(0, true, STREAMS, ERROR_ACCESS_DENIED, ""), ZoneMarkState::NotKnown,
                     ZoneUnknownReason::StreamUnreadable, ERROR_ACCESS_DENIED},
        ZoneMarkCase{"VolumeNotKnown", Evidence(0, false, 0, ERROR_FILE_NOT_FOUND, ""), ZoneMarkState::NotKnown,
                     ZoneUnknownReason::VolumeUnknown, ERROR_NOT_READY},
        ZoneMarkCase{"NoFile", Evidence(ERROR_FILE_NOT_FOUND, false, 0, ERROR_FILE_NOT_FOUND, ""),
                     ZoneMarkState::NotKnown, ZoneUnknownReason::FileUnavailable, ERROR_FILE_NOT_FOUND}),
    CaseName());

// ---------------------------------------------------------------------------------------------
// The Zone.Identifier stream of real files.

// Writes the stream as any program does: NTFS makes it a stream of the file; Wine, whose drives
// have none, a file of that name beside it.
void WriteZoneStream(const std::wstring& file, const std::string& text)
{
    WriteFileBytes(file + L":Zone.Identifier", text);
}

bool VolumeHasNamedStreams(const std::wstring& root)
{
    // The root needs its trailing backslash, which GetVolumePathNameW supplies. A query that fails
    // counts as a volume without streams.
    DWORD flags = 0;
    return GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
           (flags & FILE_NAMED_STREAMS) != 0;
}

TEST(ZoneMarkOfRealFiles, IsNotKnownWhereTheVolumeHasNoNamedStreams)
{
    const TempFolder folder(L"report-zone");
    const std::wstring marked = folder.File(L"marked.zip");
    const std::wstring unmarked = folder.File(L"unmarked.zip");
    WriteFileBytes(marked, "PK");
    WriteFileBytes(unmarked, "PK");
    WriteZoneStream(marked, MARK);
    wchar_t root[MAX_PATH] = {};
    ASSERT_TRUE(GetVolumePathNameW(folder.path().c_str(), root, MAX_PATH));
    const ZoneMark markedMark = ReadZoneMark(marked);
    const ZoneMark unmarkedMark = ReadZoneMark(unmarked);
    // The branch follows what the volume says of itself and not which system this is, so the test
    // also holds on a Windows drive without named streams, such as FAT.
    if (VolumeHasNamedStreams(root)) {
        EXPECT_EQ(markedMark.state, ZoneMarkState::Marked);
        EXPECT_EQ(markedMark.text.zone, Zone::Internet);
        EXPECT_EQ(unmarkedMark.state, ZoneMarkState::NoMark);
    } else {
        // Wine's drives: what looks like the stream is another file, and a missing one says nothing.
        EXPECT_EQ(markedMark.state, ZoneMarkState::NotKnown);
        EXPECT_EQ(markedMark.reason, ZoneUnknownReason::NoNamedStreams);
        EXPECT_EQ(unmarkedMark.state, ZoneMarkState::NotKnown) << "\"no mark\" where no mark could be";
        EXPECT_EQ(unmarkedMark.reason, ZoneUnknownReason::NoNamedStreams);
    }
}

// What GetVolumeInformationW answers while a ZoneMarkOnAStreamVolume case runs.
enum class VolumeAnswer { WithNamedStreams, Fails };
// Chosen by a test case and put back to its usual value by the fixture for each new one.
VolumeAnswer g_volumeAnswer = VolumeAnswer::WithNamedStreams;

BOOL WINAPI GetVolumeInformationAsNtfs(LPCWSTR root, LPWSTR name, DWORD nameSize, LPDWORD serial, LPDWORD longestName,
                                       LPDWORD flags, LPWSTR fileSystem, DWORD fileSystemSize)
{
    if (g_volumeAnswer == VolumeAnswer::Fails) {
        SetLastError(ERROR_NOT_READY);  // a drive with no disc in it
        return FALSE;
    }
    // The true answer is fetched and just the one flag is added, so the other values stay real. A
    // failed call is passed on as it is, and flags may be null because the parameter is optional.
    const auto real = Real<decltype(&GetVolumeInformationW)>("kernel32.dll", "GetVolumeInformationW");
    const BOOL answered = real(root, name, nameSize, serial, longestName, flags, fileSystem, fileSystemSize);
    if (answered && flags != nullptr) *flags |= FILE_NAMED_STREAMS;
    return answered;
}

// The volume says it has named streams, as NTFS does: a stream written as above is then read as
// one, which is how the tool reads a real stream on Windows.
class ZoneMarkOnAStreamVolume : public testing::Test {
protected:
    ZoneMarkOnAStreamVolume()
        : folder_(L"report-zone-ntfs"), file_(folder_.File(L"tivorn_host.exe")),
          hook_(ThisProgram(), "kernel32.dll", "GetVolumeInformationW",
                reinterpret_cast<void*>(GetVolumeInformationAsNtfs))
    {
        // One of the cases switches this to Fails, and a global keeps its value from test to test,
        // so each fixture starts from the same answer. The file is written in any case; the stream
        // is left to each test, as one of them needs it to be missing.
        g_volumeAnswer = VolumeAnswer::WithNamedStreams;
        WriteFileBytes(file_, "MZ");
    }

    const TempFolder folder_;
    const std::wstring file_;
    const ImportHook hook_;
};

TEST_F(ZoneMarkOnAStreamVolume, IsTheZoneTheStreamNames)
{
    WriteZoneStream(file_, BROWSER);
    const ZoneMark mark = ReadZoneMark(file_);
    EXPECT_EQ(mark.state, ZoneMarkState::Marked);
    EXPECT_EQ(mark.text.zoneId, 3);
    EXPECT_EQ(mark.text.zone, Zone::Internet);
    EXPECT_TRUE(mark.text.namesAddresses);
}

TEST_F(ZoneMarkOnAStreamVolume, OfAUtf16StreamIsItsZone)
{
    WriteZoneStream(file_, Utf16Le(L"[ZoneTransfer]\r\nZoneId=4\r\n", true));
    const ZoneMark mark = ReadZoneMark(file_);
    EXPECT_EQ(mark.state, ZoneMarkState::Marked);
    EXPECT_EQ(mark.text.zone, Zone::Restricted);
}

TEST_F(ZoneMarkOnAStreamVolume, IsNoMarkWithoutTheStream)
{
    EXPECT_EQ(ReadZoneMark(file_).state, ZoneMarkState::NoMark);
}

TEST_F(ZoneMarkOnAStreamVolume, IsNotAMarkWhenTheStreamNamesNoZone)
{
    // There is a stream and a ZoneTransfer section in it, but no zone. That is NotAMark and must
    // not become NoMark, which stands for a stream that is missing; the verdict keeps the reason.
    WriteZoneStream(file_, "[ZoneTransfer]\r\nHostUrl=x\r\n");
    const ZoneMark mark = ReadZoneMark(file_);
    EXPECT_EQ(mark.state, ZoneMarkState::NotAMark);
    EXPECT_EQ(mark.text.verdict, ZoneTextVerdict::NoZoneId);
}

TEST_F(ZoneMarkOnAStreamVolume, IsNotKnownWhileAnotherProgramHoldsTheStream)
{
    WriteZoneStream(file_, MARK);
    // A share mode of 0 lets nobody else open the stream while this handle is open, so the tool's
    // own attempt ends in a sharing violation. The handle stays open to the end of the test.
    const UniqueFile held(CreateFileW((file_ + L":Zone.Identifier").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    const ZoneMark mark = ReadZoneMark(file_);
    EXPECT_EQ(mark.state, ZoneMarkState::NotKnown);
    EXPECT_EQ(mark.reason, ZoneUnknownReason::StreamUnreadable);
    EXPECT_EQ(mark.error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

TEST_F(ZoneMarkOnAStreamVolume, IsNotKnownWhenTheVolumeDoesNotAnswer)
{
    WriteZoneStream(file_, MARK);
    // The stream is there and could be read, yet the result must be not known: without the
    // volume's answer the tool cannot tell a real stream from a file that happens to have that
    // name.
    g_volumeAnswer = VolumeAnswer::Fails;
    const ZoneMark mark = ReadZoneMark(file_);
    EXPECT_EQ(mark.state, ZoneMarkState::NotKnown);
    EXPECT_EQ(mark.reason, ZoneUnknownReason::VolumeUnknown);
    EXPECT_EQ(mark.error, static_cast<DWORD>(ERROR_NOT_READY));
}

TEST_F(ZoneMarkOnAStreamVolume, IsNotKnownForAFileThatIsNotThere)
{
    const ZoneMark mark = ReadZoneMark(folder_.File(L"quilpen32.dll"));
    EXPECT_EQ(mark.state, ZoneMarkState::NotKnown);
    EXPECT_EQ(mark.reason, ZoneUnknownReason::FileUnavailable);
    EXPECT_EQ(mark.error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// ---------------------------------------------------------------------------------------------
// The report's file: its name, the paths Windows refuses, its bytes.

SYSTEMTIME LocalTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    // The day of the week and the milliseconds stay 0, as the report's name uses neither. Nothing
    // checks that the date is a real one.
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    return time;
}

struct NameOfReportCase {
    const char* name;
    SYSTEMTIME time;
    unsigned attempt;
    const wchar_t* fileName;
};

void PrintTo(const NameOfReportCase& c, std::ostream* out)
{
    *out << c.name;
}

class DefaultReportNames : public testing::TestWithParam<NameOfReportCase> {};

TEST_P(DefaultReportNames, AreTheLocalTimeAndTheAttempt)
{
    // Each part of the time is padded to a fixed width, so names sort by time: the 4th of March
    // 2025 at 05:06:07 gives 20250304-050607. The first attempt adds nothing to the name, the
    // second adds "-2" before the extension and the tenth "-10".
    EXPECT_EQ(DefaultReportName(GetParam().time, GetParam().attempt), GetParam().fileName);
}

INSTANTIATE_TEST_SUITE_P(
    Times, DefaultReportNames,
    testing::Values(
        NameOfReportCase{"FirstTry", LocalTime(2024, 1, 31, 23, 59, 58), 1, L"tivorn-report-20240131-235958.txt"},
        NameOfReportCase{"SingleDigitsPadded", LocalTime(2025, 3, 4, 5, 6, 7), 1, L"tivorn-report-20250304-050607.txt"},
        NameOfReportCase{"Midnight", LocalTime(2025, 12, 1, 0, 0, 0), 1, L"tivorn-report-20251201-000000.txt"},
        NameOfReportCase{"SecondTry", LocalTime(2024, 1, 31, 23, 59, 58), 2, L"tivorn-report-20240131-235958-2.txt"},
        NameOfReportCase{"TenthTry", LocalTime(2024, 1, 31, 23, 59, 58), 10, L"tivorn-report-20240131-235958-10.txt"}),
    CaseName());

struct PathCase {
    const char* name;
    std::wstring path;
    bool longPaths;
    ReportFileProblem problem;
};

void PrintTo(const PathCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReportPathNames : public testing::TestWithParam<PathCase> {};

TEST_P(ReportPathNames, AreRefusedForWhatTheNameShows)
{
    EXPECT_EQ(ProblemWithName(GetParam().path, GetParam().longPaths), GetParam().problem);
}

// A path of that many characters: C:\ and a name padded with "a".
std::wstring PathOfLength(size_t length, const std::wstring& prefix = L"C:\\")
{
    // The padding is what is left after the prefix and the 4 characters of ".txt": for 259
    // characters after "C:\" that is 252. The length must be at least the prefix and 4 more, or
    // the unsigned subtraction would wrap to a huge number.
    return prefix + std::wstring(length - prefix.size() - 4, L'a') + L".txt";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ReportPathNames,
    testing::Values(PathCase{"AFile", L"C:\\Users\\Zo\u00EB\\report.txt", false, ReportFileProblem::None},
                    PathCase{"AShare", L"\\\\server\\share\\report.txt", false, ReportFileProblem::None},
                    PathCase{"ExtendedLength", L"\\\\?\\C:\\reports\\report.txt", false, ReportFileProblem::None},
                    PathCase{"ExtendedLengthShare", L"\\\\?\\UNC\\server\\share\\report.txt", false,
                             ReportFileProblem::None},
                    PathCase{"TrailingBackslash", L"C:\\reports\\", false, ReportFileProblem::NamesAFolder},
                    PathCase{"TrailingSlash", L"C:\\reports/", false, ReportFileProblem::NamesAFolder},
                    PathCase{"AStream", L"C:\\reports\\report.txt:hidden", false, ReportFileProblem::BadName},
                    PathCase{"AStreamOnAShare", L"\\\\server\\share\\report.txt:x", false, ReportFileProblem::BadName},
                    PathCase{"AStreamOfAnExtendedPath", L"\\\\?\\C:\\report.txt:x", false, ReportFileProblem::BadName},
                    PathCase{"AShareWithoutAFolder", L"\\\\server\\share", false, ReportFileProblem::BadName},
                    PathCase{"TheNullDevice", L"\\\\.\\nul", false, ReportFileProblem::BadName},
                    PathCase{"TheConsoleInAFolder", L"C:\\reports\\con.txt", false, ReportFileProblem::BadName},
                    PathCase{"APortWithSlashes", L"C:/reports/COM1", false, ReportFileProblem::BadName},
                    PathCase{"ANameThatStartsLikeADevice", L"C:\\reports\\console.txt", false, ReportFileProblem::None},
                    PathCase{"Empty", L"", false, ReportFileProblem::BadName},
                    PathCase{"TheLongestWindowsTakes", PathOfLength(MAX_PATH - 1), false, ReportFileProblem::None},
                    PathCase{"OneLonger", PathOfLength(MAX_PATH), false, ReportFileProblem::PathTooLong},
                    PathCase{"OneLongerWithLongPaths", PathOfLength(MAX_PATH), true, ReportFileProblem::None},
                    PathCase{"LongExtendedLength", PathOfLength(400, L"\\\\?\\C:\\"), false, ReportFileProblem::None}),
    CaseName());

struct DeviceNameCase {
    const wchar_t* fileName;
    bool device;
};

TEST(DeviceNames, AreTheNamesWindowsGivesToDevicesInAnyForm)
{
    // What counts is the part before the first dot, without blanks at its end and in any letter
    // case: "nul .txt" and "CON.tar.gz" are devices. COM and LPT take exactly one digit, so COM10
    // and LPT are plain names; the superscript one counts as a digit, the full-width one does not.
    // In ".nul" the part before the dot is empty, so it is no device.
    const DeviceNameCase cases[] = {
        {L"nul", true},
        {L"NUL", true},
        {L"Nul.txt", true},
        {L"nul .txt", true},
        {L"con", true},
        {L"CON.tar.gz", true},
        {L"prn", true},
        {L"aux.log", true},
        {L"COM1", true},
        {L"com9.txt", true},
        {L"LPT0", true},
        {L"lpt\u00B9", true},
        {L"CONIN$", true},
        {L"conout$.txt", true},
        {L"COM10", false},
        {L"LPT", false},
        {L"console.txt", false},
        {L"nul_report", false},
        {L"report-nul.txt", false},
        {L"auxiliary", false},
        {L"tivorn-report.txt", false},
        {L"", false},
        {L".nul", false},
        {L"com\uFF11", false},
    };
    for (const DeviceNameCase& c : cases) EXPECT_EQ(IsDeviceName(c.fileName), c.device) << Utf8(c.fileName);
}

struct CreateErrorCase {
    const char* name;
    DWORD error;
    ReportFileProblem problem;
};

void PrintTo(const CreateErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class CreateErrors : public testing::TestWithParam<CreateErrorCase> {};

TEST_P(CreateErrors, MeanWhatTheUserCanMend)
{
    EXPECT_EQ(ProblemFromCreateError(GetParam().error), GetParam().problem);
}

// Several errors lead to one problem because the user's remedy is the same: a missing drive,
// server, share or folder all mean that another place must be chosen. A full disk is not a matter
// of the name or the folder and becomes WriteFailed.
INSTANTIATE_TEST_SUITE_P(
    Errors, CreateErrors,
    testing::Values(CreateErrorCase{"FileExists", ERROR_FILE_EXISTS, ReportFileProblem::FileExists},
                    CreateErrorCase{"AlreadyExists", ERROR_ALREADY_EXISTS, ReportFileProblem::FileExists},
                    CreateErrorCase{"PathNotFound", ERROR_PATH_NOT_FOUND, ReportFileProblem::FolderMissing},
                    CreateErrorCase{"NoSuchDrive", ERROR_INVALID_DRIVE, ReportFileProblem::FolderMissing},
                    CreateErrorCase{"NoSuchServer", ERROR_BAD_NETPATH, ReportFileProblem::FolderMissing},
                    CreateErrorCase{"NoSuchShare", ERROR_BAD_NET_NAME, ReportFileProblem::FolderMissing},
                    CreateErrorCase{"AccessDenied", ERROR_ACCESS_DENIED, ReportFileProblem::FolderNotWritable},
                    CreateErrorCase{"WriteProtected", ERROR_WRITE_PROTECT, ReportFileProblem::FolderNotWritable},
                    CreateErrorCase{"ShareDenied", ERROR_NETWORK_ACCESS_DENIED, ReportFileProblem::FolderNotWritable},
                    CreateErrorCase{"TooLong", ERROR_FILENAME_EXCED_RANGE, ReportFileProblem::PathTooLong},
                    CreateErrorCase{"InvalidName", ERROR_INVALID_NAME, ReportFileProblem::BadName},
                    CreateErrorCase{"BadPathName", ERROR_BAD_PATHNAME, ReportFileProblem::BadName},
                    CreateErrorCase{"DiskFull", ERROR_DISK_FULL, ReportFileProblem::WriteFailed}),
    CaseName());

struct BytesCase {
    const char* name;
    std::vector<std::wstring> lines;
    std::string bytes;
};

void PrintTo(const BytesCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReportBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(ReportBytes, AreUtf8AfterAByteOrderMarkWithCrlfLineEnds)
{
    // The byte order mark is expected before any content, so a report without lines is these three
    // bytes alone.
    EXPECT_EQ(ReportFileBytes(GetParam().lines), "\xEF\xBB\xBF" + GetParam().bytes);
}

// A line break inside a line becomes one CRLF, whether it was written as CR, LF or both, and the
// line's own end follows: "a" with a line feed after it gives two line ends. Half of a surrogate
// pair has no UTF-8 form and turns into U+FFFD, the bytes EF BF BD. That literal is split before
// "b" because a hex escape takes in every hex digit that follows it.
INSTANTIATE_TEST_SUITE_P(Lines, ReportBytes,
                         testing::Values(BytesCase{"None", {}, ""}, BytesCase{"One", {L"Windows"}, "Windows\r\n"},
                                         BytesCase{"EmptyLinesKept", {L"a", L"", L"b"}, "a\r\n\r\nb\r\n"},
                                         BytesCase{
                                             "AnyScript",
                                             {L"\u53D7\u4FE1\u30C8\u30EC\u30A4 - Quilpen", L"Zo\u00EB \U00020BB7"},
                                             "\xE5\x8F\x97\xE4\xBF\xA1\xE3\x83\x88\xE3\x83\xAC\xE3\x82\xA4 - "
                                             "Quilpen\r\nZo\xC3\xAB \xF0\xA0\xAE\xB7\r\n"},
                                         BytesCase{"LineFeedInside", {L"a\nb"}, "a\r\nb\r\n"},
                                         BytesCase{"CarriageReturnInside", {L"a\rb"}, "a\r\nb\r\n"},
                                         BytesCase{"CrlfInsideOnce", {L"a\r\nb"}, "a\r\nb\r\n"},
                                         BytesCase{"LineFeedAtTheEnd", {L"a\n"}, "a\r\n\r\n"},
                                         BytesCase{"LoneSurrogate",
                                                   {std::wstring(L"a") + wchar_t(0xD800) + L"b"},
                                                   "a\xEF\xBF\xBD"
                                                   "b\r\n"}),
                         CaseName());

// ---------------------------------------------------------------------------------------------
// The report's file on a real disk.

const std::vector<std::wstring> REPORT = {L"tivorn_host report", L"\u53D7\u4FE1\u30C8\u30EC\u30A4 - Quilpen"};
// A fixed time makes the expected names certain: the first attempt is
// tivorn-report-20240229-080509.txt. Using it for several reports also forces the clash of names
// that the attempt number is there to solve.
const SYSTEMTIME AT = LocalTime(2024, 2, 29, 8, 5, 9);

class ReportFileOnDisk : public testing::Test {
protected:
    ReportFileOnDisk() : folder_(L"report-file") {}

    std::wstring Named(unsigned attempt) const { return folder_.File(DefaultReportName(AT, attempt)); }

    const TempFolder folder_;
};

TEST_F(ReportFileOnDisk, TakesTheNextNameWhileANameIsTaken)
{
    // The names go by attempt: the first report takes 1, the folder made below occupies 2, the
    // second report lands on 3 and the third on 4. At the end the earlier files are read again to
    // show that no later report touched them.
    const ReportFileResult first = WriteReportInFolder(folder_.path(), AT, {L"first"});
    ASSERT_EQ(first.problem, ReportFileProblem::None) << first.error;
    EXPECT_TRUE(SamePath(first.path, Named(1))) << Utf8(first.path);
    // A folder of the next name takes that name too.
    ASSERT_TRUE(CreateDirectoryW(Named(2).c_str(), nullptr));
    // The folder is given with a backslash at its end this time, and the resulting path must be
    // the same as without it.
    const ReportFileResult second = WriteReportInFolder(folder_.path() + L"\\", AT, {L"second"});
    ASSERT_EQ(second.problem, ReportFileProblem::None) << second.error;
    EXPECT_TRUE(SamePath(second.path, Named(3))) << Utf8(second.path);
    const ReportFileResult third = WriteReportInFolder(folder_.path(), AT, REPORT);
    EXPECT_TRUE(SamePath(third.path, Named(4))) << Utf8(third.path);
    EXPECT_EQ(ReadFileBytes(Named(1)), ReportFileBytes({L"first"}));
    EXPECT_EQ(ReadFileBytes(Named(3)), ReportFileBytes({L"second"}));
    EXPECT_EQ(ReadFileBytes(Named(4)), ReportFileBytes(REPORT));
}

TEST_F(ReportFileOnDisk, GoesIntoTheCurrentFolderByDefault)
{
    // An empty folder and a bare file name both mean the current folder, so it is changed for
    // these two calls and restored before anything is checked. The results must hold full paths,
    // as a relative one would lead elsewhere once the folder is changed back.
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(folder_.path().c_str()));
    const ReportFileResult inFolder = WriteReportInFolder(L"", AT, REPORT);
    const ReportFileResult named = WriteReportFile(L"mine.txt", REPORT);
    SetCurrentDirectoryW(previous);
    EXPECT_EQ(inFolder.problem, ReportFileProblem::None);
    EXPECT_TRUE(SamePath(inFolder.path, Named(1))) << Utf8(inFolder.path);
    EXPECT_EQ(named.problem, ReportFileProblem::None);
    EXPECT_TRUE(SamePath(named.path, folder_.File(L"mine.txt"))) << Utf8(named.path);
    EXPECT_EQ(ReadFileBytes(folder_.File(L"mine.txt")), ReportFileBytes(REPORT));
}

TEST_F(ReportFileOnDisk, NeverOverwritesAFileEvenOneThatAppearedAfterTheCheck)
{
    const std::wstring file = folder_.File(L"report.txt");
    const ReportFileResult checked = CheckReportFile(file);
    EXPECT_EQ(checked.problem, ReportFileProblem::None);
    EXPECT_FALSE(Exists(file)) << "the check created the file";
    // The file appears after the check has passed. An earlier check can therefore not be relied
    // on: the write itself has to create the file as a new one and fail if it is there, which is
    // where ERROR_FILE_EXISTS comes from.
    WriteFileBytes(file, "the user's own");
    const ReportFileResult written = WriteReportFile(file, REPORT);
    EXPECT_EQ(written.problem, ReportFileProblem::FileExists);
    EXPECT_EQ(written.error, static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(CheckReportFile(file).problem, ReportFileProblem::FileExists);
    EXPECT_EQ(ReadFileBytes(file), "the user's own");
}

struct RefusedFileCase {
    const char* name;
    std::wstring file;  // in the test's folder, which holds a folder "sub"
    ReportFileProblem problem;
    std::wstring leftBehind;  // what must not be there afterwards; empty: nothing to look for
};

void PrintTo(const RefusedFileCase& c, std::ostream* out)
{
    *out << c.name;
}

// Longer than MAX_PATH wherever the temporary folder is.
const std::wstring LONG_NAME = L"sub\\" + std::wstring(300, L'a') + L".txt";

class RefusedReportFiles : public testing::TestWithParam<RefusedFileCase> {};

TEST_P(RefusedReportFiles, AreRefusedBeforeAnythingIsWritten)
{
    const RefusedFileCase& c = GetParam();
    const TempFolder folder(L"report-refused");
    // Gives the rows a real folder to name, and puts LONG_NAME into a folder that is there, so
    // that it is refused for its length and not for a missing folder.
    ASSERT_TRUE(CreateDirectoryW(folder.File(L"sub").c_str(), nullptr));
    const std::wstring file = folder.File(c.file);
    EXPECT_EQ(CheckReportFile(file).problem, c.problem);
    EXPECT_EQ(WriteReportFile(file, REPORT).problem, c.problem);
    if (!c.leftBehind.empty()) {
        EXPECT_FALSE(Exists(L"\\\\?\\" + folder.File(c.leftBehind)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedReportFiles,
    testing::Values(RefusedFileCase{"AFolder", L"sub", ReportFileProblem::NamesAFolder, L""},
                    RefusedFileCase{"AFolderWithItsBackslash", L"sub\\", ReportFileProblem::NamesAFolder, L""},
                    RefusedFileCase{"AMissingFolder", L"missing\\report.txt", ReportFileProblem::FolderMissing,
                                    L"missing"},
                    RefusedFileCase{"AStream", L"report.txt:hidden", ReportFileProblem::BadName, L"report.txt"},
                    RefusedFileCase{"TheNullDevice", L"nul", ReportFileProblem::BadName, L""},
                    RefusedFileCase{"TheConsoleWithAnExtension", L"CON.txt", ReportFileProblem::BadName, L""},
                    // Wine would take this path; Windows refuses it from this program.
                    RefusedFileCase{"TooLong", LONG_NAME, ReportFileProblem::PathTooLong, LONG_NAME}),
    CaseName());

TEST_F(ReportFileOnDisk, InAFolderThatIsNotThereIsRefusedAsSuch)
{
    // The tool must not create the folder: a slip in its name would otherwise hide the report in a
    // new place.
    const ReportFileResult result = WriteReportInFolder(folder_.File(L"Desktp"), AT, REPORT);
    EXPECT_EQ(result.problem, ReportFileProblem::FolderMissing);
    EXPECT_EQ(result.error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(Exists(folder_.File(L"Desktp")));
}

TEST_F(ReportFileOnDisk, InAFolderTooDeepIsRefusedAsTooLong)
{
    // Deep enough that every default name passes MAX_PATH; made with \\?\, which has no limit.
    std::wstring deep = folder_.path();
    // Each round adds 7 characters until the path has at least 240. A backslash and the 33
    // characters of the default name bring that to 274 or more, past the 259 that Windows takes,
    // so no attempt number could help.
    while (deep.size() < MAX_PATH - 20) {
        deep += L"\\deeper";
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr)) << GetLastError();
    }
    const ReportFileResult result = WriteReportInFolder(deep, AT, REPORT);
    EXPECT_EQ(result.problem, ReportFileProblem::PathTooLong);
    // No Windows error is expected, because the length is judged from the name before any file is
    // created.
    EXPECT_EQ(result.error, 0u);
    EXPECT_FALSE(Exists(L"\\\\?\\" + deep + L"\\" + DefaultReportName(AT, 1)));
}

// CreateFileW for a new file in the watched folder, refused as Windows refuses a user who may not
// write there (C:\Windows, a read-only share); Wine's root user may write everywhere.
std::wstring g_unwritableFolder;

HANDLE WINAPI CreateFileWRefusingTheFolder(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                           DWORD disposition, DWORD flags, HANDLE templateFile)
{
    // The watched folder is kept with its trailing backslash, so the prefix fits files inside it
    // and not the folder itself or a neighbour whose name merely begins the same. Only the
    // creation of a new file is refused; any other open reaches the real function.
    const std::wstring name = path;
    if (disposition == CREATE_NEW && name.compare(0, g_unwritableFolder.size(), g_unwritableFolder) == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return Real<decltype(&CreateFileW)>("kernel32.dll", "CreateFileW")(path, access, share, security, disposition,
                                                                       flags, templateFile);
}

TEST_F(ReportFileOnDisk, InAFolderThatMayNotBeWrittenIsRefusedAsSuch)
{
    // Set before the hook is in place. While this were still empty, the prefix would fit any path
    // and each new file would be refused.
    g_unwritableFolder = folder_.path() + L"\\";
    const ImportHook hook(ThisProgram(), "kernel32.dll", "CreateFileW",
                          reinterpret_cast<void*>(CreateFileWRefusingTheFolder));
    const ReportFileResult inFolder = WriteReportInFolder(folder_.path(), AT, REPORT);
    EXPECT_EQ(inFolder.problem, ReportFileProblem::FolderNotWritable);
    EXPECT_EQ(inFolder.error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(WriteReportFile(folder_.File(L"report.txt"), REPORT).problem, ReportFileProblem::FolderNotWritable);
    // The folder's own path must still be recognised as a folder here, rather than reported as one
    // that cannot be written to. The two problems call for different remedies.
    EXPECT_EQ(WriteReportFile(folder_.path(), REPORT).problem, ReportFileProblem::NamesAFolder);
}

BOOL WINAPI WriteFileOnAFullDisk(HANDLE, LPCVOID, DWORD, LPDWORD written, LPOVERLAPPED)
{
    // The count may be null when a caller writes with an overlapped structure. Otherwise it is set
    // to 0, as nothing was written.
    if (written != nullptr) *written = 0;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

// The report written to file while one kernel32 import of the tool's parts points at replacement.
ReportFileResult WrittenWithKernelImport(const std::wstring& file, const char* function, void* replacement)
{
    // The hook lives just for this call, so the import is back in place before the test looks at
    // the file. Meanwhile the replacement answers every call of that function through this
    // program's import table, which is why it must not be left in place any longer.
    const ImportHook hook(ThisProgram(), "kernel32.dll", function, replacement);
    return WriteReportFile(file, REPORT);
}

TEST_F(ReportFileOnDisk, ThatCannotBeWrittenWholeIsRemovedAgain)
{
    // The file can be created and then takes no bytes. The tool has to report the error of the
    // failed write and delete what it created, and the deletion must not replace that error with
    // one of its own.
    const std::wstring file = folder_.File(L"report.txt");
    const ReportFileResult result =
        WrittenWithKernelImport(file, "WriteFile", reinterpret_cast<void*>(WriteFileOnAFullDisk));
    EXPECT_EQ(result.problem, ReportFileProblem::WriteFailed);
    EXPECT_EQ(result.error, static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_FALSE(Exists(file)) << "half a report was left";
}

DWORD WINAPI GetFileTypeOfACharacterDevice(HANDLE)
{
    return FILE_TYPE_CHAR;  // what a console or a serial port answers
}

TEST_F(ReportFileOnDisk, ThatOpensAsADeviceGetsNothingWritten)
{
    const std::wstring file = folder_.File(L"report.txt");
    const ReportFileResult result =
        WrittenWithKernelImport(file, "GetFileType", reinterpret_cast<void*>(GetFileTypeOfACharacterDevice));
    // The name passes every rule here, so the device shows itself only once the file is open. That
    // is judged like a device's name, as BadName, and must happen before the first byte is
    // written.
    EXPECT_EQ(result.problem, ReportFileProblem::BadName);
    EXPECT_EQ(ReadFileBytes(file), "") << "a report went to what is no file";
}

// ---------------------------------------------------------------------------------------------
// The Desktop folder.

TEST(DesktopFolderFound, IsTheShellsDesktopDirectory)
{
    const DesktopFolder desktop = FindDesktopFolder();
    ASSERT_TRUE(desktop.found) << std::hex << desktop.error;
    wchar_t shell[MAX_PATH] = {};
    // The expected folder comes from the older shell function, a separate way to the same fact.
    // CSIDL_DESKTOPDIRECTORY is the folder on the disk, while CSIDL_DESKTOP would mean the root of
    // the shell's namespace.
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, shell), S_OK);
    EXPECT_TRUE(SamePath(desktop.path, shell)) << Utf8(desktop.path);
    const DWORD attributes = GetFileAttributesW(desktop.path.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

// The known folder the fake shell below was asked for, what it handed out, and what was freed.
struct ShellRecord {
    GUID asked{};
    void* handedOut = nullptr;
    void* freed = nullptr;
    // What the fake shell returns. It is S_OK unless a case sets a failure before the call.
    HRESULT answer = S_OK;
};
ShellRecord g_shell;

HRESULT WINAPI SHGetKnownFolderPathRecorded(REFKNOWNFOLDERID folder, DWORD, HANDLE, PWSTR* path)
{
    g_shell.asked = folder;
    // The shell hands out a string, or null, either way: the caller frees what it gets.
    const wchar_t answer[] = L"D:\\Redirected\\Desktop";
    // Allocated with CoTaskMemAlloc because the caller frees it with CoTaskMemFree, and the memory
    // really is freed. The size of the array includes the terminating null, so the copy is a whole
    // string.
    auto* text = static_cast<wchar_t*>(CoTaskMemAlloc(sizeof answer));
    memcpy(text, answer, sizeof answer);
    g_shell.handedOut = text;
    *path = text;
    return g_shell.answer;
}

void WINAPI CoTaskMemFreeRecorded(void* memory)
{
    // Keeps the pointer of the latest call, for comparison as an address alone: the memory is gone
    // after the next line and must not be read through g_shell.
    g_shell.freed = memory;
    Real<decltype(&CoTaskMemFree)>("ole32.dll", "CoTaskMemFree")(memory);
}

class DesktopFolderOfAFakeShell : public testing::Test {
protected:
    DesktopFolderOfAFakeShell()
        : known_(ThisProgram(), "shell32.dll", "SHGetKnownFolderPath",
                 reinterpret_cast<void*>(SHGetKnownFolderPathRecorded)),
          free_(ThisProgram(), "ole32.dll", "CoTaskMemFree", reinterpret_cast<void*>(CoTaskMemFreeRecorded))
    {
        // Clears what an earlier case left behind, above all a failure set as the answer. The
        // hooks are in place by now, but nothing has asked for the folder yet.
        g_shell = ShellRecord();
    }

    const ImportHook known_;
    const ImportHook free_;
};

TEST_F(DesktopFolderOfAFakeShell, IsWhereTheShellSaysAndItsStringFreed)
{
    const DesktopFolder desktop = FindDesktopFolder();
    EXPECT_TRUE(desktop.found);
    EXPECT_EQ(desktop.path, L"D:\\Redirected\\Desktop");
    EXPECT_TRUE(IsEqualGUID(g_shell.asked, FOLDERID_Desktop));
    // Without this check, a shell that was never asked would satisfy the next line too, with two
    // null pointers.
    EXPECT_NE(g_shell.handedOut, nullptr);
    EXPECT_EQ(g_shell.freed, g_shell.handedOut);
}

TEST_F(DesktopFolderOfAFakeShell, ThatIsNotThereIsNoFolderAndItsStringFreedAllTheSame)
{
    // The error is 3, so the result is 0x80070003. The fake still hands out a string along with
    // it, which the tool has to free but must not take for the Desktop's path.
    g_shell.answer = HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);  // a Desktop moved to a drive that is gone
    const DesktopFolder desktop = FindDesktopFolder();
    EXPECT_FALSE(desktop.found);
    EXPECT_EQ(desktop.error, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(desktop.path.empty());
    EXPECT_EQ(g_shell.freed, g_shell.handedOut);
}

}  // namespace
