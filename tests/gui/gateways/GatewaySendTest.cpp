// A send from the mailings section while a gateway centre is active goes to that gateway's
// look-alike with the session's account: the record belongs to the centre and every recipient
// has the gateway's message id (SMSC's answer keeps its parts, cost and balance after it).
#include <QtTest>

#include "messaging/forms/SendFlow.h"
#include "messaging/webcall/WebRequest.h"
#include "model/TSession.h"
#include "sandbox/Gateways.h"
#include "tests/support/InProcessSandbox.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestShell.h"
#include "ui/MessageBox.h"

namespace {}  // namespace

class GatewaySendTest : public QObject {
    Q_OBJECT
private slots:
    // Starts the shared sandbox once for all rows, then points the gateway look-alikes at its base
    // URL. This has to happen before any row sends, or the flow would have no sandbox address to
    // go to.
    void initTestCase() {
        QVERIFY(service.Start());
        sandbox::UseGatewayLookalikes(service.BaseUrl());
    }
    void cleanupTestCase() { service.Stop(); }

    // Each row picks one centre id, 1, 3 or 5. The row names only label the rows; the id is what
    // is used.
    void sendGoesToTheActiveGateway_data() {
        QTest::addColumn<int>("centre");
        QTest::newRow("SMS Assistent") << 1;
        QTest::newRow("Devino") << 3;
        QTest::newRow("SMSC") << 5;
    }
    void sendGoesToTheActiveGateway() {
        QFETCH(int, centre);
        TSession session;
        session.LoadSMSCs();
        // LoadSMSCs must run first, because IndexOfSMSc maps the centre id to a position in SMSCs.
        // ActiveSMSC only borrows that entry: the session's list keeps ownership.
        session.ActiveSMSC = session.SMSCs[session.IndexOfSMSc(centre)].get();
        session.Login = sandbox::kDemoGatewayLogin;
        session.Pswd = sandbox::kDemoGatewayPassword;
        session.Balance = "100";
        session.Mailings.push_back(std::make_unique<TMailing>());
        TMailing* m = session.Mailings.back().get();
        m->Text = "Hello";
        m->Sign = "Demo";
        m->Contacts = {testsupport::Contact("+79001112233"), testsupport::Contact("+79004445566")};
        testsupport::TestShell shell(session);
        SendFlow flow(session, shell, nullptr);
        // Drops answers queued by an earlier row, then sets 0 as the automatic answer, so a
        // message box raised by the flow does not stop the run.
        ui::MessageBox::clearAnswers();
        ui::MessageBox::setAutoAnswer(0);

        SendInputs in;
        in.mailing = m;
        in.smsCount = 1;
        in.signBoxText = "Demo";
        in.c1 = "0";
        in.editorText = m->Text;
        // SendMailing only starts the send. The answer comes later, so the results below are read
        // only after Busy clears or 10 s pass.
        QVERIFY(flow.SendMailing(in));
        QTRY_VERIFY_WITH_TIMEOUT(!flow.Busy(), 10000);

        // Cnt must equal the two contacts given to the mailing.
        QCOMPARE(session.Cnt, 2);
        QCOMPARE(session.SMessages.size(), std::size_t(1));
        const TSMessage& record = *session.SMessages[0];
        QCOMPARE(record.SMSC, centre);
        QCOMPARE(record.Contacts.Count(), 2);
        // Only the first comma-separated field of each value is parsed. A value "12345,..." yields
        // 12345, and so does a bare "12345".
        for (int i = 0; i < 2; ++i) {
            bool numeric = false;
            record.Contacts.ValueFromIndex(i)
                .section(u',', 0, 0)
                .toLongLong(&numeric);  // SMSC: id,...
            QVERIFY2(numeric, qUtf8Printable(record.Contacts[i]));
        }
    }

private:
    // Lives for the whole run: started in initTestCase, stopped in cleanupTestCase, shared by
    // every row.
    testsupport::InProcessSandbox service;
};

QTEST_MAIN(GatewaySendTest)
#include "GatewaySendTest.moc"
