#pragma once
// The amount's first step: the value as the original program's fixed formatting writes it.
#include <string>

namespace sumwords {

// The value with two decimals, right-aligned in 21 characters (longer texts are not cut).
//
// Digits: the value rounded to 18 significant digits (the precision of the 80-bit extended
// type), then to two decimals with halves rounded away from zero on those digits; so 0.125
// gives "0.13" and 2.675, which as a binary number is a little below 2.675, "2.68" only when
// its 18 digits read 2.67500000000000000. A value that rounds to zero is written without sign.
//
// When the integer part has more than 18 digits, fixed notation would show digits the type
// does not hold, and the text falls back to the general scientific form: the 18 digits without
// trailing zeros, "," as the decimal separator of the Russian regional settings, "E" and the
// decimal exponent without a plus sign: 1e20 -> "1E20", -1.5e25 -> "-1,5E25".
// NaN and infinities give "NAN", "INF" and "-INF".
std::u16string FormatFixed21(long double value);

}  // namespace sumwords
