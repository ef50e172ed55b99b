// Numbers as the tool's messages write them, without printf: a system msvcrt knows fewer
// conversions than a compiler checks.
#pragma once

#include <string>

// "00EB", "20BB7": upper-case hex, at least digits long.
std::wstring HexNumber(unsigned long long value, int digits);

// "1.2", "100": value rounded to decimals places.
std::wstring FixedPoint(double value, int decimals);
