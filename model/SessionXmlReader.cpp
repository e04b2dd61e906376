/*
 * Parses XML straight from its UTF-8 bytes without building a tree. XmlDocument::Check walks the
 * whole text once to confirm it is well-formed, records where the root starts, and counts the
 * children of elements three levels deep; the element readers rely on that check having passed.
 * XmlElement reads one element lazily: it moves forward through its children only as far as a
 * requested name and remembers each child it passes, with its start and, once known, its end. Text
 * extracts character data with references decoded and line ends made LF.
 */
#include "model/SessionXmlReader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/Utf8Append.h"

namespace {

// Equal to std::string_view::npos, so results of find compare against it directly.
constexpr size_t kNone = size_t(-1);
// Check refuses a file with more open elements than this.
constexpr size_t kMaxDepth = 10000;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are accepted as they are, so non-ASCII names pass without decoding the
    // UTF-8.
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == ':' || u >= 0x80;
}
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

size_t Find(std::string_view s, size_t from, std::string_view what) {
    // Yields kNone when `from` is past the end, so callers may search from p + 2 or q + 9 without
    // checking the length first.
    return from > s.size() ? kNone : s.find(what, from);
}

size_t NameEnd(std::string_view s, size_t p) {
    while (p < s.size() && IsNameChar(s[p])) ++p;
    // Returns p unchanged when no name character is there, which gives an empty name.
    return p;
}

// The '>' of the tag that starts at p ('<'), minding quoted attribute values.
size_t TagClose(std::string_view s, size_t p) {
    // Inside a quoted attribute value a '>' does not end the tag: for <a b="x>y"> the result is
    // the last '>'.
    char quote = 0;
    for (++p; p < s.size(); ++p) {
        const char c = s[p];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return p;
        }
    }
    return kNone;
}

// Past a comment, CDATA section, processing instruction or DOCTYPE starting at p; kNone when
// it does not end.
size_t SkipSpecial(std::string_view s, size_t p) {
    auto after = [&](std::string_view close) {
        // The closing text is searched for after the opening "<!" or "<?".
        const size_t e = Find(s, p + 2, close);
        return e == kNone ? kNone : e + close.size();
    };
    if (s.compare(p, 4, "<!--") == 0) return after("-->");
    if (s.compare(p, 9, "<![CDATA[") == 0) return after("]]>");
    if (s.compare(p, 2, "<?") == 0) return after("?>");
    // <!DOCTYPE ...> with an optional internal subset in brackets.
    int brackets = 0;
    char quote = 0;
    for (size_t i = p + 2; i < s.size(); ++i) {
        const char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            return i + 1;
        }
    }
    return kNone;
}

// Past the element whose start tag begins at p; the document is known to be well-formed.
size_t SkipElement(std::string_view s, size_t p) {
    // Start tags raise the depth unless they are self-closing, and end tags lower it. For
    // "<a><b/>x</a>" from 0: <a> gives depth 1, <b/> leaves it unchanged, and </a> brings it to 0,
    // so 12 is returned.
    size_t depth = 0;
    while (p < s.size()) {
        if (s[p] != '<') {
            const size_t lt = s.find('<', p);
            if (lt == kNone) return s.size();
            p = lt;
            continue;
        }
        if (s.compare(p, 2, "</") == 0) {
            const size_t gt = s.find('>', p);
            if (gt == kNone) return s.size();
            p = gt + 1;
            if (--depth == 0) return p;
        } else if (s.compare(p, 2, "<!") == 0 || s.compare(p, 2, "<?") == 0) {
            const size_t e = SkipSpecial(s, p);
            if (e == kNone) return s.size();
            p = e;
        } else {
            const size_t gt = TagClose(s, p);
            if (gt == kNone) return s.size();
            if (s[gt - 1] != '/') ++depth;
            p = gt + 1;
            if (depth == 0) return p;
        }
    }
    return s.size();
}

// The reference at p ('&'): its length through ';' and its character, or 0 when invalid.
size_t Reference(std::string_view s, size_t p, char32_t* cp) {
    // ';' is only searched for within 13 bytes of the '&'. A '&' with no ';' that close is
    // invalid.
    const size_t semi = s.substr(0, std::min(s.size(), p + 13)).find(';', p);
    if (semi == kNone) return 0;
    const std::string_view body = s.substr(p + 1, semi - p - 1);
    static const std::pair<std::string_view, char32_t> named[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [name, c] : named)
        if (body == name) {
            *cp = c;
            return semi - p + 1;
        }
    // Numeric references are decimal, or hexadecimal after a lowercase 'x': "&#x41;" gives 0x41
    // with length 6, while "&#X41;" fails on the 'X'.
    if (body.size() < 2 || body[0] != '#') return 0;
    const bool hex = body[1] == 'x';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    char32_t v = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return 0;
        v = v * (hex ? 16 : 10) + char32_t(d);
        // Checked after every digit, so the value never wraps; anything past 0x10FFFF fails at
        // once.
        if (v > 0x10FFFF) return 0;
    }
    // Surrogate code points cannot be written alone in UTF-8 and are refused.
    if (v >= 0xD800 && v <= 0xDFFF) return 0;
    *cp = v;
    return semi - p + 1;
}

