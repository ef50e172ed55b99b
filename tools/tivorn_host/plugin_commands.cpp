#include "plugin_commands.h"

#include "clock.h"
#include "console_text.h"
#include "mail_client.h"
#include "message_box_reader.h"
#include "number_text.h"
#include "plugin_exports.h"
#include "plugin_image.h"
#include "rendering.h"
#include "started_programs.h"
#include "unique_resource.h"
#include "window_facts.h"
#include "window_listing.h"

#include <string.h>

#include <algorithm>
#include <string>

namespace {

constexpr DWORD STILL_WAITING_EVERY_MS = 3000;
constexpr DWORD SURVEY_EVERY_MS = 250;  // a launcher that ends soon after it started another program

std::wstring Padded(std::wstring text, size_t width)
{
    if (text.size() < width) text.append(width - text.size(), L' ');
    return text;
}

std::wstring Address(const void* address)
{
    return HexNumber(reinterpret_cast<ULONG_PTR>(address), static_cast<int>(sizeof address * 2));
}

std::wstring ExecuteMeaning(int result, Language language)
{
    switch (result) {
    case EXECUTE_STARTED: return Say<Msg::ExecuteMeaningStarted>(language);
    case EXECUTE_START_FAILED: return Say<Msg::ExecuteMeaningStartFailed>(language);
    case EXECUTE_NO_MAIL_CLIENT_WINDOW: return Say<Msg::ExecuteMeaningNoWindow>(language);
    default: return Say<Msg::ExecuteMeaningUnknown>(language);
    }
}

// The command line as Tivorn hands it over: in the ANSI code page; false when characters were lost.
bool AnsiCommandLine(const std::wstring& wide, std::string& ansi)
{
    BOOL lost = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, &lost);
    ansi.assign(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), &ansi[0], length,
                            nullptr, nullptr);
    }
    return !lost;
}

struct BoxDismissal {
    DWORD delayMs;
    HANDLE stop;
    Language language;
};

// Reads the start-failure box the way a user sees it, prints it, and closes it.
DWORD WINAPI DismissStartFailureBox(void* parameter)
{
    const BoxDismissal& dismissal = *static_cast<BoxDismissal*>(parameter);
    try {
        while (WaitForSingleObject(dismissal.stop, 10) == WAIT_TIMEOUT) {
            HWND box = FindOwnMessageBox();
            if (box == nullptr) continue;
            Sleep(dismissal.delayMs);
            Print(Say<Msg::StartFailureBox>(dismissal.language, WideFromAnsi(MessageBoxCaption(box)),
                                            WideFromAnsi(MessageBoxText(box))) +
                  L"\n");
            CloseMessageBox(box);
            return 0;
        }
    } catch (...) {
        CloseMessageBox(FindOwnMessageBox());  // no exception may end a thread; the box must not stay up
    }
    return 0;
}

struct ExecuteWait {
    HANDLE stop;
    double startMs;
    Language language;
    StartedPrograms* programs;
};

std::wstring StillWaitingLine(const ExecuteWait& wait, double elapsedMs)
{
    const std::wstring seconds = FixedPoint(elapsedMs / 1000.0, 0);
    const std::vector<StartedProgram>& seen = wait.programs->seen();
    const auto running =
        std::find_if(seen.begin(), seen.end(), [](const StartedProgram& program) { return IsRunning(program.pid); });
    if (running != seen.end()) {
        return Say<Msg::StillWaitingRunning>(wait.language, seconds, running->name, std::to_wstring(running->pid));
    }
    return Say<Msg::StillWaiting>(wait.language, seconds);
}

// While Execute waits: notes the programs it started, and says every few seconds that it still waits.
DWORD WINAPI FollowExecute(void* parameter)
{
    const ExecuteWait& wait = *static_cast<ExecuteWait*>(parameter);
    try {
        double nextLineMs = wait.startMs + STILL_WAITING_EVERY_MS;
        while (WaitForSingleObject(wait.stop, SURVEY_EVERY_MS) == WAIT_TIMEOUT) {
            wait.programs->Survey();
            const double now = NowMs();
            if (now < nextLineMs) continue;
            Print(StillWaitingLine(wait, now - wait.startMs) + L"\n");
            nextLineMs += STILL_WAITING_EVERY_MS;
        }
    } catch (...) {
        return 1;  // out of memory: no exception may end a thread
    }
    return 0;
}

