// The mail client as the plug-in meets it on the desktop: recognising its main window, posting it
// the retrieve command, and starting it and waiting for that window.
#pragma once

#include "mail_client_contract.h"
#include "title_rule.h"

#include <windows.h>

#include <stddef.h>

// What the window test read of one window.
struct WindowCheck {
    TitleForm form;
    bool directFrameChild;  // looked for only when the title is exactly the name
    bool passes() const { return PassesMailClientTest(form, directFrameChild); }
};

// Reads the title as the test does (at most 1,023 bytes; a failed read is an empty title) into
// title, its length into length, and applies the rule.
WindowCheck CheckMailClientWindow(HWND window, char (&title)[TITLE_BUFFER_BYTES], size_t& length);
bool IsMailClientWindow(HWND window);

// The first top-level window that passes, in EnumWindows order; null when none passes or the
// system could not enumerate the windows.
HWND FindMailClientWindow();

// Posts the retrieve command to the first mail-client window: RETREIVE_POSTED when one was found (a
// refused post still counts: a second copy of a running mail client must not be started),
// RETREIVE_NO_MAIL_CLIENT_WINDOW when none was.
int RetrieveFromMailClient();

// Polls every 300 ms until a mail-client window exists; false when limitMs ran out first.
bool WaitForMailClientWindow(DWORD limitMs = MAIL_CLIENT_WAIT_LIMIT_MS);

// The body of Execute, with the window wait's limit open for tests.
int ExecuteMailClient(const char* commandLine, DWORD windowWaitLimitMs = MAIL_CLIENT_WAIT_LIMIT_MS);