// Character data from p up to `stop`: references decoded, line ends made LF.
void AppendText(std::string_view s, size_t p, size_t stop, bool references, std::string& out) {
    // A CR, alone or followed by LF, becomes one LF. An '&' that starts no valid reference is
    // copied as it is and scanning goes on after it. With `references` false (CDATA), every '&' is
    // literal.
    while (p < stop) {
        const char c = s[p];
        if (c == '\r') {
            out += '\n';
            p += (p + 1 < stop && s[p + 1] == '\n') ? 2 : 1;
        } else if (c == '&' && references) {
            char32_t cp = 0;
            const size_t n = Reference(s, p, &cp);
            if (n == 0) {
                out += c;
                ++p;
            } else {
                utf8::Append(out, cp);
                p += n;
            }
        } else {
            out += c;
            ++p;
        }
    }
}

// The length is passed, so the view needs no terminating NUL.
QString FromUtf8(std::string_view v) { return QString::fromUtf8(v.data(), qsizetype(v.size())); }

// All character data inside the element starting at p; *end gets the position after it.
QString ElementText(std::string_view s, size_t p, size_t* end) {
    const size_t gt = TagClose(s, p);
    if (gt == kNone) {
        *end = s.size();
        return {};
    }
    // A self-closing element has no text; its end is just after its '>'.
    if (s[gt - 1] == '/') {
        *end = gt + 1;
        return {};
    }
    const size_t begin = gt + 1;
    // The usual case: plain text straight up to the end tag.
    const size_t lt = s.find('<', begin);
    // When the content up to the first '<' is followed by an end tag and holds no '&' or CR, it is
    // returned directly without building a copy. The end is then after that end tag's '>'.
    if (lt != kNone && lt + 1 < s.size() && s[lt + 1] == '/') {
        const std::string_view run = s.substr(begin, lt - begin);
        if (run.find_first_of("&\r") == kNone) {
            const size_t close = s.find('>', lt);
            *end = close == kNone ? s.size() : close + 1;
            return FromUtf8(run);
        }
    }
    // Otherwise the content is walked with SkipElement's depth counting. Text of nested elements
    // is included, CDATA is added with '&' literal, and comments and processing instructions are
    // dropped. For "<a>x<b>y</b>&amp;</a>" the result is "xy&".
    std::string out;
    size_t depth = 1;
    size_t q = begin;
    while (q < s.size()) {
        const size_t next = s.find('<', q);
        const size_t stop = next == kNone ? s.size() : next;
        AppendText(s, q, stop, true, out);
        q = stop;
        if (q >= s.size()) break;
        if (s.compare(q, 2, "</") == 0) {
            const size_t close = s.find('>', q);
            q = close == kNone ? s.size() : close + 1;
            if (--depth == 0) break;
        } else if (s.compare(q, 9, "<![CDATA[") == 0) {
            const size_t close = Find(s, q + 9, "]]>");
            const size_t stopData = close == kNone ? s.size() : close;
            AppendText(s, q + 9, stopData, false, out);
            q = close == kNone ? s.size() : close + 3;
        } else if (s.compare(q, 2, "<!") == 0 || s.compare(q, 2, "<?") == 0) {
            const size_t e = SkipSpecial(s, q);
            q = e == kNone ? s.size() : e;
        } else {
            const size_t close = TagClose(s, q);
            if (close == kNone) {
                q = s.size();
                break;
            }
            if (s[close - 1] != '/') ++depth;
            q = close + 1;
        }
    }
    *end = q;
    return FromUtf8(out);
}

}  // namespace

XmlDocument::XmlDocument(QByteArray utf8) : text_(std::move(utf8)) {}

int XmlDocument::ChildCount(size_t start) const {
    const auto it = counts_.find(start);
    // Only elements three levels deep with at least one child have an entry, so any other start
    // gives 0.
    return it == counts_.end() ? 0 : it->second;
}

