// The shared text, number, date, code-page and sort rules every subsystem relies on.
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "libs/common/E12Codec.h"
#include "model/Cp1251.h"
#include "model/DateTime.h"
#include "model/LineList.h"
#include "model/Numbers.h"
#include "model/StableSort.h"
#include "model/TextRules.h"
#include "tests/support/TestSupport.h"

namespace {

// The name feeds the generator lambda at the end of the suite, so each case's name becomes its
// test name and must be unique and made only of letters, digits and underscores.
struct SplitCase {
    const char* name;
    QString in;
    QChar delimiter;
    QStringList out;
};
class SplitDelimited : public ::testing::TestWithParam<SplitCase> {};
// The whole returned list is compared, so the item count matters: a trailing delimiter must add an
// empty last item, while empty input gives no items at all.
TEST_P(SplitDelimited, splits) {
    EXPECT_EQ(text::SplitDelimited(GetParam().in, GetParam().delimiter), GetParam().out);
}
// Blanks, tabs and line breaks split items just as the delimiter does, but a run of blanks next to
// a delimiter makes only one split. Quotes group text that holds delimiters or blanks, a doubled
// quote inside them yields one quote, and text right after a closing quote starts a new item.
INSTANTIATE_TEST_SUITE_P(
    Rules, SplitDelimited,
    ::testing::Values(
        SplitCase{"plain", "a=1;b=2", u';', {"a=1", "b=2"}},
        SplitCase{"blanks_split_too", "a b;c", u';', {"a", "b", "c"}},
        SplitCase{"blank_runs_around_delimiter_count_once", "a ;  b", u';', {"a", "b"}},
        SplitCase{"trailing_delimiter_gives_empty_item", "a;b;", u';', {"a", "b", ""}},
        SplitCase{"empty_between_delimiters", "a;;b", u';', {"a", "", "b"}},
        SplitCase{"quotes_group", "\"a b;c\";d", u';', {"a b;c", "d"}},
        SplitCase{"doubled_quote", "\"say \"\"hi\"\"\"", u';', {"say \"hi\""}},
        SplitCase{"unclosed_quote_runs_to_end", "\"ab;c", u';', {"ab;c"}},
        SplitCase{"text_after_closing_quote_is_next_item", "\"ab\"cd;e", u';', {"ab", "cd", "e"}},
        SplitCase{"tabs_and_newlines_split", "a\tb\r\nc", u',', {"a", "b", "c"}},
        SplitCase{"leading_blanks_skipped", "   x", u':', {"x"}},
        SplitCase{"empty", "", u';', {}},
        SplitCase{"colon_fields", "1:2:++", u':', {"1", "2", "++"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(TextRules, TrimRemovesControlCharactersAndBlanks) {
    // The trailing \x01 goes along with the blanks, but the inner blank in "ab c" stays; text made
    // only of blanks trims to an empty string.
    EXPECT_EQ(text::Trim(QString(" \t\r\nab c\x01 ")), QString("ab c"));
    EXPECT_EQ(text::Trim(QString("   ")), QString());
}

TEST(TextRules, LinesRoundTripWithCrLf) {
    // CR LF, LF and a lone CR each end a line. A final terminator adds no empty line, but an empty
    // line between two terminators is kept.
    EXPECT_EQ(text::SplitLines("a\r\nb\nc\rd\r\n"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(text::SplitLines("a\r\n\r\nb"), QStringList({"a", "", "b"}));
    // Every line, the last included, ends with CR LF, so joining and then splitting gives the same
    // list.
    EXPECT_EQ(text::JoinLines({"a", "b"}), QString("a\r\nb\r\n"));
    EXPECT_EQ(text::JoinLines({}), QString());
}

TEST(TextRules, NameValueSplitsAtTheFirstEquals) {
    // hasEquals tells "a=" (equals, empty value) apart from "abc" (no equals); without an equals
    // sign both name and value are empty, and the line is not taken as a name.
    const struct { const char* line; const char* name; const char* value; bool eq; } cases[] = {
        {"a=b", "a", "b", true},        {"a=b=c", "a", "b=c", true}, {"=b", "", "b", true},
        {"a=", "a", "", true},          {"abc", "", "", false},      {"", "", "", false},
    };
    for (const auto& c : cases) {
        const text::NameValue nv = text::SplitNameValue(QString::fromUtf8(c.line));
        EXPECT_EQ(nv.name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(nv.value, QString::fromUtf8(c.value)) << c.line;
        EXPECT_EQ(nv.hasEquals, c.eq) << c.line;
    }
}

TEST(LineList, NameValueLookupIgnoresCase) {
    LineList l;
    // Row 1 has name "name" and value "a=b", since only the first equals sign splits; "plain" has
    // no equals, so it has no name.
    l.SetText("Phone=1\r\nname=a=b\r\nplain");
    EXPECT_EQ(l.IndexOfName("NAME"), 1);
    EXPECT_EQ(l.Value("name"), QString("a=b"));
    EXPECT_EQ(l.IndexOfName("plain"), -1);
    // The name matches case-insensitively, and the whole row is rewritten with the name as passed,
    // so "Phone=1" becomes "phone=2". An unknown name is appended as a new row.
    l.SetValue("phone", "2");
    EXPECT_EQ(l[0], QString("phone=2"));
    l.SetValue("new", "x");
    EXPECT_EQ(l.Text(), QString("phone=2\r\nname=a=b\r\nplain\r\nnew=x\r\n"));
    EXPECT_EQ(l.IndexOf("PLAIN"), 2);
}

TEST(LineList, KeepsAttachedObjects) {
    LineList l;
    // Object<int> gives the pointer attached to a row, or null for a row added without one.
    // Deleting row 0 moves "y" up, so index 0 then has no object.
    l.AddObject("x", std::make_shared<int>(7));
    l.Add("y");
    EXPECT_EQ(*l.Object<int>(0), 7);
    EXPECT_EQ(l.Object<int>(1), nullptr);
    l.Delete(0);
    EXPECT_EQ(l.Object<int>(0), nullptr);
}

TEST(Numbers, RoundsHalfToEven) {
    // Only exact halves go to the even neighbour (12.5 to 12, 13.5 to 14, -2.5 to -2); anything
    // else rounds to the nearest value.
    EXPECT_EQ(numbers::RoundHalfEven(12.5), 12);
    EXPECT_EQ(numbers::RoundHalfEven(13.5), 14);
    EXPECT_EQ(numbers::RoundHalfEven(-2.5), -2);
    EXPECT_EQ(numbers::RoundHalfEven(2.6), 3);
}

TEST(Numbers, DecimalTextRoundsHalfAwayAndDropsTrailingZeros) {
    // The decimal separator is a comma. Halves round away from zero (0.125 to "0,13", 2.5 with no
    // decimals to "3"), trailing zeros go along with the comma, and a result that rounds to zero
    // drops its sign (-0.001 gives "0"). 1.955 has no exact double, yet it must still give "1,96".
    const struct { double v; int decimals; const char* text; } cases[] = {
        {0.5, 2, "0,5"},   {100, 2, "100"},    {0.125, 2, "0,13"}, {-0.125, 2, "-0,13"},
        {1.955, 2, "1,96"}, {-0.001, 2, "0"},  {2.5, 0, "3"},      {12.3456, 3, "12,346"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbers::DecimalText(c.v, c.decimals), QString::fromUtf8(c.text)) << c.v;
}

TEST(Numbers, IntegerAndFlagTexts) {
    int v = 0;
    EXPECT_TRUE(numbers::TextToInt("-15", &v));
    EXPECT_EQ(v, -15);
    EXPECT_TRUE(numbers::TextToInt(" 7", &v));
    // A leading "$" reads the rest as hexadecimal: "$1F" is 1·16 + 15 = 31.
    EXPECT_TRUE(numbers::TextToInt("$1F", &v));
    EXPECT_EQ(v, 31);
    // A leading blank is allowed but a trailing one is not. Fractions, letters, a lone sign and
    // 2147483648 (one past the 32-bit maximum) fail, while the 32-bit minimum is accepted.
    for (const char* bad : {"", "7 ", "1.5", "abc", "2147483648", "-"})
        EXPECT_FALSE(numbers::TextToInt(bad, &v)) << bad;
    EXPECT_TRUE(numbers::TextToInt("-2147483648", &v));

    bool b = false;
    // Any integer text is a flag, and every nonzero value, -1 or 5, is true. "FALSE" is read
    // without regard to case, while empty text and other words fail.
    EXPECT_TRUE(numbers::TextToBool("-1", &b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(numbers::TextToBool("FALSE", &b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(numbers::TextToBool("5", &b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(numbers::TextToBool("", &b));
    EXPECT_FALSE(numbers::TextToBool("yes", &b));
}

TEST(DateTime, DayCountsAndTexts) {
    // Day 0 is 30.12.1899, so 31.12 is day 1 and 1.1.1900 is day 2.
    EXPECT_EQ(datetime::EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(datetime::EncodeDate(1900, 1, 1), 2.0);
    const TDateTime dt = datetime::EncodeDate(2014, 12, 31) + datetime::EncodeTime(18, 5, 0);
    // Day and month are zero-padded but the hour is not ("8:00:01"), and a value with no time
    // fraction prints as the date alone.
    EXPECT_EQ(datetime::DateTimeToText(dt), QString("31.12.2014 18:05:00"));
    EXPECT_EQ(datetime::DateTimeToText(datetime::EncodeDate(2014, 3, 5)), QString("05.03.2014"));
    EXPECT_EQ(datetime::DateTimeToText(datetime::EncodeDate(2014, 3, 5) +
                                       datetime::EncodeTime(8, 0, 1)),
              QString("05.03.2014 8:00:01"));
    EXPECT_EQ(datetime::DateToText(0), QString("30.12.1899"));
}

TEST(DateTime, ReadsDateOrDateWithTime) {
    TDateTime v = -1;
    // The date may stand alone or carry a time. Day, month and hour need no padding, and missing
    // seconds read as zero, so "7:05" prints back as "7:05:00".
    ASSERT_TRUE(datetime::TextToDateTime("05.03.2014", &v));
    EXPECT_EQ(v, datetime::EncodeDate(2014, 3, 5));
    ASSERT_TRUE(datetime::TextToDateTime("31.12.2014 18:05:00", &v));
    EXPECT_EQ(datetime::DateTimeToText(v), QString("31.12.2014 18:05:00"));
    ASSERT_TRUE(datetime::TextToDateTime("1.2.2020 7:05", &v));
    EXPECT_EQ(datetime::DateTimeToText(v), QString("01.02.2020 7:05:00"));
    // These fail on day 32, year-first order, hour 25, trailing text and 29 February of the
    // non-leap year 2015.
    for (const char* bad : {"", "32.01.2014", "2014-03-05", "05.03.2014 25:00:00", "05.03.2014x",
                            "29.02.2015", "abc"})
        EXPECT_FALSE(datetime::TextToDateTime(bad, &v)) << bad;
    // TextToDate takes only a date, so text with a time part fails it.
    EXPECT_FALSE(datetime::TextToDate("05.03.2014 10:00:00", &v));
    // Every second of a day survives text and back.
    for (int s = 0; s < 86400; s += 37) {
        // A second is 1/86400 of a day. Steps of 37 seconds on a leap day mix many hours, minutes
        // and seconds, and ASSERT stops at the first mismatch instead of reporting thousands.
        const TDateTime x = datetime::EncodeDate(2020, 2, 29) + s / 86400.0;
        ASSERT_TRUE(datetime::TextToDateTime(datetime::DateTimeToText(x), &v));
        ASSERT_EQ(datetime::DateTimeToText(v), datetime::DateTimeToText(x));
        ASSERT_NEAR(v, x, 1e-9);
    }
}

TEST(Cp1251, RoundTripsCyrillicAndMarksTheRest) {
    // Each of these characters maps to one byte, so the byte count equals the character count and
    // decoding gives back the same text.
    const QString s = "Привет, Ёж №5 «x»";
    bool lossless = false;
    const QByteArray bytes = cp1251::Encode(s, &lossless);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(bytes.size(), s.size());
    EXPECT_EQ(cp1251::Decode(bytes), s);
    EXPECT_EQ(cp1251::Encode(QString("€ і Ї"), &lossless), QByteArray("\x88 \xb3 \xaf"));
    EXPECT_TRUE(lossless);
    // A character with no byte in the code page becomes "?" and clears lossless.
    EXPECT_EQ(cp1251::Encode(QString("a\u4e2db"), &lossless), QByteArray("a?b"));
    EXPECT_FALSE(lossless);
    EXPECT_FALSE(cp1251::CanEncode(QString::fromUtf8("\xF0\x9F\x98\x80")));
    // Text longer than 255 characters is cut to 255.
    EXPECT_EQ(cp1251::ShortText(QString(300, u'я')).size(), 255);
}

TEST(E12Core, ShiftFromKeyWord) {
    // "QRT-Лунастемов" decides; the rest of the key does not.
    const std::u16string key = u"QRT-Лунастемов 8 зеркальщик qrt";
    // Only the first word of the key counts: leading blanks and anything after a comma or blank
    // change nothing, and an empty or blank key sums to 0.
    EXPECT_EQ(e12::KeySum(key), e12::KeySum(u"  QRT-Лунастемов,zzz"));
    EXPECT_EQ(e12::KeySum(u""), 0);
    EXPECT_EQ(e12::KeySum(u"   "), 0);
    EXPECT_EQ(*e12::Shift(u"", 2), 0);
    // A divisor of 0 returns no value instead of dividing.
    EXPECT_FALSE(e12::Shift(u"abc", 0).has_value());
    // 195 mod 34 = 25; 25 / 2 = 12.5 rounds to the even 12.
    EXPECT_EQ(*e12::Shift(std::u16string(1, char16_t(195)), 2), 12);
    // Same rule as the line above: 67 mod 34 = 33 and 16.5 goes to 16; 41 gives 7 and 3.5 goes to
    // 4; 39 gives 5 and 2.5 goes to 2.
    EXPECT_EQ(*e12::Shift(std::u16string(1, char16_t(34 + 33)), 2), 16);
    EXPECT_EQ(*e12::Shift(std::u16string(1, char16_t(34 + 7)), 2), 4);
    EXPECT_EQ(*e12::Shift(std::u16string(1, char16_t(34 + 5)), 2), 2);
}

TEST(E12Core, EncodeDecodeWrapAndTrim) {
    const std::u16string src = u"\u0003Привет  ";
    const auto enc = e12::EncodeWithShift(src, 5);
    EXPECT_EQ(enc.substr(0, 3), u"E12");
    EXPECT_EQ(enc[3], char16_t(0xFFFE));  // 3 - 5 wraps to the top
    // The leading control character comes back and is trimmed by the decoder.
    EXPECT_EQ(e12::DecodeWithShift(enc, 5), u"Привет");
    // Each "E12" marker is dropped, even one in the middle, so with shift 0 the pieces join to
    // "abc".
    EXPECT_EQ(e12::DecodeWithShift(u"E12abE12c", 0), u"abc");
}

// The order a stable sort must give, reached another way: by key, then by first position.
std::vector<int> ByKeyThenPosition(const QStringList& keys, bool descending) {
    // Sorting the indices with position as the tie-break gives the order a stable sort must
    // produce, without relying on std::sort being stable.
    std::vector<int> order(static_cast<std::size_t>(keys.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        // Descending reverses only the key comparison; ties still go by ascending position, so
        // equal keys keep their input order either way.
        if (keys[a] != keys[b]) return descending ? keys[b] < keys[a] : keys[a] < keys[b];
        return a < b;
    });
    return order;
}

TEST(StableSort, equalKeysKeepTheirOrderBothWays) {
    QRandomGenerator rng(17);
    for (int round = 0; round < 200; ++round) {
        QStringList keys;
        // n may be 0, so empty lists are covered, and the fixed seed 17 replays the same 200 lists
        // each run.
        const int n = static_cast<int>(rng.bounded(0, 40));
        for (int i = 0; i < n; ++i) keys << QString::number(rng.bounded(0, 8));  // many ties
        for (const bool descending : {false, true})
            EXPECT_EQ(model::StableOrder(keys, descending), ByKeyThenPosition(keys, descending))
                << keys.join(',').toStdString() << (descending ? " down" : " up");
    }
}

TEST(StableSort, OrdinalTextOrderBothWays) {
    const QStringList keys = {"13.12.2026 9:00:00", "02.01.2027 1:00:00", "b", "B", "b",
                              "13.12.2026 10:00:00"};
    const std::vector<int> up = model::StableOrder(keys, false);
    // Keys compare as plain text: "02.01.2027" comes before "13.12.2026", "…10:00:00" comes before
    // "…9:00:00" because '1' < '9', and "B" comes before "b".
    EXPECT_EQ(up, (std::vector<int>{1, 5, 0, 3, 2, 4}));  // dates as text; equal keys in order
    const std::vector<int> down = model::StableOrder(keys, true);
    // Descending reverses the keys, but the equal "b" keys at 2 and 4 still stay in order.
    EXPECT_EQ(down, (std::vector<int>{2, 4, 3, 0, 5, 1}));
    EXPECT_TRUE(model::StableOrder({}, true).empty());
}

}  // namespace
