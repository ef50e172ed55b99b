// The user's Desktop folder, where a report made after a double-click goes: the known folder as
// the shell resolves it (moved by the user, redirected to a server or into OneDrive), never a path
// built from the profile folder by hand.
#pragma once

#include <windows.h>

#include <string>

struct DesktopFolder {
    bool found = false;
    HRESULT error = S_OK;  // SHGetKnownFolderPath's answer when there is no folder (0x80070002: not there)
    std::wstring path;
};

DesktopFolder FindDesktopFolder();
