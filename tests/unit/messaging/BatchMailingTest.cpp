// The batch mailing: pairs from file rows, the send rule, the request to the vendor service.
#include "messaging/BatchMailing.h"
#include "tests/support/TestSupport.h"

namespace {

using messaging::BatchPair;
using Rows = QList<QStringList>;

// Flattens each pair to "phone=text" so a whole extraction can be compared as one ordered list.
QStringList Lines(const QList<BatchPair>& pairs) {
    QStringList l;
    for (const BatchPair& p : pairs) l << p.phone + "=" + p.text;
    return l;
}

// The arguments after the rows are the phone column, the text column and the number of leading
// rows to skip. Columns count from 1, since the second call finds the phone in column 2 of a
// two-column row.
TEST(BatchPairs, fromTheOffsetSkippingShortRowsAndRowsWithoutPhoneOrText) {
    // Seven rows: the header, then one good row, four rows that must each be dropped, and a last
    // good row whose fourth column is ignored.
    const Rows rows{{"Телефон", "", "Текст"},
                    {"8 (900) 123-45-67", "x", "  Добрый~день, Иван  "},
                    {"89001234568", "x"},                 // shorter than the text column
                    {},                                   // an empty line
                    {"нет номера", "x", "текст"},         // no phone
                    {"89001234569", "x", " ~ "},          // no text
                    {"89001234570", "x", "\"С\" кавычками", "лишнее"}};
    // "8 (900) 123-45-67" loses its punctuation and its leading 8 becomes +7. The text "~" turns
    // into a blank and the outer blanks are trimmed. " ~ " is therefore empty and that row is
    // skipped. Quotes inside a text stay as they are.
    EXPECT_EQ(Lines(messaging::ExtractBatchPairs(rows, 1, 3, 1)),
              (QStringList{"+79001234567=Добрый день, Иван", "+79001234570=\"С\" кавычками"}));
    // Phone column to the right of the text; a header row without offset gives no pair.
    EXPECT_EQ(Lines(messaging::ExtractBatchPairs({{"Текст", "Телефон"}, {"Привет", "9001234567"}},
                                                 2, 1, 0)),
              (QStringList{"+79001234567=Привет"}));
    // With phone column 0 no row gives a pair, and an offset of 10 is past all seven rows.
    EXPECT_TRUE(messaging::ExtractBatchPairs(rows, 0, 3, 0).isEmpty());
    EXPECT_TRUE(messaging::ExtractBatchPairs(rows, 1, 3, 10).isEmpty());
}

// Each field is a "key=value" line ended by CRLF, and the signature is trimmed. In bmes the pairs
// are joined by "~" and each blank in a text becomes "++", so "Добрый день" is sent as
// "Добрый++день".
TEST(BatchRequest, linesInOrderWithBlanksAsDoublePlus) {
    const QList<BatchPair> pairs{{"+79001234567", "Добрый день"}, {"+79001234568", "Hi"}};
    EXPECT_EQ(messaging::BuildBatchRequest("user", "secret", "  Shop ", 3, pairs),
              "login=user\r\npasswd=secret\r\nsign=Shop\r\nsmscnt=3\r\n"
              "bmes=+79001234567=Добрый++день~+79001234568=Hi");
    // An empty pair list still gives every line, and bmes is left with nothing after "=".
    EXPECT_EQ(messaging::BuildBatchRequest("user", "secret", "Shop", 0, {}),
              "login=user\r\npasswd=secret\r\nsign=Shop\r\nsmscnt=0\r\nbmes=");
}

// Inside a text, "~", CR, LF and tab each become "++", so "\r\n" becomes "++++". A text therefore
// cannot end its pair early or start a new "key=" line.
TEST(BatchRequest, aTextCanNeitherSplitItsPairNorAddALine) {
    EXPECT_EQ(messaging::BatchMessages({{"+71", "a~b"},
                                        {"+72", "строка\r\nlogin=evil"},
                                        {"+73", "a\tb\nc\rd"}}),
              "+71=a++b~+72=строка++++login=evil~+73=a++b++c++d");
    // In the credentials and the signature each tab, CR or LF becomes one blank, so "pa\r\nss"
    // becomes "pa  ss".
    const QString request =
        messaging::BuildBatchRequest("us\ter", "pa\r\nss", "S\nhop", 1, {{"+71", "x"}});
    // Only the four separators after login, passwd, sign and smscnt remain.
    EXPECT_EQ(request.count("\r\n"), 4);
    EXPECT_TRUE(request.startsWith("login=us er\r\npasswd=pa  ss\r\nsign=S hop\r\n"));
}

TEST(BatchSendRule, segmentsSignatureAndBalance) {
    // 70 Cyrillic letters are one segment, 71 two; a Latin text of 161 characters two.
    const QList<BatchPair> pairs{{"+71", QString(70, u'д')},
                                 {"+72", QString(71, u'д')},
                                 {"+73", QString(161, u'a')}};
    // 1 + 2 + 2 segments from the three texts.
    EXPECT_EQ(messaging::SegmentTotal(pairs), 5);
    // CanSendBatch(segments, signature, balance) needs the balance to be at least the segment
    // count. The balance may use a decimal comma, so "5,01" covers 5 and "4.99" does not.
    EXPECT_TRUE(messaging::CanSendBatch(5, "Shop", "5"));
    EXPECT_TRUE(messaging::CanSendBatch(5, " Shop ", "5,01"));
    EXPECT_FALSE(messaging::CanSendBatch(5, "Shop", "4.99"));
    // A signature that trims to nothing blocks sending, and so does a count of 0 segments whatever
    // the balance.
    EXPECT_FALSE(messaging::CanSendBatch(5, "  ", "100"));
    EXPECT_FALSE(messaging::CanSendBatch(0, "Shop", "100"));
    // An unreadable balance counts as 0.
    EXPECT_FALSE(messaging::CanSendBatch(1, "Shop", "нет данных"));
    // An empty balance reads as 0, which covers a cost of 0. A balance of -1 does not.
    EXPECT_TRUE(messaging::BalanceCovers("", 0));
    EXPECT_FALSE(messaging::BalanceCovers("-1", 0));
}

// Only the exact answer "1" is acceptance. "11" and "-1" are refused, so this is not a prefix or
// sign test.
TEST(BatchAnswer, onlyOneAccepts) {
    EXPECT_TRUE(messaging::BatchAccepted("1"));
    for (const char* a : {"", "0", "11", "ERROR = 2", "-1"})
        EXPECT_FALSE(messaging::BatchAccepted(a)) << a;
}

}  // namespace
