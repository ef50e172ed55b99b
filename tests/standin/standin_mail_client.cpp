// A stand-in for the mail client: a real GUI process whose main window the plug-in must find.
//
//   --title TEXT     main window title (default "Inbox - Quilpen")
//   --frame-child    give the main window a direct child of class "AfxMDIFrame42s"
//   --delay MS       run the message loop for MS before the main window appears
//   --no-mail-window show only a window whose title the plug-in must not take
//   --busy MS        block the UI thread for MS once the main window is up
//   --exit           end at once, before any window or message queue
//   --launch CMDLINE start CMDLINE (a program of its own, which joins its own job) and end at once with
//                    exit code 7, as a launcher that starts the real program does
//   --extra-windows N  after the main window, open N plain top-level windows (newer, so they
//                    come before it in enumeration order)
//   --churn MS       for MS keep creating, retitling and destroying top-level windows, some of
//                    them with mail-client titles, then end
//   --job NAME       join the test's job of that name before anything else (and end if it cannot)
//   --set-event N    signal the event whose handle value is N, one its starter made inheritable
//   --retitle MS TEXT  MS after the main window appears (or after the previous step) retitle it
//                    to TEXT; may be given up to 8 times
//   --close-after MS MS after the last retitle (or after the window appears), close it and end
//   --log PATH       append what happens (pid, command line, start-up record, idle, the time just
//                    before the main window is created, the window, every WM_COMMAND, each
//                    retitle and the close)
#include "clock.h"
#include "unique_resource.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

constexpr char MAIN_CLASS[] = "QuilpenStandInMain";
constexpr char FRAME_CHILD_CLASS[] = "AfxMDIFrame42s";
constexpr char NOT_A_MAIL_WINDOW_TITLE[] = "Quilpen Setup";
constexpr UINT_PTR DELAY_TIMER_ID = 1;
constexpr UINT_PTR SCHEDULE_TIMER_ID = 2;
constexpr int MOST_SCHEDULE_STEPS = 9;  // eight retitles and the close

// One step of --retitle / --close-after: a null title closes the window.
struct ScheduleStep {
    UINT delayMs;
    const char* title;
};

struct Options {
    const char* title = "Inbox - Quilpen";
    const char* logPath = nullptr;
    const char* jobName = nullptr;
    bool frameChild = false;
    bool noMailWindow = false;
    bool exitAtOnce = false;
    UINT delayMs = 0;
    DWORD busyMs = 0;
    DWORD churnMs = 0;
    int extraWindows = 0;
    const char* inheritedEvent = nullptr;
    const char* launch = nullptr;
    ScheduleStep schedule[MOST_SCHEDULE_STEPS] = {};
    int scheduleSteps = 0;
};

struct State {
    Options options;
    HWND mainWindow = nullptr;
    int commandsReceived = 0;
    WPARAM lastWParam = 0;
    int nextStep = 0;
};

