/*
 * Checks how session records and row texts become report content. Period buttons turn into day
 * ranges and service requests, and service times and message lists are parsed. The sent and
 * scheduled reports get their status words, icons and counters, and there are tests for percent
 * rounding, sort marks in column titles, and hint, colour and question texts. AddRecord puts a
 * TSMessage into the session's SMS list with the sign "Shop" and c1 "7", and the sent report shows
 * that "7" as every row's data.
 */
#include <gtest/gtest.h>

#include "account/reports/ReportRows.h"
#include "messaging/MessageList.h"
#include "messaging/VendorRequests.h"
#include "model/TSession.h"
#include "tests/support/VendorPair.h"

using namespace reports;

namespace {

// TDateTime counts in days, so Day is midnight and the tests add fractions of a day; for example,
// day + 0.5 is noon.
TDateTime Day(int y, int m, int d) { return datetime::EncodeDate(y, m, d); }
TDateTime At(int y, int m, int d, int h, int min) {
    return Day(y, m, d) + datetime::EncodeTime(h, min, 0);
}

// Each contact line is "phone=value". The status and smsc defaults of 0 mark a record the sent
// report takes, while the tests below use status 1 and smsc 3 for records it leaves out.
TSMessage* AddRecord(TSession& s, TDateTime date, const QString& text, const QStringList& lines,
                     int status = 0, int smsc = 0) {
    s.SMessages.push_back(std::make_unique<TSMessage>());
    TSMessage* r = s.SMessages.back().get();
    r->Date = date;
    r->Text = text;
    r->Sign = "Shop";
    r->Status = status;
    r->SMSC = smsc;
    r->c1 = "7";
    for (const QString& l : lines) r->Contacts.Add(l);
    return r;
}

}  // namespace

// Only the date of `today` matters, not its time. Counting back from 1 March gives these spans:
// week is 7 days back (22 Feb), month 30 (30 Jan), three months 90 (1 Dec), six months 180 (2
// Sep). Each range ends on today.
TEST(ReportPeriod, ButtonsCountWholeDaysBack) {
    const TDateTime today = At(2026, 3, 1, 15, 40);  // the first day of a month
    const struct {
        PeriodButton button;
        TDateTime first, last;
    } cases[] = {
        {kToday, Day(2026, 3, 1), Day(2026, 3, 1)},
        {kYesterday, Day(2026, 2, 28), Day(2026, 2, 28)},
        {kWeek, Day(2026, 2, 22), Day(2026, 3, 1)},
        {kMonth, Day(2026, 1, 30), Day(2026, 3, 1)},
        {kThreeMonths, Day(2025, 12, 1), Day(2026, 3, 1)},
        {kSixMonths, Day(2025, 9, 2), Day(2026, 3, 1)},
    };
    for (const auto& k : cases) {
        const messaging::MessagePeriod p = PeriodOf(k.button, today);
        EXPECT_DOUBLE_EQ(p.first, k.first) << k.button;
        EXPECT_DOUBLE_EQ(p.last, k.last) << k.button;
    }
    // "вчера" on the first of a month asks the service from two days before up to today.
    const QString request =
        messaging::BuildMessageListRequest(testsupport::VendorPair("u", "p"),
                                           PeriodOf(kYesterday, today));
    EXPECT_TRUE(request.contains("date_start=2026-02-27")) << request.toStdString();
    EXPECT_TRUE(request.contains("date_end=2026-03-01")) << request.toStdString();
}

// The hour offset can move the date: 23:30 plus 2 hours becomes 01:30 the next day, and 01:00
// minus 2 becomes 23:00 the day before. In the list, the two 10:15 entries with the same text
// merge into one record of two contacts, and the 10:16 entry starts a second record.
TEST(ReportPeriod, ServiceTimesCrossMidnightAndRecipientsGroupByTimeAndText) {
    EXPECT_DOUBLE_EQ(messaging::ServiceTimeToLocal("2026-03-05++23:30", 2), At(2026, 3, 6, 1, 30));
    EXPECT_DOUBLE_EQ(messaging::ServiceTimeToLocal("2026-03-05++01:00", -2), At(2026, 3, 4, 23, 0));
    const auto parsed = messaging::ParseMessageList(
        "1txt=Hi~ds=2026-03-05++10:15~sg=S~p=79000000001~s=1;"
        "txt=Hi~ds=2026-03-05++10:15~sg=S~p=79000000002~s=0;"
        "txt=Hi~ds=2026-03-05++10:16~sg=S~p=79000000003~s=1;",
        0);
    ASSERT_EQ(parsed.messages.size(), 2u);
    EXPECT_EQ(parsed.messages[0]->Contacts.Count(), 2);
    EXPECT_EQ(parsed.messages[1]->Contacts.Count(), 1);
}

