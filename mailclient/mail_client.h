// Recognising the mail client's main window, posting it the retrieve command, and starting it.
#pragma once

#include <windows.h>

#include <stddef.h>

// What the title rules made of one window, with the reason when it is not the mail client's.
enum class MailClientVerdict {
    TitleEnding,               // 10 or more bytes ending in "- Quilpen"
    ExactTitleWithFrameChild,  // "Quilpen" with a direct child of class "AfxMDIFrame42s"
    ExactTitleWithoutFrameChild,
    LetterCase,     // matches one of the two forms only when case is ignored
    WrongEnding,    // 10 or more bytes, not ending in "- Quilpen"
    NotExactTitle,  // 7 bytes other than "Quilpen"
    TooShort,       // 0 to 6, 8 or 9 bytes: neither form can match
};

bool IsMailClientVerdict(MailClientVerdict verdict);

// Reads the window's title (at most 1023 bytes) into title and classifies it.
MailClientVerdict CheckMailClientWindow(HWND window, char (&title)[1024], size_t& length);

bool IsMailClientWindow(HWND window);

// Posts the retrieve command to the first mail-client window: 0 posted, 1 none found (also when
// the system could not enumerate the windows).
int RetrieveFromMailClient();

// EnumWindows callbacks. found is a bool* that records a match (0 records nothing).
BOOL CALLBACK FindMailClientProc(HWND window, LPARAM found);
BOOL CALLBACK PostRetrieveProc(HWND window, LPARAM found);

// The two waits of Execute: until the started program is idle, then for its window.
constexpr DWORD INPUT_IDLE_WAIT_MS = 100000;
constexpr DWORD MAIL_CLIENT_WAIT_LIMIT_MS = 100000;

// Polls every 300 ms until a mail-client window exists; false when limitMs ran out first.
bool WaitForMailClientWindow(DWORD limitMs = MAIL_CLIENT_WAIT_LIMIT_MS);

enum ExecuteResult : int {
    EXECUTE_STARTED = 0,
    EXECUTE_START_FAILED = 1,
    EXECUTE_NO_MAIL_CLIENT_WINDOW = 2,
};

// The body of Execute, with the window wait's limit open for tests.
int ExecuteMailClient(const char* commandLine, DWORD windowWaitLimitMs = MAIL_CLIENT_WAIT_LIMIT_MS);
