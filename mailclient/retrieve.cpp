#include "mail_client.h"

int RetrieveFromMailClient()
{
    HWND window = FindMailClientWindow();
    if (window == nullptr) return RETREIVE_NO_MAIL_CLIENT_WINDOW;
    // Posted, not sent: a busy or hung mail client must not block the host. The result is not
    // looked at: a refused post still means the mail client is running.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(RETRIEVE_COMMAND_ID, 0), 0);
    return RETREIVE_POSTED;
}
