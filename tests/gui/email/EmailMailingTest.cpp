// E-mail mailings in the windows: the sender box and "Отправить" of the e-mail editor, the send
// over a real SMTPS server (the sandbox's mail sink, started here on 127.0.0.1) with its
// summary and "Отчеты", failures shown in the error box, the SMTP settings dialog and the
// e-mail page of the reports section.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QThreadPool>
#include <QtTest>

#include <atomic>

#include "account/forms/ReportsPage.h"
#include "account/forms/SettingsPage.h"
#include "account/forms/SmtpSettingsForm.h"
#include "messaging/SendTexts.h"
#include "messaging/forms/EmailSendFlow.h"
#include "messaging/forms/MailingsPage.h"
#include "model/TSession.h"
#include "sandbox/Service.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestShell.h"
#include "ui/MessageBox.h"
#include "ui/ReportList.h"
#include "ui/TreeView.h"

namespace {

using testsupport::Contact;

const char* const kSmtpVariables[] = {"VESTREL_SMTP_HOST", "VESTREL_SMTP_PORT",
                                      "VESTREL_SMTP_PASSWORD", "VESTREL_SMTP_CAFILE"};

TMailing* AddEmailMailing(TSession& s, const QString& sender) {
    s.Mailings.push_back(std::make_unique<TMailing>());
    TMailing* m = s.Mailings.back().get();
    m->Name = "Письма";
    m->SEMail = sender;
    m->Text1 = "Скидки";
    m->Text = "Привет";
    return m;
}

struct Fixture {
    TSession session;
    testsupport::TestShell shell{session};
    std::unique_ptr<MailingsPage> page;

    Fixture() {
        session.Login = "demo";
        session.Pswd = "demo";
        session.Balance = "1000";
        session.EMail = "demo@example.ru";
    }
    void Open() {
        page = std::make_unique<MailingsPage>(session, shell);
        page->resize(1000, 650);
        page->show();
        emit shell.events.mailingsChanged();
        page->RzTreeView3()->SetSelected(page->RzTreeView3()->Item(1));
        page->RzTreeView3()->Click();
        shell.panels.clear();  // "Загрузка контактов ..." of the selection
    }
    // Clicks "Отправить" and waits for the outcome box to close.
    void SendAndWait() {
        QSignalSpy done(page->EmailSending(), &EmailSendFlow::finished);
        QVERIFY(page->RzButton38()->isEnabled());
        page->RzButton38()->click();
        // The letters go on a worker: the window's events run meanwhile.
        QVERIFY(page->EmailSending()->Busy());
        QVERIFY(done.wait(30000));
    }
};

// The sandbox with its mail sink; the sink's certificate is trusted through a PEM file when
// asked.
struct MailSink {
    sandbox::Service service;
    QTemporaryDir dir;
    bool Start() {
        qputenv("VESTREL_HOME", qgetenv("VESTREL_BIN"));
        return service.Start({}) && service.StartSmtp(0);
    }
    void Trust() {
        const QString ca = dir.filePath("sink.pem");
        QFile f(ca);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(service.SmtpCertificatePem());
        f.close();
        qputenv("VESTREL_SMTP_CAFILE", ca.toLocal8Bit());
    }
    void PointAt(TSession& s, const QString& password) const {
        s.Smtp_Server = "127.0.0.1";
        s.Smtp_Port = service.SmtpPort();
        s.Smtp_Pass = password;
    }
};

// A transport that holds every letter until released.
struct HeldLetters : email::LetterTransport {
    std::shared_ptr<std::atomic<int>> calls;
    std::shared_ptr<std::atomic<bool>> release;
    email::LetterResult Send(const QString&, const QString&, const QByteArray&) override {
        ++*calls;
        while (!*release) QThread::msleep(5);
        return {};
    }
};

}  // namespace

class EmailMailingTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        for (const char* v : kSmtpVariables) qunsetenv(v);
        ui::MessageBox::clearAnswers();
        ui::MessageBox::setAutoAnswer(0);
        ui::MessageBox::ClearHistory();
    }

    // A mailing to an address the server takes, one it refuses, a contact without an address
    // and a blacklisted one: two letters go, the summary counts them and "Отчеты" opens the
    // e-mail report; the run is recorded address by address.
    void sendsOverTheServerAndSumsUp() {
        MailSink sink;
        QVERIFY(sink.Start());
        sink.Trust();
        Fixture f;
        sink.PointAt(f.session, "demo");
        TMailing* m = AddEmailMailing(f.session, "demo@example.ru");
        m->Contacts.push_back(Contact("+79001112201", {.FName = "Анна", .EMail = " ann@example.ru"}));
        m->Contacts.push_back(Contact("+79001112202", {.EMail = "reject@example.ru"}));
        m->Contacts.push_back(Contact("+79001112203"));
        m->Contacts.push_back(
            Contact("+79001112204", {.EMail = "bob@example.ru", .Status1 = 1}));
        f.Open();
        QCOMPARE(f.page->RzPageControl3()->currentIndex(), 1);
        QSignalSpy report(&f.shell.events, &ui::ShellEvents::todayEmailReportRequested);
        ui::MessageBox::setNextAnswer(0);  // "Да"
        ui::MessageBox::setNextAnswer(2);  // "Отчеты"
        f.SendAndWait();

        const auto& boxes = ui::MessageBox::History();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].Txt, QString("0=Выполнить отправку сообщения?\n0=Текст:\n"
                                       "$000E9A0E=Привет\n0=Условие:\n0=Количество адресатов: 4"));
        QCOMPARE(boxes[0].T, 1);
        const QStringList summary = boxes[1].Txt.split('\n');
        QCOMPARE(boxes[1].T, 0);
        QCOMPARE(boxes[1].BT, 2);
        QCOMPARE(summary.mid(0, 3), QStringList({"$0=Отправка сообщений выполнена:",
                                                 "$000E9A0E=   успешных отправок: 1",
                                                 "255=   ошибок отправки: 1"}));
        QVERIFY(summary.last().startsWith("255=reject@example.ru: "));
        QCOMPARE(f.shell.panels.value(0), QString("Подготовка к отправке сообщений ..."));
        QCOMPARE(f.session.SEmlMessages.size(), std::size_t(1));
        const TSMessage& record = *f.session.SEmlMessages[0];
        QCOMPARE(record.Contacts.Lines(),
                 QStringList({"ann@example.ru=2", "reject@example.ru=5"}));
        QCOMPARE(record.Sign, QString("demo@example.ru"));
        QCOMPARE(f.session.Cnt, 2);
        QCOMPARE(f.shell.opened, QList<int>({ui::kReports}));
        QCOMPARE(report.count(), 1);
        QVERIFY(!f.page->EmailSending()->Busy());
    }

    // A run that cannot go on is the error box with the reason, never a silent skip, and
    // the password shows nowhere.
    void failuresShowTheErrorBox_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("reason");
        QTest::newRow("wrong password") << "Wrong-Secret-77" << true << true
                                        << "не принял имя пользователя или пароль";
        QTest::newRow("certificate not trusted")
            << "demo" << false << true << "Сертификат SMTP-сервера 127.0.0.1";
        QTest::newRow("no server") << "demo" << true << false
                                   << "Не удалось соединиться с SMTP-сервером 127.0.0.1";
    }
    void failuresShowTheErrorBox() {
        QFETCH(QString, password);
        QFETCH(bool, trusted);
        QFETCH(bool, server);
        QFETCH(QString, reason);
        MailSink sink;
        QVERIFY(sink.Start());
        if (trusted) sink.Trust();
        Fixture f;
        sink.PointAt(f.session, password);
        if (!server) {
            QTcpServer closed;  // a port nobody listens on once it is closed
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            f.session.Smtp_Port = closed.serverPort();
        }
        TMailing* m = AddEmailMailing(f.session, "demo@example.ru");
        m->Contacts.push_back(Contact("+79001112201", {.EMail = "ann@example.ru"}));
        m->Contacts.push_back(Contact("+79001112202", {.EMail = "bob@example.ru"}));
        f.Open();
        f.SendAndWait();

        const ui::MessageBox::Shown& box = ui::MessageBox::History().last();
        QCOMPARE(box.T, 2);
        const QStringList lines = box.Txt.split('\n');
        QCOMPARE(lines.value(0), QString::fromUtf16(messaging::kSendError));
        QVERIFY2(lines.value(1).contains(reason), qPrintable(box.Txt));
        QVERIFY(box.Txt.contains("0=   не отправлено: 2"));
        QVERIFY(!box.Txt.contains(password) || password == "demo");
        QVERIFY(f.session.SEmlMessages.empty());  // no letter was taken
        QCOMPARE(f.session.Cnt, -2);
    }

    // Without a server, or with a sender address that fails the check, the error box comes
    // at once: no question, no run.
    void refusedBeforeTheQuestion_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no server") << "" << "demo@example.ru" << "0=Не задан SMTP-сервер";
        QTest::newRow("sender") << "smtp.example.ru" << "demo@@example.ru"
                                << "0=Неверный адрес отправителя «demo@@example.ru»";
    }
    void refusedBeforeTheQuestion() {
        QFETCH(QString, server);
        QFETCH(QString, sender);
        QFETCH(QString, reason);
        Fixture f;
        f.session.Smtp_Server = server;
        TMailing* m = AddEmailMailing(f.session, sender);
        m->Contacts.push_back(Contact("+79001112201", {.EMail = "ann@example.ru"}));
        f.Open();
        f.page->RzButton38()->click();
        QVERIFY(!f.page->EmailSending()->Busy());
        QCOMPARE(ui::MessageBox::History().size(), 1);
        const ui::MessageBox::Shown& box = ui::MessageBox::History().last();
        QCOMPARE(box.T, 2);
        QVERIFY2(box.Txt.startsWith(QString::fromUtf16(messaging::kSendError) + "\n" + reason),
                 qPrintable(box.Txt));
        QVERIFY(f.shell.panels.isEmpty());
    }

    // While letters go, a second "Отправить" is refused without a question; the page going away
    // stops the run before its next letter.
    void oneRunAtATimeAndClosingStopsIt() {
        Fixture f;
        f.session.Smtp_Server = "smtp.example.ru";
        TMailing* m = AddEmailMailing(f.session, "demo@example.ru");
        for (const char* a : {"a@example.ru", "b@example.ru", "c@example.ru"})
            m->Contacts.push_back(Contact("+7900111220" + QString::number(m->Contacts.size()),
                                          {.EMail = QString::fromLatin1(a)}));
        f.Open();
        auto calls = std::make_shared<std::atomic<int>>(0);
        auto release = std::make_shared<std::atomic<bool>>(false);
        f.page->EmailSending()->SetTransport([calls, release](const email::EmailJob&) {
            auto t = std::make_unique<HeldLetters>();
            t->calls = calls;
            t->release = release;
            return t;
        });
        f.page->RzButton38()->click();
        QVERIFY(QTest::qWaitFor([&] { return *calls == 1; }, 5000));
        QVERIFY(f.shell.status.startsWith("Подготовка к отправке сообщений"));
        f.page->RzButton38Click();
        QCOMPARE(ui::MessageBox::History().size(), 1);  // the first question only

        f.page.reset();
        *release = true;
        QThreadPool::globalInstance()->waitForDone(10000);
        QCOMPARE(calls->load(), 1);
        QVERIFY(f.session.SEmlMessages.empty());
    }

    // The sender box offers the account's address and the settings' senders; a choice is the
    // mailing's sender, and a mailing without one becomes sendable.
    void senderBoxOffersTheSettingsAddresses() {
        Fixture f;
        f.session.Smtp_Senders.Add(" news@example.ru ");
        f.session.Smtp_Senders.Add("DEMO@example.ru");  // the account's address, once
        TMailing* m = AddEmailMailing(f.session, "не задан");
        m->Contacts.push_back(Contact("+79001112201", {.EMail = "ann@example.ru"}));
        f.Open();
        QComboBox* box = f.page->RzComboBox4();
        QStringList entries;
        for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
        QCOMPARE(entries, QStringList({"не задан", "demo@example.ru", "news@example.ru"}));
        QVERIFY(box->isEnabled());
        QCOMPARE(box->currentText(), QString("не задан"));
        QCOMPARE(f.page->RzButton38()->text(), QString("Адрес отправителя не задан"));

        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);  // the choice a user makes, by keyboard
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(m->SEMail, QString("news@example.ru"));
        QVERIFY(f.page->RzButton38()->isEnabled());
        QCOMPARE(f.page->RzButton38()->text(), QString("Отправить сообщение"));

        // Shown again: the stored sender is the one selected, and nothing else changed.
        f.page->RzTreeView3()->Click();
        QCOMPARE(box->currentText(), QString("news@example.ru"));
        QCOMPARE(box->count(), 2);
        QCOMPARE(m->SEMail, QString("news@example.ru"));
        QCOMPARE(testsupport::Nameless(*f.page), QStringList());
    }

    // Whatever selects another mailing shows it: what is typed goes into the mailing shown,
    // never into the one shown before, and "Отправить" asks about the mailing shown.
    void selectingAnotherMailingShowsIt_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("arrow key") << true;
        QTest::newRow("right click") << false;
    }
    void selectingAnotherMailingShowsIt() {
        QFETCH(bool, byKey);
        Fixture f;
        f.session.Smtp_Server = "smtp.example.ru";
        TMailing* first = AddEmailMailing(f.session, "demo@example.ru");
        TMailing* second = AddEmailMailing(f.session, "news@example.ru");
        second->Name = "Новости";
        second->Text1 = "Новинки";
        second->Text = "Новости месяца";
        for (TMailing* m : {first, second})
            m->Contacts.push_back(Contact("+79001112201", {.EMail = "ann@example.ru"}));
        f.Open();
        QCOMPARE(f.page->RzMemo4()->toPlainText(), QString("Привет"));

        ui::TreeView* tree = f.page->RzTreeView3();
        if (byKey) {
            tree->setFocus();
            QTest::keyClick(tree, Qt::Key_Down);
        } else {
            QTest::mouseClick(tree->viewport(), Qt::RightButton, {},
                              tree->visualItemRect(tree->Item(2)).center());
        }
        QCOMPARE(tree->Selected(), tree->Item(2));
        QCOMPARE(f.page->RzEdit8()->text(), QString("Новинки"));
        QCOMPARE(f.page->RzComboBox4()->currentText(), QString("news@example.ru"));
        f.page->RzMemo4()->moveCursor(QTextCursor::End);
        f.page->RzMemo4()->textCursor().insertText(" и скидки");
        QCOMPARE(second->Text, QString("Новости месяца и скидки"));
        QCOMPARE(first->Text, QString("Привет"));
        QCOMPARE(first->Text1, QString("Скидки"));

        ui::MessageBox::setNextAnswer(1);  // "Нет"
        f.page->RzButton38()->click();
        QVERIFY2(ui::MessageBox::History().last().Txt.contains("$000E9A0E=Новости месяца и скидки\n"),
                 qPrintable(ui::MessageBox::History().last().Txt));
    }

    // The SMTP settings dialog: stored as the e-mail library reads them, a sender address that
    // fails the check keeps the dialog open, "Отмена" keeps the session as it was, and the
    // password is masked and in no message.
    void smtpSettingsDialog() {
        TSession session;
        testsupport::TestShell shell{session};
        session.Smtp_Pass = "Old-Secret-1";
        {
            SmtpSettingsForm form(session, shell);
            QCOMPARE(form.Password()->echoMode(), QLineEdit::Password);
            QCOMPARE(form.Password()->text(), QString("Old-Secret-1"));
            QVERIFY(form.Override()->isHidden());
            form.Server()->setText(" smtp.example.ru ");
            form.Tls()->setCurrentIndex(1);
            form.Port()->setValue(2525);
            form.User()->setText("robot");
            form.Password()->setText("New-Secret-2");
            form.Senders()->setPlainText("shop@example.ru\n\nnot an address\n");
            QVERIFY(!form.DoneClick());
            QVERIFY(shell.messages.last().startsWith(
                "255=Неверный адрес отправителя «not an address»: "));
            QCOMPARE(session.Smtp_Server, QString());
            form.Senders()->setPlainText("shop@example.ru\n\n news@example.ru \n");
            QVERIFY(form.DoneClick());
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        QCOMPARE(session.Smtp_Server, QString("smtp.example.ru"));
        QCOMPARE(session.Smtp_Port, 2525);
        QCOMPARE(session.Smtp_Tls, 1);
        QCOMPARE(session.Smtp_User, QString("robot"));
        QCOMPARE(session.Smtp_Pass, QString("New-Secret-2"));
        QCOMPARE(session.Smtp_Senders.Lines(), QStringList({"shop@example.ru", "news@example.ru"}));
        {
            SmtpSettingsForm form(session, shell);
            form.Server()->setText("bad host/name");
            QVERIFY(!form.DoneClick());
            form.Server()->setText("other.example.ru");
            form.Cancel()->click();
            QCOMPARE(form.result(), int(QDialog::Rejected));
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QCOMPARE(testsupport::Nameless(form), QStringList());
        }
        QCOMPARE(session.Smtp_Server, QString("smtp.example.ru"));
        for (const QString& text : shell.messages) {
            QVERIFY(!text.contains("Secret"));
        }
        // Demo mode and tests point the letters elsewhere: the dialog says where.
        qputenv("VESTREL_SMTP_HOST", "127.0.0.1");
        qputenv("VESTREL_SMTP_PORT", "4650");
        SmtpSettingsForm form(session, shell);
        QVERIFY(!form.Override()->isHidden());
        QVERIFY(form.Override()->text().contains("127.0.0.1, порт 4650"));
        QCOMPARE(form.Server()->text(), QString("smtp.example.ru"));  // the stored one
    }

    // The dialog opens from the e-mail editor (through the window's opener) and from the
    // settings page; the sender box follows what was stored.
    void settingsDialogFromBothPlaces() {
        Fixture f;
        TMailing* m = AddEmailMailing(f.session, "demo@example.ru");
        m->Contacts.push_back(Contact("+79001112201", {.EMail = "ann@example.ru"}));
        f.Open();
        QVERIFY(!f.page->SmtpSettingsButton()->isEnabled());
        int opened = 0;
        f.page->SetSmtpSettingsDialog([&] {
            ++opened;
            f.session.Smtp_Senders.Add("news@example.ru");
            return true;
        });
        QVERIFY(f.page->SmtpSettingsButton()->isEnabled());
        f.page->SmtpSettingsButton()->click();
        QCOMPARE(opened, 1);
        QCOMPARE(f.page->RzComboBox4()->count(), 2);

        SettingsPage settings(f.session, f.shell);
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<SmtpSettingsForm*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->Server()->setText("smtp.example.ru");
            d->Done()->click();
        });
        settings.SmtpSettingsButton()->click();
        QCOMPARE(f.session.Smtp_Server, QString("smtp.example.ru"));
    }

    // The e-mail page lists the recipients of the period's runs with their results and counts
    // letters and errors; the sent page keeps its own counters.
    void reportPageListsTheLetters() {
        TSession session;
        testsupport::TestShell shell{session};
        session.Status = 1;
        const TDateTime now = datetime::Now();
        session.SMessages.push_back(std::make_unique<TSMessage>());
        session.SMessages.back()->Date = now;
        session.SMessages.back()->Contacts.Add("79001112233=1");
        session.SEmlMessages.push_back(std::make_unique<TSMessage>());
        TSMessage* run = session.SEmlMessages.back().get();
        run->Date = now;
        run->Text = "Привет";
        run->Sign = "shop@example.ru";
        for (const char* line : {"a@example.ru=2", "reject@example.ru=5", "c@example.ru=0"})
            run->Contacts.Add(QString::fromLatin1(line));
        ReportsPage page(session, shell);
        page.resize(1100, 700);
        page.show();
        page.RadioButtonClick(reports::kToday);
        page.ShowReports(page.Period().first, page.Period().last);
        QCOMPARE(page.Counter(5)->text(), QString("1"));

        QVERIFY(page.RzPageControl2()->isTabVisible(ReportsPage::kEmailTab));
        QSignalSpy shown(&page, &ReportsPage::reportShown);
        emit shell.events.todayEmailReportRequested();
        QCOMPARE(shown.count(), 1);
        QCOMPARE(page.RzPageControl2()->currentIndex(), int(ReportsPage::kEmailTab));
        ui::ReportList* list = page.RzListView10();
        QCOMPARE(list->ColumnCaption(1), QString("Адрес"));
        QCOMPARE(list->ColumnCaption(3), QString("Отправитель"));
        QCOMPARE(list->Items().Count(), 3);
        QCOMPARE(list->Items()[0].SubItems(),
                 QStringList({"c@example.ru", "Ошибка", "shop@example.ru", "1", "Привет"}));
        QCOMPARE(list->Items()[1].SubItem(1), QString("Отклонено"));
        QCOMPARE(list->Items()[2].SubItem(1), QString("Отправлено"));
        const QStringList counters = {page.Counter(0)->text(), page.Counter(5)->text(),
                                      page.Counter(2)->text(), page.Counter(6)->text(),
                                      page.Counter(1)->text(), page.Counter(9)->text()};
        QCOMPARE(counters, QStringList({"Отправлено :", "3", "Ошибок :", "2",
                                        "Потрачено EML кредитов :", "3"}));
        QVERIFY(page.RzPanel66()->isVisible());
        QVERIFY(!page.RzButton34()->isEnabled());  // no workbook of letters

        page.RzPageControl2()->setCurrentIndex(ReportsPage::kSentTab);
        QCOMPARE(page.Counter(5)->text(), QString("1"));
        QCOMPARE(page.Counter(2)->text(), QString("Доставлено :"));
        QCOMPARE(page.Counter(6)->text(), QString("1 (100%)"));
    }
};

QTEST_MAIN(EmailMailingTest)
#include "EmailMailingTest.moc"
