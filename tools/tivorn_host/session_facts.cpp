/*
 * Asks Windows for the session, window station and desktop this process and its calling thread run
 * in; what cannot be read leaves its field marked unknown or empty.
 */
#include "session_facts.h"

namespace {

std::wstring ObjectName(HANDLE object)
{
    wchar_t name[256] = {};
    DWORD needed = 0;
    // The size is in bytes and one character short of the buffer, so the zero from the initializer
    // always ends the name.
    if (object == nullptr || !GetUserObjectInformationW(object, UOI_NAME, name, sizeof name - sizeof name[0], &needed))
        return std::wstring();
    return name;
}

}  // namespace

SessionFacts ReadSessionFacts()
{
    SessionFacts facts;
    facts.sessionKnown = ProcessIdToSessionId(GetCurrentProcessId(), &facts.session) != FALSE;
    // Neither handle may be closed: both belong to the process and thread.
    const std::wstring station = ObjectName(GetProcessWindowStation());
    const std::wstring desktop = ObjectName(GetThreadDesktop(GetCurrentThreadId()));
    if (!station.empty() && !desktop.empty()) facts.desktop = station + L"\\" + desktop;
    return facts;
}
