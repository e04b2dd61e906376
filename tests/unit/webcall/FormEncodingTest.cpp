/*
 * Tests how request text becomes a form body. ParseRequestText turns lines into name/value pairs,
 * EncodeForm percent-encodes them and joins them with '&', and SplitCompoundLines breaks the value
 * of chosen fields into further fields. The parser's output feeds both of the others.
 */
#include "messaging/webcall/FormEncoding.h"

#include "tests/support/TestSupport.h"

using webcall::FormField;

namespace {

// Turns a brace list into a vector, so EXPECT_EQ can compare it with the parser's result.
std::vector<FormField> Fields(std::initializer_list<FormField> f) { return f; }

}  // namespace

TEST(RequestText, LinesSplitAtFirstEqualsSign) {
    // CRLF and LF both end a line and blank lines are dropped. Only the first '=' splits, so
    // "passwd=a=b" gives "a=b", and a line with no '=' gives an empty value.
    EXPECT_EQ(webcall::ParseRequestText(u"login=demo\r\npasswd=a=b\r\n\r\nempty=\r\nbare"),
              Fields({{"login", "demo"}, {"passwd", "a=b"}, {"empty", ""}, {"bare", ""}}));
    EXPECT_EQ(webcall::ParseRequestText(u"a=1\nb=2"), Fields({{"a", "1"}, {"b", "2"}}));
    EXPECT_TRUE(webcall::ParseRequestText(u"").empty());
}

TEST(RequestText, CyrillicTravelsAsUtf8) {
    const auto fields = webcall::ParseRequestText(u"txt=Привет");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].second, "Привет");
    // Each Cyrillic letter is two UTF-8 bytes, so six letters give twelve %XX groups.
    EXPECT_EQ(webcall::EncodeForm(fields), "txt=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82");
}

TEST(FormBody, NoValueCanAddAParameter) {
    const auto body = webcall::EncodeForm(
        webcall::ParseRequestText(u"txt=50% & more+less=1;2\r\nto=79001234567;"));
    // Space, '%', '&', '+', '=' and ';' are all encoded, and a space becomes %20 rather than '+'.
    // No value can therefore end its parameter or start a new one.
    EXPECT_EQ(body, "txt=50%25%20%26%20more%2Bless%3D1%3B2&to=79001234567%3B");
    // Letters, digits and "-._~" stay as they are, while '/' is encoded.
    EXPECT_EQ(webcall::PercentEncode("aZ09-._~ /"), "aZ09-._~%20%2F");
}

struct CompoundCase {
    const char* name;
    std::vector<FormField> in;
    std::vector<webcall::CompoundLine> rules;
    std::vector<FormField> out;
};

class CompoundLines : public ::testing::TestWithParam<CompoundCase> {};

TEST_P(CompoundLines, SplitOnlyExpectedNames) {
    EXPECT_EQ(webcall::SplitCompoundLines(GetParam().in, GetParam().rules), GetParam().out);
}

// A field is split only when a rule names it. Text up to the next expected name stays in the
// value, as in "p&q". A field with no rule, such as "mes", is never touched, and expected names
// absent from the value are simply skipped.
INSTANTIATE_TEST_SUITE_P(
    Gateways, CompoundLines,
    ::testing::Values(CompoundCase{"status_line",
                                   {{"user", "u&password=p&id=7"}},
                                   {{"user", {"password", "id"}}},
                                   {{"user", "u"}, {"password", "p"}, {"id", "7"}}},
                      CompoundCase{"ampersand_in_password_stays",
                                   {{"user", "u&password=p&q&id=7"}},
                                   {{"user", {"password", "id"}}},
                                   {{"user", "u"}, {"password", "p&q"}, {"id", "7"}}},
                      CompoundCase{
                          "message_text_never_split",
                          {{"mes", "a&fmt=2"}, {"sender", "Demo&fmt=1&cost=3"}},
                          {{"sender", {"fmt", "cost"}}},
                          {{"mes", "a&fmt=2"}, {"sender", "Demo"}, {"fmt", "1"}, {"cost", "3"}}},
                      CompoundCase{"missing_trailing_name",
                                   {{"login", "l&id=5"}},
                                   {{"login", {"psw", "phone", "id"}}},
                                   {{"login", "l"}, {"id", "5"}}}),
    [](const auto& i) { return std::string(i.param.name); });
