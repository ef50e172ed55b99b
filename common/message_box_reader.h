// Reads a message box of this process the way a user sees it, from another thread, and closes it.
#pragma once

#include <windows.h>

#include <string>

// A message box (class "#32770") of this process that is up, or null.
HWND FindOwnMessageBox();

// The box's message, in the ANSI code page (its static control, ID 0xFFFF), and its caption.
std::string MessageBoxText(HWND box);
std::string MessageBoxCaption(HWND box);

// Presses OK.
void CloseMessageBox(HWND box);
