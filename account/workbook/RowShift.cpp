/*
 * Moves a sheet's references down by parsing each reference end into column letters, a row and "$"
 * flags, changing only the row and writing it back with its spelling kept. ShiftRange handles one
 * reference as an attribute holds it, and ShiftRangeList applies it to each space-separated item.
 * ShiftFormula scans formula text character by character, copying string literals and bracketed
 * parts unchanged and tracking which sheet a "Name!" prefix names, so only reference tokens that
 * belong to `sheet` are shifted.
 */
#include "account/workbook/RowShift.h"

#include <charconv>

namespace workbook {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Characters that can form one name or reference token in a formula; bytes from 0x80 up let UTF-8
// sheet and defined names pass as a single token.
bool IsNameChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '$' || c == '\\' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Case is folded for ASCII letters only, by setting bit 0x20; every other byte, UTF-8 ones
// included, must match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = IsLetter(a[i]) ? (a[i] | 0x20) : a[i];
        const char y = IsLetter(b[i]) ? (b[i] | 0x20) : b[i];
        if (x != y) return false;
    }
    return true;
}

// One end of a reference: optional "$", column letters, optional "$", row digits; either part
// may be missing (whole rows "3", whole columns "A"), not both.
struct RefEnd {
    bool columnAbsolute = false;
    std::string column;  // letters as written
    bool rowAbsolute = false;
    int row = 0;  // 1-based; 0 when absent
};

// Succeeds only when the whole of `s` is one reference end. The letters are read as a base-26
// column with A as 1, capped at three letters and at kSheetColumns: "XFD" is 24·676 + 6·26 + 4 =
// 16384, the last allowed, and "XFE" fails. With no digits, only column letters without a row "$"
// pass ("A", "$A"), so "A$" and "" fail.
bool ParseEnd(std::string_view s, RefEnd* end) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '$') {
        end->columnAbsolute = true;
        ++i;
    }
    const std::size_t letters = i;
    while (i < s.size() && IsLetter(s[i])) ++i;
    end->column.assign(s.substr(letters, i - letters));
    if (end->column.size() > 3) return false;
    if (!end->column.empty()) {
        int c = 0;
        for (char ch : end->column) c = c * 26 + ((ch | 0x20) - 'a' + 1);
        if (c > kSheetColumns) return false;
    } else if (end->columnAbsolute) {
        // "$3": the "$" belongs to the row.
        end->columnAbsolute = false;
        end->rowAbsolute = true;
    }
    // A second "$" after "$3" has already made the row absolute ("$$3") is rejected.
    if (i < s.size() && s[i] == '$') {
        if (end->rowAbsolute) return false;
        end->rowAbsolute = true;
        ++i;
    }
    if (i == s.size()) return !end->column.empty() && !end->rowAbsolute;
    // The digits must run to the end with no sign and give a row from 1 to kSheetRows: "A0", "A1x"
    // and "A+1" all fail.
    const auto [p, ec] = std::from_chars(s.data() + i, s.data() + s.size(), end->row);
    return ec == std::errc() && p == s.data() + s.size() && end->row >= 1 &&
           end->row <= kSheetRows && s[i] != '+' && s[i] != '-';
}

bool ShiftEnd(RefEnd* end, int rows) {
    if (end->row == 0) return true;  // a whole column
    // The sum is taken in long long so a large shift cannot overflow int; a row is never written
    // past the sheet's last one.
    if (end->row + static_cast<long long>(rows) > kSheetRows) return false;
    end->row += rows;
    return true;
}

std::string Write(const RefEnd& end) {
    std::string s;
    if (end.columnAbsolute) s += '$';
    s += end.column;
    if (end.row) {
        if (end.rowAbsolute) s += '$';
        s += std::to_string(end.row);
    }
    return s;
}

// A single cell reference token: letters then digits, "$" allowed before each.
bool IsCellToken(std::string_view t) {
    RefEnd end;
    return ParseEnd(t, &end) && !end.column.empty() && end.row > 0;
}

