#include "messaging/webcall/BodyDecoding.h"

#include "tests/support/TestSupport.h"

TEST(Charset, ReadFromContentType) {
    EXPECT_EQ(webcall::CharsetOf("text/plain; charset=windows-1251"), "windows-1251");
    EXPECT_EQ(webcall::CharsetOf("text/html;Charset=\"KOI8-R\";x=1"), "koi8-r");
    EXPECT_EQ(webcall::CharsetOf("text/plain"), "");
    EXPECT_EQ(webcall::CharsetOf(""), "");
}

TEST(AnswerBody, DecodedByItsCharset) {
    // "Привет" in Windows-1251.
    const std::string cp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
    EXPECT_EQ(webcall::DecodeBody(cp1251, "text/plain; charset=windows-1251"), u"Привет");
    EXPECT_EQ(webcall::DecodeBody("\xEF\xBB\xBFПривет", "text/plain"), u"Привет");
    EXPECT_EQ(webcall::DecodeBody("Привет", "text/plain; charset=no-such-charset"), u"Привет");
    // Broken UTF-8 still gives text, one replacement character per bad byte.
    EXPECT_EQ(webcall::DecodeBody("a\xFF"
                                  "b",
                                  ""),
              u"a\uFFFDb");
    // An incomplete last unit of a UTF-16 answer becomes a replacement character.
    EXPECT_EQ(webcall::DecodeBody(std::string_view("A\0B", 3), "text/plain; charset=utf-16le"),
              u"A\uFFFD");
}
