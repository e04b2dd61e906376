// The account's invoices, acts, support requests and signatures against the sandbox service
// as its own process, as the program runs them: the pages over a test shell, the header's
// balance and account check bringing the service's state back after each step.
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QtTest>

#include "account/forms/BalanceBlock.h"
#include "account/forms/InvoicesPage.h"
#include "account/forms/SettingsPage.h"
#include "account/forms/SupportPage.h"
#include "account/forms/TASignForm.h"
#include "account/forms/TATicketForm.h"
#include "model/TSession.h"
#include "tests/support/SandboxProcess.h"
#include "tests/support/TestShell.h"
#include "ui/MessageBox.h"
#include "ui/ReportList.h"

namespace {

// Gives the text of the newest message box in the history, or an empty string when none has been
// shown since the history was last cleared.
QString LastMessage() {
    const auto& h = ui::MessageBox::History();
    return h.isEmpty() ? QString() : h.last().Txt;
}

}  // namespace

// The sandbox is started once for the whole class, so invoices, tickets and signatures created by
// one slot stay on the service for the next. init and cleanup rebuild the session, shell and
// balance block around each slot.
class InvoicesOverHttpTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        qputenv("VESTREL_HOME", qgetenv("VESTREL_BIN"));
        // The slots' waits of 1200 ms and 2200 ms are sized to outlast the service's paying and
        // ticket-answering delays set here.
        QVERIFY2(sandbox.Start({"--pay-after", "1", "--ticket-after", "2"}),
                 qPrintable(sandbox.BaseUrl()));
        service::SetServiceBaseUrl(sandbox.BaseUrl());
        // Message boxes are answered with 0 at once, so no dialog blocks a slot.
        ui::MessageBox::setAutoAnswer(0);
    }
    void cleanupTestCase() {
        service::SetServiceBaseUrl({});
        sandbox.Stop();
    }
    void init() {
        session = std::make_unique<TSession>();
        // Each slot runs with the first loaded SMS centre active and demo/demo as both the
        // centre's and the session's account.
        session->LoadSMSCs();
        session->ActiveSMSC = session->SMSCs.front().get();
        session->ActiveSMSC->Login = session->Login = "demo";
        session->ActiveSMSC->Paswd = session->Pswd = "demo";
        shell = std::make_unique<testsupport::TestShell>(*session);
        // The block is parented to the shell's window and is destroyed with the shell, so this raw
        // pointer is valid only until cleanup.
        balance = new BalanceBlock(*session, *shell, &shell->window);
        // Clearing the history makes LastMessage see only this slot's own messages.
        ui::MessageBox::ClearHistory();
    }
    void cleanup() {
        // The shell goes first because it and the widgets it owns hold references to the session.
        shell.reset();
        session.reset();
    }

    void orderedInvoiceIsPaidAndItsActListed() {
        auto* page = new InvoicesPage(*session, *shell, &shell->window);
        // The first check loads the price, invoices and acts; the act count taken after it is the
        // baseline.
        Check();
        QVERIFY(page->RzButton26()->isEnabled());
        QCOMPARE(page->RzPanel67()->text(), QString("0,95"));
        const int acts = session->Acts.Count();

        page->RzButton26Click();
        QCOMPARE(page->RzEdit4()->text(), QString("demo@example.ru"));
        page->RzComboBox2()->setCurrentText("100");
        page->RzButton27Click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->OrderRunning(), 10000);
        // The newest invoice is at the front of the session's list and first in the page's list.
        const QString number = session->Invoices.front()->No;
        QCOMPARE(LastMessage(), "0=Cчет №" + number + " заказан");
        QCOMPARE(page->RzListView7()->Items()[0].Caption().section(' ', 0, 0), number);

        QCOMPARE(page->RzListView7()->Items()[0].SubItem(1), QString("Заказан"));
        QTest::qWait(1200);  // paid by the service after --pay-after
        Check();
        QCOMPARE(page->RzListView7()->Items()[0].Caption().section(' ', 0, 0), number);
        QCOMPARE(page->RzListView7()->Items()[0].SubItem(1), QString("Оплачен"));
        QCOMPARE(session->Acts.Count(), acts + 1);

        page->RzPageControl4()->setCurrentIndex(1);
        page->ShowActs();
        ui::ReportList* list = page->RzListView11();
        // The row stays -1 when no act caption starts with the invoice number; on several matches
        // the last one wins.
        int row = -1;
        for (int i = 0; i < list->Items().Count(); ++i)
            if (list->Items()[i].Caption().startsWith(number + " от ")) row = i;
        QVERIFY(row >= 0);
        // 100 SMS at the price of 0,95 give the act's sum of 95.00.
        QCOMPARE(list->Items()[row].SubItem(0), QString("95.00"));
        QCOMPARE(list->Items()[row].SubItem(1), QString("100"));
        QCOMPARE(page->ActsCount()->text(), QString::number(acts + 1));
        QCOMPARE(page->ActsSum()->text(), QString("1045"));  // the demo act's 950 and 95
        list->SetItemIndex(row);
        auto* bars = qobject_cast<QAbstractBarSeries*>(page->Chart2()->series().first());
        QVERIFY(bars);
        // Selecting the row brings the act's 95 into the chart's second bar set at the same index
        // as its list row.
        QCOMPARE(bars->barSets()[1]->at(row), 95.0);
    }

    void ticketIsAnsweredAndSignatureRequestedThenDeleted() {
        auto* support = new SupportPage(*session, *shell, &shell->window);
        auto* settings = new SettingsPage(*session, *shell, &shell->window);
        // Both forms are scoped so each is destroyed once its request has finished.
        Check();
        {
            TATicketForm form(*session, *shell, &shell->window);
            form.Memo1()->setPlainText("Как оплатить счет?");
            form.RzButton1Click();
            QTRY_VERIFY_WITH_TIMEOUT(!form.Sending(), 10000);
        }
        {
            TASignForm form(*session, *shell, &shell->window);
            form.RzEdit1()->setText("Shop24");
            form.RzButton1Click();
            QTRY_VERIFY_WITH_TIMEOUT(!form.Sending(), 10000);
        }
        // The question and the signature request each add a ticket, newest first, so index 0 holds
        // the signature request.
        QCOMPARE(session->Tickets.size(), std::size_t(2));
        QCOMPARE(support->RzListView6()->Items()[0].SubItem(0), QString("Отправлен"));
        QTest::qWait(2200);
        Check();
        // After the ticket delay only the question, the second entry, is closed; the signature
        // request is still sent.
        QCOMPARE(support->RzListView6()->Items()[1].SubItem(0), QString("Закрыт"));
        QVERIFY(session->Tickets[1]->Text_out.contains("Спасибо за обращение"));
        QVERIFY(session->Tickets[0]->Text_out.contains("Shop24"));
        const int at = session->Signs.IndexOf("Shop24");
        QVERIFY2(at >= 0, qPrintable(session->Signs.Text()));

        // The signature's index in the session's list is used as its row in the settings list.
        settings->RzListView2()->setCurrentRow(at);
        QVERIFY(settings->RzButton12()->isEnabled());
        settings->RzButton12Click();
        QTRY_VERIFY_WITH_TIMEOUT(!settings->SignDeleteRunning(), 10000);
        QCOMPARE(LastMessage(), QString("0=Подпись удалена"));
        Check();
        QCOMPARE(session->Signs.IndexOf("Shop24"), -1);
    }

private:
    // The header's balance and account check, to its end.
    void Check() {
        // Clicking the image starts the asynchronous balance and account check, which refreshes
        // the session's invoices, acts, tickets and signatures.
        balance->Image19Click();
        QTRY_VERIFY_WITH_TIMEOUT(!balance->Checking(), 10000);
        QCOMPARE(session->Balance.isEmpty(), false);
    }

    testsupport::SandboxProcess sandbox;
    std::unique_ptr<TSession> session;
    std::unique_ptr<testsupport::TestShell> shell;
    BalanceBlock* balance = nullptr;
};

QTEST_MAIN(InvoicesOverHttpTest)
#include "InvoicesOverHttpTest.moc"
