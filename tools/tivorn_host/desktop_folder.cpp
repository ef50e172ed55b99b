#include "desktop_folder.h"

#include "task_memory.h"

#include <knownfolders.h>
#include <shlobj.h>

DesktopFolder FindDesktopFolder()
{
    DesktopFolder desktop;
    TaskMemoryText path;
    // The shell allocates the path even when it fails; the owner frees it either way.
    desktop.error = SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, path.put());
    if (FAILED(desktop.error) || !path) return desktop;
    desktop.found = true;
    desktop.path = path.get();
    return desktop;
}
