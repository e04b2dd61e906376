// The reports section against the sandbox service as its own process: a mailing sent through
// the send job, the report of "сегодня" downloaded (statuses and operator statistics), then the
// same records polled to their final statuses with "Запросить данные с сервера" off.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QtTest>

#include "account/forms/ReportsPage.h"
#include "messaging/Send.h"
#include "messaging/webcall/WebRequest.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/SandboxProcess.h"
#include "tests/support/TestShell.h"
#include "ui/MessageBox.h"
#include "ui/ReportList.h"

namespace {

// Sorted so the list can be compared with another whatever the order of the report rows.
QStringList Statuses(ui::ReportList* lv) {
    QStringList s;
    for (int i = 0; i < lv->Items().Count(); ++i) s << lv->Items()[i].SubItem(1);
    s.sort();
    return s;
}

}  // namespace

class ReportsOverHttpTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        const QString bin = qEnvironmentVariable("VESTREL_BIN");
        qputenv("VESTREL_HOME", bin.toLocal8Bit());
        // The failure message shows the sandbox's base URL.
        QVERIFY2(sandbox.Start({"--final-after", "1"}), qPrintable(sandbox.BaseUrl()));
        // Points service::PostCall and the page at the sandbox process.
        service::SetServiceBaseUrl(sandbox.BaseUrl());
    }
    void cleanupTestCase() {
        service::SetServiceBaseUrl({});
        sandbox.Stop();
    }

    void sentMailingAppearsInTheReportAndIsPolledToFinalStatuses() {
        TSession session;
        session.Login = "demo";
        session.Pswd = "demo";
        TABook* book = testsupport::AddBook(session, "Клиенты");
        book->Contacts = {testsupport::Contact("+79001112233", "Петрова"),
                          testsupport::Contact("+79161234567", "Сидоров"),
                          testsupport::Contact("+79261234590", "Иванов")};
        session.Mailings.push_back(std::make_unique<TMailing>());
        TMailing* mailing = session.Mailings.back().get();
        mailing->Sign = "Demo";
        mailing->Text = "Скидка 10%";
        mailing->Contacts = book->Contacts;
        messaging::SendJob job = messaging::TakeSendJob(session, *mailing, false, "Demo", "0");
        job.post = &service::PostCall;
        job.serviceBase = service::ServiceBaseUrl();
        // The mailing is sent through the send job against the sandbox, and the outcome is applied
        // to the session before the reports page is opened.
        const messaging::SendOutcome sent = messaging::RunSend(job);
        messaging::ApplySendOutcome(session, mailing, sent);
        // All three contacts were sent.
        QCOMPARE(sent.Cnt, 3);

        testsupport::TestShell shell(session);
        auto* page = new ReportsPage(session, shell, &shell.window);
        // Message boxes get an automatic answer while the page works; it is set back to -1 before
        // the page is deleted.
        ui::MessageBox::setAutoAnswer(0);
        ui::ReportList* lv = page->RzListView5();
        const QStringList finals = {"Доставлено", "Ошибка", "Отклонено", "Просрочено"};
        auto allFinal = [&] {
            const QStringList s = Statuses(lv);
            // An empty list counts as not final, so the polling loop cannot stop on a report that
            // has no rows yet.
            return !s.isEmpty() && std::all_of(s.begin(), s.end(), [&](const QString& w) {
                return finals.contains(w);
            });
        };

        // The records held (message identifiers from the send) polled to final statuses.
        page->RzCheckBox4()->setChecked(false);
        QElapsedTimer t;
        t.start();
        // Runs at least once: wait 300 ms, press the button, wait up to 10 s for the page to go
        // idle, and repeat until every status is final or 15 s have passed.
        do {
            QTest::qWait(300);
            page->RzButton5Click();
            QTRY_VERIFY_WITH_TIMEOUT(!page->Busy() && !page->Timer7()->isActive(), 10000);
        } while (!allFinal() && t.elapsed() < 15000);
        QCOMPARE(lv->Items().Count(), 3);
        QVERIFY2(allFinal(), qPrintable(Statuses(lv).join(",")));
        for (int i = 0; i < session.SMessages[0]->Contacts.Count(); ++i)
            QCOMPARE(session.SMessages[0]->Contacts.ValueFromIndex(i).size(), 1);
        // Polling held records leaves the operator statistics empty; only the server download
        // below fills them.
        QVERIFY(session.Stat.Count() == 0);

        // From the server: the report of today with the same statuses and the statistics rows.
        const QStringList polled = Statuses(lv);
        page->RzCheckBox4()->setChecked(true);
        page->RzButton5Click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->Busy() && !page->Timer7()->isActive(), 10000);
        QCOMPARE(lv->Items().Count(), 3);
        QCOMPARE(lv->Items()[0].SubItem(2), QString("Demo"));
        // Both ways must give the same sorted statuses.
        QCOMPARE(Statuses(lv), polled);
        QVERIFY(session.Stat.Count() > 0);
        // The page's fifth counter shows the three records.
        QCOMPARE(page->Counter(5)->text(), QString("3"));
        ui::MessageBox::setAutoAnswer(-1);
        delete page;
    }

private:
    testsupport::SandboxProcess sandbox;  // not QProcess: the application runs threads already
};

QTEST_MAIN(ReportsOverHttpTest)
#include "ReportsOverHttpTest.moc"
