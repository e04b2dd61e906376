// The send flow: questions, the worker against the in-process sandbox service, the outcome
// bar and the result box counts, the error box, a second start refused.
#include <QApplication>
#include <QProgressBar>
#include <QSemaphore>
#include <QTimer>
#include <QtTest>

#include "messaging/SendTexts.h"
#include "messaging/forms/SendFlow.h"
#include "messaging/webcall/WebRequest.h"
#include "model/TSession.h"
#include "service/SendGuard.h"
#include "tests/support/InProcessSandbox.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestShell.h"
#include "ui/MessageBox.h"

namespace {

using testsupport::Contact;

}  // namespace

class SendFlowTest : public QObject {
    Q_OBJECT
private slots:
    // The sandbox service is started once for all tests, and its failure to start fails the run.
    void initTestCase() { QVERIFY(service.Start()); }
    void cleanupTestCase() { service.Stop(); }

    void init() {
        session = std::make_unique<TSession>();
        session->Login = "demo";
        session->Pswd = "demo";
        // A balance of 1000 lets every send pass the balance check.
        session->Balance = "1000";
        TABook* book = testsupport::AddBook(*session, "Клиенты");
        book->Contacts = {Contact("+79001112233", {.LName = "Петрова", .FName = "Анна"}),
                          Contact("+79004445566", {.LName = "Сидоров", .FName = "Олег"}),
                          Contact("+79261234590", {.LName = "Иванов", .FName = "Пётр"})};
        // Олег's number also sits in a second book with Status1 = 1; the tests treat him as
        // blacklisted, so his number is refused everywhere.
        testsupport::AddBook(*session, "Прочие")->Contacts = {
            Contact("+79004445566", {.Status1 = 1})};
        session->Mailings.push_back(std::make_unique<TMailing>());
        mailing = session->Mailings.back().get();
        // "%I" is filled from each contact's data; for Анна the text becomes "Анна, скидка 10%".
        mailing->Text = "%I, скидка 10%";
        mailing->Contacts = book->Contacts;
        shell = std::make_unique<testsupport::TestShell>(
            *session, testsupport::TestShell::Options{.windowSize = QSize(800, 600)});
        // The flow is created with a null parent and owned by the unique_ptr, so cleanup destroys
        // it first.
        flow = std::make_unique<SendFlow>(*session, *shell, nullptr);
        ui::MessageBox::clearAnswers();
        ui::MessageBox::ClearHistory();
    }
    void cleanup() {
        flow.reset();
        shell.reset();
        session.reset();
        ui::MessageBox::clearAnswers();
    }

    void sendShowsTheCountsAndOpensTheReports() {
        int changes = 0;
        connect(&shell->events, &ui::ShellEvents::mailingsChanged, [&] { ++changes; });
        // Answer 2 to the result box chooses "Отчеты", which opens the reports page.
        ui::MessageBox::setNextAnswer(0);  // "Да"
        ui::MessageBox::setNextAnswer(2);  // "Отчеты"
        QVERIFY(flow->SendMailing(Inputs()));
        QTRY_VERIFY_WITH_TIMEOUT(!flow->Busy(), 10000);

        const auto& shown = ui::MessageBox::History();
        QCOMPARE(shown.size(), 2);
        // Only 2 of the 3 recipients are counted, because Олег is blacklisted.
        QVERIFY(shown[0].Txt.contains("0=Количество адресатов: 2\n255=Количество СМС: 2"));
        QCOMPARE(shown[1].Txt, messaging::OutcomeText(2, 2, 1));
        QCOMPARE(shown[1].BT, 2);
        QCOMPARE(session->Cnt, 2);
        QCOMPARE(session->SMessages.size(), std::size_t(1));
        QCOMPARE(session->SMessages[0]->Contacts.Count(), 2);
        // The signature box text is stored into the mailing.
        QCOMPARE(mailing->Sign, QString("Demo"));  // the signature box text
        QCOMPARE(shell->opened, QList<int>({ui::kReports}));
        QCOMPARE(shell->balanceRefreshes, 1);
        QCOMPARE(changes, 1);
        QVERIFY(!shell->barValues.isEmpty());
        // The progress bar ends at the recipient count, and mailingsChanged fires once.
        QCOMPARE(shell->barValues.last(), 2);
        QVERIFY(shell->window.isEnabled());
    }

