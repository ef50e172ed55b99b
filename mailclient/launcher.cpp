#include "mail_client.h"
#include "unique_resource.h"

#include <stdint.h>
#include <string.h>

namespace {

// The box text: the command line's bytes, then the suffix with its NUL, in one block.
void ShowStartFailure(const char* commandLine, size_t length)
{
    constexpr size_t SUFFIX_BYTES = sizeof START_FAILURE_SUFFIX;  // with the NUL
    if (length > SIZE_MAX - SUFFIX_BYTES) return;
    const HeapText message(static_cast<char*>(malloc(length + SUFFIX_BYTES)));
    if (!message) return;
    memcpy(message.get(), commandLine, length);
    memcpy(message.get() + length, START_FAILURE_SUFFIX, SUFFIX_BYTES);
    MessageBoxA(nullptr, message.get(), nullptr, MB_ICONERROR);
}

}  // namespace

bool WaitForMailClientWindow(DWORD limitMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (FindMailClientWindow() != nullptr) return true;
        if (GetTickCount() - start >= limitMs) return false;  // unsigned difference survives the 49.7-day wrap
        Sleep(POLL_INTERVAL_MS);
    }
}

int ExecuteMailClient(const char* commandLine, DWORD windowWaitLimitMs)
{
    if (commandLine == nullptr) return EXECUTE_START_FAILED;

    // CreateProcessA may write into its command line, and the host's string may be read-only.
    const size_t length = strlen(commandLine);
    const HeapText copy(length < SIZE_MAX ? static_cast<char*>(malloc(length + 1)) : nullptr);
    if (copy) memcpy(copy.get(), commandLine, length + 1);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    UniqueProcessInformation started;
    if (!copy ||
        !CreateProcessA(nullptr, copy.get(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, started.put())) {
        started.Forget();
        ShowStartFailure(commandLine, length);
        return EXECUTE_START_FAILED;
    }
    started.CloseThread();  // at once: nothing here uses the program's thread
    WaitForInputIdle(started.process(), INPUT_IDLE_WAIT_MS);
    started.CloseProcess();  // the plug-in keeps no hold on the program while it waits for the window
    return WaitForMailClientWindow(windowWaitLimitMs) ? EXECUTE_STARTED : EXECUTE_NO_MAIL_CLIENT_WINDOW;
}
