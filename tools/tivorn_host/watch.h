// `watch`: surveys the desktop as often as the plug-in polls and prints each change of what it would see.
#pragma once

#include "messages.h"
#include "survey.h"
#include "tool_output.h"

#include <windows.h>

#include <string>
#include <vector>

// Runs for seconds (0: until Ctrl+C or Ctrl+Break); untitled windows' comings and goings only with all.
int Watch(DWORD seconds, bool all, Language language, const ToolOutput& out);

// "+   1.234 s  ": the time of a poll since the watch began, at the start of each of its lines.
std::wstring WatchStamp(Language language, double sinceStartMs);

// The watch's first line and the warnings that apply at its start, laid out in columns.
std::vector<std::wstring> WatchStartLines(Language language, const Survey& survey, size_t columns);

// What changed from one survey to the next, each line after stamp: the windows that appeared, were
// retitled or went (untitled ones only with all), a change of the window Retreive would post to,
// and the warnings that came or went.
std::vector<std::wstring> WatchChangeLines(Language language, const Survey& before, const Survey& now,
                                           const std::wstring& stamp, bool all, size_t columns);
