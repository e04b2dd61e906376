/*
 * Tests the sandbox's text helpers: service date parsing in Moscow time, SMS segment counting, the
 * delivery model's final codes and timed statuses, escaping of list values, and form-body
 * decoding.
 */
#include "sandbox/WireText.h"

#include "sandbox/Service.h"
#include "tests/support/TestSupport.h"

TEST(ServiceTime, ParsedAsMoscowTime) {
    qint64 ms = 0;
    // Service time is UTC+3, so 4:05 local is 1:05 UTC. One-digit hours and missing seconds are
    // accepted.
    ASSERT_TRUE(sandbox::ParseServiceDateTime(QStringLiteral("2014-03-05 4:05:00"), &ms));
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC),
              QDateTime(QDate(2014, 3, 5), QTime(1, 5), Qt::UTC));
    EXPECT_TRUE(sandbox::ParseServiceDateTime(QStringLiteral("2014-03-05 14:05"), &ms));
    // Rejected: empty text, day-first order, an impossible day, a missing time, hour 25, and
    // trailing text.
    for (const char* bad : {"", "05.03.2014 4:05:00", "2014-02-30 10:00:00", "2014-03-05",
                            "2014-03-05 25:00:00", "2014-03-05 4:05:00 extra"})
        EXPECT_FALSE(sandbox::ParseServiceDateTime(QLatin1String(bad), &ms)) << bad;
    EXPECT_EQ(sandbox::ServiceTime(0).toString(QStringLiteral("yyyy-MM-dd HH:mm")),
              QStringLiteral("1970-01-01 03:00"));
}

TEST(Segments, LatinAndCyrillicSizes) {
    // Latin text fits 160 characters in one segment and 153 per segment once split, so 306
    // characters make two and 307 make three. A single Cyrillic letter switches the whole text to
    // 70 per segment, so 71 characters make two.
    EXPECT_EQ(sandbox::SegmentCount(QString(160, QLatin1Char('a'))), 1);
    EXPECT_EQ(sandbox::SegmentCount(QString(161, QLatin1Char('a'))), 2);
    EXPECT_EQ(sandbox::SegmentCount(QString(306, QLatin1Char('a'))), 2);
    EXPECT_EQ(sandbox::SegmentCount(QString(307, QLatin1Char('a'))), 3);
    EXPECT_EQ(sandbox::SegmentCount(QString(70, QChar(0x0436))), 1);
    EXPECT_EQ(sandbox::SegmentCount(QString(69, QLatin1Char('a')) + QChar(0x0401) + "b"), 2);
}

TEST(DeliveryModel, FinalCodeByLastDigitsAndStatusOverTime) {
    EXPECT_EQ(sandbox::FinalCodeFor(QStringLiteral("79001234589")), QLatin1Char('1'));
    EXPECT_EQ(sandbox::FinalCodeFor(QStringLiteral("79001234590")), QLatin1Char('0'));
    EXPECT_EQ(sandbox::FinalCodeFor(QStringLiteral("79001234597")), QLatin1Char('6'));
    EXPECT_EQ(sandbox::FinalCodeFor(QStringLiteral("79001234598")), QLatin1Char('5'));
    // With 1000 as the last argument, the status is 3 at 0, 2 at 200, and the final code 6 by 500.
    EXPECT_EQ(sandbox::StatusAt(QLatin1Char('6'), 0, 1000), QLatin1Char('3'));
    EXPECT_EQ(sandbox::StatusAt(QLatin1Char('6'), 200, 1000), QLatin1Char('2'));
    EXPECT_EQ(sandbox::StatusAt(QLatin1Char('6'), 500, 1000), QLatin1Char('6'));
}

TEST(ListValues, SeparatorsNeverLeakIntoAnswers) {
    // Blank and newline become "++", ';' becomes ',', '~' becomes '-', ':' becomes '.', and a
    // double quote becomes a backtick. Unblank turns "++" back into a blank.
    EXPECT_EQ(sandbox::ListValue(QStringLiteral("a b;c~d:e\"f\ng")),
              QStringLiteral("a++b,c-d.e`f++g"));
    EXPECT_EQ(sandbox::Unblank(QStringLiteral("Иван++Иванович")), QStringLiteral("Иван Иванович"));
}

TEST(FormParsing, PercentAndPlusDecoded) {
    // '+' decodes to a blank and %2B to a plus, and the first "txt" value is the one read back. A
    // bad or truncated escape stays literal, and a key without '=' is still present.
    const auto p = sandbox::ParseForm("txt=50%25+%D0%AF%2B&to=1%3B2%3B&txt=second&bad=%zz&flag");
    EXPECT_EQ(p.value(QStringLiteral("txt")), QStringLiteral("50% Я+"));
    EXPECT_EQ(p.value(QStringLiteral("to")), QStringLiteral("1;2;"));
    EXPECT_EQ(p.value(QStringLiteral("bad")), QStringLiteral("%zz"));
    EXPECT_TRUE(p.contains(QStringLiteral("flag")));
    EXPECT_TRUE(sandbox::ParseForm("").isEmpty());
    EXPECT_EQ(sandbox::ParseForm("a=%").value(QStringLiteral("a")), QStringLiteral("%"));
}
