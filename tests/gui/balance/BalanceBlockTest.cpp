// The balance block of the header: the check on a worker against the in-process sandbox
// service (vendor and gateway centres), the outcome shown and handed to the mailings page, one
// check at a time, the give-up on a silent service with its late result dropped, and the
// notices and sendability that follow the balance.
#include <QComboBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "account/forms/BalanceBlock.h"
#include "messaging/forms/MailingsPage.h"
#include "messaging/webcall/WebRequest.h"
#include "model/TSession.h"
#include "sandbox/Gateways.h"
#include "tests/support/InProcessSandbox.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestShell.h"
#include "ui/DelphiColor.h"
#include "ui/MessageBox.h"

namespace {

// Accepts connections and never answers; closing it ends them.
class SilentService : public QTcpServer {
public:
    SilentService() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) sockets << s;
        });
        listen(QHostAddress::LocalHost);
    }
    void Hangup() {
        for (QTcpSocket* s : sockets) s->abort();
    }
    QList<QTcpSocket*> sockets;
};

// The window a page lives in: the block, the mailings page with one sendable mailing, and the
// parts of the window the outcome is written to.
struct Fixture {
    TSession session;
    testsupport::TestShell shell{session, {.windowSize = QSize(800, 600)}};
    MailingsPage page{session, shell};
    BalanceBlock block{session, shell, &shell.window};
    QLabel info, connection, glyph;

    Fixture() {
        session.LoadSMSCs();
        session.Login = "demo";
        session.Pswd = "demo";
        session.Balance = "1000";
        session.Mailings.push_back(std::make_unique<TMailing>());
        TMailing& m = *session.Mailings.back();
        m.Name = "Акция";
        m.Text = "Hello";
        m.Sign = "Demo";
        m.Contacts.push_back(testsupport::Contact("+79001112233"));
        block.SetWindowParts(&info, &connection, &glyph);
        page.show();
        emit shell.events.mailingsChanged();
        page.RzTreeView3()->SetSelected(page.RzTreeView3()->Item(1));
        page.RzTreeView3()->Click();
    }
    bool Check() {
        block.Image19Click();
        return QTest::qWaitFor([this] { return !block.Checking(); }, 10000);
    }
    QStringList SignBox() const {
        QStringList items;
        QComboBox* box = page.findChild<QComboBox*>("RzComboBox1");
        for (int i = 0; box && i < box->count(); ++i) items << box->itemText(i);
        return items;
    }
};

QColor TextColour(const QLabel& l) { return l.palette().color(QPalette::WindowText); }

// What the account answer gives, as the worker would leave it.
account::BalanceOutcome AccountWithBalance(const QString& balance) {
    account::BalanceOutcome o;
    o.flag = account::kCheckDone;
    o.accountAsked = true;
    o.account.outcome = account::kCheckDone;
    o.account.Balance = balance;
    return o;
}

}  // namespace

class BalanceBlockTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(service.Start());
        sandbox::UseGatewayLookalikes(service.BaseUrl());
    }
    void cleanupTestCase() { service.Stop(); }
    void init() {
        ui::MessageBox::clearAnswers();
        ui::MessageBox::setAutoAnswer(0);
        ui::MessageBox::ClearHistory();
    }

    void checkShowsTheCentresBalance_data() {
        QTest::addColumn<int>("centre");
        QTest::addColumn<QString>("shown");
        QTest::newRow("vendor") << 0 << "1000 СМС";
        QTest::newRow("SMS Assistent") << 1 << "250,00 Руб.";
        QTest::newRow("Devino") << 3 << "500,46 Руб.";
        QTest::newRow("SMSC") << 5 << "1000,50 Руб.";
    }
    void checkShowsTheCentresBalance() {
        QFETCH(int, centre);
        QFETCH(QString, shown);
        Fixture f;
        f.session.ActiveSMSC = f.session.SMSCs[f.session.IndexOfSMSc(centre)].get();
        f.session.Balance = "--";
        QVERIFY(f.Check());
        QCOMPARE(f.block.RzPanel36()->text(), shown);
        QCOMPARE(f.shell.panels.count("Проверка баланса ..."), 1);
        QCOMPARE(f.shell.status, QString("Баланс обновлен"));
        QCOMPARE(f.connection.text(), QString("Есть соединение"));
        QCOMPARE(f.info.text(),
                 QString("Ваш баланс, данные о подписях, счетах и запросах службе поддержки "
                         "обновлены"));
        QCOMPARE(TextColour(*f.block.RzPanel36()), ui::FromTColor(0x00008000));
        QVERIFY(f.shell.window.isEnabled());
        QVERIFY(ui::MessageBox::History().isEmpty());
        if (centre == 0) {
            // The vendor's account answer brings the signatures; the mailing editor lists them.
            QCOMPARE(f.session.Signs.Lines(), QStringList({"Demo", "VESTREL"}));
            QCOMPARE(f.SignBox(), QStringList({"Demo", "VESTREL"}));
        }
    }

    // The service is reached through the session's proxy, which here accepts and stays silent:
    // a second start while the check runs asks nothing, the watch gives up with its box, and
    // the answer that comes after it changes nothing.
    void silentServiceGivesUpAndKeepsTheAccountData() {
        SilentService proxy;
        QVERIFY(proxy.isListening());
        Fixture f;
        f.session.Proxy_Server = "127.0.0.1";
        f.session.Proxy_Port = QString::number(proxy.serverPort());
        f.session.Balance = "77";
        f.session.Status = 3;
        f.block.ShowBalance();
        f.block.SetGiveUpTicks(5);
        QImage still(24, 24, QImage::Format_ARGB32);
        still.fill(Qt::white);
        still.setPixelColor(0, 0, Qt::red);  // a corner, so every turn of it looks different
        f.block.Image19()->setPixmap(QPixmap::fromImage(still));

        f.block.Image19Click();
        QTRY_COMPARE(proxy.sockets.size(), 1);
        // The refresh picture turns while the check runs.
        QTRY_VERIFY(f.block.Image19()->pixmap().toImage().pixelColor(0, 0) != Qt::red);
        QVERIFY(!f.shell.window.isEnabled());
        f.block.Image19Click();
        QTest::qWait(200);
        QCOMPARE(proxy.sockets.size(), 1);
        QCOMPARE(f.shell.panels.count("Проверка баланса ..."), 1);

        QTRY_VERIFY(!f.block.Timer8()->isActive());
        QCOMPARE(ui::MessageBox::History().size(), 1);
        QCOMPARE(ui::MessageBox::History().last().Txt, QString("0=Извините, произошла ошибка"));
        QCOMPARE(ui::MessageBox::History().last().T, 2);
        QVERIFY(f.shell.window.isEnabled());
        QCOMPARE(f.block.Image19()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 still);
        QVERIFY(f.block.Checking());  // the worker still waits: no new check starts
        f.block.Image19Click();
        QCOMPARE(proxy.sockets.size(), 1);

        proxy.Hangup();  // the late outcome: no answer
        QTRY_VERIFY(!f.block.Checking());
        QCOMPARE(f.session.Balance, QString("77"));
        QCOMPARE(f.session.Status, 3);
        QCOMPARE(f.block.RzPanel36()->text(), QString("77 СМС"));
        QCOMPARE(f.connection.text(), QString());
    }

    void failureShowsNoConnection_data() {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("status");
        QTest::newRow("no marker") << -3
                                   << "Произошла ошибка при подключении к СМС-центру. Обратитесь "
                                      "за разъяснениями в службу поддержки. Спасибо!"
                                   << "Ошибка при подключении к СМС-центру";
        QTest::newRow("no answer") << -1
                                   << "Произошла ошибка при обновлении баланса. Рекомендуем "
                                      "проверить соединение с Интернет"
                                   << "Ошибка при обновлении баланса";
    }
    void failureShowsNoConnection() {
        QFETCH(int, flag);
        QFETCH(QString, notice);
        QFETCH(QString, status);
        Fixture f;
        f.block.SetCheck([flag](const account::BalanceJob&) {
            account::BalanceOutcome o;
            o.flag = flag;
            o.accountAsked = true;
            o.account.outcome = flag;
            return o;
        });
        QVERIFY(f.Check());
        QCOMPARE(f.block.RzPanel36()->text(), QString("--"));
        QCOMPARE(f.info.text(), notice);
        QCOMPARE(TextColour(f.info), ui::FromTColor(0x000000FF));
        QCOMPARE(f.shell.status, status);
        QCOMPARE(f.connection.text(), QString("Соединения нет"));
        QVERIFY(f.shell.window.isEnabled());
    }

    // A gateway that refuses the login (the look-alikes answer as the providers do: SMSC
    // "ERROR = 2 (authorise error)", SMS Assistent "-1", Devino no session) is a failed check,
    // never a balance with "Есть соединение".
    void gatewayRefusingTheLoginIsAFailedCheck_data() {
        QTest::addColumn<int>("centre");
        QTest::newRow("SMS Assistent") << 1;
        QTest::newRow("Devino") << 3;
        QTest::newRow("SMSC") << 5;
    }
    void gatewayRefusingTheLoginIsAFailedCheck() {
        QFETCH(int, centre);
        Fixture f;
        f.session.ActiveSMSC = f.session.SMSCs[f.session.IndexOfSMSc(centre)].get();
        f.session.Pswd = "wrong";
        QVERIFY(f.Check());
        QCOMPARE(f.block.RzPanel36()->text(), QString("--"));
        QCOMPARE(f.shell.status, QString("Ошибка при подключении к СМС-центру"));
        QCOMPARE(f.connection.text(), QString("Соединения нет"));
        QCOMPARE(TextColour(*f.block.RzPanel36()), ui::FromTColor(0x000000FF));
        QVERIFY(ui::MessageBox::History().isEmpty());
    }

    // A gateway centre without a login asks nothing and leaves no outcome: "--", then the
    // watch gives up.
    void gatewayWithoutLoginGivesUp() {
        Fixture f;
        f.session.ActiveSMSC = f.session.SMSCs[f.session.IndexOfSMSc(5)].get();
        f.session.Login.clear();
        f.block.SetGiveUpTicks(3);
        QVERIFY(f.Check());
        QCOMPARE(f.block.RzPanel36()->text(), QString("--"));
        QCOMPARE(ui::MessageBox::History().size(), 1);
        QCOMPARE(ui::MessageBox::History().last().Txt, QString("0=Извините, произошла ошибка"));
        QCOMPARE(f.connection.text(), QString());
        QVERIFY(f.shell.window.isEnabled());
    }

    // The real request to a port nobody listens on: no answer, the failure shown at once.
    void refusedConnectionShowsNoConnection() {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString refused = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        service::SetServiceBaseUrl(refused);
        Fixture f;
        const bool ended = f.Check();
        service::SetServiceBaseUrl(service.BaseUrl());
        QVERIFY(ended);
        QCOMPARE(f.block.RzPanel36()->text(), QString("--"));
        QCOMPARE(f.shell.status, QString("Ошибка при обновлении баланса"));
        QCOMPARE(f.connection.text(), QString("Соединения нет"));
        QVERIFY(ui::MessageBox::History().isEmpty());  // no give-up box
    }

    void balanceDecidesNoticeAndSending_data() {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("colour");
        QTest::addColumn<bool>("sendable");
        QTest::newRow("0") << "0"
                           << "Ваш баланс равен 0, рекомендуем его пополнить" << 0x000000FF
                           << false;
        QTest::newRow("0.00") << "0.00"
                              << "" << ui::kColorNone << false;
        QTest::newRow("9.99") << "9.99"
                              << "Ваш баланс достаточно мал, рекомендуем его пополнить"
                              << 0x000080FF << true;
        QTest::newRow("10") << "10"
                            << "Ваш баланс, данные о подписях, счетах и запросах службе "
                               "поддержки обновлены"
                            << 0x00008000 << true;
    }
    void balanceDecidesNoticeAndSending() {
        QFETCH(QString, balance);
        QFETCH(QString, notice);
        QFETCH(int, colour);
        QFETCH(bool, sendable);
        Fixture f;
        QVERIFY(f.page.RzButton7()->isEnabled());
        const QColor before = TextColour(*f.block.RzPanel36());
        f.block.SetCheck(
            [balance](const account::BalanceJob&) { return AccountWithBalance(balance); });
        QVERIFY(f.Check());
        QCOMPARE(f.block.RzPanel36()->text(), balance + " СМС");
        QCOMPARE(f.info.text(), notice);
        QCOMPARE(TextColour(*f.block.RzPanel36()),
                 colour == ui::kColorNone ? before : ui::FromTColor(colour));
        QCOMPARE(f.page.RzButton7()->isEnabled(), sendable);
    }

private:
    testsupport::InProcessSandbox service;
};

QTEST_MAIN(BalanceBlockTest)
#include "BalanceBlockTest.moc"
