// Search texts and matching, match navigation, sort order and direction of the list tools.
#include "model/ListSearch.h"
#include "tests/support/TestSupport.h"

#include <QRandomGenerator>

namespace {

using listsearch::SearchText;

// One parsed search: the raw input, the mode read from its marks, and the text left after marks
// and blanks are handled.
struct ModeCase {
    const char* name;
    QString in;
    SearchText::Mode mode;
    QString text;
};
class ParseSearch : public ::testing::TestWithParam<ModeCase> {};
TEST_P(ParseSearch, readsModeAndText) {
    const SearchText s = listsearch::ParseSearch(GetParam().in);
    EXPECT_EQ(s.mode, GetParam().mode);
    EXPECT_EQ(s.text, GetParam().text);
}
// Cases: a leading '>' or trailing '<' means Greater, and a leading '<' or trailing '>' means
// Less; when both kinds of mark appear, Less wins. The text is trimmed and upper-cased. In a
// comparison mode the remaining inner marks are removed (" >a<b " gives "AB"), but in Contains
// mode they stay (giving "A>B").
INSTANTIATE_TEST_SUITE_P(
    Modes, ParseSearch,
    ::testing::Values(ModeCase{"greater_prefix", ">5", SearchText::Greater, "5"},
                      ModeCase{"greater_suffix", "5<", SearchText::Greater, "5"},
                      ModeCase{"less_prefix", "<5", SearchText::Less, "5"},
                      ModeCase{"less_suffix", "5>", SearchText::Less, "5"},
                      ModeCase{"less_wins", "<5<", SearchText::Less, "5"},
                      ModeCase{"both_marks_less_wins", ">5>", SearchText::Less, "5"},
                      ModeCase{"inner_marks_removed", " >a<b ", SearchText::Greater, "AB"},
                      ModeCase{"contains_upper_cased", "  ива ", SearchText::Contains, "ИВА"},
                      ModeCase{"inner_mark_stays_in_contains", "a>b", SearchText::Contains, "A>B"}),
    [](const auto& i) { return std::string(i.param.name); });

// Parses the search text and tests one row against it, the way the list tools do.
bool Matches(const QString& search, const QString& caption, const QStringList& subItems) {
    return listsearch::RowMatches(listsearch::ParseSearch(search), caption, subItems);
}

// In Contains mode a row matches when the upper-cased search text occurs in any upper-cased
// sub-item, or in the caption as stored.
TEST(RowMatches, containsComparesSubItemsUpperCasedAndCaptionAsStored) {
    EXPECT_TRUE(Matches("ива", "+79001234567", {"Иванов Иван", "1"}));
    EXPECT_TRUE(Matches("ИВА", "+79001234567", {"иванов", "1"}));
    EXPECT_FALSE(Matches("ива", "+79001234567", {"Петров", "2"}));
    // The caption is not upper-cased: a lower-case e-mail caption is not found by its text.
    EXPECT_FALSE(Matches("mail", "mail@x.ru", {"Петров", "2"}));
    EXPECT_TRUE(Matches("MAIL", "MAIL@X.RU", {"Петров", "2"}));
    // The hidden row number is a sub-item too.
    EXPECT_TRUE(Matches("1", "+7", {"Петров", "10"}));
    EXPECT_FALSE(Matches("1", "+7", {"Петров", "2"}));
}

// Comparisons run by code-unit order, not by value: "50" is above "5" because it extends it. A row
// passes when its caption or any of its sub-items passes.
TEST(RowMatches, comparisonModesAreOrdinal) {
    EXPECT_TRUE(Matches(">5", "6", {}));
    EXPECT_TRUE(Matches("5<", "50", {}));
    EXPECT_FALSE(Matches(">5", "5", {}));
    EXPECT_FALSE(Matches(">5", "+79", {"1", "2"}));  // '+' and digits below '5'
    EXPECT_TRUE(Matches(">5", "+79", {"Петров"}));   // Cyrillic is above every digit
    EXPECT_TRUE(Matches("<5", "+79", {}));
    // "5>" means Less: "Б" is not below "5", but the sub-item "10" is.
    EXPECT_TRUE(Matches("5>", "Б", {"10"}));
    EXPECT_FALSE(Matches("<5", "Б", {"Я"}));
    // In "greater" the caption is compared as stored, in "less" upper-cased.
    EXPECT_TRUE(Matches(">Z", "a", {}));
    EXPECT_FALSE(Matches("<B", "b", {}));
    EXPECT_TRUE(Matches("<B", "a", {}));
}

// FindMatches asks the accessor for rows 0 to n-1, and the accessor points to each row's caption
// and sub-items. Row 0 matches twice but is listed once.
TEST(FindMatches, listsMatchingRowsOnceAscending) {
    const QStringList captions{"+79001", "+79002", "+79003"};
    const QList<QStringList> subs{{"Иванов", "ива"}, {"Петров"}, {"Сиваков"}};
    const auto found = listsearch::FindMatches(
        listsearch::ParseSearch("ива"), 3, [&](int i, const QString*& c, const QStringList*& s) {
            c = &captions[i];
            s = &subs[i];
        });
    EXPECT_EQ(found, (QList<int>{0, 2}));
}

// GetNearestIndex gives the position of the first match strictly after the focused row, wrapping
// to 0. GetNearestIndex1 gives the position of the last match strictly before it, wrapping to the
// end. For example, focused 5 gives next 1 (row 7) and previous 0 (row 3).
TEST(MatchNavigation, nextAndPreviousWrapAround) {
    const QList<int> m{3, 7, 12};
    struct Case {
        int focused;
        int next;
        int previous;
    } cases[] = {{-1, 0, 2}, {0, 0, 2}, {3, 1, 2}, {5, 1, 0}, {7, 2, 0}, {12, 0, 1}, {20, 0, 2}};
    for (const auto& k : cases) {
        EXPECT_EQ(listsearch::GetNearestIndex(m, k.focused), k.next) << k.focused;
        EXPECT_EQ(listsearch::GetNearestIndex1(m, k.focused), k.previous) << k.focused;
    }
    // With a single match both searches wrap back to it, and with no matches they give -1.
    EXPECT_EQ(listsearch::GetNearestIndex({4}, 4), 0);
    EXPECT_EQ(listsearch::GetNearestIndex1({4}, 4), 0);
    EXPECT_EQ(listsearch::GetNearestIndex({}, 4), -1);
    EXPECT_EQ(listsearch::GetNearestIndex1({}, 4), -1);
}

// Column 0 gives the caption, column 1 joins the name and the number with '=', column 2 gives the
// last text, and any other column gives an empty key.
TEST(SortKey, columns) {
    EXPECT_EQ(listsearch::SortKey(0, "+7", "Иванов", 40, "3"), "+7");
    EXPECT_EQ(listsearch::SortKey(1, "+7", "Иванов", 40, "3"), "Иванов=40");
    EXPECT_EQ(listsearch::SortKey(2, "+7", "Иванов", 40, "3"), "3");
    EXPECT_EQ(listsearch::SortKey(3, "+7", "Иванов", 40, "3"), "");
}

// What the neighbour-exchange sort gives: the reference the fast sort must equal.
std::vector<int> BubbleOrder(const QStringList& keys) {
    // Starts from the identity order. Two or more keys whose first is not above their last sort
    // descending; everything else sorts ascending. It makes n-1 passes of neighbour swaps,
    // swapping only on strict order, so equal keys keep their input order.
    std::vector<int> order(static_cast<std::size_t>(keys.size()));
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    const bool down = keys.size() >= 2 && keys.first() <= keys.last();
    for (qsizetype pass = 0; pass + 1 < keys.size(); ++pass)
        for (std::size_t i = 0; i + 1 < order.size(); ++i) {
            const QString& a = keys[order[i]];
            const QString& b = keys[order[i + 1]];
            if (down ? a < b : b < a) std::swap(order[i], order[i + 1]);
        }
    return order;
}

TEST(SortOrder, equalsTheNeighbourExchangeSortOnRandomKeys) {
    // The fixed seed makes every run see the same keys. Lengths 0 to 39 include the empty and
    // one-key lists, and eight distinct values force many ties.
    QRandomGenerator rng(9);
    for (int round = 0; round < 200; ++round) {
        QStringList keys;
        const int n = static_cast<int>(rng.bounded(0, 40));
        for (int i = 0; i < n; ++i) keys << QString::number(rng.bounded(0, 8));  // many ties
        EXPECT_EQ(listsearch::SortOrder(keys), BubbleOrder(keys)) << keys.join(',').toStdString();
    }
}

TEST(SortOrder, directionAndReversal) {
    bool descending = false;
    // First key above the last: ascending.
    EXPECT_EQ(listsearch::SortOrder({"b", "c", "a"}, &descending), (std::vector<int>{2, 0, 1}));
    EXPECT_FALSE(descending);
    // First key not above the last (equal too): descending, ties in their order.
    EXPECT_EQ(listsearch::SortOrder({"a", "c", "a"}, &descending), (std::vector<int>{1, 0, 2}));
    EXPECT_TRUE(descending);
}

TEST(SortOrder, sortingTwiceReverses) {
    QStringList keys{"в", "а", "б", "г"};
    std::vector<int> first = listsearch::SortOrder(keys);
    QStringList sorted;
    for (int i : first) sorted << keys[i];
    // The descending result starts above where it ends, so a second sort picks ascending; repeated
    // sorts alternate.
    EXPECT_EQ(sorted, (QStringList{"г", "в", "б", "а"}));  // "в" <= "г": descending
    std::vector<int> second = listsearch::SortOrder(sorted);
    QStringList again;
    for (int i : second) again << sorted[i];
    EXPECT_EQ(again, (QStringList{"а", "б", "в", "г"}));
    bool descending = true;
    // A single key counts as ascending, and descending is written back as false.
    EXPECT_EQ(listsearch::SortOrder({"x"}, &descending), (std::vector<int>{0}));
    EXPECT_FALSE(descending);
}

TEST(SortMark, onlyTheSortedColumnCarriesIt) {
    // The '*' is removed wherever it stands in any caption, and one is put in front of the chosen
    // column's caption.
    EXPECT_EQ(listsearch::MarkSortedColumn({"*Телефон", "Фамилия, Имя и Отчество"}, 1),
              (QStringList{"Телефон", "*Фамилия, Имя и Отчество"}));
    EXPECT_EQ(listsearch::MarkSortedColumn({"Те*л", "ФИО"}, 0), (QStringList{"*Тел", "ФИО"}));
}

}  // namespace
