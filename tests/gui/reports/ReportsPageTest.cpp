// The reports section against a scripted service: the report formed from a download or from
// polling, counters and percentages, sorting, the filter's summary, the row viewer, the
// scheduled check and deletion, clearing the history and the report-list commands.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QKeySequence>
#include <QMenu>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "account/forms/ChartsPanel.h"
#include "account/forms/ReportsPage.h"
#include "account/forms/TVRItemForm.h"
#include "messaging/SendTexts.h"
#include "messaging/ServiceTime.h"
#include "messaging/VendorRequests.h"
#include "model/TSession.h"
#include "service/SendGuard.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestShell.h"
#include "ui/ListTools.h"
#include "ui/MessageBox.h"
#include "ui/ReportList.h"

namespace {

// Answers by script name; remembers what was posted. Called on the workers.
struct Service {
    // Guards both the scripted answers and the record of posted calls, because the transport runs
    // on worker threads while the test thread reads and writes them.
    QMutex mutex;
    // Keyed by the last path segment of the call's target; a script with no entry is answered with
    // an empty text, which the tests use as a service that returns nothing.
    QHash<QString, QString> answers;
    QList<QPair<QString, QString>> posted;
    // Milliseconds slept before taking the lock, so a slow answer keeps the page busy without
    // blocking the test thread's reads of the record.
    int delayMs = 0;

    // The returned function captures this, so this Service must stay alive for as long as the page
    // may still call its transport.
    service::Post Post() {
        return [this](const service::ServiceCall& call) {
            if (delayMs > 0) QThread::msleep(delayMs);
            QMutexLocker lock(&mutex);
            // Takes the text after the last slash, so a target such as "a/b/c" is recorded and
            // looked up as "c".
            const QString script = call.Target().section(u'/', -1);
            posted << qMakePair(script, call.Request());
            // QHash::value gives an empty string for an unscripted name, so every call gets a text
            // answer even when nothing was scripted.
            return service::Answer::Text(answers.value(script));
        };
    }
    // Copies the script names in the order they were posted, under the lock, so the test sees a
    // consistent snapshot while workers may still post.
    QStringList Scripts() {
        QMutexLocker lock(&mutex);
        QStringList s;
        for (const auto& p : posted) s << p.first;
        return s;
    }
};

// Turns the char16_t constants used as script names and message texts into QString, both for hash
// keys and for comparisons.
QString S(const char16_t* s) { return QString::fromUtf16(s); }

// Column 0 reads the item caption and column c above 0 reads SubItem(c - 1); for example,
// Column(lv, 2) reads each row's SubItem(1).
QStringList Column(ui::ReportList* lv, int c) {
    QStringList out;
    for (int i = 0; i < lv->Items().Count(); ++i)
        out << (c == 0 ? lv->Items()[i].Caption() : lv->Items()[i].SubItem(c - 1));
    return out;
}

// The outcome of "Отчет по контактам" written under the home folder `home`: the ready message
// and exactly one workbook of that name in its Reports folder.
void ExpectOneContactsReport(const QString& home) {
    // Only the last box shown is checked, so the ready message has to be the final box of the
    // print.
    QCOMPARE(ui::MessageBox::History().last().Txt, reports::kSheetReportReady);
    // Counting exactly one workbook also catches a report that is written twice.
    const QStringList files = QDir(home + "/Reports").entryList({"*.xlsx"});
    QCOMPARE(files.size(), 1);
    QVERIFY(files[0].startsWith("Отчет по контактам"));
}

}  // namespace

class ReportsPageTest : public QObject {
    Q_OBJECT
private slots:
    // Every test starts from a new session and page, with the scripted transport set before any
    // action and the message box answers and history emptied, so History() holds only this test's
    // boxes.
    void init() {
        session = std::make_unique<TSession>();
        session->Login = "demo";
        session->Pswd = "demo";
        session->delta = 0;
        shell = std::make_unique<testsupport::TestShell>(
            *session, testsupport::TestShell::Options{.windowSize = QSize(900, 600)});
        // The page is parented to the shell's window; cleanup deletes it explicitly before the
        // shell goes.
        page = new ReportsPage(*session, *shell, &shell->window);
        service = std::make_unique<Service>();
        page->SetTransport(service->Post());
        ui::MessageBox::clearAnswers();
        ui::MessageBox::ClearHistory();
    }
    // The page is deleted first because it references the shell and the session. Queued answers
    // are cleared again so that an answer left unused by a failed test cannot reach the next test.
    void cleanup() {
        delete page;
        shell.reset();
        session.reset();
        ui::MessageBox::clearAnswers();
    }

