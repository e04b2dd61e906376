// Support requests and sender signatures: the request dialog's answers and texts, the request
// list of the support section, the signature dialog for the vendor and for a gateway, and the
// signature list's delete command of the settings page.
#include <QtTest>

#include "account/forms/SettingsPage.h"
#include "account/forms/SupportPage.h"
#include "account/forms/TASignForm.h"
#include "account/forms/TATicketForm.h"
#include "model/TSession.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/InProcessSandbox.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestShell.h"
#include "tests/support/TypeText.h"
#include "ui/MessageBox.h"
#include "ui/ReportList.h"

namespace {

// Returns the text of the last recorded message box, or an empty QString when none was shown, so a
// comparison after a silent step fails instead of reading past the end of the history.
QString LastMessage() {
    const auto& h = ui::MessageBox::History();
    return h.isEmpty() ? QString() : h.last().Txt;
}

using testsupport::FakeTransport;

using testsupport::CentreOf;

}  // namespace

class SupportFormsTest : public QObject {
    Q_OBJECT
private slots:
    // Starts the in-process sandbox once for the whole class; if the start fails, QtTest runs none
    // of the test functions.
    void initTestCase() { QVERIFY(service.Start()); }
    void cleanupTestCase() { service.Stop(); }
    // Each test gets a fresh session with its centres loaded, centre 0 active, and the pair
    // "demo"/"demo" set on both the centre and the session. The shell is rebuilt at 900x700, and
    // message box answers, the auto answer and the history are reset, so LastMessage only sees
    // this test's messages.
    void init() {
        session = std::make_unique<TSession>();
        session->LoadSMSCs();
        session->ActiveSMSC = CentreOf(*session, 0);
        session->ActiveSMSC->Login = session->Login = "demo";
        session->ActiveSMSC->Paswd = session->Pswd = "demo";
        shell = std::make_unique<testsupport::TestShell>(
            *session, testsupport::TestShell::Options{.windowSize = QSize(900, 700)});
        ui::MessageBox::clearAnswers();
        ui::MessageBox::setAutoAnswer(0);
        ui::MessageBox::ClearHistory();
    }
    // The shell is released before the session because it was built from *session; the answers are
    // cleared again so nothing queued leaks into the next test.
    void cleanup() {
        shell.reset();
        session.reset();
        ui::MessageBox::clearAnswers();
    }

