// tivorn_host: a stand-in for the Tivorn host that loads a plug-in and drives it, to answer
// "the notifier says the mail client isn't running, but it is: why?".
#include "clock.h"
#include "console_text.h"
#include "mail_client.h"
#include "message_box_reader.h"
#include "plugin_exports.h"
#include "plugin_image.h"
#include "unique_resource.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

constexpr int EXIT_USAGE = 100;
constexpr int EXIT_BAD_PLUGIN = 101;

#ifdef _WIN64
constexpr WORD HOST_MACHINE = IMAGE_FILE_MACHINE_AMD64;
#else
constexpr WORD HOST_MACHINE = IMAGE_FILE_MACHINE_I386;
#endif

constexpr const char* EXPORT_NAMES[] = {"TivornIdentity", "AboutName", "Version", "Execute", "Retreive"};

const char USAGE[] = "usage: tivorn_host COMMAND ...\n"
                     "\n"
                     "  info PLUGIN.dll                  the plug-in's three texts and its export table\n"
                     "  retrieve PLUGIN.dll              call Retreive; the exit code is its result\n"
                     "  execute PLUGIN.dll \"COMMAND LINE\" [--dismiss-box[=MS]]\n"
                     "                                   call Execute; the exit code is its result. --dismiss-box\n"
                     "                                   prints the start-failure box's text and closes it after MS\n"
                     "  windows                          every top-level window, in the order Retreive sees them,\n"
                     "                                   with the mail-client test's verdict and its reason\n"
                     "  --help                           this text\n"
                     "\n"
                     "Exit codes: the export's own result for retrieve and execute; 100 for a usage error;\n"
                     "101 for a plug-in that cannot be used (missing, not a DLL, wrong bitness, missing exports).\n";

std::string Format(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int length = _vsnprintf(buffer, sizeof buffer - 1, format, args);
    va_end(args);
    buffer[sizeof buffer - 1] = '\0';
    return std::string(buffer, length < 0 ? strlen(buffer) : static_cast<size_t>(length));
}

// Window handles carry 32 significant bits on both architectures.
std::string HandleText(HWND window)
{
    return Format("0x%08lX", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(window)));
}

std::string SystemMessage(DWORD error)
{
    char text[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                   nullptr);
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
    }
    return Format("%s (error %lu)", message.empty() ? "unknown error" : message.c_str(), error);
}

class Plugin {
public:
    Plugin() = default;
    ~Plugin()
    {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // Loads path and checks it is a plug-in this host can use; false with the reason in error.
    bool Load(const char* path, std::string& error)
    {
        if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
            error = Format("cannot open %s: ", path) + SystemMessage(GetLastError());
            return false;
        }
        const WORD machine = ReadImageMachine(path);
        if (machine == 0) {
            error = Format("%s is not a Windows DLL (no PE header)", path);
            return false;
        }
        if (machine != HOST_MACHINE) {
            error = Format("%s is a %s module, but this host is %s: a host loads only plug-ins of its own bitness "
                           "(use the tivorn_host.exe built beside that DLL)",
                           path, MachineName(machine), MachineName(HOST_MACHINE));
            return false;
        }
        module_ = LoadLibraryA(path);
        if (module_ == nullptr) {
            error = Format("%s did not load: ", path) + SystemMessage(GetLastError());
            return false;
        }
        std::string missing;
        for (const char* name : EXPORT_NAMES) {
            if (GetProcAddress(module_, name) == nullptr) missing += missing.empty() ? name : std::string(", ") + name;
        }
        if (!missing.empty()) {
            error = Format("%s is not a Tivorn plug-in: it does not export ", path) + missing;
            return false;
        }
        return true;
    }

    HMODULE module() const { return module_; }

    template <typename Function>
    Function Bind(const char* name) const
    {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }

private:
    HMODULE module_ = nullptr;
};

int Info(const Plugin& plugin)
{
    PrintAnsi(Format("TivornIdentity  \"%s\"\n", plugin.Bind<TivornTextExport>("TivornIdentity")()));
    PrintAnsi(Format("AboutName       \"%s\"\n", plugin.Bind<TivornTextExport>("AboutName")()));
    PrintAnsi(Format("Version         \"%s\"\n", plugin.Bind<TivornTextExport>("Version")()));
    PrintAnsi("exports (ordinal, name, address):\n");
    for (const ModuleExport& entry : ReadExports(plugin.module())) {
        PrintAnsi(Format("  @%-3u %-16s %p\n", entry.ordinal,
                         entry.name.empty() ? "(by ordinal only)" : entry.name.c_str(),
                         reinterpret_cast<void*>(entry.address)));
    }
    PrintAnsi("imports from:");
    for (const std::string& dll : ReadImportedDlls(plugin.module())) PrintAnsi(" " + dll);
    PrintAnsi("\n");
    return 0;
}

int Retrieve(const Plugin& plugin)
{
    const double start = NowMs();
    const int result = plugin.Bind<TivornRetreiveExport>("Retreive")();
    const double elapsed = NowMs() - start;
    PrintAnsi(Format("Retreive returned %d in %.1f ms: %s\n", result, elapsed,
                     result == 0 ? "the retrieve command was posted to the mail client"
                                 : "no mail-client window was found; nothing was posted (try: tivorn_host windows)"));
    return result;
}

const char* ExecuteMeaning(int result)
{
    switch (result) {
    case EXECUTE_STARTED: return "the mail client was started and its main window is up";
    case EXECUTE_START_FAILED: return "the program was not started (the start-failure box was shown)";
    case EXECUTE_NO_MAIL_CLIENT_WINDOW:
        return "the program was started, but no mail-client window came up in time (try: tivorn_host windows)";
    default: return "a result this host does not know";
    }
}