// The report lists a record's lines from last to first, then moves on to the next record in
// session order. It leaves out the scheduled record, the other centre's record and the one dated
// after the period. The value decides the row: "1" is delivered, "" and "5" are errors, and
// "0123456" and "7" are neither. That gives 5 rows, 1 delivered, 2 errors and 2 delivering, and
// credits of 5 at one SMS per row.
TEST(SentReport, RowsStatusesCountersAndSkippedRecords) {
    TSession s;
    const TDateTime day = Day(2026, 3, 5);
    TSMessage* a =
        AddRecord(s, day + 0.5, "Hello %F",
                  {"79000000001=1", "79000000002=", " =3", "79000000003=0123456", "79000000004=5"});
    // The single insert fills %F only in the row of the first line, 79000000001; the other rows
    // keep the raw text.
    a->TextInserts.Add("%F~~Ann;;");
    AddRecord(s, day + 0.6, "scheduled", {"79000000009=abc"}, 1);  // scheduled
    AddRecord(s, day + 0.6, "gateway", {"79000000009=1"}, 0, 3);   // another centre
    AddRecord(s, day + 1.0, "tomorrow", {"79000000009=1"});        // after the period
    AddRecord(s, day + 0.7, "Price 5++ off", {"79000000005=7"});

    const SentReport r = BuildSentReport(s, messaging::MessagePeriod::Day(day));
    EXPECT_EQ(a->Contacts.Count(), 4) << "a blank phone leaves the record";
    const struct {
        const char* phone;
        const char* status;
        int icon;
        const char* text;
    } rows[] = {
        {"+79000000004", "Отклонено", 4, "Hello %F"},
        {"+79000000003", "Отправлено", 50, "Hello %F"},
        {"+79000000002", "Отправлено", 4, "Hello %F"},  // empty: shown sent, counted an error
        {"+79000000001", "Доставлено", 1, "Hello Ann"},
        {"+79000000005", "На модерации", 50, "Price 5% off"},
    };
    ASSERT_EQ(r.rows.size(), std::size(rows));
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        EXPECT_EQ(r.rows[i].phone, rows[i].phone) << i;
        EXPECT_EQ(r.rows[i].status, rows[i].status) << i;
        EXPECT_EQ(r.rows[i].icon, rows[i].icon) << i;
        EXPECT_EQ(r.rows[i].text, rows[i].text) << i;
        EXPECT_EQ(r.rows[i].sms, 1) << i;
        EXPECT_EQ(r.rows[i].data, "7") << i;
        EXPECT_EQ(r.rows[i].date, datetime::DateTimeToText(i < 4 ? day + 0.5 : day + 0.7));
    }
    EXPECT_EQ(r.summary.rows, 5);
    EXPECT_EQ(r.summary.delivered, 1);
    EXPECT_EQ(r.summary.errors, 2);
    EXPECT_EQ(r.summary.Delivering(), 2);
    EXPECT_EQ(r.summary.credits, 5);
}

// The percentage is n*100/total with halves rounded to the even neighbour: 1/8 is 12.5 and gives
// 12, 3/40 is 7.5 and gives 8, 1/40 is 2.5 and gives 2, and 1/6 is 16.67 and gives 17. A zero
// total gives 0% instead of dividing by zero.
TEST(SentReport, CountersRoundHalfToEven) {
    const struct {
        int n, total;
        const char* text;
    } cases[] = {
        {1, 8, "1 (12%)"}, {1, 6, "1 (17%)"},  {0, 0, "0 (0%)"}, {3, 40, "3 (8%)"},
        {1, 40, "1 (2%)"}, {2, 2, "2 (100%)"}, {0, 5, "0 (0%)"},
    };
    for (const auto& k : cases) EXPECT_EQ(CounterText(k.n, k.total), k.text);
}

