/*
 * Converts text between UTF-16 and code pages, walks UTF-16 by whole characters, and writes
 * numbers as text. The conversions to bytes all go through Encode, which also reports whether
 * anything was lost; EncodeForCodePage builds on that report to spell out just the characters a
 * code page lacks. Nothing here keeps state between calls.
 */
#include "text_conversion.h"

namespace {

// UTF-8 and UTF-7 hold every character, and WideCharToMultiByte refuses them the default-character
// check and the no-best-fit flag: the ANSI code page is 65001 where Windows' "Beta: Use Unicode
// UTF-8" setting is on.
bool HoldsEveryCharacter(UINT codePage)
{
    return codePage == CP_UTF8 || codePage == CP_UTF7;
}

// Works in two passes: the first call measures and notes whether the default character was used,
// the second writes into a string of exactly that size.
std::string Encode(const wchar_t* text, size_t length, UINT codePage, DWORD flags, bool* lost)
{
    if (lost != nullptr) *lost = false;
    // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered here, with
    // nothing lost.
    if (length == 0) return std::string();
    const bool unicode = HoldsEveryCharacter(codePage);
    BOOL defaulted = FALSE;
    // For UTF-8 and UTF-7 the pointer must be null and the flags 0, or the call fails and no bytes
    // come out.
    BOOL* const check = unicode ? nullptr : &defaulted;
    const DWORD used = unicode ? 0 : flags;
    const int units = static_cast<int>(length);
    const int size = WideCharToMultiByte(codePage, used, text, units, nullptr, 0, nullptr, check);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(codePage, used, text, units, &bytes[0], size, nullptr, nullptr);
    // A failed conversion of non-empty text counts as lost too, so ExactFromWide never reports
    // success for bytes that were not made.
    if (lost != nullptr) *lost = defaulted != FALSE || (size <= 0 && length > 0);
    return bytes;
}

}  // namespace

std::string AnsiFromWide(const wchar_t* text, size_t length, UINT codePage, bool* lost)
{
    return Encode(text, length, codePage, 0, lost);
}

std::string AnsiFromWide(const std::wstring& text, UINT codePage, bool* lost)
{
    return Encode(text.data(), text.size(), codePage, 0, lost);
}

bool ExactFromWide(const std::wstring& text, UINT codePage, std::string& bytes)
{
    bool lost = false;
    bytes = Encode(text.data(), text.size(), codePage, WC_NO_BEST_FIT_CHARS, &lost);
    return !lost;
}

std::wstring WideFromCodePage(const std::string& bytes, UINT codePage)
{
    if (bytes.empty()) return std::wstring();
    const int size = static_cast<int>(bytes.size());
    // The explicit size means no terminator is needed or counted, and zero bytes inside the text
    // are kept.
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(codePage, 0, bytes.data(), size, &text[0], length);
    return text;
}

std::string EncodeForCodePage(const std::wstring& text, UINT codePage)
{
    std::string bytes;
    // Text that fits as a whole is converted in one go; the walk below is only for text with at
    // least one character that does not.
    if (ExactFromWide(text, codePage, bytes)) return bytes;
    bytes.clear();
    for (size_t at = 0; at < text.size();) {
        // A surrogate pair is tested as one piece, since neither half has an encoding alone.
        const size_t units = CharacterUnits(text, at);
        std::string character;
        if (ExactFromWide(text.substr(at, units), codePage, character)) {
            bytes += character;
        } else {
            const std::wstring number = HexNumber(CodePointAt(text, at), 4);
            // HexNumber yields only ASCII digits and letters, so copying its units into bytes
            // loses nothing.
            bytes += "<U+" + std::string(number.begin(), number.end()) + ">";
        }
        at += units;
    }
    return bytes;
}

std::wstring WideFromAscii(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

bool IsHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

size_t CharacterUnits(const std::wstring& text, size_t at)
{
    // The index must lie inside the text. An unpaired surrogate counts as one unit, so loops that
    // add this result always move on.
    return IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]) ? 2 : 1;
}

unsigned long CodePointAt(const std::wstring& text, size_t at)
{
    // Each half carries ten bits: for D842 DFB7, 0x42 << 10 is 0x10800, plus 0x3B7 is 0x10BB7,
    // plus 0x10000 is U+20BB7.
    if (CharacterUnits(text, at) == 2) return 0x10000ul + ((text[at] - 0xD800ul) << 10) + (text[at + 1] - 0xDC00ul);
    return static_cast<unsigned long>(text[at]);
}

std::wstring CodePointsText(const std::wstring& text)
{
    std::wstring codes;
    for (size_t at = 0; at < text.size(); at += CharacterUnits(text, at))
        codes += (codes.empty() ? L"U+" : L" U+") + HexNumber(CodePointAt(text, at), 4);
    return codes;
}

wchar_t AsciiLower(wchar_t unit)
{
    return unit >= L'A' && unit <= L'Z' ? static_cast<wchar_t>(unit - L'A' + L'a') : unit;
}

bool SameAsciiIgnoringCase(const std::wstring& text, const wchar_t* other)
{
    size_t i = 0;
    for (; i < text.size() && other[i] != L'\0'; ++i) {
        if (AsciiLower(text[i]) != AsciiLower(other[i])) return false;
    }
    // Both must end together: "NUL" against "NULL" leaves the loop at 3 with an "L" still to come,
    // so they differ.
    return i == text.size() && other[i] == L'\0';
}

std::wstring Decimal(unsigned long long value)
{
    return std::to_wstring(value);
}

std::wstring Thousands(unsigned long long value)
{
    std::wstring digits = std::to_wstring(value);
    // Working from the right keeps the positions still to visit valid: 1234567 becomes 1234,567
    // and then 1,234,567.
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, L",");
    return digits;
}

std::wstring FixedPoint(double value, int decimals)
{
    unsigned long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const bool negative = value < 0;
    // Adding 0.5 to the magnitude rounds halves away from zero: 1.25 to one decimal gives 12.5,
    // then 13, so "1.3". The scaled magnitude must fit in 64 bits.
    const auto scaled = static_cast<unsigned long long>((negative ? -value : value) * static_cast<double>(scale) + 0.5);
    std::wstring text = std::to_wstring(scaled / scale);
    if (decimals > 0) {
        const std::wstring fraction = std::to_wstring(scaled % scale);
        // The remainder loses its leading zeros as a number, so they are put back: 105 at two
        // decimals leaves 5, written "05".
        text += L"." + std::wstring(static_cast<size_t>(decimals) - fraction.size(), L'0') + fraction;
    }
    // A negative value that rounds to zero drops its sign: -0.04 to one decimal is "0.0".
    return negative && scaled != 0 ? L"-" + text : text;
}

std::wstring HexNumber(unsigned long long value, int digits)
{
    std::wstring text;
    // Takes the lowest four bits each round and puts them in front; 0xEB with 4 digits gives B,
    // EB, 0EB, 00EB.
    for (; value != 0 || static_cast<int>(text.size()) < digits; value >>= 4) {
        text.insert(text.begin(), L"0123456789ABCDEF"[value & 0xF]);
    }
    return text;
}

std::wstring HexBytes(const std::string& bytes)
{
    std::wstring hex;
    for (const char byte : bytes) {
        if (!hex.empty()) hex += L' ';
        // Without the cast to unsigned char, a byte such as 0x81 would be widened as a negative
        // number and print as sixteen digits.
        hex += HexNumber(static_cast<unsigned char>(byte), 2);
    }
    return hex;
}

std::wstring HandleText(HWND window)
{
    return L"0x" + HexNumber(static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(window)), 8);
}
