// Centres and credentials of the settings page, the credentials and proxy dialogs, the version
// check and the update button: the rules the user meets, against the in-process sandbox
// service (or a fake transport where the answer itself is the case).
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "account/forms/SettingsPage.h"
#include "account/forms/SupportPage.h"
#include "account/forms/TANLPForm.h"
#include "account/forms/TASetForm.h"
#include "messaging/webcall/WebRequest.h"
#include "model/Notices.h"
#include "model/TSession.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/InProcessSandbox.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestShell.h"
#include "ui/MessageBox.h"

namespace {

using testsupport::FakeTransport;

using testsupport::CentreOf;

// Returns the text of the newest message box in the box history, or an empty string when none has
// been shown since the history was last cleared. Because init clears the history, the value only
// ever comes from the current case; each text carries a numeric prefix and "=" ahead of the words.
QString LastMessage() {
    const auto& h = ui::MessageBox::History();
    return h.isEmpty() ? QString() : h.last().Txt;
}

}  // namespace

// Every slot is a Qt Test case that gets a fresh session, shell and settings page from init. The
// sandbox service is started once for the whole class and is shared by every case that goes
// through it.
class AccountFormsTest : public QObject {
    Q_OBJECT
private slots:
    // Cases that send real requests need the sandbox running, so a failed start fails the whole
    // class before any case runs.
    void initTestCase() { QVERIFY(service.Start()); }
    void cleanupTestCase() { service.Stop(); }
    // Builds the state the cases rely on: the first loaded centre is active with the pair
    // "defualt"/"907153", and centre 5 holds "demo"/"demo", the pair the known-user case types.
    void init() {
        session = std::make_unique<TSession>();
        session->LoadSMSCs();
        // front() needs LoadSMSCs to have filled at least one centre.
        session->ActiveSMSC = session->SMSCs.front().get();
        session->ActiveSMSC->Login = "defualt";
        session->ActiveSMSC->Paswd = "907153";
        CentreOf(*session, 5)->Login = "demo";
        CentreOf(*session, 5)->Paswd = "demo";
        // The session-level pair mirrors the active centre; the refusal case checks that
        // session->Login is still "defualt" afterwards.
        session->Login = "defualt";
        session->Pswd = "907153";
        shell = std::make_unique<testsupport::TestShell>(
            *session, testsupport::TestShell::Options{.windowSize = QSize(800, 600)});
        // The page keeps references to the session and the shell, so it is built last here and
        // destroyed first in cleanup.
        page = std::make_unique<SettingsPage>(*session, *shell);
        ui::MessageBox::clearAnswers();
        ui::MessageBox::setAutoAnswer(0);  // a box nobody answers here is closed at once
        // The history is cleared last, so LastMessage and History().size() only count boxes raised
        // by the case itself.
        ui::MessageBox::ClearHistory();
    }
    void cleanup() {
        // Reverse order of construction: the page refers to the shell and the session, and the
        // shell refers to the session.
        page.reset();
        shell.reset();
        session.reset();
        ui::MessageBox::clearAnswers();
    }

    // The button is enabled once both fields are edited, in either order; editing the login
    // again disables it until the password is edited once more.
    void changeUserButtonFollowsTheEditedFields_data() {
        QTest::addColumn<QString>("edits");  // L login, P password
        // The expected CredentialsTag acts like a bit mask in these rows: 1 after a login edit, 2
        // after a password edit, 3 after both. In "LPL" the second login edit drops the password
        // bit, so the tag falls back to 1 and the button is disabled again.
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("login only") << "L" << 1 << false;
        QTest::newRow("password only") << "P" << 2 << false;
        // Editing the password twice never sets the login bit, so the tag stays 2.
        QTest::newRow("password twice") << "PP" << 2 << false;
        QTest::newRow("login then password") << "LP" << 3 << true;
        QTest::newRow("password then login") << "PL" << 3 << true;
        QTest::newRow("login again") << "LPL" << 1 << false;
        QTest::newRow("and the password again") << "LPLP" << 3 << true;
    }
    // Each letter of edits types one "x" by real key clicks, into the login field for L or the
    // masked password field for P, so the page sees the same edit signals a user would cause.
    void changeUserButtonFollowsTheEditedFields() {
        QFETCH(QString, edits);
        page->RzTabSheet2Show();
        // The sheet's show fills the field from the session without counting it as an edit: the
        // tag is 0 and the button starts disabled.
        QCOMPARE(page->RzEdit1()->text(), QString("defualt"));  // filled: nothing edited
        QCOMPARE(page->CredentialsTag(), 0);
        QVERIFY(!page->RzButton13()->isEnabled());
        for (QChar c : edits)
            QTest::keyClicks(c == u'L' ? page->RzEdit1() : page->RzMaskEdit2(), "x");
        QTEST(page->CredentialsTag(), "tag");
        QTEST(page->RzButton13()->isEnabled(), "enabled");
    }

