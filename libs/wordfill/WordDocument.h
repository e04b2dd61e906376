#pragma once
// A Word 2003 XML (WordprocessingML) document whose text can be searched and replaced the way
// the word processor's "replace all" does it.
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "libs/wordfill/PairsText.h"

namespace wordfill {

class WordDocument {
public:
    // Reads a WordprocessingML file (any encoding pugixml detects). False, with a message in
    // *error, when the file cannot be read or is not such a document.
    bool Load(const std::string& path, std::string* error);
    // The same for a document held in memory; `source` names it in messages.
    bool LoadBuffer(const void* data, std::size_t size, const std::string& source,
                    std::string* error);

    // For each pair in order, replaces every occurrence of its name in the document's text by
    // its value and returns the number of replacements. Matching runs over the text of each
    // paragraph as the reader sees it: the text of adjacent runs is joined first, so a
    // placeholder whose characters were split into differently formatted runs is still found;
    // tabs, breaks, fields and pictures between runs end the text a name can match. The value
    // takes the formatting of the run where the name began. Replacement goes on after the
    // inserted value, so a value is never searched again for the same name, but a value holding
    // a later pair's name is replaced when that pair's turn comes.
    //
    // Values: a tab stays a tab; a vertical tab, form feed, U+2028 or U+2029 becomes a line
    // break of the document; other control characters, which XML cannot carry, are dropped.
    int Fill(const std::vector<Pair>& pairs);

    // Writes the document as UTF-8 over `path`. False, with a message in *error, on failure.
    bool Save(const std::string& path, std::string* error);
    // The UTF-8 text Save writes.
    std::string Serialised();

private:
    std::string Qualified(const char* local) const { return prefix_ + local; }
    bool Accept(const pugi::xml_parse_result& parsed, const std::string& source,
                std::string* error);
    void WriteBack(pugi::xml_node t, const std::string& text);

    pugi::xml_document doc_;
    std::string prefix_;  // prefix of the WordprocessingML namespace with its colon, e.g. "w:"
};

}  // namespace wordfill