bool IsRowToken(std::string_view t) {
    RefEnd end;
    return ParseEnd(t, &end) && end.column.empty() && end.row > 0;
}

}  // namespace

// Bijective base 26, built from the last letter: for 27, c is 28, (28 - 1) % 26 = 1 gives "B",
// then c = 27 / 26 = 1 gives "A", so "AB".
std::string ColumnLetters(int column) {
    std::string s;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        s.insert(s.begin(), static_cast<char>('A' + (c - 1) % 26));
    return s;
}

std::optional<std::string> ShiftRange(std::string_view range, int rows) {
    const auto colon = range.find(':');
    RefEnd first, second;
    if (colon == std::string_view::npos) {
        // Without a colon only a full cell reference is accepted; a lone row "3" or column "A"
        // gives nullopt here.
        if (!ParseEnd(range, &first) || first.row == 0 || first.column.empty()) return std::nullopt;
        if (!ShiftEnd(&first, rows)) return std::nullopt;
        return Write(first);
    }
    if (!ParseEnd(range.substr(0, colon), &first) || !ParseEnd(range.substr(colon + 1), &second))
        return std::nullopt;
    // Both ends must have rows or neither may: "A:C" and "3:5" pass, "A1:C" fails.
    if ((first.row == 0) != (second.row == 0)) return std::nullopt;
    if (!ShiftEnd(&first, rows)) return std::nullopt;
    // Only the first end leaving the sheet drops the range; a second end pushed past it is cut to
    // the last row, so "A1048570:A1048576" shifted by 3 becomes "A1048573:A1048576".
    if (!ShiftEnd(&second, rows)) second.row = kSheetRows;  // the range keeps what stays
    return Write(first) + ":" + Write(second);
}

// Runs of spaces separate items and the kept ones are joined with single spaces: "A1  A1048576"
// shifted by 1 gives "A2".
std::optional<std::string> ShiftRangeList(std::string_view list, int rows) {
    std::string out;
    std::size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && list[i] == ' ') ++i;
        std::size_t j = i;
        while (j < list.size() && list[j] != ' ') ++j;
        if (j > i) {
            const auto shifted = ShiftRange(list.substr(i, j - i), rows);
            if (shifted) {
                if (!out.empty()) out += ' ';
                out += *shifted;
            }
        }
        i = j;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// Tokens are copied to `out` as read; only reference tokens of `sheet` are rewritten. `owner`