// SummaryOfRows reads the status word from the second field and credits from the fourth.
// Delivering is what is left over: 4 rows minus 1 delivered minus 1 error gives 2. The fourth
// fields add up to 10, yet the expected credits are 7, so not every row counts.
TEST(SentReport, FilteredSummaryCountsTheRemainingRows) {
    const std::vector<QStringList> rows = {
        {"+7", "Доставлено", "S", "2", "t"},
        {"+7", "Ошибка", "S", "3", "t"},
        {"+7", "Отклонено", "S", "4", "t"},
        {"+7", "Отправлено", "S", "1", "t"},
    };
    const Summary s = SummaryOfRows(rows);
    EXPECT_EQ(s.rows, 4);
    EXPECT_EQ(s.delivered, 1);
    EXPECT_EQ(s.errors, 1);  // only "Ошибка" reads as an error here
    EXPECT_EQ(s.Delivering(), 2);
    EXPECT_EQ(s.credits, 7);
    EXPECT_EQ(SummaryOfRows({}).rows, 0);
}

// Rows start from the last record. Each row carries its record's index in the session and that
// record's status; for "later" these are 2 and 1. The waiting row shows "Ожидает" with icon 50 and
// its value as data. Credits count 2 because the "0" value is not charged.
TEST(ScheduledReport, WaitingAndSentRecordsFromTheLast) {
    TSession s;
    AddRecord(s, Day(2026, 3, 5), "first", {"79000000001=2", "79000000002=0"}, 2);
    AddRecord(s, Day(2026, 3, 6), "sent", {"79000000003=1"}, 0);
    AddRecord(s, Day(2026, 3, 7), "later", {"79000000004=s-77"}, 1);
    const ScheduledReport r = BuildScheduledReport(s);
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].text, "later");
    EXPECT_EQ(r.rows[0].status, "Ожидает");
    EXPECT_EQ(r.rows[0].icon, 50);
    EXPECT_EQ(r.rows[0].data, "s-77");
    EXPECT_EQ(r.rows[0].record, 2);
    EXPECT_EQ(r.rows[0].recordStatus, 1);
    EXPECT_EQ(r.rows[1].status, "Отправлено");
    EXPECT_EQ(r.rows[1].icon, 1);
    EXPECT_EQ(r.rows[2].phone, "+79000000002");
    EXPECT_EQ(r.waiting, 1);
    EXPECT_EQ(r.sent, 2);
    EXPECT_EQ(r.credits, 2);  // the value starting with "0" is not charged
}

// A leading "*" is removed whether or not a space follows it. WithSortMark always gives "* " plus
// the plain title, so marking a title that already has a mark does not double it.
TEST(ReportSort, SortMarks) {
    const struct {
        const char* in;
        const char* plain;
    } cases[] = {{"Дата", "Дата"}, {"* Дата", "Дата"}, {"*Статус", "Статус"}};
    for (const auto& k : cases) {
        EXPECT_EQ(WithoutSortMark(k.in), k.plain);
        EXPECT_EQ(WithSortMark(k.in), QString("* ") + k.plain);
    }
}

// The three failure words share one colour, the three in-progress words share another, and
// "Доставлено" has its own; unknown and moderation give 0. Both question texts begin with "0=",
// and with the flag set ResendToRowsQuestion uses the "выбранным" wording.
TEST(ReportTexts, HintColoursAndQuestions) {
    EXPECT_EQ(RowHint("Hi", "Доставлено"), "Сообщение: \"Hi\" Доставлено");
    const struct {
        const char* status;
        int colour;
    } colours[] = {{"Ошибка", 0xFF},        {"Просрочено", 0xFF},       {"Отклонено", 0xFF},
                   {"Доставлено", 0x8000},  {"Доставляется", 0x800000}, {"Ожидает", 0x800000},
                   {"В очереди", 0x800000}, {"Неизвестен", 0},          {"На модерации", 0}};
    for (const auto& k : colours) EXPECT_EQ(StatusColour(k.status), k.colour) << k.status;
    EXPECT_EQ(SendToRowsQuestion(3, false), "0=Отправить сообщение 3 адресатам?");
    EXPECT_EQ(ResendToRowsQuestion(2, true),
              "0=Повторить отправку сообщений выбранным 2 адресатам?");
}
