// Characters a user takes for a blank or a hyphen, or cannot see at all, in a window title.
#pragma once

#include "messages.h"

struct LookAlike {
    wchar_t character;
    Msg name;           // what the tool calls it, in either language
    wchar_t looksLike;  // L' ' or L'-'; L'\0' for a character that shows nothing
};

// The character's row, or null when it is an ordinary character.
const LookAlike* FindLookAlike(wchar_t character);
