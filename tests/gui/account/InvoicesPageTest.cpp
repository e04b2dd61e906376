// The "Счета" section over a test shell: the order form, ordering and recalling against the
// in-process sandbox service or a fake transport, the act list with its totals and chart, and
// the printed documents in the program folder's Data/Acts.
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "account/forms/InvoicesPage.h"
#include "model/TSession.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/InProcessSandbox.h"
#include "tests/support/TestShell.h"
#include "tests/support/TypeText.h"
#include "ui/MessageBox.h"
#include "ui/ReportList.h"

namespace {

// Text of the newest message box in the box history, or an empty string when none has been shown
// since init cleared it.
QString LastMessage() {
    const auto& h = ui::MessageBox::History();
    return h.isEmpty() ? QString() : h.last().Txt;
}

// Builds an invoice with a fixed count of 100 at "0,5" and the date 05.03.2026. The number and
// date make up the list caption, as in "100 от 05.03.2026".
std::unique_ptr<TInvoice> Invoice(const QString& no, int status, const QString& summ) {
    auto inv = std::make_unique<TInvoice>();
    inv->No = no;
    inv->Status = status;
    inv->Summ = summ;
    inv->SmsCnt = "100";
    inv->SmsPrice = "0,5";
    datetime::TextToDate("05.03.2026", &inv->Date_in);
    return inv;
}

// Note the order: the call passes ms before sms, while TAct takes sms before ms. Every act starts
// on 2026-01-01; the caption and the date filter use end.
void AddAct(TSession& s, const QString& no, const QString& ms, const QString& sms,
            const QString& end) {
    s.Acts.AddObject(no, std::make_shared<TAct>(TAct{no, sms, ms, "2026-01-01", end}));
}

// A program folder of its own: the build's Dll files (all, or all but `without`) and Data/.
bool MakeHome(const QTemporaryDir& home, const QStringList& without = {}) {
    // Links each file in the build's Dll folder into home rather than copying it, skipping the
    // names in without so that loading them fails. Also creates Data/Sessions. Returns false when
    // a folder or a link cannot be made.
    QDir bin(qEnvironmentVariable("VESTREL_BIN") + "/Dll");
    if (!QDir().mkpath(home.filePath("Dll")) || !QDir().mkpath(home.filePath("Data/Sessions")))
        return false;
    for (const QString& f : bin.entryList(QDir::Files))
        if (!without.contains(f) && !QFile::link(bin.filePath(f), home.filePath("Dll/" + f)))
            return false;
    return true;
}

}  // namespace

class InvoicesPageTest : public QObject {
    Q_OBJECT
private slots:
    // The program folder and the sandbox are made once for the class. VESTREL_HOME points at home,
    // so printed documents land in home/Data/Acts.
    void initTestCase() {
        QVERIFY(home.isValid());
        QVERIFY(MakeHome(home));
        QVERIFY(service.Start());
        qputenv("VESTREL_HOME", home.path().toLocal8Bit());
    }
    void cleanupTestCase() { service.Stop(); }
    // Each case starts with one paid invoice "100" (status 1) and a tariff of 0.95. It also starts
    // with a passed account check, which leaves ordering and paying enabled.
    void init() {
        session = std::make_unique<TSession>();
        session->Login = "demo";
        session->Pswd = "demo";
        session->Tarif = 0.95;
        session->Invoices.push_back(Invoice("100", 1, "50"));
        shell = std::make_unique<testsupport::TestShell>(
            *session, testsupport::TestShell::Options{.windowSize = QSize(900, 700)});
        // The page is a child of the shell's window, so cleanup deletes it before the shell takes
        // the window down.
        page = new InvoicesPage(*session, *shell, &shell->window);
        emit shell->events.accountChecked(true);
        ui::MessageBox::clearAnswers();
        ui::MessageBox::setAutoAnswer(0);
        ui::MessageBox::ClearHistory();
    }
    void cleanup() {
        delete page;
        shell.reset();
        session.reset();
        ui::MessageBox::clearAnswers();
    }

