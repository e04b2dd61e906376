#pragma once
// Trimming as the whole system does it: every character at or below U+0020 (blanks, tabs,
// line breaks and other control characters) counts as white space at either end.
#include <string_view>

namespace text {

inline constexpr bool IsBlank(char16_t c) { return c <= u' '; }

inline std::u16string_view Trimmed(std::u16string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

}  // namespace text
