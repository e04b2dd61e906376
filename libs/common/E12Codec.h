#pragma once
// The E12 text codec: every UTF-16 code unit moves down by a shift derived from a key, and
// the marker "E12" goes in front. It keeps a text from being read at a glance; it is not
// encryption. The session file uses divisor 2; the textseal library takes any divisor.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace e12 {

// The key word: leading characters <= U+0020 skipped, then up to the next "," or
// character <= U+0020. Its code units summed give the key sum (0 without a key word).
int KeySum(std::u16string_view key);

// (keySum mod 34) / divisor, rounded half to even. No value for divisor 0.
std::optional<int> Shift(std::u16string_view key, int divisor);

// "E12" + every unit shifted down by k (mod 65536), trimmed of characters <= U+0020.
std::u16string EncodeWithShift(std::u16string_view text, int k);
// Every "E12" removed (not only the leading one), every unit shifted up by k, trimmed.
std::u16string DecodeWithShift(std::u16string_view encoded, int k);

// The same two steps on a buffer the caller owns, for texts too large to copy.
// ShiftDown moves every unit down by k (mod 65536); the "E12" prefix and trimming are the
// caller's. DecodeInPlace does all of DecodeWithShift and returns the decoded text, a part of
// `units`.
void ShiftDown(std::span<char16_t> units, int k);
std::u16string_view DecodeInPlace(std::span<char16_t> units, int k);

}  // namespace e12