void Log(const Options& options, const char* format, ...)
{
    if (options.logPath == nullptr) return;
    char line[40000 + 256];
    va_list args;
    va_start(args, format);
    int length = _vsnprintf(line, sizeof line - 2, format, args);
    va_end(args);
    if (length < 0) length = static_cast<int>(sizeof line - 2);
    line[length++] = '\n';
    // One append per line, the file closed at once, so a test can read it at any moment.
    HANDLE file = CreateFileA(options.logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(file);
}

Options ParseOptions()
{
    Options options;
    for (int i = 1; i < __argc; ++i) {
        const char* arg = __argv[i];
        const bool hasValue = i + 1 < __argc;
        if (strcmp(arg, "--title") == 0 && hasValue) options.title = __argv[++i];
        else if (strcmp(arg, "--log") == 0 && hasValue) options.logPath = __argv[++i];
        else if (strcmp(arg, "--job") == 0 && hasValue) options.jobName = __argv[++i];
        else if (strcmp(arg, "--delay") == 0 && hasValue) options.delayMs = static_cast<UINT>(atoi(__argv[++i]));
        else if (strcmp(arg, "--busy") == 0 && hasValue) options.busyMs = static_cast<DWORD>(atoi(__argv[++i]));
        else if (strcmp(arg, "--churn") == 0 && hasValue) options.churnMs = static_cast<DWORD>(atoi(__argv[++i]));
        else if (strcmp(arg, "--extra-windows") == 0 && hasValue) options.extraWindows = atoi(__argv[++i]);
        else if (strcmp(arg, "--set-event") == 0 && hasValue) options.inheritedEvent = __argv[++i];
        else if (strcmp(arg, "--launch") == 0 && hasValue) options.launch = __argv[++i];
        else if (strcmp(arg, "--retitle") == 0 && i + 2 < __argc && options.scheduleSteps < MOST_SCHEDULE_STEPS - 1) {
            options.schedule[options.scheduleSteps++] = {static_cast<UINT>(atoi(__argv[i + 1])), __argv[i + 2]};
            i += 2;
        } else if (strcmp(arg, "--close-after") == 0 && hasValue && options.scheduleSteps < MOST_SCHEDULE_STEPS)
            options.schedule[options.scheduleSteps++] = {static_cast<UINT>(atoi(__argv[++i])), nullptr};
        else if (strcmp(arg, "--frame-child") == 0) options.frameChild = true;
        else if (strcmp(arg, "--no-mail-window") == 0) options.noMailWindow = true;
        else if (strcmp(arg, "--exit") == 0) options.exitAtOnce = true;
    }
    return options;
}

// In the test's job, the test can end this process and all it starts without knowing a process id.
bool JoinJob(const Options& options)
{
    if (options.jobName == nullptr) return true;
    // Closed again at once: a handle of the stand-in's own would keep the job open after the test.
    const UniqueHandle job(OpenJobObjectA(JOB_OBJECT_ASSIGN_PROCESS, FALSE, options.jobName));
    if (job && AssignProcessToJobObject(job.get(), GetCurrentProcess())) return true;
    Log(options, "error job %s %lu", options.jobName, GetLastError());
    return false;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    State* state = reinterpret_cast<State*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        break;
    case WM_COMMAND:
        if (state != nullptr) {
            ++state->commandsReceived;
            state->lastWParam = wParam;
            Log(state->options, "command %lu %ld %.3f", static_cast<unsigned long>(wParam), static_cast<long>(lParam),
                NowMs());
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        char text[128];
        const int length =
            state == nullptr
                ? 0
                : _snprintf(text, sizeof text, "Stand-in mail client: %d retrieve command(s), last wParam %lu",
                            state->commandsReceived, static_cast<unsigned long>(state->lastWParam));
        if (length > 0) TextOutA(dc, 12, 12, text, length);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_TIMER:
        if (state != nullptr && wParam == SCHEDULE_TIMER_ID) {
            KillTimer(window, SCHEDULE_TIMER_ID);
            const ScheduleStep& step = state->options.schedule[state->nextStep++];
            if (step.title == nullptr) {
                Log(state->options, "closed %.3f", NowMs());
                DestroyWindow(window);
                return 0;
            }
            SetWindowTextA(window, step.title);
            Log(state->options, "retitled %s %.3f", step.title, NowMs());
            if (state->nextStep < state->options.scheduleSteps) {
                SetTimer(window, SCHEDULE_TIMER_ID, state->options.schedule[state->nextStep].delayMs, nullptr);
            }
            return 0;
        }
        break;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterClasses(HINSTANCE instance)
{
    WNDCLASSA main{};
    main.lpfnWndProc = MainWindowProc;
    main.hInstance = instance;
    main.hCursor = LoadCursor(nullptr, IDC_ARROW);
    main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    main.lpszClassName = MAIN_CLASS;
    WNDCLASSA frame{};
    frame.lpfnWndProc = DefWindowProcA;
    frame.hInstance = instance;
    frame.lpszClassName = FRAME_CHILD_CLASS;
    return RegisterClassA(&main) != 0 && RegisterClassA(&frame) != 0;
}

void CreateMainWindow(State& state, HINSTANCE instance, int showCommand)
{
    const char* title = state.options.noMailWindow ? NOT_A_MAIL_WINDOW_TITLE : state.options.title;
    // Logged before the window exists: a wait may find the window before any line after it.
    Log(state.options, "creating %.3f", NowMs());
    state.mainWindow = CreateWindowExA(0, MAIN_CLASS, title, WS_OVERLAPPEDWINDOW, 40, 40, 560, 200, nullptr, nullptr,
                                       instance, &state);
    if (state.mainWindow == nullptr) {
        Log(state.options, "error CreateWindowExA %lu", GetLastError());
        PostQuitMessage(1);
        return;
    }
    if (state.options.frameChild) {
        CreateWindowExA(0, FRAME_CHILD_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 40, 560, 120, state.mainWindow, nullptr,
                        instance, nullptr);
    }
    ShowWindow(state.mainWindow, showCommand);
    UpdateWindow(state.mainWindow);
    for (int i = 0; i < state.options.extraWindows; ++i) {
        char extraTitle[64];
        _snprintf(extraTitle, sizeof extraTitle, "Document %d - Editor", i);
        CreateWindowExA(0, "STATIC", extraTitle, WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, instance, nullptr);
    }
    Log(state.options, "window %p %.3f", static_cast<void*>(state.mainWindow), NowMs());
    if (state.options.scheduleSteps != 0) {
        SetTimer(state.mainWindow, SCHEDULE_TIMER_ID, state.options.schedule[0].delayMs, nullptr);
    }
    if (state.options.busyMs != 0) {
        Log(state.options, "busy %lu", static_cast<unsigned long>(state.options.busyMs));
        Sleep(state.options.busyMs);  // the UI thread answers nothing meanwhile
        Log(state.options, "busy-end %.3f", NowMs());
    }
}

void PumpWaitingMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Windows that come and go under the plug-in's enumeration: each slot's window is made with one
// title, retitled, and destroyed, round after round.
void Churn(const Options& options, HINSTANCE instance)
{
    constexpr int SLOTS = 8;
    const char* const titles[] = {"Churn", "Churn - Quilpen", "Quilpen", "Quilpen", "x- Quilpen", "- Quilpen"};
    constexpr int TITLE_COUNT = static_cast<int>(sizeof titles / sizeof titles[0]);
    WNDCLASSA churnClass{};
    churnClass.lpfnWndProc = DefWindowProcA;
    churnClass.hInstance = instance;
    churnClass.lpszClassName = "QuilpenStandInChurn";
    RegisterClassA(&churnClass);
    HWND slots[SLOTS] = {};
    Log(options, "churning %.3f", NowMs());
    const DWORD start = GetTickCount();
    unsigned long rounds = 0;
    for (int turn = 0; GetTickCount() - start < options.churnMs; ++turn) {
        const int slot = turn % SLOTS;
        if (slots[slot] != nullptr) DestroyWindow(slots[slot]);
        slots[slot] = CreateWindowExA(0, churnClass.lpszClassName, titles[turn % TITLE_COUNT], WS_OVERLAPPED, 0, 0, 50,
                                      50, nullptr, nullptr, instance, nullptr);
        if (slots[slot] != nullptr && turn % 3 == 0) {
            CreateWindowExA(0, FRAME_CHILD_CLASS, "", WS_CHILD, 0, 0, 10, 10, slots[slot], nullptr, instance, nullptr);
        }
        if (slots[slot] != nullptr && turn % 2 == 0) SetWindowTextA(slots[slot], titles[(turn + 1) % TITLE_COUNT]);
        PumpWaitingMessages();
        if (slot == 0) ++rounds;
    }
    for (HWND window : slots) {
        if (window != nullptr) DestroyWindow(window);
    }
    Log(options, "churned %lu", rounds);
}

// Starts the program the launcher stands in front of, and ends before that program has a window.
int Launch(const Options& options)
{
    constexpr int LAUNCHER_EXIT_CODE = 7;
    constexpr int LAUNCH_FAILED_EXIT_CODE = 8;
    char commandLine[4096];
    if (strlen(options.launch) >= sizeof commandLine) return LAUNCH_FAILED_EXIT_CODE;
    strcpy(commandLine, options.launch);  // CreateProcessA may write into its command line
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    UniqueProcessInformation launched;
    if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, launched.put())) {
        Log(options, "error launch %lu", GetLastError());
        return LAUNCH_FAILED_EXIT_CODE;
    }
    Log(options, "launched %lu", launched.processId());
    return LAUNCHER_EXIT_CODE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    State state;
    state.options = ParseOptions();
    constexpr int JOB_REFUSED_EXIT_CODE = 3;  // no test could end this process, so it must not run
    if (!JoinJob(state.options)) return JOB_REFUSED_EXIT_CODE;
    Log(state.options, "pid %lu", GetCurrentProcessId());
    Log(state.options, "cmdline %s", GetCommandLineA());
    STARTUPINFOA startup{};
    GetStartupInfoA(&startup);
    Log(state.options, "startup %lu %u", startup.dwFlags, static_cast<unsigned>(startup.wShowWindow));
    if (state.options.inheritedEvent != nullptr) {
        // The handle is valid here only if the starter let its inheritable handles pass on.
        const auto event =
            reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(_strtoui64(state.options.inheritedEvent, nullptr, 10)));
        const BOOL set = SetEvent(event);
        Log(state.options, "event-set %d %lu", set ? 1 : 0, set ? 0ul : GetLastError());
    }
    if (state.options.exitAtOnce) return 0;
    if (state.options.launch != nullptr) return Launch(state.options);
    if (!RegisterClasses(instance)) return 1;
    if (state.options.churnMs != 0) {
        Churn(state.options, instance);
        return 0;
    }

    if (state.options.delayMs == 0) CreateMainWindow(state, instance, showCommand);
    else SetTimer(nullptr, DELAY_TIMER_ID, state.options.delayMs, nullptr);

    bool idleLogged = false;
    MSG message;
    for (;;) {
        if (!idleLogged && !PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            Log(state.options, "idle %.3f", NowMs());
            idleLogged = true;
        }
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        if (message.message == WM_TIMER && message.hwnd == nullptr && state.mainWindow == nullptr) {
            KillTimer(nullptr, message.wParam);
            CreateMainWindow(state, instance, showCommand);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
