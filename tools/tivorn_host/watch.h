// `watch`: surveys the desktop as often as the plug-in polls and prints each change of what it would see.
#pragma once

#include "messages.h"
#include "survey.h"

#include <windows.h>

#include <string>
#include <vector>

// Runs for seconds (0: until Ctrl+C or Ctrl+Break); untitled windows' comings and goings only with all.
int Watch(DWORD seconds, bool all, Language language);

// The watch's first line and the warnings that apply at its start.
std::vector<std::wstring> WatchStartLines(Language language, const Survey& survey);

// What changed from one survey to the next, each line after stamp: the windows that appeared, were
// retitled or went (untitled ones only with all), a change of the window Retreive would post to,
// and the warnings that came or went.
std::vector<std::wstring> WatchChangeLines(Language language, const Survey& before, const Survey& now,
                                           const std::wstring& stamp, bool all);
