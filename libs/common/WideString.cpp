/*
 * Converts text between UTF-8 bytes and the UTF-16 code units of the wide-string ABI. FromUtf8
 * decodes one byte sequence at a time and writes a surrogate pair for each code point above
 * U+FFFF. ToUtf8 joins surrogate pairs back into one code point and re-encodes it in one to four
 * bytes. Neither rejects input: a malformed sequence or a lone surrogate becomes U+FFFD.
 */
#include "libs/common/WideString.h"

namespace wide {

std::u16string FromUtf8(std::string_view in) {
    std::u16string out;
    // An upper bound, so the string never grows: one to three bytes give one unit, four bytes give
    // two.
    out.reserve(in.size());
    std::size_t i = 0;
    const std::size_t n = in.size();
    // The bounds check keeps a sequence cut off at the end of the input from reading past it.
    auto cont = [&](std::size_t k) {
        return k < n && (static_cast<unsigned char>(in[k]) & 0xC0) == 0x80;
    };
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        char32_t cp;
        std::size_t len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0 && cont(i + 1)) {
            cp = ((c & 0x1F) << 6) | (in[i + 1] & 0x3F); len = 2;
            // Overlong forms are refused but still consume their bytes: C0 80 decodes to 0 and
            // becomes one U+FFFD.
            if (cp < 0x80) { cp = 0xFFFD; }
        } else if ((c & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
            cp = ((c & 0x0F) << 12) | ((in[i + 1] & 0x3F) << 6) | (in[i + 2] & 0x3F); len = 3;
            if (cp < 0x800) cp = 0xFFFD;
        } else if ((c & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            cp = ((c & 0x07) << 18) | ((in[i + 1] & 0x3F) << 12) | ((in[i + 2] & 0x3F) << 6) |
                 (in[i + 3] & 0x3F);
            len = 4;
            // Code points above U+10FFFF have no UTF-16 form.
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        } else { cp = 0xFFFD; len = 1; }
        i += len;
        if (cp >= 0x10000) {
            // Example: U+1F600 less 0x10000 is 0xF600, giving the high unit D800+0x3D = D83D and
            // the low unit DC00+0x200 = DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view in) {
    std::string out;
    // Only a first guess: three-byte characters make the string grow past it.
    out.reserve(in.size() * 2);
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        // A high surrogate followed by a low one is a pair: D83D DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = U+1F600.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
            in[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        // The code point's range decides the byte count: below 0x80 one byte, below 0x800 two,
        // below 0x10000 three, otherwise four.
        if (cp < 0x80) out.push_back(static_cast<char>(cp));
        else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace wide