    // Only a positive request number is a request; anything else is told as a failure and
    // adds nothing.
    void requestAnswers_data() {
        // "answer" is the reply the fake transport returns; "sent" says whether the dialog must
        // treat it as an accepted request.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("sent");
        // "17" is the only positive number here; "", "0" and "ERR" must all take the failure path.
        QTest::newRow("17") << "17" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("ERR") << "ERR" << false;
    }
    void requestAnswers() {
        QFETCH(QString, answer);
        QFETCH(bool, sent);
        // A gateway is active: the request still carries the vendor centre's own pair.
        session->ActiveSMSC = CentreOf(*session, 5);
        // Only the session pair is switched to the gateway's. The vendor centre keeps
        // "demo"/"demo" from init, and the request must carry that pair.
        session->Login = "gwuser";
        session->Pswd = "gwsecret";
        // The fake answers every post with `answer` and records each request body in
        // fake.requests.
        FakeTransport fake{answer, {}};
        TATicketForm form(*session, *shell, &shell->window);
        form.SetTransport(fake.Post());
        form.show();
        // The shown dialog must give testsupport::Nameless nothing to report: the joined list is
        // empty.
        QCOMPARE(testsupport::Nameless(form).join(", "), QString());
        form.ComboBox1()->setCurrentText("Описание ошибки");
        testsupport::Type(form.Memo1(), "Скидка 50%");
        form.Memo1()->appendPlainText("не  работает");  // a line break and a double blank
        // The memo folds the typed line and the appended line into one line with single blanks:
        // "Скидка 50%" plus "не  работает" becomes "Скидка 50% не работает".
        QCOMPARE(form.Memo1()->toPlainText(), QString("Скидка 50% не работает"));
        form.RzButton1Click();
        // RzButton1Click returns before the reply is handled, so the test polls Sending() for up
        // to 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(!form.Sending(), 5000);
        QCOMPARE(fake.requests.size(), 1);
        // The type from ComboBox1 is put first with ": ". In the posted body the "%" is sent as
        // "--", while the stored ticket text keeps "%".
        QVERIFY(fake.requests[0].endsWith("\r\ntxt=Описание ошибки: Скидка 50-- не работает"));
        QVERIFY(fake.requests[0].contains("\r\nlogin=demo\r\npasswd=demo\r\n"));
        // A ticket is stored only for the positive answer; the three failing answers leave the
        // list empty.
        QCOMPARE(session->Tickets.size(), std::size_t(sent ? 1 : 0));
        if (sent) {
            QCOMPARE(session->Tickets[0]->ID, QString("17"));
            QCOMPARE(session->Tickets[0]->Text_in,
                     QString("Описание ошибки: Скидка 50% не работает"));
            QCOMPARE(LastMessage(), QString("0=Ваш запрос успешно отправлен и будет рассмотрен в "
                                            "течении суток.\n0=Спасибо за обращение!"));
        } else {
            QVERIFY(
                LastMessage().startsWith("255=Извините, произошла ошибка при отправке запроса, "
                                         "просим проверить соединение"));
        }
        // From the fresh session, Cnt ends at 1 after a sent request and at -1 after a failure.
        // The dialog is accepted either way.
        QCOMPARE(session->Cnt, sent ? 1 : -1);
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    // Both buttons start disabled, and blanks alone keep RzButton1 disabled. A forced click on an
    // empty request only shows the refusal. One visible character enables both buttons. A type
    // text that is not in the list makes Type() report "Пожелание".
    void emptyRequestIsRefusedAndTheButtonsFollowTheText() {
        TATicketForm form(*session, *shell, &shell->window);
        QVERIFY(!form.RzButton1()->isEnabled() && !form.RzButton3()->isEnabled());
        QTest::keyClicks(form.Memo1(), "  ");
        QVERIFY(!form.RzButton1()->isEnabled());
        form.RzButton1Click();
        QCOMPARE(LastMessage(), QString("0=Извините, но запрос должен содержать текст"));
        QTest::keyClicks(form.Memo1(), "x");
        QVERIFY(form.RzButton1()->isEnabled() && form.RzButton3()->isEnabled());
        form.ComboBox1()->setCurrentText("что-то");
        QCOMPARE(form.Type(), QString("Пожелание"));
    }

    // The support section lists the requests with their statuses; a selected one shows its
    // texts and counts as read.
    void requestListShowsTextsAndMarksRead() {
        // Held by a raw pointer and given shell->window as its parent; the window is shown so the
        // placeholder's visibility is meaningful.
        auto* page_ = new SupportPage(*session, *shell, &shell->window);
        SupportPage& page = *page_;
        shell->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell->window));
        QVERIFY(!page.TicketsPlaceholder()->isHidden());
        // Each ticket is inserted at the front, so after the loop Tickets[0] has status 0 and ID
        // "10", and Tickets[1] has status 2 and ID "12". That order is why row 0 reads "Отправлен"
        // and row 1 reads "Закрыт".
        for (int status : {2, 0}) {
            auto t = std::make_unique<TTicket>();
            t->ID = QString::number(status + 10);
            t->Status = status;
            t->Text_in = "Пожелание: <b>жирный</b>";
            t->Text_out = status == 2 ? "Готово" : "";
            session->Tickets.insert(session->Tickets.begin(), std::move(t));
        }
        // The page learns of the inserted tickets only through this event; without it the list
        // would stay empty.
        emit shell->events.accountDataChanged();
        QCOMPARE(page.RzListView6()->Items().Count(), 2);
        QCOMPARE(page.RzListView6()->Items()[0].SubItem(0), QString("Отправлен"));
        QCOMPARE(page.RzListView6()->Items()[1].SubItem(0), QString("Закрыт"));
        // The refill selects row 0, which alone marks the first ticket read.
        QCOMPARE(session->Tickets[0]->Status_r, 1);
        QStringList texts;
        // The labels come in layout order. The request text is shown as stored, markup included,
        // and an empty answer shows "сведений нет".
        for (QLabel* l : page.ScrollBox4()->widget()->findChildren<QLabel*>()) texts << l->text();
        QCOMPARE(texts, QStringList({"Текст запроса: ", "Пожелание: <b>жирный</b>",
                                     "Ответ на запрос: ", "сведений нет"}));
        // Choosing row 1 marks the second ticket read as well.
        page.RzListView6()->SetItemIndex(1);
        QCOMPARE(session->Tickets[1]->Status_r, 1);
        QCOMPARE(testsupport::Nameless(page).join(", "), QString());
    }

    // The field starts with the sample "Test Sign", which is dropped on the first keystroke. From
    // "Привет-Shop 5!" the Cyrillic letters and "!" are dropped, leaving "-Shop 5". Eleven digits
    // typed one by one bring the phone-number refusal, yet they stay in the field.
    void signatureFieldKeepsLatinLettersDigitsHyphensAndBlanks() {
        TASignForm form(*session, *shell, &shell->window);
        QCOMPARE(form.RzEdit1()->text(), QString("Test Sign"));
        testsupport::Type(form.RzEdit1(), "Привет-Shop 5!");
        QCOMPARE(form.RzEdit1()->text(), QString("-Shop 5"));  // the sample went with typing
        form.RzEdit1()->clear();
        QTest::keyClicks(form.RzEdit1(), "79001234567");
        QCOMPARE(LastMessage(), QString("0=Извините, но подпись не может быть номером телефона"));
        QCOMPARE(form.RzEdit1()->text(), QString("79001234567"));
        form.show();
        QCOMPARE(testsupport::Nameless(form).join(", "), QString());
    }

    // With the vendor centre active, a signature request is sent like a support request with the
    // fixed prefix and stored as a ticket. The success text here has a double blank before "и",
    // unlike the ticket dialog's.
    void vendorSignatureIsRequested() {
        FakeTransport fake{"21", {}};
        TASignForm form(*session, *shell, &shell->window);
        form.SetTransport(fake.Post());
        QTest::keyClicks(form.RzEdit1(), "Shop24");
        form.RzButton1Click();
        QTRY_VERIFY_WITH_TIMEOUT(!form.Sending(), 5000);
        QCOMPARE(fake.requests.size(), 1);
        QVERIFY(fake.requests[0].contains("login=demo\r\npasswd=demo\r\n"));
        QVERIFY(fake.requests[0].endsWith("txt=Запрос на новую подпись: Shop24"));
        QCOMPARE(session->Tickets.size(), std::size_t(1));
        QCOMPARE(session->Tickets[0]->Text_in, QString("Запрос на новую подпись: Shop24"));
        QCOMPARE(LastMessage(), QString("0=Ваш запрос успешно отправлен  и будет рассмотрен в "
                                        "течении суток.\n0=Спасибо за обращение!"));
    }

    // The session-wide list holds "Alpha" and "Beta"; the gateway's own list holds "Beta". Typing
    // "beta" is refused as already added, so the duplicate check ignores case. "Gamma" is then
    // appended to both lists, and the dialog is accepted.
    void gatewaySignatureIsAddedOnceAndDeletedByItsText() {
        session->ActiveSMSC = CentreOf(*session, 5);
        session->Signs.SetText("Alpha\r\nBeta");
        session->ActiveSMSC->Signs.SetText("Beta");
        {
            TASignForm form(*session, *shell, &shell->window);
            QTest::keyClicks(form.RzEdit1(), "beta");
            form.RzButton1Click();
            QCOMPARE(LastMessage(), QString("0=Извините, но такая подпись уже добавлена"));
            form.RzEdit1()->setText("Gamma");
            form.RzButton1Click();
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        QCOMPARE(session->Signs.Lines(), QStringList({"Alpha", "Beta", "Gamma"}));
        QCOMPARE(session->ActiveSMSC->Signs.Lines(), QStringList({"Beta", "Gamma"}));

        // Built after the dialog's scope has ended. signaturesChanged fills RzListView2 from the
        // session-wide list, so row 2 is "Gamma".
        SettingsPage page(*session, *shell);
        emit shell->events.signaturesChanged();
        page.RzListView2()->setCurrentRow(2);  // "Gamma", second in the centre's own list
        page.RzListView2Click();
        QVERIFY(page.RzButton12()->isEnabled());
        // Deleting a gateway signature removes it from both lists at once and drops one row from
        // the list view.
        page.RzButton12Click();
        QCOMPARE(session->Signs.Lines(), QStringList({"Alpha", "Beta"}));
        QCOMPARE(session->ActiveSMSC->Signs.Lines(), QStringList({"Beta"}));
        QCOMPARE(page.RzListView2()->count(), 2);
    }

    // The vendor's signature is deleted by the service (the sandbox's demo account has "Demo"),
    // then the account is checked again.
    void vendorSignatureIsDeletedByTheService() {
        // Status 1 and a successful accountChecked are what enable both buttons for a vendor
        // signature.
        session->Signs.SetText("Demo\r\nVESTREL");
        SettingsPage page(*session, *shell);
        emit shell->events.signaturesChanged();
        session->Status = 1;
        emit shell->events.accountDataChanged();
        emit shell->events.accountChecked(true);
        QVERIFY(page.RzButton12()->isEnabled());
        QVERIFY(page.RzButton14()->isEnabled());
        page.RzListView2()->setCurrentRow(0);
        page.RzButton12Click();
        // The delete goes to the service and runs in the background, so the test polls
        // SignDeleteRunning for up to 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(!page.SignDeleteRunning(), 5000);
        QCOMPARE(LastMessage(), QString("0=Подпись удалена"));
        // From the fresh session, Cnt goes 0 to -1 after the deleting call and -2 after the
        // failing one. Only the successful delete asks for one balance refresh.
        QCOMPARE(session->Cnt, -1);
        QCOMPARE(shell->balanceRefreshes, 1);
        page.RzButton12Click();  // gone from the service: a second delete fails
        QTRY_VERIFY_WITH_TIMEOUT(!page.SignDeleteRunning(), 5000);
        QCOMPARE(LastMessage(), QString("255=Извините, произошла ошибка при удалении подписи"));
        QCOMPARE(session->Cnt, -2);
    }

private:
    // Lives for the whole class run; session and shell are rebuilt per test in init.
    testsupport::InProcessSandbox service;
    std::unique_ptr<TSession> session;
    std::unique_ptr<testsupport::TestShell> shell;
};

QTEST_MAIN(SupportFormsTest)
#include "SupportFormsTest.moc"