    void periodButtonsSetThePickersAndAPickerClearsThem() {
        // The week button sets the pickers to a span from seven days before today up to today.
        page->RadioButtonClick(reports::kWeek);
        QCOMPARE(page->DateTimePicker1()->date(), QDate::currentDate().addDays(-7));
        QCOMPARE(page->DateTimePicker2()->date(), QDate::currentDate());
        QVERIFY(page->RadioButton(reports::kWeek)->isChecked());
        QVERIFY(!page->RadioButton(reports::kToday)->isChecked());
        // Editing a picker by hand unchecks every period button. The loop relies on the enum
        // values from kToday to kSixMonths being contiguous.
        page->DateTimePicker2()->setDate(QDate::currentDate().addDays(-1));
        for (int b = reports::kToday; b <= reports::kSixMonths; ++b)
            QVERIFY(!page->RadioButton(static_cast<reports::PeriodButton>(b))->isChecked());
    }

    // Behind each report list lies the placeholder (its "c" Latin) until a report fills it;
    // a history cleared brings it back.
    void placeholderLiesBehindTheListsUntilAReport() {
        // The expected text is assembled from pieces so that its single Latin letter stays
        // explicit among the Cyrillic.
        const QString text = QString::fromUtf8("Необходимо задать период и ") + u'c' +
                             QString::fromUtf8("формировать отчет");
        // True only when a visible label with that text sits beside the list and the list itself
        // is hidden. If no such label is visible, it is false.
        auto placeholderShown = [&](ui::ReportList* lv) {
            for (QLabel* l : lv->parentWidget()->findChildren<QLabel*>())
                if (l->text() == text && l->isVisibleTo(page)) return !lv->isVisibleTo(page);
            return false;
        };
        QVERIFY(placeholderShown(page->RzListView5()));
        const auto p = page->Period();
        // A report over a period with no records still counts as a report and takes the
        // placeholder away.
        page->ShowReports(p.first, p.last);
        QVERIFY(!placeholderShown(page->RzListView5()));
        QVERIFY(page->RzListView5()->isVisibleTo(page));
        // Clearing the lists has to bring the placeholder back, and the list is hidden again.
        page->ClearLists();
        QVERIFY(placeholderShown(page->RzListView5()));
    }

    void emptyReportShowsZerosAndHidesTools() {
        const auto p = page->Period();
        // ShowReports returns the number of rows, which is 0 with no records. The three share
        // counters then read "0 (0%)", the total reads a plain "0", and the charts, export button
        // and panel stay off.
        QCOMPARE(page->ShowReports(p.first, p.last), 0);
        for (int i : {6, 7, 8}) QCOMPARE(page->Counter(i)->text(), QString("0 (0%)"));
        QCOMPARE(page->Counter(5)->text(), QString("0"));
        QVERIFY(!page->Charts()->InfographicsShown());
        QVERIFY(!page->RzBitBtn15()->isEnabled());
        QVERIFY(page->RzPanel66()->isHidden());
    }

