#include <gtest/gtest.h>

#include "account/reports/EmailReport.h"
#include "model/TSession.h"

using namespace reports;

namespace {

TDateTime At(int y, int m, int d, int h) {
    return datetime::EncodeDate(y, m, d) + datetime::EncodeTime(h, 0, 0);
}

void AddRun(TSession& s, TDateTime date, const QStringList& lines, int smsc = 0) {
    s.SEmlMessages.push_back(std::make_unique<TSMessage>());
    TSMessage* r = s.SEmlMessages.back().get();
    r->Date = date;
    r->Text = "Скидка 10++ всем";
    r->Sign = "shop@example.ru";
    r->SMSC = smsc;
    for (const QString& l : lines) r->Contacts.Add(l);
}

}  // namespace

// Each line of a run is one row with its code's word; errors are counted from the codes, and
// the rows name addresses (no SMS list, no phone is involved).
TEST(EmailReport, RowsOfThePeriodWithTheirResults) {
    TSession s;
    AddRun(s, At(2026, 3, 1, 23), {"old@example.ru=2"});
    AddRun(s, At(2026, 3, 2, 10),
           {"a@example.ru=2", "reject@example.ru=5", "=2", "b@example.ru=0",
            "c@example.ru=", "d@example.ru=1", "e@example.ru=msgid42", "f@example.ru=9"},
           3);  // another centre's run still counts: letters do not go through a centre
    AddRun(s, At(2026, 3, 3, 0), {"next@example.ru=2"});
    // An SMS record of the day is no e-mail.
    s.SMessages.push_back(std::make_unique<TSMessage>());
    s.SMessages.back()->Date = At(2026, 3, 2, 11);
    s.SMessages.back()->Contacts.Add("79001112233=1");

    const EmailReport r = BuildEmailReport(s, messaging::MessagePeriod::Day(At(2026, 3, 2, 0)));
    struct Row {
        const char* address;
        const char* status;
        int icon;
    };
    const Row expected[] = {
        {"f@example.ru", "Доставляется", 4}, {"e@example.ru", "Отправлено", 1},
        {"d@example.ru", "Доставлено", 1},   {"c@example.ru", "Ошибка", 4},
        {"b@example.ru", "Ошибка", 4},       {"reject@example.ru", "Отклонено", 4},
        {"a@example.ru", "Отправлено", 1},
    };
    ASSERT_EQ(r.rows.size(), std::size(expected));
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const ReportRow& row = r.rows[i];
        EXPECT_EQ(row.phone, QString::fromUtf8(expected[i].address)) << i;
        EXPECT_EQ(row.status, QString::fromUtf8(expected[i].status)) << i;
        EXPECT_EQ(row.icon, expected[i].icon) << i;
        EXPECT_EQ(row.date, "02.03.2026 10:00:00");
        EXPECT_EQ(row.SubItems(),
                  QStringList({row.phone, row.status, "shop@example.ru", "1", "Скидка 10% всем"}));
    }
    EXPECT_EQ(r.errors, 4);
    // The report reads the records; the line without an address stays where it was.
    EXPECT_EQ(s.SEmlMessages[1]->Contacts.Count(), 8);
}
