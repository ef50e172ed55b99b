#include "mail_client.h"
#include "unique_resource.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace {

// "%s の起動に失敗しました" in code page 932. Escapes, because the compiler would re-encode a literal
// into its own execution character set.
constexpr char START_FAILURE_FORMAT[] =
    "%s \x82\xCC\x8B\x4E\x93\xAE\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD";
static_assert(sizeof START_FAILURE_FORMAT - 1 == 23, "the format is 23 bytes");

// The message needs length + 22 bytes with its terminator; 30 leaves 8 spare.
constexpr size_t START_FAILURE_EXTRA_BYTES = 30;

HeapText AllocateText(size_t length, size_t extra)
{
    if (length > SIZE_MAX - extra) return HeapText();
    return HeapText(static_cast<char*>(malloc(length + extra)));
}

void ShowStartFailure(const char* commandLine, size_t length)
{
    const HeapText message = AllocateText(length, START_FAILURE_EXTRA_BYTES);
    if (!message) return;
    // The command line is an argument, never the format, so its own % signs are shown as they are.
    _snprintf(message.get(), length + START_FAILURE_EXTRA_BYTES, START_FAILURE_FORMAT, commandLine);
    message.get()[length + START_FAILURE_EXTRA_BYTES - 1] = '\0';
    MessageBoxA(nullptr, message.get(), nullptr, MB_ICONERROR);
}

}  // namespace

int ExecuteMailClient(const char* commandLine, DWORD windowWaitLimitMs)
{
    if (commandLine == nullptr) return EXECUTE_START_FAILED;

    // CreateProcessA may write into its command line, and the host's string may be read-only.
    const size_t length = strlen(commandLine);
    const HeapText copy = AllocateText(length, 1);
    if (copy) memcpy(copy.get(), commandLine, length + 1);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process{};
    if (!copy ||
        !CreateProcessA(nullptr, copy.get(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        ShowStartFailure(commandLine, length);
        return EXECUTE_START_FAILED;
    }

    {
        const UniqueHandle processHandle(process.hProcess);
        const UniqueHandle threadHandle(process.hThread);  // declared last, so closed first
        WaitForInputIdle(processHandle.get(), INPUT_IDLE_WAIT_MS);
    }
    return WaitForMailClientWindow(windowWaitLimitMs) ? EXECUTE_STARTED : EXECUTE_NO_MAIL_CLIENT_WINDOW;
}
