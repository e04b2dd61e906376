#pragma once
// Number rules shared by every subsystem.
#include <QString>

#include <cmath>
#include <cstdint>

namespace numbers {

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline std::int64_t RoundHalfEven(double v) {
    return static_cast<std::int64_t>(std::nearbyint(v));  // default mode: to nearest, ties even
}

// A 32-bit integer text: optional leading blanks, optional sign, decimal digits or "$"/"0x"
// hex. Anything else (trailing blanks included, or out of range) fails.
bool TextToInt(const QString& text, int* out);
bool TextToInt64(const QString& text, std::int64_t* out);
// The balance as the account check leaves it (TSession::Balance): a decimal text with "." or
// "," after optional blanks. False for an empty or unreadable text (*out is then unspecified).
bool ReadBalance(const QString& text, double* out);

// A decimal number as the program writes it (balances, SMS prices): rounded to `decimals`
// places with halves away from zero, as these texts always were, "," as decimal point, no
// trailing zeros (0.5 -> "0,5", 100 -> "100", 0.125 -> "0,13").
QString DecimalText(double value, int decimals = 2);

// "-1", "0", "True", "False" (any letter case) or any integer, non-zero being true.
bool TextToBool(const QString& text, bool* out);
// The stored forms: "-1" for true, "0" for false.
inline QString BoolToText(bool v) { return v ? QStringLiteral("-1") : QStringLiteral("0"); }

}  // namespace numbers
