/*
 * Splits a name=value text into UTF-8 pairs, one per line, taking line breaks the same way as
 * text::LinesOf.
 */
#include "libs/wordfill/PairsText.h"

#include "libs/common/WideString.h"

namespace wordfill {

std::vector<Pair> ParsePairs(std::u16string_view text) {
    std::vector<Pair> pairs;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", pos);
        if (end == std::u16string_view::npos) end = text.size();
        const std::u16string_view line = text.substr(pos, end - pos);
        // A lone CR or LF ends a line, and CR LF counts as one break. After a final break, pos
        // reaches the end and no empty line follows.
        pos = end + 1;
        if (end < text.size() && text[end] == u'\r' && pos < text.size() && text[pos] == u'\n') {
            ++pos;  // CR LF ends one line
        }
        const std::size_t eq = line.find(u'=');
        // Only the first "=" splits: "a=b=c" gives the name "a" and the value "b=c".
        if (eq == std::u16string_view::npos || eq == 0) continue;
        pairs.push_back({wide::ToUtf8(line.substr(0, eq)), wide::ToUtf8(line.substr(eq + 1))});
    }
    return pairs;
}

}  // namespace wordfill
