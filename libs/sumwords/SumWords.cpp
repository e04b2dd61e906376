#include "libs/sumwords/SumWords.h"

#include <cmath>
#include <exception>

#include "libs/sumwords/AmountInWords.h"
#include "libs/sumwords/FixedFormat.h"

VESTREL_EXPORT void RealToRouble(char16_t** result, long double value) {
    std::u16string out;
    try {
        const std::u16string fixed = sumwords::FormatFixed21(value);
        // A NaN or an infinity has no amount in words: its text comes back as it is, like a
        // value too large for fixed notation.
        out = std::isfinite(value) ? sumwords::AmountFromFixedText(fixed) : fixed;
    } catch (const std::exception&) {
        out.clear();
    }
    wide::Assign(result, out);
}

VESTREL_EXPORT void DllInfo(char16_t** result) {
    wide::Assign(result, u"Money Convert Support Dll v.1.0");
}

VESTREL_EXPORT void About(char16_t** result) {
    wide::Assign(result,
                 u"Money Convert Support Dll v.1.\r\n"
                 u"List of functions supported:\r\n"
                 u"Convert maoney Extended to String:  RealToRouble(c: Extended):WideString\r\n");
}