    // The check of an unknown pair runs asynchronously. After the refusal, the login, the message
    // history and the balance refresh count must all be as they were, and the window must be
    // usable again.
    void unknownUserIsRefusedAndNothingChanges() {
        page->RzTabSheet2Show();
        session->SMessages.push_back(std::make_unique<TSMessage>());
        page->RzEdit1()->setText("nobody");
        page->RzMaskEdit2()->setText("nothing");
        page->RzButton13Click();
        // The click only starts the request and returns, so the check is still running at this
        // point.
        QVERIFY(page->CheckRunning());
        // The case waits for both the check and Timer2 to stop before it reads the results; 5000
        // ms is the limit.
        QTRY_VERIFY_WITH_TIMEOUT(!page->CheckRunning() && !page->Timer2()->isActive(), 5000);
        QCOMPARE(LastMessage(), QString("0=Подобного пользователя не зарегистрировано"));
        QCOMPARE(session->Login, QString("defualt"));
        QCOMPARE(session->SMessages.size(), std::size_t(1));
        QCOMPARE(shell->balanceRefreshes, 1);  // the sheet's show only
        QVERIFY(shell->window.isEnabled());
    }

    void knownUserTakesOverAndClearsTheHistory_data() {
        // Index 0 accepts the question and 1 declines it; the informational box that follows is
        // closed by the auto answer 0 set in init.
        QTest::addColumn<int>("answer");  // to "Вы действительно желаете сменить пользователя?"
        QTest::newRow("Да") << 0;
        QTest::newRow("Нет") << 1;
    }
    // An accepted takeover makes "demo" the session login and copies it to centre 0. It also
    // empties the messages, the invoices and the e-mail, signals accountDataChanged, emits
    // historyCleared exactly once and refreshes the balance a second time. A declined takeover
    // leaves all of these as they were, with the single refresh from the show.
    void knownUserTakesOverAndClearsTheHistory() {
        QFETCH(int, answer);
        page->RzTabSheet2Show();
        session->EMail = "old@example.org";
        session->SMessages.push_back(std::make_unique<TSMessage>());
        session->Invoices.push_back(std::make_unique<TInvoice>());
        int changes = 0;
        connect(&shell->events, &ui::ShellEvents::accountDataChanged, [&] { ++changes; });
        int cleared = 0;  // the reports and invoices lists empty themselves on it
        connect(&shell->events, &ui::ShellEvents::historyCleared, [&] { ++cleared; });
        page->RzEdit1()->setText(" demo ");  // trimmed when taken
        page->RzMaskEdit2()->setText("demo");
        // Queues the answer for the takeover question only; later boxes fall back to the auto
        // answer.
        ui::MessageBox::setNextAnswer(answer);
        page->RzButton13Click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->CheckRunning() && !page->Timer2()->isActive(), 5000);
        // contains rather than equality, because the same box also asks whether to switch.
        QVERIFY(LastMessage().contains("0=Подобный пользователь существует."));
        const bool taken = answer == 0;
        QCOMPARE(session->Login, taken ? QString("demo") : QString("defualt"));
        QCOMPARE(CentreOf(*session, 0)->Login, session->Login);
        QCOMPARE(session->SMessages.empty(), taken);
        QCOMPARE(session->Invoices.empty(), taken);
        QCOMPARE(session->EMail.isEmpty(), taken);
        QCOMPARE(changes > 0, taken);
        QCOMPARE(cleared, taken ? 1 : 0);
        QCOMPARE(shell->balanceRefreshes, taken ? 2 : 1);
    }

    // On a gateway centre (5) the button reads "Проверить" and no request is made. The typed pair
    // goes straight to centre 5 and to the session password, centre 0 keeps its own password, and
    // the balance is refreshed once.
    void gatewayCredentialsAreTakenAsTyped() {
        QVERIFY(page->ChooseCentre(5));
        QCOMPARE(page->RzButton13()->text(), QString("Проверить"));
        QCOMPARE(page->RzEdit1()->text(), QString("demo"));
        const int before = shell->balanceRefreshes;
        page->RzEdit1()->setText("other");
        page->RzMaskEdit2()->setText("secret");
        page->RzButton13Click();
        QVERIFY(!page->CheckRunning());  // nothing is asked of the vendor
        QCOMPARE(CentreOf(*session, 5)->Login, QString("other"));
        QCOMPARE(CentreOf(*session, 5)->Paswd, QString("secret"));
        QCOMPARE(session->Pswd, QString("secret"));
        QCOMPARE(CentreOf(*session, 0)->Paswd, QString("907153"));
        QCOMPARE(shell->balanceRefreshes, before + 1);
    }

    // The submenu lists the four centres with the active one checked; a choice makes the
    // centre active, takes its account and adapts the page.
    void choosingACentreFromTheMenu_data() {
        // Each row names a menu action, the centre ID it must activate, the login the session and
        // field then show, and the button caption. Only centres 0 and 5 were given a login in
        // init, so centres 3 and 1 show an empty one.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("button");
        QTest::newRow("SMSC") << "N51" << 5 << "demo"
                              << "Проверить";
        QTest::newRow("Devino") << "N50" << 3 << ""
                                << "Проверить";
        QTest::newRow("SMS Ассистент") << "N49" << 1 << ""
                                       << "Проверить";
        QTest::newRow("Vestrel") << "N38" << 0 << "defualt"
                                 << "Сменить пользователя";
    }
    void choosingACentreFromTheMenu() {
        QFETCH(QString, command);
        QFETCH(int, id);
        // For the row that goes back to the vendor, the page first has to be on another centre, so
        // that the trigger really is a change.
        if (id == 0) QVERIFY(page->ChooseCentre(5));  // from a gateway back to the vendor
        // Different signatures on centres 5 and 0 show whose signature list the session takes:
        // after choosing 5 only "SmscSign" is found, after choosing 0 only "VendorSign".
        CentreOf(*session, 5)->Signs.Add("SmscSign");
        CentreOf(*session, 0)->Signs.Add("VendorSign");
        int changes = 0;
        connect(&shell->events, &ui::ShellEvents::accountDataChanged, [&] { ++changes; });
        const int before = shell->balanceRefreshes;
        // Offered returns the submenu action by name; trigger runs the same path as a menu click.
        page->Offered(command)->trigger();
        QCOMPARE(session->ActiveSMSC->ID, id);
        QTEST(session->Login, "login");
        QTEST(page->RzEdit1()->text(), "login");
        QTEST(page->RzButton13()->text(), "button");
        // Exactly one of the four actions ends up checked: the one just triggered.
        for (const char* name : {"N38", "N49", "N50", "N51"})
            QCOMPARE(page->Offered(name)->isChecked(), QLatin1String(name) == command);
        // N28 is only enabled while centre 0 is active.
        QCOMPARE(page->Offered("N28")->isEnabled(), id == 0);
        QCOMPARE(session->Signs.IndexOf("SmscSign") >= 0, id == 5);
        QCOMPARE(session->Signs.IndexOf("VendorSign") >= 0, id == 0);
        QVERIFY(changes > 0);
        QCOMPARE(shell->balanceRefreshes, before + 1);
    }

    // The centre list acts as a radio group: checking a row activates its centre and unchecks the
    // old one, and unchecking the active row is undone.
    void centreListMarksTheActiveCentre() {
        page->RzTabSheet2Show();
        QListWidget* list = page->RzListView12();
        // One row per centre; row 0 starts checked because it is the active centre.
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        list->item(3)->setCheckState(Qt::Checked);  // checking SMSC makes it active
        QCOMPARE(session->ActiveSMSC->ID, 5);
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        list->item(3)->setCheckState(Qt::Unchecked);  // the active centre stays checked
        QCOMPARE(list->item(3)->checkState(), Qt::Checked);
        QCOMPARE(session->ActiveSMSC->ID, 5);
    }

    // --- the credentials dialog ---
    void credentialsDialogCutsAndEnables() {
        // The credentials dialog opens filled with the session's pair. Its button needs a pair
        // that differs from the current one and two password fields that agree.
        TANLPForm form(*session, *shell);
        QCOMPARE(form.RzEdit1()->text(), QString("defualt"));
        QCOMPARE(form.RzMaskEdit1()->text(), QString("907153"));
        QVERIFY(!form.RzButton1()->isEnabled());  // the same pair
        form.RzEdit1()->clear();
        // Twelve letters are typed and only the first nine are kept, "abcdefghijkl" becoming
        // "abcdefghi", so the login field holds at most nine characters.
        QTest::keyClicks(form.RzEdit1(), "abcdefghijkl");
        QCOMPARE(form.RzEdit1()->text(), QString("abcdefghi"));
        QVERIFY(form.RzButton1()->isEnabled());
        // Typing "x" into the second password field alone breaks the match and disables the
        // button; the same "x" in the first field restores it.
        QTest::keyClicks(form.RzMaskEdit2(), "x");  // the confirmation differs now
        QVERIFY(!form.RzButton1()->isEnabled());
        QTest::keyClicks(form.RzMaskEdit1(), "x");
        QVERIFY(form.RzButton1()->isEnabled());
        // Setting all three fields back to the session's values disables the button again. The
        // rule compares against the current pair, not against whether anything was edited.
        form.RzEdit1()->setText("defualt");
        form.RzMaskEdit2()->setText("907153");
        form.RzMaskEdit1()->setText("907153");
        QVERIFY(!form.RzButton1()->isEnabled());  // back to the same pair
    }

    void credentialsChangeOutcomes_data() {
        // answer is the raw reply body the fake returns: "1" for a change, "0" for a refusal, and
        // empty when nothing comes back. login is the login expected afterwards.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("login");
        QTest::newRow("changed") << "1"
                                 << "0=Учетные данные успешно изменены"
                                 << "newname";
        QTest::newRow("refused") << "0"
                                 << "255=Извините, произошла ошибка при изменении учетных данных"
                                 << "defualt";
        QTest::newRow("no answer") << ""
                                   << "255=Извините, произошла ошибка при отправке запроса"
                                   << "defualt";
    }
    void credentialsChangeOutcomes() {
        QFETCH(QString, answer);
        // The fake records each request body in requests, so the case can check both how often the
        // form posted and what it sent.
        FakeTransport transport{answer, {}};
        TANLPForm form(*session, *shell);
        form.SetTransport(transport.Post());
        form.RzEdit1()->setText("newname");
        ui::MessageBox::setNextAnswer(0);
        form.show();
        form.RzButton1Click();
        // A reject while the request runs is refused: the form stays open, is later accepted
        // whatever the outcome, is enabled again, and posts only once.
        form.reject();  // refused while the request runs
        QVERIFY(form.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!form.Timer2()->isActive(), 5000);
        QTEST(LastMessage(), "message");
        QTEST(session->Login, "login");
        QTEST(CentreOf(*session, 0)->Login, "login");
        QCOMPARE(transport.requests.size(), 1);
        // The new login travels in the body as nlogin=.
        QVERIFY(transport.requests[0].contains("nlogin=newname"));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(form.isEnabled());
    }

    // Through the sandbox the change is accepted, and both the new login and the matching password
    // pair reach the session.
    void credentialsChangeThroughTheService() {
        TANLPForm form(*session, *shell);
        form.RzEdit1()->setText("renamed");
        form.RzMaskEdit2()->setText("pass2");
        form.RzMaskEdit1()->setText("pass2");
        ui::MessageBox::setNextAnswer(0);
        form.RzButton1Click();
        QTRY_VERIFY_WITH_TIMEOUT(!form.Timer2()->isActive(), 5000);
        QCOMPARE(LastMessage(), QString("0=Учетные данные успешно изменены"));
        QCOMPARE(session->Login, QString("renamed"));
        QCOMPARE(session->Pswd, QString("pass2"));
    }

    // --- the proxy dialog ---
    void proxyFieldsAreStoredAtOnce() {
        // The proxy dialog writes each keystroke into the session at once, with no confirm step;
        // the port field is filled from the session when the dialog opens.
        session->Proxy_Port = "3128";
        TASetForm form(*session);
        QCOMPARE(form.RzEdit3()->text(), QString("3128"));
        QTest::keyClicks(form.RzEdit2(), " 127.0.0.1 ");
        QTest::keyClicks(form.RzEdit1(), "user");
        QTest::keyClicks(form.RzMaskEdit2(), "pw");
        QCOMPARE(session->Proxy_Server, QString("127.0.0.1"));
        // GetProxyAsString joins the fields with CRLF; its first four lines are the server, port,
        // user and password.
        QCOMPARE(session->GetProxyAsString().split("\r\n").mid(0, 4),
                 QStringList({"127.0.0.1", "3128", "user", "pw"}));
        QEvent enter(QEvent::Enter), leave(QEvent::Leave);  // "Готово" confirms: green
        QApplication::sendEvent(form.RzButton1(), &enter);
        QVERIFY(form.RzButton1()->styleSheet().contains("#008000"));
        QApplication::sendEvent(form.RzButton1(), &leave);
        QVERIFY(form.RzButton1()->styleSheet().isEmpty());
        form.show();
        QTest::keyClick(form.RzEdit3(), Qt::Key_Escape);  // closes, nothing is undone
        QVERIFY(!form.isVisible());
        QCOMPARE(session->Proxy_User, QString("user"));
    }

    // A screen reader names every field and button of the two dialogs.
    void dialogControlsHaveNames() {
        // The check covers only line edits and buttons, and skips every other widget. A failure
        // names the unnamed widget by its objectName.
        TANLPForm credentials(*session, *shell);
        TASetForm proxy(*session);
        for (QDialog* dialog : std::initializer_list<QDialog*>{&credentials, &proxy}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            for (QWidget* w : dialog->findChildren<QWidget*>()) {
                if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractButton*>(w)) continue;
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
                QVERIFY2(iface && !iface->text(QAccessible::Name).trimmed().isEmpty(),
                         qUtf8Printable(w->objectName()));
            }
            // Each dialog is hidden again before the next one is shown.
            dialog->hide();
        }
    }

    // --- the version check and the update button ---
    void updateAnswers_data() {
        // answer is the raw reply: "KV1:" followed by a version. "0" means no update is needed. A
        // real version enables the button with that version in its caption and adds a notice. A
        // reply with no ":" part, or an empty one, leaves the button disabled with the default
        // caption and adds no notice.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("notice");
        QTest::newRow("current") << "KV1:0" << false << "Обновление программы не требуется"
                                 << false;
        QTest::newRow("newer") << "KV1:1.08.0.1" << true << "Обновить программу до версии 1.08.0.1"
                               << true;
        QTest::newRow("single item") << "KV1" << false << "Обновить до версии" << false;
        QTest::newRow("no answer") << "" << false << "Обновить до версии" << false;
    }
    void updateAnswers() {
        QFETCH(QString, answer);
        FakeTransport transport{answer, {}};
        // The notice list is global. It is reset and seeded with one entry so the count shows
        // whether the check added one: 2 if it did, 1 if it did not.
        notices::List().Clear();
        notices::List().Add("1=first");
        SupportPage support(*session, *shell);
        support.SetTransport(transport.Post());
        QVERIFY(support.CheckForUpdate());
        QTRY_VERIFY_WITH_TIMEOUT(!support.UpdateCheckRunning(), 5000);
        QCOMPARE(transport.requests.size(), 1);
        // The body starts with the session's login and password, then the version, on
        // CRLF-separated lines.
        QVERIFY(transport.requests[0].startsWith("login=defualt\r\npasswd=907153\r\nver="));
        QTEST(support.RzButton39()->isEnabled(), "enabled");
        QTEST(support.RzButton39()->text(), "caption");
        QFETCH(bool, notice);
        QCOMPARE(notices::List().Count(), notice ? 2 : 1);
        // The new notice goes in at index 0, ahead of the seeded "1=first".
        if (notice)
            QCOMPARE(notices::List()[0], QString("0=Доступна новая версия программы 1.08.0.1, "
                                                 "обновление доступно в разделе Настройки"));
    }

    void versionCheckThroughTheService() {
        // A second sandbox offers a higher version; the base URL is switched to it and set back to
        // the shared service at the end.
        sandbox::VendorOptions options;
        options.latestVersion = "99.0.0.1";
        sandbox::Service newer(options);
        QVERIFY(newer.Start({}));
        service::SetServiceBaseUrl(newer.BaseUrl());
        SupportPage support(*session, *shell);
        shell->window.show();  // the first show asks
        QTRY_VERIFY_WITH_TIMEOUT(support.RzButton39()->isEnabled(), 5000);
        QCOMPARE(support.OfferedVersion(), QString("99.0.0.1"));
        service::SetServiceBaseUrl(service.BaseUrl());
    }

    void updaterStartsAndTheProgramEnds_data() {
        QTest::addColumn<bool>("present");
        QTest::newRow("updater present") << true;
        QTest::newRow("updater missing") << false;
    }
    void updaterStartsAndTheProgramEnds() {
        QFETCH(bool, present);
        QTemporaryDir empty;
        // An empty temporary folder as VESTREL_HOME leaves UpdaterPath without an executable; the
        // next line checks that this is the case.
        if (!present) qputenv("VESTREL_HOME", empty.path().toUtf8());
        QVERIFY(QFileInfo(SupportPage::UpdaterPath()).isExecutable() == present);
        shell->window.show();  // before the page: no version check of its own
        SupportPage support(*session, *shell);
        // The update reply is fed in directly, so no request is made and the button offers
        // 1.08.0.1.
        support.ApplyUpdateAnswer("KV1:1.08.0.1");
        // Two answers are queued: one for the update question and one for the box that reports a
        // missing updater.
        ui::MessageBox::setNextAnswer(0);
        ui::MessageBox::setNextAnswer(0);
        support.RzButton39Click();
        // VESTREL_HOME is set back to the build folder before the assertions, so a failure cannot
        // leave it pointing at the temporary folder.
        qputenv("VESTREL_HOME", qgetenv("VESTREL_BIN"));
        const auto& shown = ui::MessageBox::History();
        QVERIFY(
            shown[0].Txt.startsWith("0=Доступна новая версия программы: 1.08.0.1\n"
                                    "$000E9A0E=Произвести обновление?"));
        // With the updater present, only the question is shown and the window closes. Without it,
        // a second box reports the missing module and the window stays open.
        QCOMPARE(shown.size(), present ? 1 : 2);
        QCOMPARE(shell->window.isVisible(), !present);
        if (!present) QVERIFY(shown[1].Txt.contains("модуль обновления не обнаружен"));
    }

private:
    // Started once in initTestCase and shared by every case.
    testsupport::InProcessSandbox service;
    std::unique_ptr<TSession> session;
    std::unique_ptr<testsupport::TestShell> shell;
    std::unique_ptr<SettingsPage> page;
};

QTEST_MAIN(AccountFormsTest)
#include "AccountFormsTest.moc"