// holds the sheet prefix just read and is reset after each name token, so a prefix governs only
// the token right after it.
std::string ShiftFormula(std::string_view f, int rows, std::string_view sheet) {
    std::string out;
    out.reserve(f.size() + 8);
    // Whether the next reference belongs to the sheet: unset, or set by a "Name!" prefix.
    enum class Owner { None, Ours, Other } owner = Owner::None;
    // Whether the reference before a ":" was ours (so "Sheet2!A1:B2" keeps both ends).
    bool lastWasRef = false, lastOurs = true;
    bool external = false;  // a "[n]" workbook prefix was just read
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        // The literal is copied unchanged up to its closing quote, or to the end of the formula
        // when it never closes, so references written inside it stay text.
        if (c == '"') {  // a string literal, "" inside
            std::size_t j = i + 1;
            while (j < f.size()) {
                if (f[j] == '"') {
                    if (j + 1 < f.size() && f[j + 1] == '"') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = std::min(j + 1, f.size());
            out.append(f.substr(i, j - i));
            i = j;
            lastWasRef = false;
            continue;
        }
        if (c == '\'') {  // a quoted sheet name, '' inside, then "!"
            std::size_t j = i + 1;
            std::string name;
            while (j < f.size()) {
                if (f[j] == '\'') {
                    if (j + 1 < f.size() && f[j + 1] == '\'') {
                        name += '\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += f[j++];
            }
            j = std::min(j + 1, f.size());
            out.append(f.substr(i, j - i));
            i = j;
            if (i < f.size() && f[i] == '!') {
                out += '!';
                ++i;
                // A quoted name starting with "[" ("'[1]Sheet1'!") is of another workbook, so its
                // references are not ours even when the sheet name matches.
                const bool external = !name.empty() && name[0] == '[';
                owner = !external && EqualIgnoringCase(name, sheet) ? Owner::Ours : Owner::Other;
            }
            lastWasRef = false;
            continue;
        }
        // Brackets nest, so "Table1[[#Data],[Col]]" is copied as one piece up to its matching "]".
        if (c == '[') {  // an external workbook or a structured reference: copied whole
            int depth = 0;
            std::size_t j = i;
            while (j < f.size()) {
                if (f[j] == '[') ++depth;
                if (f[j] == ']' && --depth == 0) break;
                ++j;
            }
            j = std::min(j + 1, f.size());
            out.append(f.substr(i, j - i));
            i = j;
            // "[1]Sheet1!A1": the sheet name that follows is of another workbook.
            external = i < f.size() && IsNameChar(f[i]);
            lastWasRef = false;
            continue;
        }
        if (IsNameChar(c)) {
            std::size_t j = i;
            while (j < f.size() && IsNameChar(f[j])) ++j;
            const std::string_view token = f.substr(i, j - i);
            const char next = j < f.size() ? f[j] : '\0';
            const bool afterColon = !out.empty() && out.back() == ':';
            // A range of sheets "Sheet1:Sheet3!A1" is told from a range "A1:B2" by the token not
            // being a reference, no prefix pending, and a "!" coming before any operator,
            // parenthesis or space; since `single` is false for it, its references are never ours.
            if (next == '!' ||
                (next == ':' && j + 1 < f.size() && !IsCellToken(token) && !IsRowToken(token) &&
                 owner == Owner::None && f.find('!', j) != std::string_view::npos &&
                 f.find_first_of("(),+-*/&=<> ", j) > f.find('!', j))) {
                // A sheet name ("Sheet2!" or the first of "Sheet1:Sheet3!").
                const bool single = next == '!';
                owner = single && !external && EqualIgnoringCase(token, sheet) ? Owner::Ours
                                                                               : Owner::Other;
                external = false;
                out.append(token);
                i = j;
                if (single) {
                    out += '!';
                    ++i;
                } else {
                    // Copy up to and including the "!" of a range of sheets.
                    const std::size_t bang = f.find('!', j);
                    out.append(f.substr(j, bang + 1 - j));
                    i = bang + 1;
                }
                lastWasRef = false;
                continue;
            }
            // A token followed by "(" is a function name even when it looks like a cell
            // ("LOG10("). Bare digits count as a row only beside a colon, so the constant in
            // "A1*2" stays 2 while "3:5" shifts; "1.5" is no row, as its "." ends the digits
            // early.
            const bool isRef = next != '(' && (IsCellToken(token) ||
                                               (IsRowToken(token) && (next == ':' || afterColon)));
            if (isRef) {
                bool ours;
                if (owner != Owner::None) {
                    ours = owner == Owner::Ours;
                } else if (afterColon && lastWasRef) {
                    ours = lastOurs;
                } else {
                    ours = true;
                }
                if (ours) {
                    RefEnd end;
                    // The token already passed ParseEnd inside IsCellToken or IsRowToken, so this
                    // parse succeeds.
                    ParseEnd(token, &end);
                    if (ShiftEnd(&end, rows)) {
                        out += Write(end);
                    } else {
                        // With rows = 1, "A1048576" would pass the last row and becomes "#REF!".
                        out += "#REF!";
                    }
                } else {
                    out.append(token);
                }
                lastWasRef = true;
                lastOurs = ours;
            } else {
                out.append(token);
                lastWasRef = false;
            }
            owner = Owner::None;
            i = j;
            continue;
        }
        out += c;
        // A colon keeps `lastWasRef`, so the token after "A1:" is known as the second end of a
        // range.
        if (c != ':') lastWasRef = false;
        ++i;
    }
    return out;
}

}  // namespace workbook