// What a user needs when no mail-client window came up: the windows the started program has.
void PrintStartedPrograms(const StartedPrograms& programs, Language language)
{
    if (programs.seen().empty()) Print(Say<Msg::StartedProgramUnseen>(language) + L"\n");
    for (const StartedProgram& program : programs.seen()) {
        const std::wstring pid = std::to_wstring(program.pid);
        if (!IsRunning(program.pid)) {
            Print(Say<Msg::StartedProgramEnded>(language, program.name, pid) + L"\n");
            continue;
        }
        const std::vector<HWND> windows = TopLevelWindowsOf(program.pid);
        if (windows.empty()) {
            Print(Say<Msg::StartedProgramNoWindows>(language, program.name, pid) + L"\n");
            continue;
        }
        Print(Say<Msg::StartedProgramWindows>(language, program.name, pid) + L"\n");
        ProcessCache processes;
        for (HWND window : windows) {
            const WindowFacts facts = ReadWindowFacts(window, processes);
            const Findings findings = Analyze(facts);
            Print(WindowLine(language, L"  ", facts, findings, false) + L"\n");
            for (const std::wstring& line : DetailLines(language, facts, findings)) Print(L"  " + line + L"\n");
        }
    }
}

}  // namespace

int Info(const Plugin& plugin, Language language)
{
    Print(LoadedPluginLine(plugin, language));
    for (const char* name : {"TivornIdentity", "AboutName", "Version"}) {
        const std::string text = plugin.Bind<TivornTextExport>(name)();
        Print(Say<Msg::PluginText>(language, Padded(std::wstring(name, name + strlen(name)), 14), WideFromAnsi(text)) +
              L"\n");
    }
    Print(Say<Msg::ExportsHeader>(language) + L"\n");
    for (const ModuleExport& entry : ReadExports(plugin.module())) {
        const std::wstring name = entry.name.empty() ? Say<Msg::ByOrdinalOnly>(language) : WideFromAnsi(entry.name);
        Print(Say<Msg::ExportRow>(language, Padded(std::to_wstring(entry.ordinal), 3), Padded(name, 16),
                                  Address(reinterpret_cast<const void*>(entry.address))) +
              L"\n");
    }
    std::wstring dlls;
    for (const std::string& dll : ReadImportedDlls(plugin.module()))
        dlls += (dlls.empty() ? L"" : L" ") + WideFromAnsi(dll);
    Print(Say<Msg::ImportsFrom>(language, dlls) + L"\n");
    return 0;
}

int Retrieve(const Plugin& plugin, Language language)
{
    Print(LoadedPluginLine(plugin, language));
    PrintTarget(language);
    const double start = NowMs();
    const int result = plugin.Bind<TivornRetreiveExport>("Retreive")();
    const std::wstring elapsed = FixedPoint(NowMs() - start, 1);
    const std::wstring value = std::to_wstring(result);
    if (result == RETREIVE_POSTED) Print(Say<Msg::RetrievePosted>(language, value, elapsed) + L"\n");
    else if (result == RETREIVE_NO_MAIL_CLIENT_WINDOW)
        Print(Say<Msg::RetrieveNothing>(language, value, elapsed) + L"\n");
    else Print(Say<Msg::RetrieveUnknown>(language, value, elapsed) + L"\n");
    return result;
}

int Execute(const Plugin& plugin, const std::wstring& commandLine, bool dismissBox, DWORD dismissDelayMs,
            Language language)
{
    Print(LoadedPluginLine(plugin, language));
    std::string ansi;
    if (!AnsiCommandLine(commandLine, ansi)) {
        Print(Say<Msg::ExecuteLostCharacters>(language, std::to_wstring(GetACP()), WideFromAnsi(ansi)) + L"\n");
    }
    Print(Say<Msg::ExecuteStarts>(language, WideFromAnsi(ansi), std::to_wstring(INPUT_IDLE_WAIT_MS / 1000),
                                  std::to_wstring(POLL_INTERVAL_MS),
                                  std::to_wstring(MAIL_CLIENT_WAIT_LIMIT_MS / 1000)) +
          L"\n");
    const UniqueHandle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    BoxDismissal dismissal{dismissDelayMs, stop.get(), language};
    const UniqueHandle boxWatcher(dismissBox ? CreateThread(nullptr, 0, DismissStartFailureBox, &dismissal, 0, nullptr)
                                             : nullptr);
    StartedPrograms programs;
    const double start = NowMs();
    ExecuteWait wait{stop.get(), start, language, &programs};
    const UniqueHandle follower(CreateThread(nullptr, 0, FollowExecute, &wait, 0, nullptr));
    const int result = plugin.Bind<TivornExecuteExport>("Execute")(ansi.c_str());
    const double elapsed = NowMs() - start;
    SetEvent(stop.get());
    if (boxWatcher) WaitForSingleObject(boxWatcher.get(), INFINITE);
    if (follower) WaitForSingleObject(follower.get(), INFINITE);
    Print(Say<Msg::ExecuteReturned>(language, std::to_wstring(result), FixedPoint(elapsed / 1000.0, 1),
                                    FixedPoint(elapsed, 0), ExecuteMeaning(result, language)) +
          L"\n");
    if (result == EXECUTE_NO_MAIL_CLIENT_WINDOW) {
        programs.Survey();
        PrintStartedPrograms(programs, language);
    }
    return result;
}
