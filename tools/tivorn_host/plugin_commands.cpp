#include "plugin_commands.h"

#include "clock.h"
#include "console_text.h"
#include "mail_client.h"
#include "message_box_reader.h"
#include "plugin_exports.h"
#include "plugin_image.h"
#include "text_format.h"
#include "unique_resource.h"

#include <string>

namespace {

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

}  // namespace

int Info(const Plugin& plugin)
{
    PrintAnsi(LoadedPluginLine(plugin));
    PrintAnsi(Format("TivornIdentity  \"%s\"\n", plugin.Bind<TivornTextExport>("TivornIdentity")()));
    PrintAnsi(Format("AboutName       \"%s\"\n", plugin.Bind<TivornTextExport>("AboutName")()));
    PrintAnsi(Format("Version         \"%s\"\n", plugin.Bind<TivornTextExport>("Version")()));
    PrintAnsi("exports (ordinal, name, address):\n");
    for (const ModuleExport& entry : ReadExports(plugin.module())) {
        PrintAnsi(Format("  @%-3u %-16s %p\n", static_cast<unsigned>(entry.ordinal),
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
    PrintAnsi(LoadedPluginLine(plugin));
    const double start = NowMs();
    const int result = plugin.Bind<TivornRetreiveExport>("Retreive")();
    const double elapsed = NowMs() - start;
    PrintAnsi(Format("Retreive returned %d in %.1f ms: %s\n", result, elapsed,
                     result == 0 ? "the retrieve command was posted to the mail client"
                                 : "no mail-client window was found; nothing was posted (try: tivorn_host windows)"));
    return result;
}

int Execute(const Plugin& plugin, const char* commandLine, bool dismissBox, DWORD dismissDelayMs)
{
    PrintAnsi(LoadedPluginLine(plugin));
    PrintAnsi(Format("Execute starts: %s\n"
                     "  then it waits until that program is idle (up to %lu s), and then for the mail client's\n"
                     "  window, testing every %lu ms (up to %lu s); Ctrl+C ends the wait and this tool.\n",
                     commandLine, INPUT_IDLE_WAIT_MS / 1000, POLL_INTERVAL_MS, MAIL_CLIENT_WAIT_LIMIT_MS / 1000));
    const UniqueHandle stop(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    BoxDismissal dismissal{dismissDelayMs, stop.get()};
    const UniqueHandle watcher(dismissBox ? CreateThread(nullptr, 0, DismissStartFailureBox, &dismissal, 0, nullptr)
                                          : nullptr);
    const double start = NowMs();
    const int result = plugin.Bind<TivornExecuteExport>("Execute")(commandLine);
    const double elapsed = NowMs() - start;
    SetEvent(stop.get());
    if (watcher) WaitForSingleObject(watcher.get(), INFINITE);
    PrintAnsi(Format("Execute returned %d after %.1f s (%.0f ms): %s\n", result, elapsed / 1000.0, elapsed,
                     ExecuteMeaning(result)));
    return result;
}
