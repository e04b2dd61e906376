/*
 * Turns raw answer bytes into UTF-16 text. CharsetOf pulls the charset parameter out of a
 * Content-Type value. DecodeBody hands any charset other than UTF-8 to iconv, and falls back to
 * UTF-8 decoding when iconv cannot open or finish the conversion. Only the UTF-8 path drops a
 * leading byte-order mark; the iconv path converts the body exactly as it came.
 */
#include "messaging/webcall/BodyDecoding.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <vector>

#include "libs/common/WideString.h"

namespace webcall {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// An absent charset counts as UTF-8, so a Content-Type that names none never reaches iconv.
bool IsUtf8Name(const std::string& charset) {
    return charset.empty() || charset == "utf-8" || charset == "utf8";
}

// iconv into UTF-16LE; false when the charset is unknown or the input cannot be converted.
bool ConvertWithIconv(std::string_view body, const std::string& charset, std::u16string* out) {
    iconv_t cd = iconv_open("UTF-16LE", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // The buffer holds four bytes per input byte plus a margin. Running out (E2BIG, or fewer than
    // four bytes left before writing a replacement) makes the whole conversion fail, so a
    // truncated text is never returned.
    std::vector<char> buffer(body.size() * 4 + 16);
    char* in = const_cast<char*>(body.data());
    std::size_t inLeft = body.size();
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    bool ok = true;
    while (inLeft > 0) {
        // Any result other than -1 means iconv has consumed all of the remaining input.
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG || outLeft < 4) {  // 4 output bytes per input byte always fit
            ok = false;
            break;
        }
        // An invalid or incomplete byte becomes U+FFFD and decoding goes on.
        *outPtr++ = static_cast<char>(0xFD);
        *outPtr++ = static_cast<char>(0xFF);
        outLeft -= 2;
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    if (!ok) return false;
    // Each pair of written bytes, low byte first, is read back as one UTF-16 code unit.
    const std::size_t units = (buffer.size() - outLeft) / 2;
    out->resize(units);
    for (std::size_t i = 0; i < units; ++i)
        (*out)[i] = static_cast<char16_t>(static_cast<unsigned char>(buffer[2 * i]) |
                                          (static_cast<unsigned char>(buffer[2 * i + 1]) << 8));
    return true;
}

}  // namespace

std::string CharsetOf(std::string_view contentType) {
    const std::string lower = Lower(contentType);
    std::size_t at = 0;
    // Example: 'text/html; Charset = "KOI8-R"' is lower-cased, the blanks around '=' and the
    // opening quote are skipped, and reading stops at the closing quote, giving 'koi8-r'. An
    // occurrence of charset without a following '=' is passed over, and the search goes on after
    // it.
    while ((at = lower.find("charset", at)) != std::string::npos) {
        std::size_t i = at + 7;
        while (i < lower.size() && lower[i] == ' ') ++i;
        if (i < lower.size() && lower[i] == '=') {
            ++i;
            while (i < lower.size() && lower[i] == ' ') ++i;
            const bool quoted = i < lower.size() && lower[i] == '"';
            if (quoted) ++i;
            std::size_t end = i;
            while (end < lower.size() && lower[end] != ';' && lower[end] != ' ' &&
                   lower[end] != '"')
                ++end;
            return lower.substr(i, end - i);
        }
        at = i;
    }
    return {};
}

std::u16string DecodeBody(std::string_view body, std::string_view contentType) {
    const std::string charset = CharsetOf(contentType);
    if (!IsUtf8Name(charset)) {
        std::u16string converted;
        if (ConvertWithIconv(body, charset, &converted)) return converted;
    }
    if (body.size() >= 3 && static_cast<unsigned char>(body[0]) == 0xEF &&
        static_cast<unsigned char>(body[1]) == 0xBB && static_cast<unsigned char>(body[2]) == 0xBF)
        body.remove_prefix(3);
    return wide::FromUtf8(body);
}

}  // namespace webcall
