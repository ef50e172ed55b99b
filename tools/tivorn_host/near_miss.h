// Explains the plug-in's verdict on one window in words. The verdict itself always comes from
// CheckMailClientWindow; this only says why a title that looks like the mail client's fails.
#pragma once

#include "window_facts.h"

#include <string>
#include <vector>

struct Explanation {
    std::string verdict;               // "MAIL CLIENT: ..." or "not it: ..."
    bool nearMiss = false;             // fails, but looks like the mail client's window
    std::vector<std::string> reasons;  // for a near miss: each thing that keeps it from passing
    std::string lostCharacters;        // when the window holds characters the plug-in cannot read as such
    std::string endingBytes;           // the last bytes read, when they matter
};

Explanation Explain(const WindowFacts& facts);

// The verdict and, for a near miss, its first reason: one line's worth.
std::string ShortExplanation(const Explanation& explanation);
