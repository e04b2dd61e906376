/*
 * Reads XML token by token from a chunk source, plus two helpers: one that decodes entity and
 * character references and one that escapes text for writing. PullReader keeps unread input in
 * buffer_ from pos_ onward and appends chunks through Fill whenever a token needs more bytes. Next
 * either hands markup to ReadMarkup or cuts character data up to the next "<". ReadMarkup parses
 * attributes through ParseAttributes. Raw views point into buffer_, which Next trims from the
 * front once more than one chunk has been consumed. The first failure is stored by Fail and makes
 * the reader return Error from then on.
 */
#include "account/workbook/XmlPull.h"

#include <cstring>

namespace workbook::xml {

namespace {

// Bytes asked of the source per read; Next also uses it as the threshold for dropping consumed
// input.
constexpr std::int64_t kChunk = 64 * 1024;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Encodes a code point as UTF-8 in one to four bytes; for example 233 (0xE9) becomes 0xC3 0xA9.
void AppendUtf8(std::uint32_t cp, std::string* out) {
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

// Copies the text between references unchanged and replaces each reference. On false, `out` may
// already hold the text that came before the bad reference.
bool DecodeEntities(std::string_view text, std::string* out) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out->append(text.substr(i));
            break;
        }
        out->append(text.substr(i, amp - i));
        const std::size_t semi = text.find(';', amp);
        // Caps the span from "&" to ";" at 12 bytes, so a stray "&" fails quickly instead of
        // reaching a far-off ";".
        if (semi == std::string_view::npos || semi - amp > 12) return false;
        const std::string_view name = text.substr(amp + 1, semi - amp - 1);
        if (name == "lt") {
            out->push_back('<');
        } else if (name == "gt") {
            out->push_back('>');
        } else if (name == "amp") {
            out->push_back('&');
        } else if (name == "quot") {
            out->push_back('"');
        } else if (name == "apos") {
            out->push_back('\'');
        } else if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            if (digits.empty()) return false;
            std::uint32_t cp = 0;
            for (char c : digits) {
                int d;
                if (c >= '0' && c <= '9') {
                    d = c - '0';
                } else if (hex && c >= 'a' && c <= 'f') {
                    d = c - 'a' + 10;
                } else if (hex && c >= 'A' && c <= 'F') {
                    d = c - 'A' + 10;
                } else {
                    return false;
                }
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
                // Checking after every digit keeps cp within 0x10FFFF, so the next multiplication
                // cannot overflow 32 bits.
                if (cp > 0x10FFFF) return false;
            }
            // NUL and the surrogate range D800–DFFF are not characters, so they are refused.
            if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
            AppendUtf8(cp, out);
        } else {
            return false;
        }
        i = semi + 1;
    }
    return true;
}

// Escape("a<b", false) gives "a&lt;b". In attribute mode a tab becomes "&#9;" and a quote becomes
// "&quot;".
std::string Escape(std::string_view text, bool attribute) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
            case '\n':
            case '\r':
            case '\t':
                // Attribute values keep these only as references (a parser turns the characters
                // themselves into blanks).
                if (attribute) {
                    // Picks the reference for whichever of the four characters this is.
                    out += c == '"' ? "&quot;" : c == '\n' ? "&#10;" : c == '\r' ? "&#13;" : "&#9;";
                    break;
                }
                [[fallthrough]];
            default:
                out.push_back(c);
        }
    }
    return out;
}

PullReader::PullReader(ChunkSource source) : source_(std::move(source)) {}

std::string_view PullReader::LocalName() const { return LocalPart(qname_); }

// Linear scan by local name, so "r" also matches "x:r"; the first match wins.
const std::string* PullReader::Attribute(std::string_view local) const {
    for (const auto& [name, value] : attrs_)
        if (LocalPart(name) == local) return &value;
    return nullptr;
}