    void secondValueCharacterZeroCountsAsFailedAndTheWalkIsBounded() {
        // 3 000 recipients answered by a scripted service: "0" alone (a short value) is a
        // success, a value whose second character is "0" a failure.
        mailing->Contacts.clear();
        QString answer;
        for (int i = 0; i < 3000; ++i) {
            const QString phone = QStringLiteral("7900%1").arg(i, 7, 10, QLatin1Char('0'));
            mailing->Contacts.push_back(Contact("+" + phone));
            // The values cycle over three kinds: "10" for i % 3 == 0, "1012345" for 1 and
            // "1512345" for 2. There are 1000 of each, and the expected outcome counts 2000
            // successes out of 3000.
            answer += phone + (i % 3 == 0 ? "=10;" : i % 3 == 1 ? "=1012345;" : "=1512345;");
        }
        flow->SetTransport(
            [answer](const service::ServiceCall&) { return service::Answer::Text(answer); });
        ui::MessageBox::setNextAnswer(0);
        ui::MessageBox::setNextAnswer(0);
        QElapsedTimer t;
        t.start();
        QVERIFY(flow->SendMailing(Inputs()));
        QTRY_VERIFY_WITH_TIMEOUT(!flow->Busy(), 10000);
        // The whole send of 3000 recipients must finish within 3 seconds.
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(ui::MessageBox::History().last().Txt, messaging::OutcomeText(3000, 2000, 1));
        // At most 101 bar values, which bounds the updates to about one per percent.
        QVERIFY(shell->barValues.size() <= 101);  // steps, not one repaint per line
        QCOMPARE(shell->barValues.last(), 3000);
    }

    // "как в контактах" with one birth date whose only recipient is blacklisted: that date
    // makes no request, the others go, and the result box counts every request of the send.
    void aDateOfOnlyBlacklistedRecipientsIsSkipped_data() {
        QTest::addColumn<QString>("blacklistedDate");
        // The other two dates fall on 10.03.2030 and 15.03.2030, so 20.05.2030 is the latest date
        // and 01.01.2030 the earliest. The requests go from the latest date to the earliest.
        QTest::newRow("its date goes first") << "20.05.2030";
        QTest::newRow("its date goes last") << "01.01.2030";
    }
    void aDateOfOnlyBlacklistedRecipientsIsSkipped() {
        QFETCH(QString, blacklistedDate);
        TDateTime d = 0;
        QVERIFY(datetime::TextToDateTime(blacklistedDate, &d));
        mailing->Contacts[0]->BDate = datetime::EncodeDate(2030, 3, 10);
        mailing->Contacts[1]->BDate = d;  // Олег, blacklisted in the other book
        mailing->Contacts[2]->BDate = datetime::EncodeDate(2030, 3, 15);
        mailing->Filters = LineList(QStringList{"ds=0"});
        QStringList sentTo;
        // Each phone in a "to=" line is recorded and gets the answer "phone=sN" with a running
        // number N, so two requests give the two phones in order.
        flow->SetTransport([&](const service::ServiceCall& call) {
            const QString request = call.Request();
            // Each phone of "to" gets a scheduled identifier.
            QString answer;
            for (const QString& line : request.split("\r\n"))
                if (line.startsWith("to="))
                    for (const QString& phone : line.mid(3).split(u';', Qt::SkipEmptyParts)) {
                        sentTo << phone;
                        answer += phone + "=s" + QString::number(sentTo.size()) + u';';
                    }
            return service::Answer::Text(answer);
        });
        ui::MessageBox::setNextAnswer(0);
        ui::MessageBox::setNextAnswer(0);
        SendInputs in = Inputs();
        in.conditionsOn = true;
        QVERIFY(flow->SendMailing(in));
        QTRY_VERIFY_WITH_TIMEOUT(!flow->Busy(), 10000);
        // 15.03 comes before 10.03 and Олег's date sends nothing, whichever end of the order it
        // falls at. The two requests make two records.
        QCOMPARE(sentTo, QStringList({"79261234590", "79001112233"}));
        QCOMPARE(ui::MessageBox::History().last().Txt, messaging::OutcomeText(2, 2, 1));
        QCOMPARE(session->Cnt, 2);
        QCOMPARE(session->SMessages.size(), std::size_t(2));
    }

    // The question counts the recipients the send reaches: with conditions on, those the
    // conditions let through and off the blacklist.
    void theQuestionCountsWhomTheConditionsLetThrough() {
        mailing->Filters = LineList(QStringList{"ds=2", "ln=Иван"});  // Иванов alone
        ui::MessageBox::setAutoAnswer(1);                             // "Нет"
        SendInputs in = Inputs();
        in.smsCount = 2;
        in.conditionsOn = true;
        // "Нет" stops the send, so SendMailing returns false after the question.
        QVERIFY(!flow->SendMailing(in));
        QVERIFY(ui::MessageBox::History().last().Txt.endsWith(
            "0=Количество адресатов: 1\n255=Количество СМС: 2"));
        in.conditionsOn = false;
        QVERIFY(!flow->SendMailing(in));
        // Without conditions only the blacklist applies: 2 recipients times 2 SMS gives 4.
        QVERIFY(ui::MessageBox::History().last().Txt.endsWith(
            "0=Количество адресатов: 2\n255=Количество СМС: 4"));
    }