    void downloadedReportCountsRowsAndRoundsHalfToEven() {
        // 8 recipients today: 1 delivered, 1 with no status (shown sent, counted an error),
        // 6 still delivering.
        const QString day = messaging::ServiceDayText(datetime::Date());
        // The answer starts with "1" and holds records separated by ";" with fields separated by
        // "~". Recipient 0 gets status "1", recipient 1 an empty status, and recipients 2 to 7
        // status "3".
        QString answer = "1";
        for (int i = 0; i < 8; ++i)
            answer += QString("txt=Hi~ds=%1++10:15~sg=Shop~p=7900000000%2~s=%3;")
                          .arg(day)
                          .arg(i)
                          .arg(i == 0   ? "1"
                               : i == 1 ? ""
                                        : "3");
        // A trailing stat record; it is what later yields exactly one entry in session->Stat.
        answer += "stat=MTS~st=Доставлено~nst=1~cnt=1~cnt_sms=1;";
        service->answers[S(service::script::kPeriodMessages)] = answer;
        page->show();
        page->RzButton5Click();
        // The download runs on a worker, so the test waits for the page to become idle.
        QTRY_VERIFY_WITH_TIMEOUT(!page->Busy(), 5000);

        ui::ReportList* lv = page->RzListView5();
        QCOMPARE(lv->Items().Count(), 8);
        QCOMPARE(page->Counter(5)->text(), QString("8"));
        // 1 of 8 is 12.5%, which is shown as 12, as the test name's half-to-even rounding gives; 6
        // of 8 is exactly 75%.
        QCOMPARE(page->Counter(6)->text(), QString("1 (12%)"));
        QCOMPARE(page->Counter(7)->text(), QString("1 (12%)"));
        QCOMPARE(page->Counter(8)->text(), QString("6 (75%)"));
        QCOMPARE(page->Counter(9)->text(), QString("8"));
        // The row of recipient 1 is the one whose status was empty; it reads "Отправлено" and
        // carries image 4.
        const int empty = Column(lv, 1).indexOf("+79000000001");
        QCOMPARE(lv->Items()[empty].SubItem(1), QString("Отправлено"));
        QCOMPARE(lv->Items()[empty].ImageIndex(), 4);
        QVERIFY(page->Charts()->InfographicsShown());
        QVERIFY(page->RzBitBtn15()->isEnabled());
        QVERIFY(!page->RzPanel66()->isHidden());
        QCOMPARE(session->Stat.Count(), 1);
        // The publishing panel must have been shown, and the window must be enabled again once it
        // is gone.
        QVERIFY(shell->panels.contains("Публикация данных отчета ..."));
        QVERIFY(shell->window.isEnabled());

        // 1 of 6 after a filter keeping six rows.
        ui::SearchBar* bar = page->Search();
        // Numbers below +79000000006 are recipients 0 to 5, which leaves six rows.
        bar->SearchBox()->setText("<+79000000006");
        bar->FilterButton()->setChecked(true);
        bar->FilterClick();
        QCOMPARE(lv->Items().Count(), 6);
        QCOMPARE(page->Counter(5)->text(), QString("6"));
        // 1 delivered of 6 is 16.7%, which rounds to 17.
        QCOMPARE(page->Counter(6)->text(), QString("1 (17%)"));
        // The filtered summary counts only "Ошибка" as an error: the empty status reads sent.
        QCOMPARE(page->Counter(7)->text(), QString("0 (0%)"));
        // Unchecking the filter and clicking again restores all eight rows.
        bar->FilterButton()->setChecked(false);
        bar->FilterClick();
        QCOMPARE(lv->Items().Count(), 8);
    }

    void failedDownloadKeepsTheRecords() {
        // A locally stored record that a failed download must not remove.
        session->SMessages.push_back(std::make_unique<TSMessage>());
        session->SMessages.back()->Date = datetime::Now();
        session->SMessages.back()->Contacts.Add("79000000001=1");
        // Answer 0 dismisses the error box that the failure raises.
        ui::MessageBox::setAutoAnswer(0);
        // The 400 ms delay keeps the worker running while the test checks the disabled window and
        // makes its second click.
        service->delayMs = 400;
        page->RzButton5Click();  // the service answers nothing, slowly
        QTRY_VERIFY_WITH_TIMEOUT(!shell->window.isEnabled(), 2000);  // under the panel
        QCOMPARE(shell->panels, QStringList({"Формирование отчета ..."}));
        // The service is called only once in all, which shows that this second click is refused.
        page->RzButton5Click();  // refused while one runs
        // Waits for both the worker and Timer7 to finish, so the window's state and the error box
        // are final before the checks.
        QTRY_VERIFY_WITH_TIMEOUT(!page->Busy() && !page->Timer7()->isActive(), 5000);
        QVERIFY(shell->window.isEnabled());
        QCOMPARE(service->Scripts().size(), 1);
        QCOMPARE(ui::MessageBox::History().last().Txt, S(reports::kReportError));
        QCOMPARE(session->SMessages.size(), std::size_t(1));
        ui::MessageBox::setAutoAnswer(-1);
    }