// Grows buffer_ one chunk at a time, has the source write into the new tail, then trims the tail
// to the count read. A read of 0 marks the end of input. A read of -1 marks the end and records an
// error. Returns whether at least `atLeast` unread bytes now follow pos_.
bool PullReader::Fill(std::size_t atLeast) {
    while (buffer_.size() - pos_ < atLeast && !eof_) {
        const std::size_t old = buffer_.size();
        buffer_.resize(old + kChunk);
        const std::int64_t got = source_(buffer_.data() + old, kChunk);
        if (got < 0) {
            buffer_.resize(old);
            eof_ = true;
            error_ = "the part cannot be read";
            return false;
        }
        buffer_.resize(old + static_cast<std::size_t>(got));
        if (got == 0) eof_ = true;
    }
    return buffer_.size() - pos_ >= atLeast;
}

// Looks for `what` at or after buffer_[from], reading more input as needed.
bool PullReader::FindFrom(std::size_t from, std::string_view what, std::size_t* at) {
    std::size_t searched = from;
    for (;;) {
        const std::size_t found = buffer_.find(what, searched);
        if (found != std::string::npos) {
            *at = found;
            return true;
        }
        if (buffer_.size() >= what.size())
            searched = std::max(from, buffer_.size() - what.size() + 1);
        // Asks for one byte more than is currently unread, which forces at least one more read.
        if (eof_ || !Fill(buffer_.size() - pos_ + 1)) {
            const std::size_t last = buffer_.find(what, searched);
            if (last == std::string::npos) return false;
            *at = last;
            return true;
        }
    }
}

// Only the first message is kept. The offset adds consumed_, so it counts from the start of the
// input, not of the buffer.
PullReader::Token PullReader::Fail(const std::string& what) {
    if (error_.empty()) error_ = what + " at byte " + std::to_string(consumed_ + pos_);
    last_ = Token::Error;
    return last_;
}

PullReader::Token PullReader::Next() {
    // End and Error are sticky; no further input is read.
    if (last_ == Token::End || last_ == Token::Error) return last_;
    // The EndElement of a self-closing tag is synthesized. qname_ still holds the start tag's
    // name, so QualifiedName stays valid.
    if (pendingEnd_) {
        pendingEnd_ = false;
        selfClosing_ = false;
        attrs_.clear();
        raw_ = {};
        return last_ = Token::EndElement;
    }
    // Drop what was read; a view handed out before stays valid only until this call.
    if (pos_ > kChunk) {
        buffer_.erase(0, pos_);
        consumed_ += pos_;
        pos_ = 0;
    }
    if (!Fill(1)) {
        if (!error_.empty()) return Fail(error_);
        return last_ = Token::End;
    }
    if (buffer_[pos_] == '<') return ReadMarkup();

    std::size_t lt;
    // With no "<" before the end of input, the text runs to the end of the buffer.
    if (!FindFrom(pos_, "<", &lt)) {
        if (!error_.empty()) return Fail(error_);
        lt = buffer_.size();
    }
    raw_ = std::string_view(buffer_).substr(pos_, lt - pos_);
    text_.clear();
    if (!DecodeEntities(raw_, &text_)) return Fail("malformed character reference");
    pos_ = lt;
    return last_ = Token::Text;
}

