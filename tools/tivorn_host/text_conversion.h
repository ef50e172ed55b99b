// Every conversion of text the tool makes, in one place: between UTF-16 and a code page (the ANSI
// bytes the plug-in reads, the bytes of a file or a pipe), UTF-16's characters and code points,
// and numbers as the messages write them. Pure functions of their inputs: the code page is always
// given, never read here. No printf: a system msvcrt knows fewer conversions than a compiler checks.
#pragma once

#include <windows.h>

#include <string>

// UTF-16 text in codePage as WideCharToMultiByte gives it to GetWindowTextA: a character the code
// page lacks becomes a best-fit look-alike or the default character "?". lost: whether the default
// character stood in for one (UTF-8 and UTF-7 lose none).
std::string AnsiFromWide(const wchar_t* text, size_t length, UINT codePage, bool* lost = nullptr);
std::string AnsiFromWide(const std::wstring& text, UINT codePage, bool* lost = nullptr);

// The same without best-fit look-alikes: false when a character has no bytes of its own in codePage
// (bytes then hold what the default character made of the text).
bool ExactFromWide(const std::wstring& text, UINT codePage, std::string& bytes);

// The bytes in codePage as UTF-16.
std::wstring WideFromCodePage(const std::string& bytes, UINT codePage);

// Text in codePage for a file or a pipe: a character the code page lacks becomes "<U+00EB>" instead
// of a look-alike or "?", so a path or title written there still names every character it has.
std::string EncodeForCodePage(const std::wstring& text, UINT codePage);

// ASCII text (a name in an import table, a constant of the contract) as UTF-16.
std::wstring WideFromAscii(const std::string& text);

// UTF-16's surrogate pairs: a character outside the first plane takes two units.
bool IsHighSurrogate(wchar_t unit);
bool IsLowSurrogate(wchar_t unit);
// How many units the character at text[at] takes: 2 for a whole pair, else 1.
size_t CharacterUnits(const std::wstring& text, size_t at);
// The code point of the character at text[at].
unsigned long CodePointAt(const std::wstring& text, size_t at);
// "U+00EB U+20BB7": the code point of each character of the text.
std::wstring CodePointsText(const std::wstring& text);

// "A" for "a": letter case as the plug-in's test and Windows' class names see it, ASCII only.
wchar_t AsciiLower(wchar_t unit);
// Whether the two are the same but for the letter case of ASCII letters ("WINDOWS", "Nul").
bool SameAsciiIgnoringCase(const std::wstring& text, const wchar_t* other);

// "1023"; "1,023", as both languages write a byte count.
std::wstring Decimal(unsigned long long value);
std::wstring Thousands(unsigned long long value);
// "1.2", "100": value rounded to decimals places.
std::wstring FixedPoint(double value, int decimals);
// "00EB", "20BB7": upper-case hex, at least digits long.
std::wstring HexNumber(unsigned long long value, int digits);
// "81 7C 20 51": each byte as two hex digits, separated by blanks.
std::wstring HexBytes(const std::string& bytes);
// "0x0001002A": window handles carry 32 significant bits on both architectures.
std::wstring HandleText(HWND window);
