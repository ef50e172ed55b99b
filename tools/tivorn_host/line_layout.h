// Text laid out in lines: how many columns a console gives it, and where a line may break.
#pragma once

#include <string>

// Columns a console gives the text: two for a full-width character, one for any other.
size_t DisplayWidth(const std::wstring& text);

// The text cut into lines of at most width columns, at a blank where there is one, each line after
// the first starting with continuation.
std::wstring Wrapped(const std::wstring& text, size_t width, const std::wstring& continuation);
