/*
 * Builds the text of console messages: printf-style formatting with helpers for handles, error
 * codes and bytes, and line wrapping by console columns. The narrow helpers go through Format,
 * whose result is limited by its fixed buffer. Wrapped and DisplayWidth share UnitColumns, so a
 * line is measured the same way wherever it is cut.
 */
#include "text_format.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <numeric>

std::string Format(const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    // _vsnprintf adds no terminator when the text fills the space it was given. One byte is
    // therefore held back and set to zero below, which strlen relies on for cut text.
    const int length = _vsnprintf(buffer, sizeof buffer - 1, format, args);
    va_end(args);
    buffer[sizeof buffer - 1] = '\0';
    // A negative length means the text was cut at the buffer's end.
    return std::string(buffer, length < 0 ? strlen(buffer) : static_cast<size_t>(length));
}

std::string HandleText(HWND window)
{
    return Format("0x%08lX", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(window)));
}

std::string SystemMessage(DWORD error)
{
    char text[512] = {};
    // No insert arguments are passed, so placeholders in a system message must be left as they
    // are. If there is no message, text stays empty and "unknown error" is used.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                   nullptr);
    std::string message(text);
    // System messages usually end in a line break, which would push the error code on to a line of
    // its own.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
    }
    return Format("%s (error %lu)", message.empty() ? "unknown error" : message.c_str(), error);
}

std::string HexBytes(const std::string& bytes)
{
    std::string hex;
    for (const char byte : bytes) {
        if (!hex.empty()) hex += ' ';
        // Going through unsigned char keeps bytes from 0x80 up at two digits instead of a
        // sign-extended eight.
        hex += Format("%02X", static_cast<unsigned>(static_cast<unsigned char>(byte)));
    }
    return hex;
}

std::wstring Ascii(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::wstring Thousands(size_t value)
{
    std::wstring digits = std::to_wstring(value);
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, L",");
    return digits;
}

namespace {

bool IsWide(wchar_t unit)
{
    // These blocks are taken as full-width. A high surrogate counts two for its whole pair, so
    // every character outside the first plane is two columns wide.
    return (unit >= 0x1100 && unit <= 0x115F) || (unit >= 0x2E80 && unit <= 0xA4CF) ||
           (unit >= 0xAC00 && unit <= 0xD7A3) || (unit >= 0xF900 && unit <= 0xFAFF) ||
           (unit >= 0xFE30 && unit <= 0xFE4F) || (unit >= 0xFF00 && unit <= 0xFF60) ||
           (unit >= 0xFFE0 && unit <= 0xFFE6) || (unit >= 0xD800 && unit <= 0xDBFF);  // a pair's first half
}

bool IsLowSurrogate(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

size_t UnitColumns(wchar_t unit)
{
    if (IsLowSurrogate(unit)) return 0;  // counted with the pair's first half
    return IsWide(unit) ? 2u : 1u;
}

}  // namespace

size_t DisplayWidth(const std::wstring& text)
{
    return std::accumulate(text.begin(), text.end(), size_t{0},
                           [](size_t columns, wchar_t unit) { return columns + UnitColumns(unit); });
}

// Fills each line greedily and cuts it when the next unit would pass width. With width 5 and no
// continuation, "ab cd ef" overflows at the second blank, is cut at the first, and gives "ab" and
// "cd ef".
std::wstring Wrapped(const std::wstring& text, size_t width, const std::wstring& continuation)
{
    std::wstring result;
    std::wstring line;
    size_t columns = 0;
    size_t lastBlank = std::wstring::npos;
    for (const wchar_t unit : text) {
        const size_t unitColumns = UnitColumns(unit);
        // A low surrogate adds no columns and must not start a line, or the pair would be split.
        if (columns + unitColumns > width && !IsLowSurrogate(unit)) {
            // Break after the last blank; text without blanks (Japanese) breaks between characters.
            const bool atBlank = lastBlank != std::wstring::npos && lastBlank > continuation.size();
            // The blank at the cut is dropped, and what followed it moves to the new line behind
            // the continuation.
            result += line.substr(0, atBlank ? lastBlank : line.size()) + L"\n";
            line = continuation + (atBlank ? line.substr(lastBlank + 1) : std::wstring());
            // Measured afresh because the continuation and the moved text may both hold full-width
            // characters.
            columns = DisplayWidth(line);
            lastBlank = std::wstring::npos;
        }
        if (unit == L' ') lastBlank = line.size();
        line += unit;
        columns += unitColumns;
    }
    return result + line;
}
