/*
 * Builds hex and fixed-point text digit by digit with integer arithmetic.
 */
#include "number_text.h"

std::wstring HexNumber(unsigned long long value, int digits)
{
    std::wstring text;
    for (; value != 0 || static_cast<int>(text.size()) < digits; value >>= 4) {
        text.insert(text.begin(), L"0123456789ABCDEF"[value & 0xF]);
    }
    return text;
}

std::wstring FixedPoint(double value, int decimals)
{
    unsigned long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const bool negative = value < 0;
    const auto scaled = static_cast<unsigned long long>((negative ? -value : value) * static_cast<double>(scale) + 0.5);
    std::wstring text = std::to_wstring(scaled / scale);
    if (decimals > 0) {
        const std::wstring fraction = std::to_wstring(scaled % scale);
        // The remainder loses its leading zeros: 3.05 with 2 decimals scales to 305, whose
        // remainder 5 is padded to "05".
        text += L"." + std::wstring(static_cast<size_t>(decimals) - fraction.size(), L'0') + fraction;
    }
    // A negative value that rounds to zero drops its sign: -0.04 with 1 decimal gives "0.0".
    return negative && scaled != 0 ? L"-" + text : text;
}
