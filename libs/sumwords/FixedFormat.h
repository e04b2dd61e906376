#pragma once
// The amount's first step: the value in the classic fixed formatting of an 80-bit extended
// (two decimals, 18 significant digits), which decides the kopecks of every amount.
#include <string>

namespace sumwords {

// The value with two decimals, right-aligned in 21 characters (longer texts are not cut).
//
// Digits: the value rounded to 18 significant digits (the precision of the 80-bit extended
// type), then to two decimals with halves rounded away from zero on those digits: 0.125 gives
// "0.13" (printf's exact rounding would give "0.12"), and the double nearest 1.005, whose 18
// digits read 1.00499999999999989, gives "1.00". A value that rounds to zero has no sign.
//
// When the integer part has more than 18 digits, fixed notation would show digits the type
// does not hold, and the text falls back to the general scientific form: the 18 digits without
// trailing zeros, "," as the decimal separator of the Russian regional settings, "E" and the
// decimal exponent without a plus sign: 1e20 -> "1E20", -1.5e25 -> "-1,5E25".
// NaN and infinities give "NAN", "INF" and "-INF".
std::u16string FormatFixed21(long double value);

}  // namespace sumwords