struct BoxDismissal {
    DWORD delayMs;
    HANDLE stop;
};

// Reads the start-failure box the way a user sees it, prints it, and closes it.
DWORD WINAPI DismissStartFailureBox(void* parameter)
{
    const BoxDismissal& dismissal = *static_cast<BoxDismissal*>(parameter);
    while (WaitForSingleObject(dismissal.stop, 10) == WAIT_TIMEOUT) {
        HWND box = FindOwnMessageBox();
        if (box == nullptr) continue;
        Sleep(dismissal.delayMs);
        PrintAnsi("start-failure box [" + MessageBoxCaption(box) + "]: " + MessageBoxText(box) + "\n");
        CloseMessageBox(box);
        return 0;
    }
    return 0;
}

int Execute(const Plugin& plugin, const char* commandLine, bool dismissBox, DWORD dismissDelayMs)
{
    const UniqueHandle stop(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    BoxDismissal dismissal{dismissDelayMs, stop.get()};
    const UniqueHandle watcher(dismissBox ? CreateThread(nullptr, 0, DismissStartFailureBox, &dismissal, 0, nullptr)
                                          : nullptr);
    const double start = NowMs();
    const int result = plugin.Bind<TivornExecuteExport>("Execute")(commandLine);
    const double elapsed = NowMs() - start;
    SetEvent(stop.get());
    if (watcher) WaitForSingleObject(watcher.get(), INFINITE);
    PrintAnsi(Format("Execute returned %d in %.1f ms: %s\n", result, elapsed, ExecuteMeaning(result)));
    return result;
}

const char* VerdictReason(MailClientVerdict verdict, size_t length)
{
    switch (verdict) {
    case MailClientVerdict::TitleEnding: return "MAIL CLIENT: the title ends in \"- Quilpen\"";
    case MailClientVerdict::ExactTitleWithFrameChild:
        return "MAIL CLIENT: titled exactly \"Quilpen\", with a direct child of class AfxMDIFrame42s";
    case MailClientVerdict::ExactTitleWithoutFrameChild:
        return "not it: titled exactly \"Quilpen\", but no direct child of class AfxMDIFrame42s";
    case MailClientVerdict::LetterCase:
        return "not it: \"Quilpen\" in another letter case (the test is case-sensitive)";
    case MailClientVerdict::WrongEnding: return "not it: the title does not end in \"- Quilpen\"";
    case MailClientVerdict::NotExactTitle: return "not it: 7 bytes, but not \"Quilpen\"";
    case MailClientVerdict::TooShort:
        return length == 0 ? "not it: no title"
                           : "not it: too short (10 or more bytes ending in \"- Quilpen\", or exactly \"Quilpen\")";
    }
    return "not it";
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows)
{
    try {
        reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
        return TRUE;
    } catch (...) {
        return FALSE;  // no exception may cross back into the system
    }
}

int Windows()
{
    std::vector<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    HWND postTarget = nullptr;
    size_t passing = 0;
    for (size_t index = 0; index < windows.size(); ++index) {
        char title[1024];
        size_t length = 0;
        const MailClientVerdict verdict = CheckMailClientWindow(windows[index], title, length);
        const bool passes = IsMailClientVerdict(verdict);
        if (passes) ++passing;
        const bool target = passes && postTarget == nullptr;
        if (target) postTarget = windows[index];
        DWORD pid = 0;
        GetWindowThreadProcessId(windows[index], &pid);
        PrintAnsi(Format("[%zu] %s  pid %lu  %s  %zu bytes  \"", index + 1, HandleText(windows[index]).c_str(), pid,
                         IsWindowVisible(windows[index]) ? "shown " : "hidden", length) +
                  std::string(title, length) + "\"\n");
        PrintAnsi(Format("      %s%s\n", VerdictReason(verdict, length), target ? "  <== Retreive posts here" : ""));
    }
    PrintAnsi(Format("%zu top-level windows, %zu pass the mail-client test; ", windows.size(), passing));
    PrintAnsi(postTarget ? "Retreive would post to " + HandleText(postTarget) + "\n"
                         : std::string("Retreive would post nothing and return non-zero\n"));
    return 0;
}

int UsageError(const char* problem)
{
    PrintAnsiError(Format("tivorn_host: %s\n\n", problem) + USAGE);
    return EXIT_USAGE;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return UsageError("no command given");
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "/?") {
        PrintAnsi(USAGE);
        return 0;
    }
    if (command == "windows") return Windows();
    if (command != "info" && command != "retrieve" && command != "execute") {
        return UsageError(("unknown command: " + command).c_str());
    }
    if (argc < 3) return UsageError(("'" + command + "' needs the path of a plug-in DLL").c_str());
    if (command == "execute" && argc < 4) return UsageError("'execute' needs the command line to start, in quotes");

    Plugin plugin;
    std::string error;
    if (!plugin.Load(argv[2], error)) {
        PrintAnsiError("tivorn_host: " + error + "\n");
        return EXIT_BAD_PLUGIN;
    }
    if (command == "info") return Info(plugin);
    if (command == "retrieve") return Retrieve(plugin);

    bool dismissBox = false;
    DWORD dismissDelayMs = 0;
    for (int i = 4; i < argc; ++i) {
        if (strncmp(argv[i], "--dismiss-box", 13) != 0)
            return UsageError(Format("unknown option: %s", argv[i]).c_str());
        dismissBox = true;
        if (argv[i][13] == '=') dismissDelayMs = static_cast<DWORD>(strtoul(argv[i] + 14, nullptr, 10));
    }
    return Execute(plugin, argv[3], dismissBox, dismissDelayMs);
}
