#pragma once
// The pairs text handed to Execute: lines of name=value.
#include <string>
#include <string_view>
#include <vector>

namespace wordfill {

// One placeholder and its value, both UTF-8.
struct Pair {
    std::string name;
    std::string value;
};

// Splits the pairs text into lines (CR LF, LF or CR; a final line break adds no line). The name
// is the text before the first "=", the value the rest of the line. Lines without "=" or with
// an empty name are skipped: there is nothing to look for. Names and values keep their full
// Unicode text.
std::vector<Pair> ParsePairs(std::u16string_view text);

}  // namespace wordfill
