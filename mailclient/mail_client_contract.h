// What the plug-in knows of the Quilpen mail client and promises the Tivorn host, each value once.
// No <windows.h>: the pure title rule, the host tool's words and the tests take these as they are.
#pragma once

#include <stddef.h>

// A title of 10 or more bytes that ends in these 9 bytes is the mail client's main window.
constexpr char MAIL_CLIENT_TITLE_ENDING[] = "- Quilpen";
constexpr size_t MAIL_CLIENT_TITLE_ENDING_LENGTH = sizeof MAIL_CLIENT_TITLE_ENDING - 1;

// A title of exactly these 7 bytes is, on a window with a direct child of the frame class.
constexpr char MAIL_CLIENT_EXACT_TITLE[] = "Quilpen";
constexpr size_t MAIL_CLIENT_EXACT_TITLE_LENGTH = sizeof MAIL_CLIENT_EXACT_TITLE - 1;
constexpr char MAIL_CLIENT_FRAME_CLASS[] = "AfxMDIFrame42s";  // MFC's MDI frame window

// GetWindowTextA's buffer: at most 1,023 bytes of title and the terminating NUL.
constexpr int TITLE_BUFFER_BYTES = 1024;
constexpr size_t TITLE_BYTES_READ = TITLE_BUFFER_BYTES - 1;

// WM_COMMAND's wParam (high word 0: a menu command) for the mail client's own retrieve command.
constexpr unsigned short RETRIEVE_COMMAND_ID = 32786;  // 0x8012

// Execute's two waits: until the started program is idle, then for its window, polled.
constexpr unsigned long INPUT_IDLE_WAIT_MS = 100000;
constexpr unsigned long MAIL_CLIENT_WAIT_LIMIT_MS = 100000;
constexpr unsigned long POLL_INTERVAL_MS = 300;

// " の起動に失敗しました" (starting ... failed) in code page 932, after the command line in the
// start-failure box. Escapes, because a compiler would re-encode a literal into its own character set.
constexpr char START_FAILURE_SUFFIX[] =
    " \x82\xCC\x8B\x4E\x93\xAE\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD";
static_assert(sizeof START_FAILURE_SUFFIX - 1 == 21, "a blank and ten double-byte characters");

// What Retreive returns: the host reads 0 as "the mail client was told", anything else as "not running".
enum RetreiveResult : int {
    RETREIVE_POSTED = 0,                 // a window passed, and the retrieve command was posted to it
    RETREIVE_NO_MAIL_CLIENT_WINDOW = 1,  // no top-level window passed; nothing was posted
};

enum ExecuteResult : int {
    EXECUTE_STARTED = 0,                // started, and a mail-client window is up
    EXECUTE_START_FAILED = 1,           // not started; the user was shown the start-failure box
    EXECUTE_NO_MAIL_CLIENT_WINDOW = 2,  // started, but no mail-client window came up in time
};
