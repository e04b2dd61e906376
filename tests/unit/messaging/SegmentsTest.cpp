#include "messaging/EditorCounter.h"
#include "messaging/Segments.h"
#include "model/TMailing.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

using namespace messaging;
using testsupport::Contact;

namespace {

struct RuleCase {
    const char* name;
    QString text;
    int count;
    int size;
};
class Rule : public ::testing::TestWithParam<RuleCase> {};
// Latin: one part up to 160 characters, then parts of 153, so 306 = 2 × 153 is two and 307 is
// three. Cyrillic: 70, then parts of 67, so 134 is two and 135 is three. One "ё" or "Ё" switches
// to the Cyrillic sizes. U+0456 and U+20AC keep the Latin ones.
TEST_P(Rule, CountsSegments) {
    const SegmentCount s = SegmentRule(GetParam().text);
    EXPECT_EQ(s.count, GetParam().count);
    EXPECT_EQ(s.size, GetParam().size);
}
const QString kRu = QStringLiteral("ж");
INSTANTIATE_TEST_SUITE_P(
    Boundaries, Rule,
    ::testing::Values(RuleCase{"empty", "", 0, 160},
                      RuleCase{"latin_160", QString(160, 'a'), 1, 160},
                      RuleCase{"latin_161", QString(161, 'a'), 2, 153},
                      RuleCase{"latin_306", QString(306, 'a'), 2, 153},
                      RuleCase{"latin_307", QString(307, 'a'), 3, 153},
                      RuleCase{"russian_70", kRu.repeated(70), 1, 70},
                      RuleCase{"russian_71", kRu.repeated(71), 2, 67},
                      RuleCase{"russian_134", kRu.repeated(134), 2, 67},
                      RuleCase{"russian_135", kRu.repeated(135), 3, 67},
                      RuleCase{"one_yo_makes_cyrillic", QString(69, 'a') + "ё", 1, 70},
                      RuleCase{"capital_yo", QString(70, 'a') + "Ё", 2, 67},
                      RuleCase{"ukrainian_keeps_latin", QString(160, u'\u0456'), 1, 160},
                      RuleCase{"euro_and_guillemets", QString(161, u'\u20AC'), 2, 153}),
    [](const auto& i) { return std::string(i.param.name); });

// The third contact has Status1 = 1 and only a patronymic, so it shows that blacklisted values are
// still measured.
class Widths : public ::testing::Test {
protected:
    void SetUp() override {
        M.Contacts = {
            Contact("+79001112233",
                    {.LName = "Li", .FName = "Anna", .BDate = datetime::EncodeDate(1980, 2, 1)}),
            Contact("+79004445566",
                    {.LName = "Konstantinopolsky", .FName = "Jo", .MName = "Petrovich"}),
            Contact("+79007778899", {.MName = "VeryLongPatronymicOnly", .Status1 = 1})};
    }
    TMailing M;
};

// Kinds 1–5 are surname, first name, patronymic, full name and date. The full name "Jo Petrovich
// Konstantinopolsky" is 30 characters, and a date is 10. The result is made of U+0445, so a text
// measured with it counts as Cyrillic. An unknown kind or no mailing gives "".
TEST_F(Widths, LongestValuePerKindBlacklistedIncluded) {
    EXPECT_EQ(GetInsertWidth(1, &M).size(), 17);
    EXPECT_EQ(GetInsertWidth(2, &M).size(), 4);
    EXPECT_EQ(GetInsertWidth(3, &M).size(), 22);
    EXPECT_EQ(GetInsertWidth(4, &M).size(), 2 + 1 + 9 + 1 + 17);  // FName MName LName
    EXPECT_EQ(GetInsertWidth(5, &M).size(), 10);
    EXPECT_EQ(GetInsertWidth(6, &M), "");
    EXPECT_EQ(GetInsertWidth(2, nullptr), "");
    EXPECT_EQ(GetInsertWidth(2, &M), QString(4, u'\u0445'));
}

TEST_F(Widths, LatinTextWithInsertIsMeasuredAsCyrillic) {
    int cnt = 0, lth = 0;
    EXPECT_EQ(CalculateMesLength("Hi %I", &M, cnt, lth), 7);  // "Hi хххх"
    EXPECT_EQ(cnt, 1);
    EXPECT_EQ(lth, 70);
    EXPECT_EQ(CalculateMesLength("  %FIO  ", &M, cnt, lth), 30);
    TMailing empty;
    EXPECT_EQ(CalculateMesLength("Hi %I", &empty, cnt, lth), 2);  // macro removed, trimmed
    EXPECT_EQ(lth, 160);
}

TEST(CalculateMesLength2, MacrosCountAsNothing) {
    EXPECT_EQ(CalculateMesLength2("Здравствуйте, %I!"), 1);
    // Pairs of adjacent blanks vanish before the macro markers go, so blanks on both sides of
    // a macro stay: " %I " keeps two blanks (162 -> 2 segments), "  " alone vanishes.
    EXPECT_EQ(CalculateMesLength2(QString(80, 'a') + "  " + QString(80, 'a')), 1);
    EXPECT_EQ(CalculateMesLength2(QString(80, 'a') + " %I " + QString(80, 'a')), 2);
    // Of three blanks one pair vanishes, so 80 + 1 + 79 = 160 fits one part.
    EXPECT_EQ(CalculateMesLength2(QString(80, 'a') + "   " + QString(79, 'a')), 1);
    EXPECT_EQ(CalculateMesLength2(""), 0);
}

struct CleanCase {
    const char* name;
    QString in;
    int caretIn;
    QString out;
    int caretOut;
};
class Clean : public ::testing::TestWithParam<CleanCase> {};
// Quotes, CR and LF are removed and a tab becomes a blank. A run of blanks is cut down so that 2
// and 4 give 1 and 8 gives 2. The caret moves back by what was removed before it and is clamped to
// the new length: "a    b" with caret 6 gives 3.
TEST_P(Clean, Text) {
    int caret = GetParam().caretIn;
    EXPECT_EQ(CleanEditorText(GetParam().in, &caret), GetParam().out);
    EXPECT_EQ(caret, GetParam().caretOut);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, Clean,
    ::testing::Values(CleanCase{"quote_leaves_no_trace", "ab\"c", 3, "abc", 2},
                      CleanCase{"enter_leaves_no_trace", "ab\r\nc", 4, "abc", 2},
                      CleanCase{"four_blanks_one", "a    b", 6, "a b", 3},
                      CleanCase{"tab_is_blank", "a\t b", 3, "a b", 2},
                      CleanCase{"eight_blanks_two", "a        b", 0, "a  b", 0},
                      CleanCase{"caret_past_end_clamped", "x", 9, "x", 1}),
    [](const auto& i) { return std::string(i.param.name); });

struct CounterCase {
    const char* name;
    QString text;
    int length, count, rest;
    QString caption;
};
class Counter : public ::testing::TestWithParam<CounterCase> {};
// Rest is what is left to the end of the current segment. 160 − 5 = 155, 2 × 153 − 161 = 145, 70 −
// 6 = 64 and 2 × 67 − 71 = 63. An empty text gives zeros.
TEST_P(Counter, CaptionAndRest) {
    const CounterCase& c = GetParam();
    const EditorCounter e = MeasureEditorText(c.text, nullptr);
    EXPECT_EQ(e.Length, c.length);
    EXPECT_EQ(e.Count, c.count);
    EXPECT_EQ(e.Rest, c.rest);
    EXPECT_EQ(e.Caption, c.caption);
}
INSTANTIATE_TEST_SUITE_P(Cases, Counter,
                         ::testing::Values(CounterCase{"hello", "Hello", 5, 1, 155,
                                                       " Текст сообщения (5/155 симв. 1 СМС): "},
                                           CounterCase{"latin_161", QString(161, 'a'), 161, 2, 145,
                                                       " Текст сообщения (161/145 симв. 2 СМС): "},
                                           CounterCase{"privet", "Привет", 6, 1, 64,
                                                       " Текст сообщения (6/64 симв. 1 СМС): "},
                                           CounterCase{"russian_71", kRu.repeated(71), 71, 2, 63,
                                                       " Текст сообщения (71/63 симв. 2 СМС): "},
                                           CounterCase{"empty", "", 0, 0, 0,
                                                       " Текст сообщения (0/0 симв. 0 СМС): "}),
                         [](const auto& i) { return std::string(i.param.name); });

// The hint quotes the text as typed, while StoredText is trimmed. Filled is false when only blanks
// remain.
TEST(Counter, HintStoredTextAndColour) {
    EditorCounter e = MeasureEditorText(" Hello ", nullptr);
    EXPECT_EQ(e.Hint, " Hello  ( длина:5 симв. 1 СМС, осталось 155 симв. до конца сегмента)");
    EXPECT_EQ(e.StoredText, "Hello");
    EXPECT_TRUE(e.Filled);
    EXPECT_FALSE(MeasureEditorText("   ", nullptr).Filled);
}

// The button text " %I " goes in at position 5 and the caret lands before its trailing blank: 5 +
// 4 − 1 = 8. A position past the end appends, and an unknown tag inserts nothing. AppendTemplate
// joins with one blank.
TEST(MacroButtons, InsertAtCaretAndPlaceCaretBeforeTrailingBlank) {
    int caret = -1;
    EXPECT_EQ(InsertMacro("Hello!", 0, 5, 2, &caret), "Hello %I !");
    EXPECT_EQ(caret, 5 + 4 - 1);
    EXPECT_EQ(InsertMacro("", 0, 0, 4, &caret), " %FIO ");
    EXPECT_EQ(caret, 5);
    EXPECT_EQ(InsertMacro("ab", 3, 9, 1, &caret), "ab %F ");  // past the end: appended
    EXPECT_EQ(InsertMacro("ab", 0, 1, 9, &caret), "ab");      // unknown tag inserts nothing
    EXPECT_EQ(MacroButtonText(5), " %D ");
    EXPECT_EQ(AppendTemplate("Hi", "%I, с днем рожения!"), "Hi %I, с днем рожения!");
}

}  // namespace
