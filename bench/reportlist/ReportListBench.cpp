// The reports section with a report answer of 100 000 recipient records and 20 statistics
// records: LoadMessages (parse on a worker's side, merge on the main thread), ShowReports, the
// sort of each column, the filter. Offscreen; prints milliseconds per step.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QToolButton>
#include <cstdio>

#include "account/forms/ReportsPage.h"
#include "messaging/MessageList.h"
#include "messaging/ServiceTime.h"
#include "model/TSession.h"
#include "tests/support/TestShell.h"
#include "ui/ListTools.h"
#include "ui/MessageBox.h"
#include "ui/ReportList.h"

namespace {

// Builds a report answer: a leading "1", then one '~'-separated record per recipient and one per
// statistics line, each ended by ';'.
QString Answer(int recipients, int stats) {
    const QString day = messaging::ServiceDayText(datetime::Date());
    // Recipients cycle through these ten statuses, including one empty status.
    const char* statuses[] = {"1", "0", "1", "3", "5", "1", "", "6", "1", "2"};
    QString a = QStringLiteral("1");
    // Reserves about 90 characters per recipient record so the string rarely grows while it is
    // built.
    a.reserve(recipients * 90);
    for (int i = 0; i < recipients; ++i) {
        // For example, i = 250 belongs to message 2.
        const int message = i / 100;  // 100 recipients per message
        // The send time comes from the message number: hours are message / 60 % 24 and minutes
        // message % 60, so message 61 gives "01:01". The phone is i * 7919 mod 10^9 padded to nine
        // digits, so i = 1 gives "79000007919".
        a += QStringLiteral("txt=Скидка++%1%++для++вас~ds=%2++%3:%4~sg=Shop~p=79%5~s=%6;")
                 .arg(message % 50)
                 .arg(day)
                 .arg(message / 60 % 24, 2, 10, QLatin1Char('0'))
                 .arg(message % 60, 2, 10, QLatin1Char('0'))
                 .arg(i * 7919 % 1000000000, 9, 10, QLatin1Char('0'))
                 .arg(QString::fromLatin1(statuses[i % 10]));
    }
    // Statistics records share an operator name in runs of four, nst cycles 0..3, and cnt and
    // cnt_sms both count up from 1000.
    for (int i = 0; i < stats; ++i)
        a += QStringLiteral("stat=Оператор%1~st=Доставлено~nst=%2~cnt=%3~cnt_sms=%3;")
                 .arg(i / 4)
                 .arg(i % 4)
                 .arg(1000 + i);
    return a;
}

// Elapsed time in milliseconds, with fractions.
double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument gives 0 records through atoi.
    const int n = argc > 1 ? atoi(argv[1]) : 100000;
    TSession session;
    session.delta = 0;
    testsupport::TestShell shell(session);
    ui::MessageBox::setAutoAnswer(0);  // no message waits for a click
    shell.window.resize(1200, 800);
    auto* page = new ReportsPage(session, shell, &shell.window);
    shell.window.show();
    const QString answer = Answer(n, 20);
    // The one period is used by the merge and by both ShowReports calls.
    const messaging::MessagePeriod period = page->Period();

    QElapsedTimer t;
    t.start();
    // Parse and merge are called directly rather than through the page, so each step gets its own
    // figure.
    const messaging::ParsedMessageList parsed = messaging::ParseMessageList(answer, session.delta);
    const double parse = Ms(t);
    t.restart();
    messaging::MergeMessageList(session, parsed, period.first, period.last, 0);
    const double merge = Ms(t);
    std::printf("LoadMessages (%d records): parse %.1f ms + merge %.1f ms = %.1f ms\n", n, parse,
                merge, parse + merge);

    t.restart();
    page->ShowReports(period.first, period.last);
    // Processing events inside the timed span counts the queued work that follows ShowReports.
    app.processEvents();
    std::printf("ShowReports (%d rows): %.1f ms\n", page->RzListView5()->Items().Count(), Ms(t));

    ui::ReportList* lv = page->RzListView5();
    for (int c = 0; c < lv->ColumnCount(); ++c) {
        t.restart();
        // The first click on a column sorts by it; the second click on the same column reverses
        // that order.
        page->RzListView5ColumnClick(lv, c);
        app.processEvents();
        const double first = Ms(t);
        t.restart();
        page->RzListView5ColumnClick(lv, c);  // reversed
        app.processEvents();
        std::printf("sort column %d: %.1f ms, reversed %.1f ms\n", c, first, Ms(t));
    }

    ui::MessageBox::setAutoAnswer(0);
    ui::SearchBar* bar = page->Search();
    bar->SearchBox()->setText(QStringLiteral("Доставлено"));
    t.restart();
    // The button state is set before FilterClick; the filter is then turned off again with the
    // same search text.
    bar->FilterButton()->setChecked(true);
    bar->FilterClick();
    app.processEvents();
    std::printf("filter on (%d rows left): %.1f ms\n", lv->Items().Count(), Ms(t));
    t.restart();
    bar->FilterButton()->setChecked(false);
    bar->FilterClick();
    app.processEvents();
    std::printf("filter off (%d rows): %.1f ms\n", lv->Items().Count(), Ms(t));
    // Records of sends made from this program: every recipient with his insert line.
    session.SMessages.clear();
    // n / 1000 records of 1000 recipients each; for n below 1000, no records are made.
    for (int m = 0; m < n / 1000; ++m) {
        auto r = std::make_unique<TSMessage>();
        // Each record is dated one minute (1/1440 of a day) after the previous one.
        r->Date = datetime::Date() + m / 1440.0;
        r->Text = QStringLiteral("%I, скидка 10% до %D");
        for (int i = 0; i < 1000; ++i) {
            // For example, m = 0 and i = 5 give "79000000005=15"; the insert line added next
            // matches this contact by index.
            r->Contacts.Add(
                QStringLiteral("79%1=1%2").arg(m * 1000 + i, 9, 10, QLatin1Char('0')).arg(i));
            r->TextInserts.Add(QStringLiteral("%I~~Имя%1;;%D~~13.12.2026;;").arg(i));
        }
        session.SMessages.push_back(std::move(r));
    }
    t.restart();
    page->ShowReports(period.first, period.last);
    app.processEvents();
    std::printf("ShowReports with insert lines (%d rows): %.1f ms\n", lv->Items().Count(), Ms(t));
    // The page is deleted explicitly while its parent window and the session are still alive.
    delete page;
    return 0;
}
