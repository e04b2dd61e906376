#pragma once
// A streaming pull reader of XML for the large parts of a workbook (a sheet's cells, the shared
// strings): it reads its input in chunks, hands out one token at a time and keeps only the
// token being read in memory, so a caller that needs ten rows stops after ten rows. The small
// parts (workbook, relationships, styles) are read whole with pugixml.
//
// What it accepts is what workbook files hold: elements with attributes (namespace prefixes are
// kept in the qualified name and stripped from the local name), text with the five named
// entities and numeric character references, CDATA sections, comments and processing
// instructions (skipped). A document type declaration is refused: no entity of a workbook
// part needs one, and refusing it rules out entity expansion.
//
// Each token's raw bytes are available (Raw), so a rewriting caller can copy tokens it does not
// change byte for byte.
//
// Not thread-safe; one thread uses a reader. Views it returns stay valid until the next Next().
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace workbook::xml {

// Fills `buffer` with up to `capacity` bytes: the count read, 0 at the end, -1 on failure.
using ChunkSource = std::function<std::int64_t(char* buffer, std::int64_t capacity)>;

class PullReader {
public:
    enum class Token { StartElement, EndElement, Text, End, Error };

    explicit PullReader(ChunkSource source);

    // The next token. A self-closing element gives StartElement (SelfClosing() true) followed by
    // its EndElement. Comments, processing instructions and the XML declaration come as Text
    // tokens with an empty Text() (their bytes in Raw(), so a rewriting caller loses nothing).
    // After End or Error every call gives the same again.
    Token Next();

    // StartElement / EndElement: the name as written ("x:row") and without its prefix ("row").
    std::string_view QualifiedName() const { return qname_; }
    std::string_view LocalName() const;
    bool SelfClosing() const { return selfClosing_; }

    // StartElement: the decoded value of the attribute whose local name is `local` (the first
    // one), or nullptr.
    const std::string* Attribute(std::string_view local) const;
    // StartElement: every attribute as (qualified name, decoded value), in document order.
    const std::vector<std::pair<std::string, std::string>>& Attributes() const { return attrs_; }

    // Text: the decoded character data (entities resolved, CDATA content included).
    const std::string& Text() const { return text_; }

    // The bytes of the current token as they stand in the input (for a synthesized EndElement
    // of a self-closing element: empty).
    std::string_view Raw() const { return raw_; }

    // Error: what is wrong and where (byte offset).
    const std::string& Error() const { return error_; }

private:
    bool Fill(std::size_t atLeast);
    bool FindFrom(std::size_t from, std::string_view what, std::size_t* at);
    Token Fail(const std::string& what);
    Token ReadMarkup();
    bool ParseAttributes(std::string_view inside);

    ChunkSource source_;
    std::string buffer_;
    std::size_t pos_ = 0;         // start of the unread input in buffer_
    std::uint64_t consumed_ = 0;  // bytes dropped from the front of buffer_
    bool eof_ = false;
    bool pendingEnd_ = false;  // a self-closing element's EndElement is due
    Token last_ = Token::Text;

    std::string qname_;
    bool selfClosing_ = false;
    std::vector<std::pair<std::string, std::string>> attrs_;
    std::string text_;
    std::string_view raw_;
    std::string error_;
};

// Appends `text` to `out` decoded: the five named entities and &#N; / &#xN; references. False
// for an unknown or malformed reference.
bool DecodeEntities(std::string_view text, std::string* out);

// `text` with &, <, > escaped; in attribute values also ", tab, CR and LF.
std::string Escape(std::string_view text, bool attribute = false);

// Local name of a qualified name ("x:c" -> "c").
inline std::string_view LocalPart(std::string_view qualified) {
    const auto colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

}  // namespace workbook::xml
