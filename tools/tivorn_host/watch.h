// `watch`: polls the desktop as the plug-in does and prints each change of what it would see.
#pragma once

#include "messages.h"

#include <windows.h>

// Runs for seconds (0: until Ctrl+C or Ctrl+Break); untitled windows' comings and goings only with all.
int Watch(DWORD seconds, bool all, Language language);
