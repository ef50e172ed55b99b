// printf-style text for the console, checked by the compiler against msvcrt's own conversions.
#pragma once

#include <windows.h>

#include <string>

// msvcrt's _vsnprintf does the formatting. Older system msvcrt versions do not know %zu, and a
// conversion they do not know shifts every later argument: sizes go through Count() as %lu.
// ms_printf makes -Wformat check every call against msvcrt's conversions.
#if defined(__GNUC__)
#define TIVORN_MS_PRINTF(formatIndex, firstArgument) __attribute__((format(ms_printf, formatIndex, firstArgument)))
#else
#define TIVORN_MS_PRINTF(formatIndex, firstArgument)
#endif

std::string Format(const char* format, ...) TIVORN_MS_PRINTF(1, 2);

// A size or count for %lu; what this tool counts (bytes of a title, windows) stays far below 2^32.
inline unsigned long Count(size_t value)
{
    return static_cast<unsigned long>(value);
}

// "0x0001002A": window handles carry 32 significant bits on both architectures.
std::string HandleText(HWND window);

// The system's message for a Win32 error code, with the code.
std::string SystemMessage(DWORD error);

// "81 7C 20 51": the bytes as two-digit hex, separated by blanks.
std::string HexBytes(const std::string& bytes);

// ASCII text (numbers, hex, handles) for a message's placeholders.
std::wstring Ascii(const std::string& text);

// "1,023": a byte count as the tool's words write it in either language.
std::wstring Thousands(size_t value);

// Columns a console gives the text: two for a full-width character, one for any other.
size_t DisplayWidth(const std::wstring& text);

// The text cut into lines of at most width columns, at a blank where there is one, each line after
// the first starting with continuation.
std::wstring Wrapped(const std::wstring& text, size_t width, const std::wstring& continuation);
