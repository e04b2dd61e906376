// Feeds arbitrary bytes as a template to the Word 2003 XML filling. Whatever the template, a
// document that loads must come out of the filling as well-formed XML that loads again.
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>

#include "libs/wordfill/PairsText.h"
#include "libs/wordfill/WordDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<wordfill::Pair> pairs = wordfill::ParsePairs(
        u"[No]=42\r\n[A]=x\vy\tz\u2028\r\n[=]]\r\na=\r\n]=&<\"'\u0001\uFFFF\r\nw:t=<w:t>\r\n"
        u"[ClientName]=Иванов [No]");
    wordfill::WordDocument document;
    std::string error;
    if (!document.LoadBuffer(data, size, "fuzz", &error)) return 0;
    document.Fill(pairs);
    const std::string text = document.Serialised();
    wordfill::WordDocument again;
    if (!again.LoadBuffer(text.data(), text.size(), "filled", &error)) __builtin_trap();
    return 0;
}
