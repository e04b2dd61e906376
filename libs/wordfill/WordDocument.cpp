#include "libs/wordfill/WordDocument.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace wordfill {
namespace {

constexpr const char* kWordMlNamespace = "http://schemas.microsoft.com/office/word/2003/wordml";
constexpr char kBreakMark = '\v';  // stands for a line break inside a sanitised value

// Pre-order walk below `root`, without recursion (documents may nest deeply). `visit` returns
// whether to descend into the node it was given.
template <class Visit>
void WalkBelow(pugi::xml_node root, Visit visit) {
    pugi::xml_node n = root.first_child();
    while (n) {
        if (visit(n) && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != root && !n.next_sibling()) n = n.parent();
        if (n == root) break;
        n = n.next_sibling();
    }
}

std::string TextOf(pugi::xml_node t) {
    std::string text;
    for (pugi::xml_node c = t.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
    }
    return text;
}

// Maps the characters XML cannot carry: see WordDocument::Fill.
std::string Sanitised(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (c == '\t') {
            out += '\t';
        } else if (c == '\v' || c == '\f' || c == '\r' || c == '\n') {
            out += kBreakMark;
        } else if (c < 0x20) {
            // dropped
        } else if (c == 0xE2 && value.compare(i, 3, "\xE2\x80\xA8") == 0) {
            out += kBreakMark;  // U+2028 LINE SEPARATOR
            i += 2;
        } else if (c == 0xE2 && value.compare(i, 3, "\xE2\x80\xA9") == 0) {
            out += kBreakMark;  // U+2029 PARAGRAPH SEPARATOR
            i += 2;
        } else if (c == 0xEF && (value.compare(i, 3, "\xEF\xBF\xBE") == 0 ||
                                 value.compare(i, 3, "\xEF\xBF\xBF") == 0)) {
            i += 2;  // U+FFFE and U+FFFF are not XML characters
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Consecutive text elements of one paragraph, read as one text.
struct Segment {
    std::vector<pugi::xml_node> nodes;
    std::vector<std::string> texts;
    std::vector<bool> changed;

    // Replaces [begin, end) of the joined text by `value`, inside the node where it begins;
    // the rest of the match is cut out of the nodes it spans.
    void Replace(std::size_t begin, std::size_t end, const std::string& value) {
        std::size_t start = 0;
        std::size_t i = 0;
        while (start + texts[i].size() <= begin) start += texts[i++].size();
        std::size_t startJ = start;
        std::size_t j = i;
        while (startJ + texts[j].size() < end) startJ += texts[j++].size();
        std::string head = texts[i].substr(0, begin - start) + value;
        if (i == j) {
            texts[i] = head + texts[i].substr(end - start);
        } else {
            texts[i] = head;
            for (std::size_t k = i + 1; k < j; ++k) {
                texts[k].clear();
                changed[k] = true;
            }
            texts[j].erase(0, end - startJ);
            changed[j] = true;
        }
        changed[i] = true;
    }
};

}  // namespace

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata |
                                   pugi::parse_declaration | pugi::parse_doctype | pugi::parse_pi |
                                   pugi::parse_comments;

bool WordDocument::Load(const std::string& path, std::string* error) {
    return Accept(doc_.load_file(path.c_str(), kParseOptions), path, error);
}

bool WordDocument::LoadBuffer(const void* data, std::size_t size, const std::string& source,
                              std::string* error) {
    return Accept(doc_.load_buffer(data, size, kParseOptions), source, error);
}

// Takes a parsed tree only when it is a WordprocessingML document, and learns the prefix its
// elements carry.
bool WordDocument::Accept(const pugi::xml_parse_result& parsed, const std::string& source,
                          std::string* error) {
    if (!parsed) {
        *error = "Шаблон не является документом Word XML (" + std::string(parsed.description()) +
                 ", позиция " + std::to_string(parsed.offset) + "): " + source;
        return false;
    }
    const pugi::xml_node root = doc_.document_element();
    bool found = false;
    for (const pugi::xml_attribute a : root.attributes()) {
        if (std::strcmp(a.value(), kWordMlNamespace) != 0) continue;
        const std::string name = a.name();
        if (name == "xmlns") {
            prefix_.clear();
            found = true;
        } else if (name.rfind("xmlns:", 0) == 0) {
            prefix_ = name.substr(6) + ":";
            found = true;
        }
        if (found) break;
    }
    if (!found || Qualified("wordDocument") != root.name()) {
        *error = "Шаблон не является документом Word 2003 XML: " + source;
        return false;
    }
    return true;
}

int WordDocument::Fill(const std::vector<Pair>& pairs) {
    const std::string p = Qualified("p"), t = Qualified("t"), r = Qualified("r");
    const std::string pPr = Qualified("pPr"), rPr = Qualified("rPr");

    // Every paragraph, nested ones (text boxes, comments) included, gives its own segments.
    std::vector<Segment> segments;
    WalkBelow(doc_, [&](pugi::xml_node para) {
        if (para.type() != pugi::node_element || p != para.name()) return true;
        Segment current;
        auto flush = [&] {
            if (!current.nodes.empty()) segments.push_back(std::move(current));
            current = Segment{};
        };
        WalkBelow(para, [&](pugi::xml_node n) {
            if (n.type() != pugi::node_element) return false;
            const char* name = n.name();
            if (p == name) {
                flush();  // a nested paragraph is a text of its own
                return false;
            }
            if (t == name) {
                current.nodes.push_back(n);
                current.texts.push_back(TextOf(n));
                current.changed.push_back(false);
                return false;
            }
            if (pPr == name || rPr == name) return false;
            if (r == n.parent().name()) {
                flush();  // tab, break, field code, picture...: the text a name can match ends
                return false;
            }
            return true;  // runs and what groups them: hyperlinks, fields, smart tags, revisions
        });
        flush();
        return true;
    });

    std::vector<Pair> clean;
    clean.reserve(pairs.size());
    for (const Pair& pair : pairs) {
        if (!pair.name.empty()) clean.push_back({pair.name, Sanitised(pair.value)});
    }

    int count = 0;
    for (Segment& segment : segments) {
        std::string joined;
        for (const std::string& text : segment.texts) joined += text;
        for (const Pair& pair : clean) {
            std::size_t from = 0;
            for (;;) {
                const std::size_t at = joined.find(pair.name, from);
                if (at == std::string::npos) break;
                segment.Replace(at, at + pair.name.size(), pair.value);
                joined.replace(at, pair.name.size(), pair.value);
                from = at + pair.value.size();
                ++count;
            }
        }
        for (std::size_t k = 0; k < segment.nodes.size(); ++k) {
            if (segment.changed[k]) WriteBack(segment.nodes[k], segment.texts[k]);
        }
    }
    return count;
}

// Puts `text` into the text element `t`; tabs and break marks become the run's own tab and
// break elements between text elements.
void WordDocument::WriteBack(pugi::xml_node t, const std::string& text) {
    // Only text children are replaced: element nodes are never freed while filling, because
    // other segments may still hold elements that a malformed template nests in a text element.
    auto setText = [](pugi::xml_node node, const std::string& value) {
        for (pugi::xml_node c = node.first_child(); c;) {
            const pugi::xml_node next = c.next_sibling();
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) node.remove_child(c);
            c = next;
        }
        node.prepend_child(pugi::node_pcdata).set_value(value.c_str());
    };
    pugi::xml_node run = t.parent();
    const bool inRun = Qualified("r") == run.name();
    std::size_t begin = 0;
    std::size_t cut = inRun ? text.find_first_of("\t\v") : std::string::npos;
    if (cut == std::string::npos) {
        std::string plain = text;
        for (char& c : plain) {
            if (c == kBreakMark) c = ' ';
        }
        setText(t, plain);
        return;
    }
    setText(t, text.substr(0, cut));
    pugi::xml_node last = t;
    while (cut != std::string::npos) {
        last = run.insert_child_after(Qualified(text[cut] == '\t' ? "tab" : "br").c_str(), last);
        begin = cut + 1;
        cut = text.find_first_of("\t\v", begin);
        const std::string piece =
            text.substr(begin, cut == std::string::npos ? std::string::npos : cut - begin);
        if (!piece.empty()) {
            last = run.insert_child_after(Qualified("t").c_str(), last);
            setText(last, piece);
        }
    }
}

std::string WordDocument::Serialised() {
    // The text is written as UTF-8 whatever the template's encoding was; say so.
    const pugi::xml_node first = doc_.first_child();
    if (first.type() == pugi::node_declaration && first.attribute("encoding")) {
        first.attribute("encoding").set_value("UTF-8");
    }
    std::ostringstream text;
    doc_.save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return text.str();
}

bool WordDocument::Save(const std::string& path, std::string* error) {
    const std::string bytes = Serialised();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bool ok = out != nullptr;
    if (out) {
        ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        ok = (std::fclose(out) == 0) && ok;
    }
    if (!ok) *error = "Не удалось сохранить документ: " + path;
    return ok;
}

}  // namespace wordfill
