/*
 * Builds the form body of a library call in three steps. ParseRequestText splits the request text
 * into name/value pairs, SplitCompoundLines breaks up values that carry several '&'-joined
 * parameters, and EncodeForm percent-encodes the pairs and joins them. Field order is kept
 * throughout, so the body lists parameters in the order the request text gave them.
 */
#include "messaging/webcall/FormEncoding.h"

#include "libs/common/WideString.h"

namespace webcall {

std::vector<FormField> ParseRequestText(std::u16string_view text) {
    std::vector<FormField> fields;
    std::size_t start = 0;
    // The bound is inclusive so that a last line without a line end is still read. For example,
    // 'a=1\r\nb' gives (a, 1) and (b, empty), and a trailing CR LF only adds an empty line that is
    // skipped.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) end = text.size();
        const std::u16string_view line = text.substr(start, end - start);
        if (!line.empty()) {
            const std::size_t eq = line.find(u'=');
            if (eq == std::u16string_view::npos)
                fields.emplace_back(wide::ToUtf8(line), std::string());
            else
                fields.emplace_back(wide::ToUtf8(line.substr(0, eq)),
                                    wide::ToUtf8(line.substr(eq + 1)));
        }
        // CR LF counts as one line end.
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++end;
        start = end + 1;
    }
    return fields;
}

// A space becomes %20, never '+'. Each byte of a multibyte UTF-8 character is encoded on its own,
// so 'a b&' gives 'a%20b%26'.
std::string PercentEncode(std::string_view in) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(in.size() * 3);
    for (const char ch : in) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string EncodeForm(const std::vector<FormField>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body.push_back('&');
        body += PercentEncode(name);
        body.push_back('=');
        body += PercentEncode(value);
    }
    return body;
}

std::vector<FormField> SplitCompoundLines(std::vector<FormField> fields,
                                          const std::vector<CompoundLine>& rules) {
    std::vector<FormField> out;
    for (auto& field : fields) {
        const CompoundLine* rule = nullptr;
        for (const auto& r : rules)
            if (r.line == field.first) rule = &r;
        if (!rule) {
            out.push_back(std::move(field));
            continue;
        }
        std::string rest = field.second;
        std::vector<FormField> tail;
        // Names are taken right to left, and each one found is cut off the end of the value. With
        // trailing {password, id}, the value 'U&password=P&id=7' first loses id=7 and then
        // password=P, giving (user, U), (password, P), (id, 7). Inserting at the front keeps tail
        // in the order of trailing, and a name that is not present is skipped.
        for (auto it = rule->trailing.rbegin(); it != rule->trailing.rend(); ++it) {
            const std::string marker = "&" + *it + "=";
            const std::size_t at = rest.rfind(marker);
            if (at == std::string::npos) continue;
            tail.emplace(tail.begin(), *it, rest.substr(at + marker.size()));
            rest.erase(at);
        }
        out.emplace_back(field.first, rest);
        for (auto& t : tail) out.push_back(std::move(t));
    }
    return out;
}

}  // namespace webcall
