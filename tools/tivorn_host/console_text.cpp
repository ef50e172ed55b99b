/*
 * Sends UTF-16 text to standard output or standard error: unchanged to a console, as code page
 * bytes to a file or a pipe. The Print functions all end in Write, which makes that choice on each
 * call; the ANSI ones widen their bytes first. EncodeForCodePage tries the whole text at once and
 * goes character by character when that fails, so one character the code page lacks costs nothing
 * but its own place.
 */
#include "console_text.h"

#include "number_text.h"

namespace {

bool IsHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Bytes for wide in codePage, or false when the code page has no such character (and no best fit).
bool EncodeExactly(const wchar_t* wide, int units, UINT codePage, std::string& bytes)
{
    // UTF-8 and UTF-7 hold every character and take neither the flag nor the default-character check.
    const bool unicode = codePage == CP_UTF8 || codePage == CP_UTF7;
    BOOL usedDefault = FALSE;
    const DWORD flags = unicode ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL* const check = unicode ? nullptr : &usedDefault;
    const int length = WideCharToMultiByte(codePage, flags, wide, units, nullptr, 0, nullptr, check);
    // Nothing has been appended to bytes at this point, so after false the caller can try the same
    // text again in smaller pieces.
    if (length <= 0 || usedDefault) return false;
    std::string encoded(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, wide, units, &encoded[0], length, nullptr, nullptr);
    bytes += encoded;
    return true;
}

unsigned long CodePoint(const wchar_t* unit, int units)
{
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (units == 2) return 0x10000ul + ((unit[0] - 0xD800ul) << 10) + (unit[1] - 0xDC00ul);
    return static_cast<unsigned long>(unit[0]);
}

void Write(DWORD stream, const std::wstring& text)
{
    if (text.empty()) return;
    HANDLE output = GetStdHandle(stream);
    DWORD mode = 0;
    DWORD written = 0;
    // GetConsoleMode fails for a file or a pipe, which is how redirected output gets to the
    // encoding below.
    if (GetConsoleMode(output, &mode)) {
        WriteConsoleW(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const std::string bytes = EncodeForCodePage(text, RedirectedOutputCodePage(GetConsoleOutputCP(), GetACP()));
    WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

UINT RedirectedOutputCodePage(UINT consoleOutputCodePage, UINT ansiCodePage)
{
    return consoleOutputCodePage != 0 ? consoleOutputCodePage : ansiCodePage;
}

std::string EncodeForCodePage(const std::wstring& text, UINT codePage)
{
    std::string bytes;
    // Empty text comes back false as well, but then the loop has nothing to do and the result is
    // empty.
    if (EncodeExactly(text.data(), static_cast<int>(text.size()), codePage, bytes)) return bytes;
    for (size_t at = 0; at < text.size();) {
        // A surrogate pair must be encoded as one character; a surrogate without its partner goes
        // alone, as one unit.
        const int units = IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]) ? 2 : 1;
        if (!EncodeExactly(text.data() + at, units, codePage, bytes)) {
            const std::wstring number = HexNumber(CodePoint(text.data() + at, units), 4);
            bytes += "<U+" + std::string(number.begin(), number.end()) + ">";
        }
        at += static_cast<size_t>(units);
    }
    return bytes;
}

std::wstring WideFromAnsi(const std::string& text)
{
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) return std::wstring();
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

void Print(const std::wstring& text)
{
    Write(STD_OUTPUT_HANDLE, text);
}

void PrintError(const std::wstring& text)
{
    Write(STD_ERROR_HANDLE, text);
}

void PrintAnsi(const std::string& text)
{
    Write(STD_OUTPUT_HANDLE, WideFromAnsi(text));
}

void PrintAnsiError(const std::string& text)
{
    Write(STD_ERROR_HANDLE, WideFromAnsi(text));
}

void PrintWide(const std::wstring& text)
{
    Write(STD_OUTPUT_HANDLE, text);
}