    void failureShowsTheErrorBoxAndRecordsNothing() {
        // An empty Answer is what makes the send fail.
        flow->SetTransport([](const service::ServiceCall&) { return service::Answer(); });
        ui::MessageBox::setNextAnswer(0);
        ui::MessageBox::setNextAnswer(0);
        QVERIFY(flow->SendMailing(Inputs()));
        QTRY_VERIFY_WITH_TIMEOUT(!flow->Busy(), 10000);
        QCOMPARE(ui::MessageBox::History().last().Txt, QString::fromUtf16(messaging::kSendError));
        // The error box uses type 2, and no record is stored.
        QCOMPARE(ui::MessageBox::History().last().T, 2);
        QCOMPARE(session->Cnt, -2);
        QVERIFY(session->SMessages.empty());
        QVERIFY(shell->window.isEnabled());
    }

    void aSecondStartIsRefusedWithoutARequest() {
        QSemaphore release;
        int requests = 0;
        flow->SetTransport([&](const service::ServiceCall& call) {
            ++requests;
            // The semaphore holds the worker inside the transport, so the flow stays busy during
            // the checks that follow.
            release.acquire();
            return service::PostCall(call);
        });
        ui::MessageBox::setNextAnswer(0);
        QVERIFY(flow->SendMailing(Inputs()));
        QVERIFY(flow->Busy());
        // The send guard refuses another task while the send runs.
        QVERIFY(!service::GuardOf(*session).TryStart("poll"));  // the reports page waits too
        SendFlow other(*session, *shell, nullptr);
        // A second flow and a single send are both refused before any question, so History keeps
        // only the first question.
        QVERIFY(!other.SendMailing(Inputs()));
        QVERIFY(!flow->SendOne(Inputs(), *mailing->Contacts[0]));
        QCOMPARE(ui::MessageBox::History().size(), 1);  // no second question
        // The answer for the result box is queued before the worker is released.
        ui::MessageBox::setNextAnswer(0);
        release.release();
        QTRY_VERIFY_WITH_TIMEOUT(!flow->Busy(), 10000);
        QCOMPARE(requests, 1);
    }

    void supportNumberWarningAndSingleRecipient() {
        // The mailing's only recipient is the support number, which triggers the warning.
        mailing->Contacts = {Contact(QString::fromUtf16(kSupportPhone))};
        ui::MessageBox::setNextAnswer(1);  // "Отмена"
        QVERIFY(!flow->SendMailing(Inputs()));
        QCOMPARE(ui::MessageBox::History().size(), 1);
        QCOMPARE(ui::MessageBox::History()[0].Txt, QString::fromUtf16(messaging::kSupportWarning));
        QCOMPARE(ui::MessageBox::History()[0].BT, 3);

        ui::MessageBox::ClearHistory();
        QStringList posted;
        flow->SetTransport([&](const service::ServiceCall& call) {
            posted << call.Request();
            return service::PostCall(call);
        });
        const ContactPtr anna = session->ABooks[0]->Contacts[0];
        const ContactPtr blacklisted = session->ABooks[0]->Contacts[1];
        // The blacklisted contact is refused.
        QVERIFY(!flow->SendOne(Inputs(), *blacklisted));  // blacklisted in another book
        session->Balance = "0";
        // A balance of "0" also refuses the send; "10,5", with a decimal comma, allows it.
        QVERIFY(!flow->SendOne(Inputs(), *anna));
        session->Balance = "10,5";
        ui::MessageBox::setNextAnswer(0);
        ui::MessageBox::setNextAnswer(0);
        QVERIFY(flow->SendOne(Inputs(), *anna));
        QTRY_VERIFY_WITH_TIMEOUT(!flow->Busy(), 10000);
        QCOMPARE(ui::MessageBox::History()[0].Txt,
                 messaging::SingleRecipientQuestion("+79001112233", "Анна, скидка 10%", 1));
        QCOMPARE(posted.size(), 1);
        // The posted request carries the phone without "+" in its own "to=" line.
        QVERIFY(posted[0].contains("\r\nto=79001112233;\r\n"));
        QCOMPARE(session->Cnt, 1);
    }

private:
    // The default inputs for the tests: the shared mailing, 1 SMS, signature "Demo", and the
    // mailing's text as the editor text.
    SendInputs Inputs() const {
        SendInputs in;
        in.mailing = mailing;
        in.smsCount = 1;
        in.signBoxText = "Demo";
        in.c1 = "0";
        in.editorText = mailing->Text;
        return in;
    }

    // A member of the test object, so one sandbox serves every test between initTestCase and
    // cleanupTestCase.
    testsupport::InProcessSandbox service;
    std::unique_ptr<TSession> session;
    TMailing* mailing = nullptr;
    std::unique_ptr<testsupport::TestShell> shell;
    std::unique_ptr<SendFlow> flow;
};

QTEST_MAIN(SendFlowTest)
#include "SendFlowTest.moc"
