// The batch mailing window: the segment total and the send rule as rows are unchecked, the
// balance and the signatures vary; the request it posts (the vendor centre's pair, the checked
// pairs in request form); the window while the request runs; the outcome boxes.
#include <QComboBox>
#include <QLineEdit>
#include <QSemaphore>
#include <QtTest>

#include <memory>
#include <stdexcept>

#include "messaging/forms/TBatchMailingForm.h"
#include "model/TSession.h"
#include "service/SendGuard.h"
#include "service/VendorScripts.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/PanelCaptions.h"
#include "tests/support/TestShell.h"
#include "ui/MessageBox.h"

namespace {

const QString kPreparing = QStringLiteral("Подготовка к отправке сообщений ...");
const QString kError = QStringLiteral("255=Извините, произошла ошибка при отправке сообщений");
const QString kDone = QStringLiteral(
    "$0=Отправка сообщений выполнена.\n0=Подробнее об отправке в разделе \"Отчеты\"");

// Three pairs of 1, 2 and 1 SMS: 4 in all.
QList<messaging::BatchPair> Pairs() {
    return {{"+79001112233", "Добрый день"},
            {"+79004445566", QString(71, QChar(u'ж'))},
            {"+79261234590", "Заказ\r\nготов"}};
}

// The user's click on a row's check box.
void SetMark(ui::ReportList* list, int row, bool on) {
    list->model()->setData(list->model()->index(row, 0), on ? Qt::Checked : Qt::Unchecked,
                           Qt::CheckStateRole);
}

}  // namespace

class BatchMailingFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TSession> session;
    std::unique_ptr<testsupport::TestShell> shell;
    QStringList requests;  // every request posted, in order
    QList<service::ServiceCall> calls;

    // A transport answering `answer` (throwing when asked to) and noting each call.
    service::Post Answering(const QString& answer, bool throws = false) {
        return [this, answer, throws](const service::ServiceCall& call) {
            calls << call;
            requests << call.Request();
            if (throws) throw std::runtime_error("transport");
            return service::Answer::Text(answer);
        };
    }

