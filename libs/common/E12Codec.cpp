#include "libs/common/E12Codec.h"

#include <cmath>
#include <cstdint>

#include "libs/common/TextTrim.h"

namespace e12 {

int KeySum(std::u16string_view key) {
    std::size_t i = 0;
    while (i < key.size() && text::IsBlank(key[i])) ++i;
    // A 32-bit sum that wraps around, so a very long key word gives a (possibly negative)
    // sum instead of overflowing.
    std::uint32_t sum = 0;
    for (; i < key.size() && key[i] != u',' && !text::IsBlank(key[i]); ++i) sum += key[i];
    return static_cast<std::int32_t>(sum);
}

std::optional<int> Shift(std::u16string_view key, int divisor) {
    if (divisor == 0) return std::nullopt;
    // nearbyint rounds half to even under the default rounding mode.
    return static_cast<int>(std::nearbyint(static_cast<double>(KeySum(key) % 34) / divisor));
}

void ShiftDown(std::span<char16_t> units, int k) {
    for (char16_t& c : units) c = static_cast<char16_t>(c - k);
}

std::u16string EncodeWithShift(std::u16string_view source, int k) {
    std::u16string out;
    out.reserve(source.size() + 3);
    out += u"E12";
    out += source;
    ShiftDown(std::span<char16_t>(out).subspan(3), k);
    return std::u16string(text::Trimmed(out));
}

std::u16string_view DecodeInPlace(std::span<char16_t> units, int k) {
    // Writing never overtakes reading, so the decoded text can share the buffer.
    const std::size_t n = units.size();
    std::size_t w = 0;
    for (std::size_t i = 0; i < n;) {
        if (i + 2 < n && units[i] == u'E' && units[i + 1] == u'1' && units[i + 2] == u'2') {
            i += 3;
            continue;
        }
        units[w++] = static_cast<char16_t>(units[i++] + k);
    }
    return text::Trimmed(std::u16string_view(units.data(), w));
}

std::u16string DecodeWithShift(std::u16string_view encoded, int k) {
    std::u16string out(encoded);
    return std::u16string(DecodeInPlace(out, k));
}

}  // namespace e12
