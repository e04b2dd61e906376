#include "libs/common/E12Codec.h"

#include <cmath>

#include "libs/common/TextTrim.h"

namespace e12 {

int KeySum(std::u16string_view key) {
    std::size_t i = 0;
    while (i < key.size() && text::IsBlank(key[i])) ++i;
    int sum = 0;
    for (; i < key.size() && key[i] != u',' && !text::IsBlank(key[i]); ++i) sum += key[i];
    return sum;
}

std::optional<int> Shift(std::u16string_view key, int divisor) {
    if (divisor == 0) return std::nullopt;
    // nearbyint rounds half to even under the default rounding mode.
    return static_cast<int>(std::nearbyint(static_cast<double>(KeySum(key) % 34) / divisor));
}

std::u16string EncodeWithShift(std::u16string_view source, int k) {
    std::u16string out;
    out.reserve(source.size() + 3);
    out += u"E12";
    for (char16_t c : source) out.push_back(static_cast<char16_t>(c - k));
    return std::u16string(text::Trimmed(out));
}

std::u16string DecodeWithShift(std::u16string_view encoded, int k) {
    std::u16string out;
    out.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size();) {
        if (encoded.compare(i, 3, u"E12") == 0) {
            i += 3;
            continue;
        }
        out.push_back(static_cast<char16_t>(encoded[i] + k));
        ++i;
    }
    return std::u16string(text::Trimmed(out));
}

}  // namespace e12