private slots:
    void init() {
        session = std::make_unique<TSession>();
        session->Login = "user";
        session->Pswd = "secret";
        session->Balance = "100";
        session->Signs = LineList(QStringList{"Shop", "Demo"});
        shell = std::make_unique<testsupport::TestShell>(
            *session, testsupport::TestShell::Options{.windowSize = QSize(800, 600)});
        service::SetServiceBaseUrl("http://127.0.0.1:9");  // never reached: a fake transport
        requests.clear();
        calls.clear();
        ui::MessageBox::clearAnswers();
        ui::MessageBox::ClearHistory();
    }
    void cleanup() {
        shell.reset();
        session.reset();
        service::SetServiceBaseUrl({});
        ui::MessageBox::clearAnswers();
    }

    void sendRule_data() {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QStringList>("signs");
        QTest::addColumn<QList<int>>("unchecked");
        QTest::addColumn<int>("chosen");  // the signature chosen from the list, -1 none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<bool>("enabled");
        const QStringList signs{"Shop", "Demo"};
        QTest::newRow("every pair checked")
            << "100" << signs << QList<int>{} << -1 << "" << 4 << "Shop" << true;
        QTest::newRow("every pair unchecked")
            << "100" << signs << QList<int>{0, 1, 2} << -1 << "" << 0 << "Shop" << false;
        QTest::newRow("one pair unchecked")
            << "100" << signs << QList<int>{1} << -1 << "" << 2 << "Shop" << true;
        QTest::newRow("balance below the total")
            << "3" << signs << QList<int>{} << -1 << "" << 4 << "Shop" << false;
        QTest::newRow("balance equal to the total")
            << "4,00" << signs << QList<int>{} << -1 << "" << 4 << "Shop" << true;
        QTest::newRow("unchecking brings the total within the balance")
            << "3" << signs << QList<int>{2} << -1 << "" << 3 << "Shop" << true;
        QTest::newRow("unreadable balance counts as 0")
            << "нет" << signs << QList<int>{} << -1 << "" << 4 << "Shop" << false;
        QTest::newRow("a typed signature the account lacks gives way to the first")
            << "100" << signs << QList<int>{} << -1 << "Other" << 4 << "Shop" << true;
        QTest::newRow("another of the account's signatures")
            << "100" << signs << QList<int>{} << 1 << "" << 4 << "Demo" << true;
        QTest::newRow("no signatures")
            << "100" << QStringList{} << QList<int>{} << -1 << "Other" << 4 << "" << false;
    }
    void sendRule() {
        QFETCH(QString, balance);
        QFETCH(QStringList, signs);
        QFETCH(QList<int>, unchecked);
        QFETCH(int, chosen);
        QFETCH(QString, typed);
        QFETCH(int, total);
        QFETCH(QString, sign);
        session->Balance = balance;
        session->Signs = LineList(signs);
        TBatchMailingForm form(*session, *shell, Pairs());
        for (int row : unchecked) SetMark(form.RzListView4(), row, false);
        if (chosen >= 0) form.RzComboBox1()->setCurrentIndex(chosen);
        form.RzComboBox1()->lineEdit()->selectAll();
        QTest::keyClicks(form.RzComboBox1()->lineEdit(), typed);
        QTest::keyClick(form.RzComboBox1()->lineEdit(), Qt::Key_Return);
        QCOMPARE(form.Total(), total);
        QCOMPARE(form.RzPanel4()->text(), QString("%1 СМС").arg(total));
        QCOMPARE(form.RzButton1()->text(), QString("Отправить сообщения (%1)").arg(total));
        QCOMPARE(form.RzComboBox1()->currentText(), sign);
        QVERIFY(form.RzComboBox1()->styleSheet().contains(sign.isEmpty() ? "#ff0000" : "#008000"));
        QTEST(form.RzButton1()->isEnabled(), "enabled");
        // A row checked again adds its segments back.
        if (!unchecked.isEmpty()) {
            SetMark(form.RzListView4(), unchecked[0], true);
            QVERIFY(form.Total() > total);
        }
    }

    // The request goes to the batch script with the vendor centre's pair while a gateway centre
    // is active, and carries the checked pairs only: blanks as "++", a line break inside a
    // text as blanks, never a request line of its own.
    void requestCarriesTheVendorPairAndTheCheckedPairs() {
        session->LoadSMSCs();
        TSMSCenter& vendor = *session->SMSCs[std::size_t(session->IndexOfSMSc(0))];
        vendor.Login = "vendor";
        vendor.Paswd = "vpass";
        vendor.Signs = LineList(QStringList{"Vendor", "Demo"});
        session->ActiveSMSC = session->SMSCs[std::size_t(session->IndexOfSMSc(1))].get();
        session->Login = "gwuser";
        session->Pswd = "gwpass";
        // While the gateway is active the session's signatures and balance are the gateway's:
        // the batch offers the vendor account's signatures, and the vendor judges its balance.
        session->Signs = LineList(QStringList{"Gateway"});
        session->Balance = "0";
        TBatchMailingForm form(*session, *shell, Pairs());
        form.SetTransport(Answering("1"));
        QCOMPARE(form.RzComboBox1()->count(), 2);
        QCOMPARE(form.RzComboBox1()->currentText(), QString("Vendor"));
        SetMark(form.RzListView4(), 1, false);
        form.RzComboBox1()->setCurrentIndex(1);
        QVERIFY(form.RzButton1()->isEnabled());
        ui::MessageBox::setNextAnswer(0);  // "Да"
        ui::MessageBox::setNextAnswer(0);  // "Закрыть"
        form.RzButton1Click();
        QTRY_COMPARE_WITH_TIMEOUT(form.result(), int(QDialog::Accepted), 5000);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0],
                 QString("login=vendor\r\npasswd=vpass\r\nsign=Demo\r\nsmscnt=2\r\n"
                         "bmes=+79001112233=Добрый++день~+79261234590=Заказ++++готов"));
        QCOMPARE(calls[0].Via(), service::Route::VendorScript);
        QVERIFY(calls[0].Target().endsWith("/vestrel_send_bsms.php"));
        QCOMPARE(calls[0].Account().login, QString("vendor"));
    }

    // A number once blacklisted receives nothing: its row starts unchecked and out of the total.
    void blacklistedNumbersStartUnchecked() {
        session->ABooks.push_back(std::make_unique<TABook>());
        auto c = std::make_shared<TContact>();
        c->Phon = "+79004445566";
        c->Status1 = 1;
        session->ABooks.back()->Contacts.push_back(c);
        TBatchMailingForm form(*session, *shell, Pairs());
        QVERIFY(form.RzListView4()->Items()[0].Checked());
        QVERIFY(!form.RzListView4()->Items()[1].Checked());
        QCOMPARE(form.Total(), qint64(2));
        SetMark(form.RzListView4(), 1, true);  // the user may still decide otherwise
        QCOMPARE(form.Total(), qint64(4));
    }

    // The account checks that run while the window is open change what it allows.
    void accountChangesReachTheOpenWindow() {
        TBatchMailingForm form(*session, *shell, Pairs());
        QVERIFY(form.RzButton1()->isEnabled());
        session->Balance = "0";
        session->Signs = LineList(QStringList{"Other", "Shop"});
        emit shell->events.accountDataChanged();
        QVERIFY(!form.RzButton1()->isEnabled());
        QCOMPARE(form.RzComboBox1()->count(), 2);
        QCOMPARE(form.RzComboBox1()->currentText(), QString("Shop"));  // kept: still offered
    }

    // Another send holds the account: the window says so instead of doing nothing.
    void busyAccountIsTold() {
        TBatchMailingForm form(*session, *shell, Pairs());
        form.SetTransport(Answering("1"));
        QVERIFY(service::GuardOf(*session).TryStart("another send"));
        ui::MessageBox::setNextAnswer(0);  // "Да"
        ui::MessageBox::setNextAnswer(0);
        form.RzButton1Click();
        QVERIFY(requests.isEmpty());
        QVERIFY(form.isEnabled());
        QCOMPARE(shell->messages.last(),
                 QString("0=Дождитесь завершения текущей операции и повторите отправку."));
        service::GuardOf(*session).Finish();
    }

    void outcomes_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<int>("boxAnswer");  // to the outcome box
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("cnt");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("reports");  // the reports section opened with today's report
        QTest::newRow("no answer") << "" << false << 0 << kError << 2 << -2 << false << 0;
        QTest::newRow("refused") << "0" << false << 0 << kError << 2 << -2 << false << 0;
        QTest::newRow("the transport fails") << "1" << true << 0 << kError << 2 << -2 << false << 0;
        QTest::newRow("accepted, Закрыть") << "1" << false << 0 << kDone << 0 << 1 << true << 0;
        QTest::newRow("accepted, Отчеты") << "1" << false << 2 << kDone << 0 << 1 << true << 1;
    }
    void outcomes() {
        QFETCH(QString, answer);
        QFETCH(bool, throws);
        QFETCH(int, boxAnswer);
        QFETCH(bool, accepted);
        QFETCH(int, reports);
        int todayReports = 0;
        connect(&shell->events, &ui::ShellEvents::todayReportRequested, this,
                [&] { ++todayReports; });
        TBatchMailingForm form(*session, *shell, Pairs());
        form.SetTransport(Answering(answer, throws));
        form.show();
        ui::MessageBox::setNextAnswer(0);  // "Да"
        ui::MessageBox::setNextAnswer(boxAnswer);
        form.RzButton1Click();
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 5000);
        const auto& shown = ui::MessageBox::History();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].Txt, QString("0=Выполнить отправку сообщений?"));
        QCOMPARE(shown[0].T, 1);
        QCOMPARE(shown[0].BT, 1);
        QTEST(shown[1].Txt, "message");
        QTEST(shown[1].T, "icon");
        QCOMPARE(shown[1].BT, accepted ? 2 : 0);
        QTEST(session->Cnt, "cnt");
        QCOMPARE(form.result(), int(accepted ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(shell->balanceRefreshes, accepted ? 1 : 0);
        QCOMPARE(shell->opened, reports ? QList<int>{ui::kReports} : QList<int>{});
        QCOMPARE(todayReports, reports);
        QCOMPARE(requests.size(), 1);
    }

    // "Нет" sends nothing. While the request runs the window is disabled under its own panel,
    // the status pane names the operation, Cnt is -1 and closing is refused; then all of it
    // goes with the outcome.
    void windowWhileTheRequestRuns() {
        auto gate = std::make_shared<QSemaphore>();
        testsupport::WithPanelCaptions<TBatchMailingForm> form(*session, *shell, Pairs());
        form.SetTransport([gate](const service::ServiceCall&) {
            gate->acquire();
            return service::Answer::Text("1");
        });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ui::MessageBox::setNextAnswer(1);  // "Нет"
        form.RzButton1Click();
        QVERIFY(!form.Timer3()->isActive());
        QVERIFY(form.isEnabled());

        ui::MessageBox::setNextAnswer(0);
        ui::MessageBox::setNextAnswer(0);
        form.RzButton1Click();
        QVERIFY(!form.isEnabled());
        QCOMPARE(session->Cnt, -1);
        QCOMPARE(shell->status, kPreparing);
        QTRY_COMPARE(form.panels, QStringList{kPreparing});
        QVERIFY(shell->panels.isEmpty());  // over this window, not the main one
        form.reject();
        form.close();
        QVERIFY(form.isVisible());
        gate->release();
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 5000);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(form.isEnabled());
        QVERIFY(shell->status.isEmpty());
        QVERIFY(!form.findChild<ui::ProgressPanel*>());
        QCOMPARE(session->Cnt, 1);
    }

    void rowsCaptionAndNames() {
        TBatchMailingForm form(*session, *shell, Pairs());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.windowTitle().endsWith(" :: Пакетная рассылка"));
        ui::ReportList* list = form.RzListView4();
        QCOMPARE(list->ColumnCaption(0), QString("Адресат"));
        QCOMPARE(list->ColumnCaption(1), QString("Текст сообщения"));
        QCOMPARE(list->Items().Count(), 3);
        QCOMPARE(list->Items()[0].Caption(), QString("+79001112233"));
        QCOMPARE(list->Items()[0].SubItem(0), QString("Добрый день"));
        for (int i = 0; i < 3; ++i) QVERIFY(list->Items()[i].Checked());
        QCOMPARE(form.RzButton2()->toolTip(),
                 QString("Отменить операцию и вернуться к главному экрану"));
        QCOMPARE(form.Timer3()->objectName(), QString("Timer3"));
        QCOMPARE(testsupport::Nameless(form), QStringList{});
        form.RzButton2()->click();
        QVERIFY(!form.isVisible());
        QVERIFY(requests.isEmpty());
    }
};

QTEST_MAIN(BatchMailingFormTest)
#include "BatchMailingFormTest.moc"