PullReader::Token PullReader::ReadMarkup() {
    if (!Fill(2)) return Fail("unexpected end of the part");
    const char second = buffer_[pos_ + 1];
    text_.clear();
    attrs_.clear();
    selfClosing_ = false;

    if (second == '!') {
        // With fewer than 9 bytes left, `head` is shorter and the comparisons below simply fail to
        // match.
        Fill(9);
        const std::string_view head = std::string_view(buffer_).substr(pos_, 9);
        std::size_t end;
        if (head.substr(0, 4) == "<!--") {
            if (!FindFrom(pos_ + 4, "-->", &end)) return Fail("unclosed comment");
            // A comment is returned as Text with an empty Text(); its bytes are in Raw().
            raw_ = std::string_view(buffer_).substr(pos_, end + 3 - pos_);
            pos_ = end + 3;
            return last_ = Token::Text;
        }
        if (head == "<![CDATA[") {
            if (!FindFrom(pos_ + 9, "]]>", &end)) return Fail("unclosed CDATA section");
            raw_ = std::string_view(buffer_).substr(pos_, end + 3 - pos_);
            text_.assign(buffer_, pos_ + 9, end - pos_ - 9);
            pos_ = end + 3;
            return last_ = Token::Text;
        }
        // Any other "<!" (for example "<!DOCTYPE") is refused.
        return Fail("document type declarations are not accepted");
    }
    if (second == '?') {
        std::size_t end;
        if (!FindFrom(pos_ + 2, "?>", &end)) return Fail("unclosed processing instruction");
        raw_ = std::string_view(buffer_).substr(pos_, end + 2 - pos_);
        pos_ = end + 2;
        return last_ = Token::Text;
    }

    // A tag: up to the ">" outside quoted attribute values.
    std::size_t i = pos_ + 1;
    char quote = 0;
    for (;;) {
        // Reads more input while the scan runs past the buffered bytes; the request covers
        // everything from pos_ through i.
        if (i >= buffer_.size() && !Fill(i - pos_ + 1)) return Fail("unclosed tag");
        const char c = buffer_[i];
        // Inside quotes, ">" and "<" are ordinary characters, so a value such as "a>b" does not
        // end the tag.
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        } else if (c == '<') {
            return Fail("\"<\" inside a tag");
        }
        ++i;
    }
    const std::size_t end = i;  // the ">"
    raw_ = std::string_view(buffer_).substr(pos_, end + 1 - pos_);
    // For `<x:c r="A1"/>`, inside is `x:c r="A1"/`. The slash is removed below, qname_ becomes
    // "x:c" and the rest goes to ParseAttributes.
    std::string_view inside = raw_.substr(1, raw_.size() - 2);
    pos_ = end + 1;

    const bool closing = !inside.empty() && inside[0] == '/';
    if (closing) inside.remove_prefix(1);
    if (!closing && !inside.empty() && inside.back() == '/') {
        selfClosing_ = true;
        inside.remove_suffix(1);
    }
    std::size_t n = 0;
    while (n < inside.size() && !IsSpace(inside[n])) ++n;
    if (n == 0) return Fail("a tag without a name");
    qname_.assign(inside.substr(0, n));
    if (closing) {
        for (std::size_t k = n; k < inside.size(); ++k)
            if (!IsSpace(inside[k])) return Fail("attributes in a closing tag");
        return last_ = Token::EndElement;
    }
    if (!ParseAttributes(inside.substr(n))) return Fail("malformed attribute");
    // Makes the next call to Next return the matching EndElement without reading input.
    pendingEnd_ = selfClosing_;
    return last_ = Token::StartElement;
}

// Parses `name = "value"` pairs with optional spaces around "=". For ` r="A1" t='s'` it gives (r,
// A1) and (t, s). Values are entity-decoded, and any other shape returns false.
bool PullReader::ParseAttributes(std::string_view s) {
    std::size_t i = 0;
    for (;;) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (i >= s.size()) return true;
        const std::size_t nameStart = i;
        while (i < s.size() && !IsSpace(s[i]) && s[i] != '=') ++i;
        const std::string_view name = s.substr(nameStart, i - nameStart);
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (name.empty() || i >= s.size() || s[i] != '=') return false;
        ++i;
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return false;
        const char quote = s[i++];
        // The value ends at the next occurrence of its own quote character.
        const std::size_t close = s.find(quote, i);
        if (close == std::string_view::npos) return false;
        std::string value;
        if (!DecodeEntities(s.substr(i, close - i), &value)) return false;
        attrs_.emplace_back(std::string(name), std::move(value));
        i = close + 1;
    }
}

}  // namespace workbook::xml