    // Nameless lists the page's controls that have no accessible name, so an empty join means
    // none. The check is repeated with the list, the order form and the acts tab in view.
    void everyControlIsNamedAndTheListShowsTheInvoices() {
        page->ShowInvoices();
        QCOMPARE(page->RzListView7()->Items().Count(), 1);
        QCOMPARE(page->RzListView7()->Items()[0].Caption(), QString("100 от 05.03.2026"));
        QCOMPARE(page->RzListView7()->Items()[0].SubItem(1), QString("Оплачен"));
        QCOMPARE(page->RzLabel48()->text(), QString("100"));
        QVERIFY(page->RzButton30()->isEnabled());
        QVERIFY(!page->RzButton28()->isEnabled());  // paid: nothing to recall
        shell->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell->window));
        QCOMPARE(testsupport::Nameless(*page).join(", "), QString());
        page->RzButton26Click();
        QCOMPARE(testsupport::Nameless(*page).join(", "), QString());
        AddAct(*session, "7", "950.50", "1000", "2026-01-31");
        page->RzPageControl4()->setCurrentIndex(1);
        QCOMPARE(page->RzListView11()->Items().Count(), 1);
        QCOMPARE(testsupport::Nameless(*page).join(", "), QString());
    }

    void orderFormPriceAndSum_data() {
        // When the tariff is nonzero it is the price. With no tariff, the price depends on the
        // count: 100 costs 2 and 40001 costs 1,95. The sum line reads "count * price = product",
        // for example 40001 * 1,95 = 78001,95. Text that is not a number, such as "abc", falls
        // back to a count of 50.
        QTest::addColumn<double>("tarif");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("sum");
        QTest::newRow("tariff") << 0.4 << "50"
                                << "0,4 руб."
                                << "50 * 0,4 = 20";
        QTest::newRow("no tariff, up to 100") << 0.0 << "100"
                                              << "2 руб."
                                              << "100 * 2 = 200";
        QTest::newRow("no tariff, above 40000") << 0.0 << "40001"
                                                << "1,95 руб."
                                                << "40001 * 1,95 = 78001,95";
        QTest::newRow("letters") << 0.4 << "abc"
                                 << "0,4 руб."
                                 << "50 * 0,4 = 20";
    }
    void orderFormPriceAndSum() {
        QFETCH(double, tarif);
        QFETCH(QString, typed);
        session->Tarif = tarif;
        page->RzButton26Click();
        // Opening the form shows ScrollBox6 and hides the button that opened it.
        QVERIFY(!page->ScrollBox6()->isHidden());
        QVERIFY(page->RzButton26()->isHidden());
        page->RzComboBox2()->setCurrentText(typed);
        QTEST(page->RzEdit5()->text(), "price");
        QTEST(page->RzPanel61()->text(), "sum");
        // While the form is open, recall and pay are both disabled.
        QVERIFY(!page->RzButton28()->isEnabled() && !page->RzButton32()->isEnabled());
    }

    void emailFieldKeepsWhatAnAddressMayHold() {
        session->EMail.clear();
        page->RzButton26Click();
        QVERIFY(!page->RzButton27()->isEnabled());
        testsupport::Type(page->RzEdit4(), "Ivan@Почта.ru");
        QCOMPARE(page->RzEdit4()->text(), QString("van@.ru"));
        QCOMPARE(session->EMail, QString("van@.ru"));
        QVERIFY(page->RzButton27()->isEnabled());
        page->RzEdit4()->clear();
        QVERIFY(!page->RzButton27()->isEnabled());
    }

    // 10 messages at 0.4 come to 4 roubles, below the 10-rouble floor, so the order is refused
    // before any request starts.
    void orderUnderTenRoublesIsRefused() {
        session->Tarif = 0.4;
        session->EMail = "demo@example.ru";
        page->RzButton26Click();
        page->RzComboBox2()->setCurrentText("10");
        page->RzButton27Click();
        QVERIFY(!page->OrderRunning());
        QCOMPARE(LastMessage(),
                 QString("0=Извините, но сумма заказа должна быть не менее 10 рублей."));
    }

    // Ordered through the sandbox, then recalled: the recall acts on the invoice chosen when
    // the user answered, even when the selection moves while it runs.
    void orderedInvoiceIsListedAndRecalledAsChosen() {
        session->EMail = "demo@example.ru";
        page->RzButton26Click();
        page->RzComboBox2()->setCurrentText("100");
        page->RzButton27Click();
        // The order runs asynchronously; the case waits up to 10000 ms for it to finish.
        QVERIFY(page->OrderRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!page->OrderRunning(), 10000);
        QVERIFY2(LastMessage().startsWith("0=Cчет №"), qPrintable(LastMessage()));
        QVERIFY(LastMessage().endsWith(" заказан"));
        // The new invoice goes to the front of the list. The session's Cnt takes its number, and
        // its sum is 100 * 0.95 = 95.
        QCOMPARE(session->Invoices.size(), std::size_t(2));
        const QString number = session->Invoices.front()->No;
        QCOMPARE(session->Cnt, number.toInt());
        QCOMPARE(session->Invoices.front()->Summ, QString("95"));
        QVERIFY(page->ScrollBox6()->isHidden());
        QCOMPARE(page->RzListView7()->Items()[0].SubItem(1), QString("Заказан"));

        // Row 0 is the new invoice, in status "Заказан", so recall becomes available.
        page->RzListView7()->SetItemIndex(0);
        QVERIFY(page->RzButton28()->isEnabled());
        page->RzButton28Click();
        QVERIFY(page->RecallRunning());
        page->RzListView7()->SetItemIndex(1);  // the user moves on to the paid invoice
        QTRY_VERIFY_WITH_TIMEOUT(!page->RecallRunning(), 10000);
        QCOMPARE(LastMessage(), "0=Cчет №" + number + " отозван");
        // After the recall the chosen invoice is in status 3, and the paid invoice selected
        // meanwhile keeps status 1.
        QCOMPARE(session->Invoices[0]->Status, 3);
        QCOMPARE(session->Invoices[1]->Status, 1);
    }

    // A number listed twice shows the later invoice's status: "Отозвать заказанный счет"
    // follows that status, not the earlier one's.
    void buttonsFollowTheStatusTheRowShows_data() {
        // Statuses of two invoices that share number 117; the list shows one row for both.
        QTest::addColumn<int>("earlier");
        QTest::addColumn<int>("later");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("recall");
        QTest::newRow("paid since ordered") << 2 << 1 << "Оплачен" << false;
        QTest::newRow("ordered again") << 1 << 2 << "Заказан" << true;
    }
    void buttonsFollowTheStatusTheRowShows() {
        QFETCH(int, earlier);
        QFETCH(int, later);
        QFETCH(QString, shown);
        QFETCH(bool, recall);
        session->Invoices.clear();
        session->Invoices.push_back(Invoice("117", earlier, "20"));
        session->Invoices.push_back(Invoice("117", later, "20"));
        page->ShowInvoices();
        QCOMPARE(page->RzListView7()->Items().Count(), 1);
        QCOMPARE(page->RzListView7()->Items()[0].SubItem(1), shown);
        QCOMPARE(page->RzButton28()->isEnabled(), recall);
    }

    void recallAnsweredZeroChangesNothing() {
        // Inserted at the front as row 0 in status "Заказан", so recall is enabled for it.
        session->Invoices.insert(session->Invoices.begin(), Invoice("117", 2, "20"));
        // Every request to the fake is answered "0", which counts as a refused recall.
        testsupport::FakeTransport fake{"0", {}};
        page->SetTransport(fake.Post());
        page->ShowInvoices();
        page->RzButton28Click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->RecallRunning(), 5000);
        QCOMPARE(LastMessage(), QString("255=Извините, произошла ошибка при отзыве счета"));
        QCOMPARE(session->Invoices[0]->Status, 2);
        // A refused recall sets nothing from the reply: the status stays 2 and Cnt stays -1.
        QCOMPARE(session->Cnt, -1);
    }

    void failedCheckStopsOrderingAndPaying() {
        session->EMail = "demo@example.ru";
        page->ShowInvoices();
        QVERIFY(page->RzButton32()->isEnabled());
        // A failed account check disables ordering and paying, and clicking a row afterwards must
        // not enable pay again.
        emit shell->events.accountChecked(false);
        QVERIFY(!page->RzButton26()->isEnabled());
        QVERIFY(!page->RzButton32()->isEnabled());
        page->RzListView7Click();
        QVERIFY(!page->RzButton32()->isEnabled());
    }

    void actsListTotalsChartAndDateFilter() {
        // The two sums use different decimal separators and both are read: 950.50 + 100,25 =
        // 1050,75, and the message counts give 1000 + 105 = 1105.
        AddAct(*session, "7", "950.50", "1000", "2026-01-31");
        AddAct(*session, "8", "100,25", "105", "2026-02-28");
        page->RzPageControl4()->setCurrentIndex(1);
        QCOMPARE(page->ShowActs(), 2);
        QCOMPARE(page->RzListView11()->Items()[1].Caption(), QString("8 от 28.02.2026"));
        QCOMPARE(page->ActsCount()->text(), QString("2"));
        QCOMPARE(page->ActsSum()->text(), QString("1050,75"));
        QCOMPARE(page->ActsSms()->text(), QString("1105"));
        // The first act, number 7, is the selected one after ShowActs.
        QCOMPARE(page->ActNo()->text(), QString("7"));
        auto* bars = qobject_cast<QAbstractBarSeries*>(page->Chart2()->series().first());
        QVERIFY(bars);
        QCOMPARE(bars->barSets().size(), 2);
        // Of the two bar sets, the second carries the selected act's 950.5.
        QCOMPARE(bars->barSets()[1]->at(0), 950.5);  // the selected act stands out

        page->RzDateTimeEdit3()->setDate(QDate(2026, 2, 27));  // one picker: still all acts
        QCOMPARE(page->RzListView11()->Items().Count(), 2);
        // With both dates set, the filter keeps acts whose end date falls from RzDateTimeEdit2 to
        // RzDateTimeEdit3. From 31.01 to 27.02 it keeps act 7, which ends 31.01, and drops act 8,
        // which ends 28.02.
        page->RzDateTimeEdit2()->setDate(QDate(2026, 1, 31));
        QCOMPARE(page->RzListView11()->Items().Count(), 1);
        // A start after the end leaves no act, so the placeholder shows and the totals read
        // "сведений нет".
        page->RzDateTimeEdit2()->setDate(QDate(2026, 3, 1));
        QCOMPARE(page->RzListView11()->Items().Count(), 0);
        QVERIFY(!page->ActsPlaceholder()->isHidden());
        QCOMPARE(page->ActsSum()->text(), QString("сведений нет"));
    }

    // Word and HTML documents land in Data/Acts under a name that cannot leave it; names
    // with "<&" are escaped in both.
    void printedDocumentsStayInTheActsFolder() {
        // A client name with "<", "&" and ">" checks the HTML escaping. The invoice and act
        // numbers contain "../", which the file names turn into "___", as in "___x_05.03.2026" and
        // "___7 от 31.01.2026".
        session->ClientName = "<&Ромашка>";
        session->Invoices.insert(session->Invoices.begin(), Invoice("../x", 0, "20,5"));
        AddAct(*session, "../7", "950.50", "1000", "2026-01-31");
        page->ShowInvoices();
        page->ShowActs();
        QDir acts(home.filePath("Data/Acts"));
        // The folder is removed first, so the listing holds only the four files this case writes.
        acts.removeRecursively();

        page->RzButton30Click(InvoicesPage::Print::Word);
        page->RzButton30Click(InvoicesPage::Print::Html);
        page->RzPageControl4()->setCurrentIndex(1);
        page->RzButton30Click(InvoicesPage::Print::Word);
        page->RzButton30Click(InvoicesPage::Print::None);  // the button itself: HTML
        // No box was shown, so all four documents were written without error.
        QCOMPARE(ui::MessageBox::History().size(), 0);
        QCOMPARE(acts.entryList(QDir::Files, QDir::Name),
                 QStringList({"___7 от 31.01.2026.doc", "___7 от 31.01.2026.html",
                              "___x_05.03.2026.doc", "___x_05.03.2026.html"}));
        QVERIFY(!QFile::exists(home.filePath("Data/x_05.03.2026.doc")));
        QFile file(acts.filePath("___x_05.03.2026.html"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.contains("&lt;&amp;Ромашка&gt;"));
        // The invoice sum "20,5" is spelled out in words, including the double space that comes
        // before "рублей".
        QVERIFY(html.contains("Двадцать  рублей 50 копеек"));
        // Printing the invoice also fills its Text with the service description.
        QCOMPARE(session->Invoices[0]->Text,
                 QString("Доступ к программному приложению (Сервису) по передаче данных по "
                         "каналам связи"));
    }

    // A document that cannot be written is told, by its kind; a missing library stops the
    // command with its loader's error.
    void documentErrorsAreShown() {
        QTemporaryDir broken;
        // A home without the two document libraries makes each kind of printing fail with its own
        // message.
        QVERIFY(MakeHome(broken, {"invhtml.dll", "invdoc.dll"}));
        qputenv("VESTREL_HOME", broken.path().toLocal8Bit());
        page->ShowInvoices();
        page->RzButton30Click(InvoicesPage::Print::Word);
        QCOMPARE(LastMessage(), QString("255=Извините, произошла ошибка при публикации документа "
                                        "в Microsoft Word"));
        page->RzButton30Click(InvoicesPage::Print::Html);
        QCOMPARE(LastMessage(), QString("255=Извините, произошла ошибка при публикации документа "
                                        "в виде HTML-документа"));
        QTemporaryDir noLibrary;  // a library once loaded stays loaded: another folder
        QVERIFY(MakeHome(noLibrary, {"sumwords.dll"}));
        qputenv("VESTREL_HOME", noLibrary.path().toLocal8Bit());
        ui::MessageBox::ClearHistory();
        page->RzButton30Click(InvoicesPage::Print::Html);
        // Without the library that spells sums in words, the command stops with the loader's error
        // and writes no document.
        QCOMPARE(LastMessage(), QString("255=Dll Loading Error"));
        QVERIFY(!QDir(noLibrary.filePath("Data/Acts")).exists() ||
                QDir(noLibrary.filePath("Data/Acts")).isEmpty());
        // VESTREL_HOME is set back to the shared home for the cases that follow.
        qputenv("VESTREL_HOME", home.path().toLocal8Bit());
    }

    void clearingTheHistoryEmptiesTheList() {
        page->ShowInvoices();
        // N27 clears the invoice history: the session's list and the view empty, the placeholder
        // shows, and the number label reads "сведений нет".
        page->N27Click();
        QVERIFY(session->Invoices.empty());
        QCOMPARE(page->RzListView7()->Items().Count(), 0);
        QVERIFY(!page->InvoicesPlaceholder()->isHidden());
        QCOMPARE(page->RzLabel48()->text(), QString("сведений нет"));
        QCOMPARE(LastMessage(), QString("0=Информация удалена"));
    }

private:
    // The program folder for the whole class, linked and created by MakeHome in initTestCase.
    QTemporaryDir home;
    testsupport::InProcessSandbox service;
    std::unique_ptr<TSession> session;
    std::unique_ptr<testsupport::TestShell> shell;
    // Owned by the shell's window as its child; created in init and deleted in cleanup.
    InvoicesPage* page = nullptr;
};

QTEST_MAIN(InvoicesPageTest)
#include "InvoicesPageTest.moc"
