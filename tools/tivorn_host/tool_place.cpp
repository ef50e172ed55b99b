/*
 * Reads where this process runs: its session, window station, desktop and integrity level. A name
 * that cannot be read is left empty.
 */
#include "tool_place.h"

namespace {

std::wstring ObjectName(HANDLE object)
{
    wchar_t name[256] = {};
    DWORD needed = 0;
    // The size is in bytes, and one character is held back so the zeroed buffer stays terminated.
    if (object == nullptr || !GetUserObjectInformationW(object, UOI_NAME, name, sizeof name - sizeof name[0], &needed))
        return std::wstring();
    return name;
}

}  // namespace

ToolPlace ReadToolPlace()
{
    ToolPlace place;
    place.pid = GetCurrentProcessId();
    place.sessionKnown = ProcessIdToSessionId(place.pid, &place.session) != FALSE;
    // Neither handle may be closed: both belong to the process and thread.
    place.station = ObjectName(GetProcessWindowStation());
    place.desktop = ObjectName(GetThreadDesktop(GetCurrentThreadId()));
    place.integrity = OwnIntegrityLevel();
    return place;
}
