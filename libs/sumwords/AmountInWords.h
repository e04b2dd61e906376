#pragma once
// Russian words for the parts of an amount of money.
#include <string>
#include <string_view>

namespace sumwords {

// A whole number in words, masculine, every word followed by a space: "1001" -> "одна тысяча
// один ". `digits` is a decimal digit text, optionally starting with "-"; at most six groups of
// three digits are written. "ноль" (no trailing space) when nothing is written.
std::u16string IntegerInWords(std::u16string_view digits);

// The declension key of a number text: "0" when its second-to-last character is "1",
// otherwise its last character.
char16_t DeclensionKey(std::u16string_view number);

// The whole amount from the formatted text of FormatFixed21: "          21.01" ->
// "Двадцать один  рубль 01 копейка". A text holding "E" is returned unchanged.
std::u16string AmountFromFixedText(std::u16string_view fixed);

}  // namespace sumwords
