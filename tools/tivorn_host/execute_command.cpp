#include "execute_command.h"

#include "arguments.h"
#include "clock.h"
#include "console_stop.h"
#include "create_process_watch.h"
#include "execute_report.h"
#include "line_layout.h"
#include "message_box_reader.h"
#include "plugin_commands.h"
#include "plugin_export_names.h"
#include "plugin_exports.h"
#include "survey.h"
#include "text_conversion.h"
#include "unique_resource.h"

#include <string>
#include <vector>

namespace {

constexpr DWORD LOOK_FOR_THE_START_MS = 50;  // until the plug-in's CreateProcessA has returned

std::vector<std::wstring> ExistingPaths(const std::vector<std::wstring>& paths)
{
    std::vector<std::wstring> existing;
    for (const std::wstring& path : paths) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            existing.push_back(path);
    }
    return existing;
}

struct BoxDismissal {
    DWORD delayMs;
    HANDLE stop;
    Language language;
    const ToolOutput* out;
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
            // The box's own words, kept whole as it shows them.
            const std::wstring text =
                Say<Msg::StartFailureBox>(dismissal.language, Whole(WideFromCodePage(MessageBoxCaption(box), GetACP())),
                                          Whole(WideFromCodePage(MessageBoxText(box), GetACP())));
            dismissal.out->Print(Wrapped(text, dismissal.out->columns(), L"  ") + L"\n");
            CloseMessageBox(box);
            return 0;
        }
    } catch (...) {
        CloseMessageBox(FindOwnMessageBox());  // no exception may end a thread; the box must not stay up
    }
    return 0;
}

struct ExecuteWait {
    HANDLE returned;   // set once Execute has returned
    HANDLE interrupt;  // Ctrl+C
    double startMs;
    Language language;
    const CreateProcessWatch* watch;
    const ToolOutput* out;
};

// While Execute waits: a line on every 3 s of the wait saying what it waits for, a line as soon as
// the started program ends, and on Ctrl+C the end of this tool, since Execute cannot be stopped.
DWORD WINAPI FollowExecute(void* parameter)
{
    const ExecuteWait& wait = *static_cast<ExecuteWait*>(parameter);
    try {
        unsigned linesSaid = 0;
        bool endSaid = false;
        bool idleSettled = false;  // WaitForInputIdle gave its final answer: idle, or no message queue
        DWORD pid = 0;
        HANDLE process = nullptr;
        for (;;) {
            if (process == nullptr) wait.watch->Started(pid, process);
            const double waitedMs = NowMs() - wait.startMs;
            double timeout = StillWaitingLinesDue(waitedMs) > linesSaid ? 0 : MsUntilNextStillWaitingLine(waitedMs);
            if (process == nullptr && timeout > LOOK_FOR_THE_START_MS) timeout = LOOK_FOR_THE_START_MS;
            // The events to wake for, in order: Execute returned, Ctrl+C, the started program ended.
            HANDLE handles[3] = {wait.returned};
            DWORD count = 1;
            const DWORD interruptAt = wait.interrupt != nullptr ? count : MAXIMUM_WAIT_OBJECTS;
            if (wait.interrupt != nullptr) handles[count++] = wait.interrupt;
            const DWORD endAt = process != nullptr && !endSaid ? count : MAXIMUM_WAIT_OBJECTS;
            if (endAt != MAXIMUM_WAIT_OBJECTS) handles[count++] = process;
            const DWORD woke = WaitForMultipleObjects(count, handles, FALSE, static_cast<DWORD>(timeout));
            if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED) return 0;
            if (woke == WAIT_OBJECT_0 + interruptAt) {
                wait.out->Print(
                    InterruptedLine(wait.language, NowMs() - wait.startMs, EXIT_INTERRUPTED, wait.out->columns()) +
                    L"\n");
                // Not ExitProcess: the thread in Execute may hold a lock that the DLL detach notifications need.
                TerminateProcess(GetCurrentProcess(), EXIT_INTERRUPTED);
            }
            const StartedProgramHandle started{process, pid, !idleSettled};
            if (woke == WAIT_OBJECT_0 + endAt) {
                endSaid = true;
                wait.out->Print(
                    StartedProgramEndedLine(wait.language, TakeSurvey(&started).started.program, wait.out->columns()) +
                    L"\n");
                continue;
            }
            const unsigned due = StillWaitingLinesDue(NowMs() - wait.startMs);
            if (due <= linesSaid) continue;
            linesSaid = due;
            const Survey survey = TakeSurvey(process != nullptr ? &started : nullptr);
            idleSettled =
                idleSettled || (survey.started.idle != InputIdle::NotAsked && survey.started.idle != InputIdle::NotYet);
            wait.out->Print(StillWaitingLine(wait.language, survey,
                                             due * static_cast<unsigned>(STILL_WAITING_EVERY_MS / 1000),
                                             wait.out->columns()) +
                            L"\n");
        }
    } catch (...) {
        return 1;  // out of memory: no exception may end a thread
    }
}

}  // namespace

int CallExecute(const Plugin& plugin, const std::wstring& commandLine, bool dismissBox, DWORD dismissDelayMs,
                Language language, const ToolOutput& out)
{
    PrintPluginLine(plugin, language, out);
    // The command line as Tivorn hands it over: in the ANSI code page, without best-fit look-alikes.
    std::string ansi;
    ExecuteStart start;
    start.ansiCodePage = GetACP();
    start.lostCharacters = !ExactFromWide(commandLine, start.ansiCodePage, ansi);
    start.given = WideFromCodePage(ansi, start.ansiCodePage);
    start.unquoted = FindUnquotedProgram(start.given);
    start.existing = ExistingPaths(start.unquoted.triedFirst);
    const Survey before = TakeSurvey();
    out.PrintLines(ExecuteStartLines(language, start, before, out.columns()));

    const ConsoleStop interrupt;
    const CreateProcessWatch watch(plugin.module());
    const UniqueHandle returned(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    BoxDismissal dismissal{dismissDelayMs, returned.get(), language, &out};
    const UniqueHandle boxWatcher(dismissBox ? CreateThread(nullptr, 0, DismissStartFailureBox, &dismissal, 0, nullptr)
                                             : nullptr);
    const double startMs = NowMs();
    ExecuteWait wait{returned.get(), interrupt.event(), startMs, language, &watch, &out};
    const UniqueHandle follower(CreateThread(nullptr, 0, FollowExecute, &wait, 0, nullptr));
    const int result = plugin.Bind<TivornExecuteExport>(EXECUTE_EXPORT)(ansi.c_str());
    const double elapsedMs = NowMs() - startMs;
    SetEvent(returned.get());
    if (boxWatcher) WaitForSingleObject(boxWatcher.get(), INFINITE);
    if (follower) WaitForSingleObject(follower.get(), INFINITE);

    DWORD pid = 0;
    HANDLE process = nullptr;
    const bool known = watch.Started(pid, process);
    const StartedProgramHandle startedNow{process, pid, false};
    out.PrintLines(ExecuteReportLines(language, result, elapsedMs, before, TakeSurvey(known ? &startedNow : nullptr),
                                      out.columns()));
    return result;
}
