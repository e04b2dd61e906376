#pragma once
// Line lists as text, as the whole system splits them: CR LF, LF and CR each end a line, and a
// final line break adds no line. No Qt here: the shared libraries use it as well.
#include <string_view>
#include <vector>

namespace text {

inline std::vector<std::u16string_view> LinesOf(std::u16string_view s) {
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == u'\r' || c == u'\n') {
            lines.push_back(s.substr(start, i - start));
            if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    if (start < s.size()) lines.push_back(s.substr(start));
    return lines;
}

}  // namespace text
