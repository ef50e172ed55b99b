// The values the host and the mail client rely on, spelled out here and never taken from the
// plug-in's own header: a value changed there must turn a test red, not follow along.
#pragma once

#include <windows.h>

#include <string>

// WM_COMMAND's wParam the mail client answers with its retrieve command (0x8012, a menu command).
constexpr WPARAM RETRIEVE_COMMAND = 32786;

// Execute's waits: until the started program is idle, then for the mail-client window, polled.
constexpr DWORD INPUT_IDLE_LIMIT_MS = 100000;
constexpr DWORD WINDOW_WAIT_LIMIT_MS = 100000;
constexpr DWORD POLL_MS = 300;

// GetWindowTextA's buffer: 1,023 bytes of title and the NUL.
constexpr int TITLE_READ_BUFFER_BYTES = 1024;

// " の起動に失敗しました" in code page 932: what follows the command line in the start-failure box.
const std::string START_FAILURE_TEXT_SUFFIX =
    " \x82\xCC\x8B\x4E\x93\xAE\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD";