    void pollingReplacesIdentifiersByFinalStatuses() {
        session->SMessages.push_back(std::make_unique<TSMessage>());
        TSMessage* r = session->SMessages.back().get();
        r->Date = datetime::Now();
        r->Text = "Hi";
        // The two recipients hold values that the status poll replaces.
        r->Contacts.Add("79000000001=1111");
        r->Contacts.Add("79000000002=1222");
        // The answer maps identifiers 111 and 222 to statuses 1 and 5, and those become the whole
        // value after "=" in each contact line.
        service->answers[S(service::script::kCheckStatuses)] = "111=1;222=5;";
        page->RzCheckBox4()->setChecked(false);
        page->RzButton5Click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->Busy(), 5000);
        QCOMPARE(r->Contacts.Lines(), QStringList({"79000000001=1", "79000000002=5"}));
        QCOMPARE(Column(page->RzListView5(), 2), QStringList({"Отклонено", "Доставлено"}));
    }

    void sortingFlipsOnTheSecondClickAndDatesCompareAsText() {
        // As text, "02.01.2026" sorts before "13.12.2025" because '0' < '1', and "13.12.2025
        // 10:00" sorts before "13.12.2025 9:00" because '1' < '9'. Ascending order therefore ends
        // with the 9:00 row.
        for (const char* ds : {"02.01.2026 10:00", "13.12.2025 9:00", "13.12.2025 10:00"}) {
            session->SMessages.push_back(std::make_unique<TSMessage>());
            TDateTime when = 0;
            QVERIFY(datetime::TextToDateTime(ds, &when));
            session->SMessages.back()->Date = when;
            session->SMessages.back()->Text = ds;
            session->SMessages.back()->Contacts.Add(QString("7900%1=1").arg(int(when) % 1000));
        }
        page->ShowReports(datetime::EncodeDate(2025, 12, 1), datetime::EncodeDate(2026, 1, 31));
        ui::ReportList* lv = page->RzListView5();
        page->RzListView5ColumnClick(lv, 0);
        const QStringList up = Column(lv, 0);
        QVERIFY(up[0].startsWith("02.01.2026") && up[2].startsWith("13.12.2025 9"));
        // The sorted column's caption gets a "* " prefix.
        QCOMPARE(lv->ColumnCaption(0), QString("* Дата"));
        // A second click on the same column gives exactly the reverse of the ascending order.
        page->RzListView5ColumnClick(lv, 0);
        QStringList down = up;
        std::reverse(down.begin(), down.end());
        QCOMPARE(Column(lv, 0), down);
        // Clicking a different column moves the mark there and sorts it ascending. Column 5 holds
        // the same date strings as text, so "02.01.2026 10:00" comes first.
        page->RzListView5ColumnClick(lv, 5);  // another column: ascending again
        QCOMPARE(lv->ColumnCaption(0), QString("Дата"));
        QCOMPARE(lv->ColumnCaption(5), QString("* Текст"));
        QCOMPARE(Column(lv, 5).first(), QString("02.01.2026 10:00"));
        // A fresh report drops the mark.
        page->ShowReports(datetime::EncodeDate(2025, 12, 1), datetime::EncodeDate(2026, 1, 31));
        QCOMPARE(lv->ColumnCaption(5), QString("Текст"));
    }

    void rowViewerStepsThroughTheList() {
        for (int i = 0; i < 3; ++i) {
            session->SMessages.push_back(std::make_unique<TSMessage>());
            session->SMessages.back()->Date = datetime::Now();
            session->SMessages.back()->Text = QString("text %1").arg(i);
            // Recipient i gets status i, so rows 0 to 2 carry statuses 0, 1 and 2.
            session->SMessages.back()->Contacts.Add(QString("7900%1=%2").arg(i).arg(i));
        }
        const auto p = page->Period();
        page->ShowReports(p.first, p.last);
        ui::ReportList* lv = page->RzListView5();
        lv->SetItemIndex(0);
        // The viewer works on the list's current row, which is set to 0 just before.
        TVRItemForm form(lv);
        QCOMPARE(form.TextLabel()->text(), QString("text 0"));
        // Status 0 reads "Ошибка" and is styled red.
        QCOMPARE(form.StatusLabel()->text(), QString("Ошибка"));
        QVERIFY(form.StatusLabel()->styleSheet().contains("#ff0000"));
        QVERIFY(!form.PreviousButton()->isEnabled());
        // Two steps from row 0 reach row 2, the last row; Next is then disabled and Previous
        // enabled.
        form.NextClick();
        form.NextClick();
        QCOMPARE(lv->ItemIndex(), 2);
        QCOMPARE(form.StatusLabel()->text(), QString("Отправлено"));
        QVERIFY(!form.NextButton()->isEnabled());
        QVERIFY(form.PreviousButton()->isEnabled());
        // The list's tooltip follows the row the viewer moved to.
        QCOMPARE(lv->toolTip(), QString("Сообщение: \"text 2\" Отправлено"));
    }

    void scheduledRecordsGoOutAndCanBeDeleted() {
        auto add = [&](TDateTime when, const QString& line) {
            session->SMessages.push_back(std::make_unique<TSMessage>());
            TSMessage* r = session->SMessages.back().get();
            r->Date = when;
            r->Text = "Later";
            // Status 1 marks the record as scheduled.
            r->Status = 1;
            r->Contacts.Add(line);
            return r;
        };
        // One record is due, with a time earlier than now, and one is still pending, with a time
        // later than now. Their values s-1 and s-2 are the scheduled identifiers.
        TSMessage* due = add(datetime::Now() - 1, "79000000001=s-1");
        TSMessage* future = add(datetime::Now() + 5, "79000000002=s-2");
        // Only s-1 is answered by the check, with 9001. The delete script answers "1".
        service->answers[S(service::script::kCheckScheduled)] = "s-1=9001;";
        service->answers[S(service::script::kDeleteScheduled)] = "1";
        page->show();
        // Opening the scheduled tab by itself starts the check, so the test only waits for the
        // page to become idle.
        page->RzPageControl2()->setCurrentIndex(ReportsPage::kScheduledTab);
        QTRY_VERIFY_WITH_TIMEOUT(!page->Busy(), 5000);
        // The due record turns to status 2, and a new record is appended that holds the value from
        // the answer with a leading 0, so there are 3 records.
        QCOMPARE(due->Status, 2);
        QCOMPARE(due->Contacts[0], QString("79000000001=2"));
        QCOMPARE(session->SMessages.size(), std::size_t(3));
        QCOMPARE(session->SMessages.back()->Contacts[0], QString("79000000001=09001"));
        ui::ReportList* lv = page->RzListView8();
        // Pending rows read "Ожидает" and the rows that went out read "Отправлено". Counters 5 and
        // 6 then count one of each.
        QCOMPARE(Column(lv, 2), QStringList({"Ожидает", "Отправлено"}));
        QCOMPARE(page->Counter(0)->text(), QString("Ожидают отправки :"));
        QCOMPARE(page->Counter(5)->text(), QString("1"));
        QCOMPARE(page->Counter(6)->text(), QString("1"));

        // The delete button is enabled only while a still pending row is selected.
        lv->SetItemIndex(1);
        page->RzListView8Click();
        QVERIFY(!page->RzButton37()->isEnabled());  // already sent
        lv->SetItemIndex(0);
        page->RzListView8Click();
        QVERIFY(page->RzButton37()->isEnabled());
        // Two answers are queued, one for the confirmation and one for the box that reports the
        // deletion is done.
        ui::MessageBox::setNextAnswer(0);  // "Да"
        ui::MessageBox::setNextAnswer(0);  // "Удаление выполнено"
        page->RzButton37Click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->Busy() && !page->Timer9()->isActive(), 5000);
        const auto& shown = ui::MessageBox::History();
        QVERIFY(shown[shown.size() - 2].Txt.startsWith(
            "0=Вы действительно желаете удалить запланированную отправку: "));
        QCOMPARE(shown.last().Txt, S(messaging::kDeleteDone));
        // Deleting the pending send empties its record's contacts, which leaves only the sent row
        // in the list.
        QCOMPARE(future->Contacts.Count(), 0);
        QCOMPARE(Column(lv, 2), QStringList({"Отправлено"}));
    }

    void clearingTheHistoryEmptiesTheLists() {
        session->SMessages.push_back(std::make_unique<TSMessage>());
        session->SMessages.back()->Date = datetime::Now();
        session->SMessages.back()->Contacts.Add("79000000001=1");
        const auto p = page->Period();
        page->ShowReports(p.first, p.last);
        // "Нет" to the question leaves the history untouched.
        ui::MessageBox::setNextAnswer(1);  // "Нет"
        page->N26Click();
        QCOMPARE(session->SMessages.size(), std::size_t(1));
        // Two answers are queued, for the question and for the box that reports the history was
        // cleared.
        ui::MessageBox::setNextAnswer(0);
        ui::MessageBox::setNextAnswer(0);
        // Offered returns the action the page gives to the main menu, and triggering it runs the
        // same clearing.
        page->Offered("N26")->trigger();  // the main menu's command
        QVERIFY(session->SMessages.empty());
        QCOMPARE(page->RzListView5()->Items().Count(), 0);
        QCOMPARE(ui::MessageBox::History().last().Txt, S(reports::kHistoryCleared));

        // Another user taking the account over empties the lists without a question.
        session->SMessages.push_back(std::make_unique<TSMessage>());
        session->SMessages.back()->Date = datetime::Now();
        session->SMessages.back()->Contacts.Add("79000000002=1");
        page->ShowReports(p.first, p.last);
        QCOMPARE(page->RzListView5()->Items().Count(), 1);
        session->SMessages.clear();
        // No answer is queued here, so the lists emptying on this event shows that it asks
        // nothing.
        emit shell->events.historyCleared();
        QCOMPARE(page->RzListView5()->Items().Count(), 0);
    }

    // Another centre: the previous centre's rows go, with a filter that was on over them.
    void centreChangeEmptiesTheReportAndItsFilter() {
        session->LoadSMSCs();
        // Starts on the first centre; the switch further down picks the last centre.
        session->ActiveSMSC = session->SMSCs.front().get();
        for (const char* line : {"79000000001=1", "79000000002=0"}) {
            session->SMessages.push_back(std::make_unique<TSMessage>());
            session->SMessages.back()->Date = datetime::Now();
            session->SMessages.back()->Contacts.Add(line);
        }
        page->show();
        const auto p = page->Period();
        page->ShowReports(p.first, p.last);
        ui::SearchBar* bar = page->Search();
        bar->SearchBox()->setText("79000000001");
        bar->FilterButton()->setChecked(true);
        // The filter narrows the report to one of the two rows before the centre changes.
        bar->FilterClick();
        QCOMPARE(page->RzListView5()->Items().Count(), 1);
        session->ActiveSMSC = session->SMSCs.back().get();
        // Account data changes first and the centre change follows. After that the report, its
        // filter, the panel, the total and the export button are all reset.
        emit shell->events.accountDataChanged();
        emit shell->events.centreChanged();
        QCOMPARE(page->RzListView5()->Items().Count(), 0);
        QVERIFY(!page->Search()->FilterOn());
        QVERIFY(page->RzPanel66()->isHidden());
        QCOMPARE(page->Counter(5)->text(), QString("0"));
        QVERIFY(!page->RzBitBtn15()->isEnabled());
    }

    void sendToRowsMakesAMailingAndABook() {
        session->ABooks.push_back(std::make_unique<TABook>());
        session->ABooks.back()->Contacts = {testsupport::Contact("+79000000001", "Known")};
        session->SMessages.push_back(std::make_unique<TSMessage>());
        session->SMessages.back()->Date = datetime::Now();
        // Three rows with two distinct numbers, since 79000000001 appears twice.
        for (const char* l : {"79000000001=1", "79000000002=1", "79000000001=0"})
            session->SMessages.back()->Contacts.Add(l);
        const auto p = page->Period();
        page->ShowReports(p.first, p.last);
        TMailing* selected = nullptr;
        connect(&shell->events, &ui::ShellEvents::selectMailing,
                [&](TMailing* m) { selected = m; });
        ui::MessageBox::setNextAnswer(0);
        // The question counts all 3 rows, but the mailing gets only 2 contacts: the repeated
        // number is merged.
        page->PopupMenu8()->findChild<QAction*>("N40")->trigger();  // "Всем"
        QCOMPARE(ui::MessageBox::History().last().Txt,
                 QString("0=Отправить сообщение 3 адресатам?"));
        QCOMPARE(session->Mailings.size(), std::size_t(1));
        QCOMPARE(selected, session->Mailings[0].get());
        QCOMPARE(selected->Contacts.size(), std::size_t(2));
        // A number already in a book reuses that contact. The other number becomes a new contact
        // with a "+" prefix and goes into a new "Адресная книга" book.
        QCOMPARE(selected->Contacts[0]->LName, QString("Known"));  // the existing contact
        QCOMPARE(selected->Contacts[1]->Phon, QString("+79000000002"));
        QCOMPARE(session->ABooks.size(), std::size_t(2));
        QVERIFY(session->ABooks[1]->Name.startsWith("Адресная книга "));
        // The new mailing is announced through selectMailing and the mailings page is opened.
        QCOMPARE(shell->opened, QList<int>({ui::kMailings}));
    }

    void resendSendsEachRowOnAWorker() {
        session->SMessages.push_back(std::make_unique<TSMessage>());
        session->SMessages.back()->Date = datetime::Now();
        session->SMessages.back()->Text = "Hi";
        session->SMessages.back()->Sign = "Shop";
        for (const char* l : {"79000000001=0", "79000000002=0"})
            session->SMessages.back()->Contacts.Add(l);
        const auto p = page->Period();
        page->ShowReports(p.first, p.last);
        // The send answers with an identifier only for 79000000001. The period download answers
        // "0", so a report formed after the resend finds nothing new.
        service->answers[S(service::script::kSendSms)] = "79000000001=1777;";
        service->answers[S(service::script::kPeriodMessages)] = "0";
        ui::MessageBox::setNextAnswer(0);  // "Да"
        ui::MessageBox::setNextAnswer(0);  // "Закрыть"
        // Only row 1 is selected, so the question counts 1 recipient.
        page->RzListView5()->SetItemIndex(1);
        page->N42Click(true);
        // The send guard is already taken as soon as the call returns, which shows that the send
        // runs on a worker.
        QVERIFY(service::GuardOf(*session).Busy());
        QTRY_VERIFY_WITH_TIMEOUT(!page->Busy(), 5000);
        QCOMPARE(service->Scripts().count(S(service::script::kSendSms)), 1);
        // The resend adds one record, which keeps the original signature, and then removes the
        // mailing it used for the send.
        QCOMPARE(session->SMessages.size(), std::size_t(2));
        QCOMPARE(session->SMessages.back()->Sign, QString("Shop"));
        QVERIFY(session->Mailings.empty());  // the temporary mailing is not kept
        QCOMPARE(ui::MessageBox::History()[0].Txt,
                 QString("0=Повторить отправку сообщений выбранным 1 адресатам?"));
        QVERIFY(ui::MessageBox::History().size() >= 2);
        QCOMPARE(ui::MessageBox::History()[1].Txt, S(reports::kResendDone));
        // The balance is refreshed exactly once after the resend.
        QCOMPARE(shell->balanceRefreshes, 1);
    }

    void printMenuWritesTheWorkbookOfTheList() {
        QTemporaryDir home;
        // The workbook is written under the folder named by VESTREL_HOME, here a temporary folder.
        // It is unset after the wait and before the checks read the folder.
        qputenv("VESTREL_HOME", home.path().toLocal8Bit());
        session->SMessages.push_back(std::make_unique<TSMessage>());
        session->SMessages.back()->Date = datetime::Now();
        session->SMessages.back()->Contacts.Add("79000000001=1");
        const auto p = page->Period();
        page->ShowReports(p.first, p.last);
        // Answers the box that announces the workbook is ready.
        ui::MessageBox::setNextAnswer(0);
        page->PopupMenu6()->findChild<QAction*>("MenuItem9")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!page->Busy(), 10000);
        qunsetenv("VESTREL_HOME");
        ExpectOneContactsReport(home.path());
    }

    // "Распечатать (Microsoft Excel)" prints the list shown, sent or scheduled, while the
    // account's status is above 0; a click on it is "Отчет по контактам", its arrow the menu.
    void printButtonFollowsTheListShownAndTheStatus() {
        auto add = [this](int status, const QString& line) {
            session->SMessages.push_back(std::make_unique<TSMessage>());
            // The scheduled record is dated slightly earlier than the sent one.
            session->SMessages.back()->Date = datetime::Now() - (status == 1 ? 0.01 : 0);
            session->SMessages.back()->Status = status;
            session->SMessages.back()->Contacts.Add(line);
        };
        add(0, "79000000001=1");
        add(1, "79000000002=5100001");
        page->show();
        const auto p = page->Period();
        page->ShowReports(p.first, p.last);
        QToolButton* button = page->RzButton34();
        // The button has both a main part and a menu arrow; the arrow opens PopupMenu6.
        QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(button->menu(), page->PopupMenu6());
        // The button follows the account's status: it is disabled at status 0 and enabled once
        // status 1 is announced through accountDataChanged.
        QVERIFY(!button->isEnabled());  // Status 0: no spreadsheets
        session->Status = 1;
        emit shell->events.accountDataChanged();
        QVERIFY(button->isEnabled());
        // An empty check answer leaves the one scheduled record listed as it is.
        service->answers[S(service::script::kCheckScheduled)] = "";
        page->RzPageControl2()->setCurrentIndex(ReportsPage::kScheduledTab);
        QTRY_VERIFY_WITH_TIMEOUT(!page->Busy(), 5000);
        QCOMPARE(page->RzListView8()->Items().Count(), 1);
        QVERIFY(button->isEnabled());
        // A keyboard user opens the menu where a click on the arrow would.
        button->setFocus();
        const std::pair<Qt::Key, Qt::KeyboardModifiers> menuKeys[] = {
            {Qt::Key_Menu, Qt::NoModifier},
            {Qt::Key_F10, Qt::ShiftModifier},
            {Qt::Key_Down, Qt::AltModifier},
            {Qt::Key_F4, Qt::NoModifier}};
        for (const auto& [key, modifiers] : menuKeys) {
            bool opened = false;
            // The timer is queued before the key press. It fires inside the menu's own event loop,
            // records whether the menu is visible and closes it, which lets keyClick return.
            QTimer::singleShot(0, page->PopupMenu6(), [&] {
                opened = page->PopupMenu6()->isVisible();
                page->PopupMenu6()->close();
            });
            QTest::keyClick(button, key, modifiers);
            // On failure the message names the key combination that did not open the menu.
            QVERIFY2(opened, qPrintable(QKeySequence(key | modifiers).toString()));
        }

        QTemporaryDir home;
        qputenv("VESTREL_HOME", home.path().toLocal8Bit());
        ui::MessageBox::setNextAnswer(0);
        // A click 8 pixels from the left edge lands on the main part and not on the arrow, so it
        // runs the contacts report directly.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(!page->Busy(), 10000);
        qunsetenv("VESTREL_HOME");
        ExpectOneContactsReport(home.path());
    }

    // The workbook is written on a worker: the call returns at once, the panel's caption and
    // bar follow the rows, and the window keeps handling its events meanwhile.
    void printWritesOnAWorkerUnderThePanel() {
        session->SMessages.push_back(std::make_unique<TSMessage>());
        session->SMessages.back()->Date = datetime::Now();
        // 20000 recipients, whose numbers are padded to 7 digits, from "79000000000" to
        // "79000019999".
        for (int i = 0; i < 20000; ++i)
            session->SMessages.back()->Contacts.Add(QString("7900%1=1").arg(i, 7, 10, QChar('0')));
        const auto p = page->Period();
        page->ShowReports(p.first, p.last);
        QTemporaryDir home;
        qputenv("VESTREL_HOME", home.path().toLocal8Bit());
        ui::MessageBox::setNextAnswer(0);
        // PrintReport returns with the page still busy and the window disabled, while the writing
        // continues on a worker.
        page->PrintReport(reports::SheetReport::General);
        QVERIFY(page->Busy());
        QVERIFY(!shell->window.isEnabled());
        bool ticked = false;
        // A zero timer that fires before the writing ends shows that the event loop kept running
        // during it.
        QTimer::singleShot(0, [&] { ticked = true; });
        QTRY_VERIFY_WITH_TIMEOUT(!page->Busy(), 30000);
        qunsetenv("VESTREL_HOME");
        QVERIFY(ticked);
        QVERIFY(shell->window.isEnabled());
        QCOMPARE(shell->panels.last(), reports::kFormingReport);
        QVERIFY(!shell->barValues.isEmpty());
        // The last bar value equals the row count, 20000.
        QCOMPARE(shell->barValues.last(), 20000);
        QCOMPARE(ui::MessageBox::History().last().Txt, reports::kSheetReportReady);
    }

    void todayReportOpensTheSentPage() {
        // Starts from the month period on the scheduled tab, so the event has to change both.
        page->RadioButtonClick(reports::kMonth);
        page->RzPageControl2()->setCurrentIndex(ReportsPage::kScheduledTab);
        service->answers[S(service::script::kPeriodMessages)] = "0";
        // The request switches to the sent tab, checks today, downloads the period and opens the
        // reports page.
        emit shell->events.todayReportRequested();
        QCOMPARE(page->RzPageControl2()->currentIndex(), int(ReportsPage::kSentTab));
        QVERIFY(page->RadioButton(reports::kToday)->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(service->Scripts().contains(S(service::script::kPeriodMessages)),
                                 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->Busy(), 5000);
        QCOMPARE(shell->opened, QList<int>({ui::kReports}));
    }

private:
    std::unique_ptr<TSession> session;
    std::unique_ptr<testsupport::TestShell> shell;
    std::unique_ptr<Service> service;
    // Created in init and deleted explicitly in cleanup; the window is its parent in between.
    ReportsPage* page = nullptr;
};

// Creates the QApplication and runs every private slot as a test. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ReportsPageTest)
#include "ReportsPageTest.moc"
