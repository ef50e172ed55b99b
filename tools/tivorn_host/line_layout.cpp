#include "line_layout.h"

#include "text_conversion.h"

#include <numeric>

namespace {

bool IsWide(wchar_t unit)
{
    return (unit >= 0x1100 && unit <= 0x115F) || (unit >= 0x2E80 && unit <= 0xA4CF) ||
           (unit >= 0xAC00 && unit <= 0xD7A3) || (unit >= 0xF900 && unit <= 0xFAFF) ||
           (unit >= 0xFE30 && unit <= 0xFE4F) || (unit >= 0xFF00 && unit <= 0xFF60) ||
           (unit >= 0xFFE0 && unit <= 0xFFE6) || (unit >= 0xD800 && unit <= 0xDBFF);  // a pair's first half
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

std::wstring Wrapped(const std::wstring& text, size_t width, const std::wstring& continuation)
{
    std::wstring result;
    std::wstring line;
    size_t columns = 0;
    size_t lastBlank = std::wstring::npos;
    for (const wchar_t unit : text) {
        const size_t unitColumns = UnitColumns(unit);
        if (columns + unitColumns > width && !IsLowSurrogate(unit)) {
            // Break after the last blank; text without blanks (Japanese) breaks between characters.
            const bool atBlank = lastBlank != std::wstring::npos && lastBlank > continuation.size();
            result += line.substr(0, atBlank ? lastBlank : line.size()) + L"\n";
            line = continuation + (atBlank ? line.substr(lastBlank + 1) : std::wstring());
            columns = DisplayWidth(line);
            lastBlank = std::wstring::npos;
        }
        if (unit == L' ') lastBlank = line.size();
        line += unit;
        columns += unitColumns;
    }
    return result + line;
}
