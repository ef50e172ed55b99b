#include "mail_client.h"

namespace {

constexpr WORD RETRIEVE_COMMAND_ID = 32786;  // 0x8012, the mail client's own menu command
constexpr DWORD POLL_INTERVAL_MS = 300;

void RecordFound(LPARAM found)
{
    if (found != 0) *reinterpret_cast<bool*>(found) = true;
}

}  // namespace

BOOL CALLBACK FindMailClientProc(HWND window, LPARAM found)
{
    if (!IsMailClientWindow(window)) return TRUE;
    RecordFound(found);
    return FALSE;
}

BOOL CALLBACK PostRetrieveProc(HWND window, LPARAM found)
{
    if (!IsMailClientWindow(window)) return TRUE;
    // Posted, not sent: a busy or hung mail client must not block the host. A refused post still
    // counts as found, so the host does not start a second copy of a running mail client.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(RETRIEVE_COMMAND_ID, 0), 0);
    RecordFound(found);
    return FALSE;
}

int RetrieveFromMailClient()
{
    // EnumWindows also returns 0 when it fails, so the callback's own record decides.
    bool found = false;
    EnumWindows(PostRetrieveProc, reinterpret_cast<LPARAM>(&found));
    return found ? 0 : 1;
}

bool WaitForMailClientWindow(DWORD limitMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        bool found = false;
        EnumWindows(FindMailClientProc, reinterpret_cast<LPARAM>(&found));
        if (found) return true;
        if (GetTickCount() - start >= limitMs) return false;  // unsigned difference survives the 49.7-day wrap
        Sleep(POLL_INTERVAL_MS);
    }
}