QString XmlDocument::Check() {
    const std::string_view s = Text();
    size_t p = 0;
    auto fail = [&](const char* what) {
        size_t line = 1, column = 1;
        // Line and column of p count from 1. The column skips UTF-8 continuation bytes, so it
        // counts characters rather than bytes.
        for (size_t i = 0; i < p && i < s.size(); ++i) {
            if (s[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
                ++column;
            }
        }
        return QStringLiteral("Ошибка XML в строке %1, позиция %2: %3")
            .arg(line)
            .arg(column)
            .arg(QString::fromUtf8(what));
    };
    // Returns the first '&' in [from, to) that starts no valid reference, so fail reports at that
    // '&'; returns kNone when there is none.
    auto checkReferences = [&](size_t from, size_t to) -> size_t {
        const std::string_view run = s.substr(0, to);
        for (size_t a = run.find('&', from); a != kNone; a = run.find('&', a + 1)) {
            char32_t cp;
            if (Reference(s, a, &cp) == 0) return a;
        }
        return kNone;
    };

    // A UTF-8 byte order mark is skipped.
    if (s.compare(0, 3, "\xEF\xBB\xBF") == 0) p = 3;
    std::vector<std::pair<std::string_view, size_t>> open;  // names and starts of open elements
    bool rootSeen = false;
    while (true) {
        // Character data up to the next markup.
        const size_t lt = s.find('<', p);
        const size_t stop = lt == kNone ? s.size() : lt;
        // Outside the root only whitespace may appear. Inside an element any text is allowed, but
        // every reference in it must decode.
        if (open.empty()) {
            for (; p < stop; ++p)
                if (!IsSpace(s[p]))
                    return fail(rootSeen ? "текст после корневого элемента"
                                         : "текст вне корневого элемента");
        } else {
            const size_t bad = checkReferences(p, stop);
            if (bad != kNone) {
                p = bad;
                return fail("неизвестная ссылка на символ");
            }
        }
        p = stop;
        if (p >= s.size()) break;

        if (s.compare(p, 2, "</") == 0) {
            const size_t nameEnd = NameEnd(s, p + 2);
            if (open.empty()) return fail("закрывающий тег без открывающего");
            // The end tag's name must equal the innermost open element's name, and only whitespace
            // may follow it before '>'.
            if (s.substr(p + 2, nameEnd - p - 2) != open.back().first)
                return fail("закрывающий тег не соответствует открывающему");
            size_t q = nameEnd;
            while (q < s.size() && IsSpace(s[q])) ++q;
            if (q >= s.size() || s[q] != '>') return fail("незавершённый закрывающий тег");
            open.pop_back();
            p = q + 1;
            continue;
        }
        if (s.compare(p, 2, "<!") == 0 || s.compare(p, 2, "<?") == 0) {
            const bool cdata = s.compare(p, 9, "<![CDATA[") == 0;
            const bool known = cdata || s.compare(p, 4, "<!--") == 0 ||
                               s.compare(p, 2, "<?") == 0 ||
                               (s.compare(p, 9, "<!DOCTYPE") == 0 && !rootSeen);
            // CDATA is allowed only inside an element, and DOCTYPE only before the root. Comments
            // and processing instructions may appear anywhere; any other "<!" form is refused.
            if (!known || (cdata && open.empty())) return fail("недопустимая разметка");
            const size_t e = SkipSpecial(s, p);
            if (e == kNone) return fail("незавершённая разметка");
            p = e;
            continue;
        }
        // A start tag.
        if (open.empty() && rootSeen) return fail("второй корневой элемент");
        if (p + 1 >= s.size() || !IsNameStart(s[p + 1])) return fail("недопустимое имя элемента");
        const size_t start = p;
        const size_t nameEnd = NameEnd(s, p + 1);
        const std::string_view name = s.substr(p + 1, nameEnd - p - 1);
        size_t q = nameEnd;
        bool empty = false;
        while (true) {
            const size_t before = q;
            while (q < s.size() && IsSpace(s[q])) ++q;
            if (q >= s.size()) {
                p = q;
                return fail("незавершённый тег");
            }
            if (s[q] == '>') break;
            // For "/>", q is moved onto the '>' so that p = q + 1 below lands after the tag in
            // both cases.
            if (s.compare(q, 2, "/>") == 0) {
                empty = true;
                ++q;
                break;
            }
            // Each attribute must follow whitespace: q == before means it directly follows the
            // name or the previous value.
            if (q == before || !IsNameStart(s[q])) {
                p = q;
                return fail("недопустимый атрибут");
            }
            q = NameEnd(s, q);
            while (q < s.size() && IsSpace(s[q])) ++q;
            if (q >= s.size() || s[q] != '=') {
                p = q;
                return fail("у атрибута нет значения");
            }
            ++q;
            while (q < s.size() && IsSpace(s[q])) ++q;
            if (q >= s.size() || (s[q] != '"' && s[q] != '\'')) {
                p = q;
                return fail("значение атрибута не в кавычках");
            }
            // The value ends at the next matching quote. It may not contain '<', and its
            // references must decode.
            const size_t close = s.find(s[q], q + 1);
            if (close == kNone || s.substr(q + 1, close - q - 1).find('<') != kNone) {
                p = q;
                return fail("недопустимое значение атрибута");
            }
            const size_t bad = checkReferences(q + 1, close);
            if (bad != kNone) {
                p = bad;
                return fail("неизвестная ссылка на символ");
            }
            q = close + 1;
        }
        // With three elements open, the new one is a child of the third. For root > session > list
        // > item, each item raises the count kept under the list's start, including self-closing
        // items; CountOf later returns it.
        if (open.size() == 3) ++counts_[open[2].second];
        if (open.empty()) {
            rootSeen = true;
            rootStart_ = start;
        }
        p = q + 1;
        if (!empty) {
            // A self-closing element is never pushed, so it needs no end tag.
            if (open.size() >= kMaxDepth) return fail("слишком глубокая вложенность элементов");
            open.emplace_back(name, start);
        }
    }
    if (!open.empty()) return fail("файл оборвался внутри элемента");
    if (!rootSeen) return fail("нет корневого элемента");
    return {};
}

XmlElement::XmlElement(const XmlDocument& doc, size_t start)
    : doc_(doc), s_(doc.Text()), contentBegin_(kNone), pos_(start) {
    // A self-closing or unterminated start tag leaves the element finished at once: end_ is set,
    // so NextChildStart never looks for children. Otherwise pos_ starts at the first content byte.
    const size_t gt = TagClose(s_, start);
    if (gt == kNone) {
        end_ = pos_ = s_.size();
    } else if (s_[gt - 1] == '/') {
        end_ = pos_ = gt + 1;
    } else {
        contentBegin_ = pos_ = gt + 1;
    }
}

// Requires pos_ to be past every child already met, which Find and End arrange. Because children
// are skipped whole, the first end tag met is this element's own, and it fixes end_. On return,
// pos_ is at the child's '<'.
size_t XmlElement::NextChildStart() {
    if (end_ != kNone) return kNone;
    while (pos_ < s_.size()) {
        const size_t lt = s_.find('<', pos_);
        if (lt == kNone) break;
        if (s_.compare(lt, 2, "</") == 0) {
            const size_t gt = s_.find('>', lt);
            end_ = pos_ = gt == kNone ? s_.size() : gt + 1;
            return kNone;
        }
        if (s_.compare(lt, 2, "<!") == 0 || s_.compare(lt, 2, "<?") == 0) {
            const size_t e = SkipSpecial(s_, lt);
            pos_ = e == kNone ? s_.size() : e;
            continue;
        }
        pos_ = lt;
        return lt;
    }
    end_ = pos_ = s_.size();
    return kNone;
}

const XmlElement::Child* XmlElement::Find(std::string_view name) {
    // Cached children are checked first, so of several children with the same name only the first
    // is ever found.
    for (const Child& c : seen_)
        if (c.name == name) return &c;
    while (true) {
        // Before looking further, pos_ moves past the last child met, measured with SkipElement
        // unless Text already recorded its end.
        if (!seen_.empty()) {
            Child& last = seen_.back();
            if (last.end == kNone) last.end = SkipElement(s_, last.start);
            pos_ = last.end;
        }
        const size_t start = NextChildStart();
        if (start == kNone) return nullptr;
        const std::string_view n = s_.substr(start + 1, NameEnd(s_, start + 1) - start - 1);
        // Every child passed over is kept, so fields read in a different order than the file holds
        // them are found without rescanning.
        seen_.push_back({n, start, kNone});
        if (n == name) return &seen_.back();
    }
}

void XmlElement::SetEnd(std::string_view name, size_t end) {
    for (Child& c : seen_)
        if (c.name == name) {
            // ElementText has just found this end, and keeping it spares Find a second scan with
            // SkipElement.
            if (c.end == kNone) c.end = end;
            return;
        }
}

QString XmlElement::Text(std::string_view name) {
    const Child* c = Find(name);
    // A missing child reads as empty text, the same as an empty element.
    if (!c) return {};
    size_t end = 0;
    QString text = ElementText(s_, c->start, &end);
    SetEnd(name, end);
    return text;
}

int XmlElement::CountOf(std::string_view name) {
    const Child* c = Find(name);
    // Uses Check's counts, so the result is nonzero only for a child three levels deep that has
    // children of its own.
    return c ? doc_.ChildCount(c->start) : 0;
}

size_t XmlElement::End() {
    // Skips every child not yet met until the end tag is reached. The max stops pos_ from moving
    // back to the last cached child's end once later children lie past it. On truncated text the
    // end is the text's size.
    while (end_ == kNone) {
        if (!seen_.empty() && seen_.back().end == kNone)
            seen_.back().end = SkipElement(s_, seen_.back().start);
        if (!seen_.empty()) pos_ = std::max(pos_, seen_.back().end);
        const size_t start = NextChildStart();
        if (start == kNone) break;
        pos_ = SkipElement(s_, start);
    }
    return end_;
}
