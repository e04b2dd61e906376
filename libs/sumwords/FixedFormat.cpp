#include "libs/sumwords/FixedFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace sumwords {

namespace {

constexpr int kPrecision = 18;  // significant decimal digits of the 80-bit extended type
constexpr int kDecimals = 2;
constexpr std::size_t kWidth = 21;

// A value as decimal digits: 0.d1d2d3... x 10^exponent, no leading or trailing zeros; no
// digits for zero. `exponent` is the number of digits before the decimal point.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
    bool negative = false;
};

DecimalDigits ToDigits(long double value) {
    DecimalDigits d;
    d.negative = std::signbit(value);
    char buf[64];
    // d.ddddddddddddddddde±x: 18 significant digits, correctly rounded.
    std::snprintf(buf, sizeof buf, "%.*Le", kPrecision - 1, std::fabs(value));
    const char* e = std::strchr(buf, 'e');
    for (const char* p = buf; p < e; ++p)
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    d.exponent = std::atoi(e + 1) + 1;
    return d;
}

void StripTrailingZeros(DecimalDigits& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) {  // zero: no sign, no exponent
        d.exponent = 0;
        d.negative = false;
    }
}

// Keeps at most kDecimals digits after the decimal point; a dropped first digit of 5 or more
// rounds up (away from zero).
void RoundToDecimals(DecimalDigits& d) {
    const int keep = d.exponent + kDecimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (!up) return;
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
        d.digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
        ++d.digits[static_cast<std::size_t>(i)];
    } else {  // 9.999 -> 10.00: one more integer digit
        d.digits.insert(d.digits.begin(), '1');
        ++d.exponent;
    }
}

char DigitAt(const DecimalDigits& d, int i) {
    return (i >= 0 && i < static_cast<int>(d.digits.size())) ? d.digits[static_cast<std::size_t>(i)]
                                                             : '0';
}

std::string Fixed(const DecimalDigits& d) {
    std::string s = d.negative ? "-" : "";
    if (d.exponent <= 0) s += '0';
    for (int i = 0; i < d.exponent; ++i) s += DigitAt(d, i);
    s += '.';
    for (int j = 0; j < kDecimals; ++j) s += DigitAt(d, d.exponent + j);
    return s;
}

std::string Scientific(const DecimalDigits& d) {
    std::string s = d.negative ? "-" : "";
    s += d.digits.front();
    if (d.digits.size() > 1) s.append(",").append(d.digits, 1);
    s += 'E';
    s += std::to_string(d.exponent - 1);
    return s;
}

std::u16string RightAligned(const std::string& ascii) {
    std::u16string out;
    if (ascii.size() < kWidth) out.assign(kWidth - ascii.size(), u' ');
    out.append(ascii.begin(), ascii.end());
    return out;
}

}  // namespace

std::u16string FormatFixed21(long double value) {
    if (std::isnan(value)) return RightAligned("NAN");
    if (std::isinf(value)) return RightAligned(value < 0 ? "-INF" : "INF");
    DecimalDigits d = ToDigits(value);
    StripTrailingZeros(d);
    RoundToDecimals(d);
    StripTrailingZeros(d);
    return RightAligned(d.exponent > kPrecision ? Scientific(d) : Fixed(d));
}

}  // namespace sumwords
