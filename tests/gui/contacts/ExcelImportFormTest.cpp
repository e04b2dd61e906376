// The spreadsheet import window: the command from the contacts section through the file
// choice and the read to the merge and the rebuilt tree; the preview and the choosers; the
// batch-mailing mode and its hand-over.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "contacts/forms/ContactsPage.h"
#include "contacts/forms/TExcelImportForm.h"
#include "model/ProgramFolder.h"
#include "model/TMailing.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestShell.h"
#include "ui/FileChoice.h"
#include "ui/Desktop.h"
#include "ui/MessageBox.h"

namespace {

using testsupport::AddBook;
using testsupport::AddGroup;
using testsupport::Contact;

// Writes the bytes to a file of that name in the temporary folder and returns its full path, or an
// empty string when the file cannot be opened for writing.
QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(bytes);
    return path;
}

// Parses the UTF-8 text with the same reader the import uses, so the form tests can start from a
// table and skip the file choice and the worker read.
csvimport::CsvTable Table(const char* utf8) { return csvimport::ReadCsvBytes(QByteArray(utf8)); }

// Collects every item text of the box in order, so a test can compare the whole list of choices at
// once.
QStringList Entries(QComboBox* box) {
    QStringList e;
    for (int i = 0; i < box->count(); ++i) e << box->itemText(i);
    return e;
}

// Runs `drive` on the import window once it is the modal window (the read runs on a worker,
// so it opens a moment after the command).
void WhenImportWindowOpens(std::function<void(TExcelImportForm*)> drive) {
    // The timer has no parent and deletes itself only once it finds the window. It polls every 20
    // ms until then.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, drive] {
        // Gives null while the active modal window is something else, such as a message box, so
        // polling goes on.
        auto* form = qobject_cast<TExcelImportForm*>(QApplication::activeModalWidget());
        if (!form || !form->isVisible()) return;
        // Stops the timer before `drive` runs, because `drive` clicks the button that closes the
        // window and must run only once.
        timer->stop();
        timer->deleteLater();
        drive(form);
    });
    timer->start(20);
}

}  // namespace

class ExcelImportFormTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test. It drops queued answers and history from both dialog doubles and sets
    // the default answer to the first button, so a test's leftover answers cannot steer the next
    // one.
    void init() {
        ui::MessageBox::clearAnswers();
        ui::MessageBox::setAutoAnswer(0);
        ui::MessageBox::ClearHistory();
        ui::FileChoice::clearAnswers();
    }

    // A re-import updates names only: e-mail and the blacklist flag stay, the new name reaches
    // the mailing's recipient, and the tree shows the new count.
    void importFromTheContactsSection() {
        QTemporaryDir dir;
        // A header row, a quoted full name whose phone 89001112233 matches the stored
        // +79001112233, a formatted phone for a new contact, and an empty row.
        const QString path = WriteFile(
            dir, "clients.csv",
            "ФИО;Телефон\r\n\"Иванов Иван Иванович\";89001112233\r\nПетров Пётр;+7 (900) "
            "222-33-44\r\n;\r\n");
        TSession session;
        TABook* book = AddBook(session, "Клиенты");
        // The e-mail and Status1 = 1 on the known contact must survive the re-import.
        book->Contacts = {Contact("+79001112233", {.LName = "Старый", .EMail = "old@example.org",
                                                   .Status1 = 1})};
        AddGroup(book->Groups, "VIP");
        auto mailing = std::make_unique<TMailing>();
        // The mailing holds its own contact for the same phone, and the test expects the new
        // surname to reach it.
        mailing->Contacts = {Contact("+79001112233", {.LName = "Старый"})};
        session.Mailings.push_back(std::move(mailing));
        testsupport::TestShell shell{session, {.windowless = true}};
        ContactsPage page(session, shell);
        page.show();
        // Makes the page build its tree before item 1, the "Клиенты" book, is selected, so the
        // import window opens with that book chosen.
        emit shell.events.contactsChanged();
        page.RzTreeView2()->SetSelected(page.RzTreeView2()->Item(1));
        page.RzTreeView2()->Click();
        QSignalSpy mailingsChanged(&shell.events, &ui::ShellEvents::mailingsChanged);

        // The next file-chooser call answers with the written file.
        ui::FileChoice::setNextAnswer(path);
        bool driven = false;
        // Column choices count from 1 after "not set". This picks phone in column 2, one column
        // for the whole name in column 1 with word order 0, and skips one header row. The button
        // turns on only once a phone column is chosen.
        WhenImportWindowOpens([&](TExcelImportForm* form) {
            QCOMPARE(form->RzComboBox6->currentText(), QString("Клиенты"));
            QVERIFY(!form->RzButton1->isEnabled());
            form->RzComboBox1->setCurrentIndex(2);
            form->RzCheckBox1->setChecked(true);
            form->RzComboBox7->setCurrentIndex(0);
            form->RzComboBox3->setCurrentIndex(1);
            form->RzNumericEdit1->setText("1");
            QVERIFY(form->RzButton1->isEnabled());
            driven = true;
            // `driven` is set before the click because the click closes the modal window and lets
            // `N13Click` return.
            form->RzButton1->click();
        });
        page.N13Click();
        // The window opens from the timer after the worker's read, so the checks must wait for it.
        QTRY_VERIFY(driven);
        QTRY_COMPARE(shell.messages.last(), QString("0=Количество загруженных контактов: 1"));
        // The first message is the question about closing Excel, which the default answer 0 lets
        // through.
        QCOMPARE(shell.messages.first(),
                 QString("0=Необходимо завершить работу MS Excel перед выполнением данного "
                         "действия"));
        QVERIFY(ui::FileChoice::History().last().title.endsWith(
            " :: Выбор файла Excel с информацией о контактах"));
        QCOMPARE(ui::FileChoice::History().last().folder, paths::FilesFolder());
        // A progress panel with this caption appears while the file is read.
        QVERIFY(shell.panels.contains("Загрузка данных ..."));

        // The known phone is updated in place, the new phone is appended, and the empty row adds
        // nothing.
        QCOMPARE(book->Contacts.size(), std::size_t{2});
        const TContact& known = *book->Contacts[0];
        // Word order 0 splits "Иванов Иван Иванович" as surname, first name, patronymic.
        QCOMPARE(known.LName, QString("Иванов"));
        QCOMPARE(known.FName, QString("Иван"));
        QCOMPARE(known.MName, QString("Иванович"));
        QCOMPARE(known.EMail, QString("old@example.org"));
        QCOMPARE(known.Status1, 1);
        // "+7 (900) 222-33-44" is stored as +79002223344.
        QCOMPARE(book->Contacts[1]->Phon, QString("+79002223344"));
        QCOMPARE(book->Contacts[1]->FName, QString("Пётр"));
        QCOMPARE(session.Mailings[0]->Contacts[0]->LName, QString("Иванов"));
        // At least one, because the merge may report the mailing change more than once.
        QVERIFY(mailingsChanged.count() >= 1);
        // The tree caption is rebuilt with the book's new contact count.
        QVERIFY(page.RzTreeView2()->Item(1)->Text().startsWith("Клиенты (2"));
    }

    // Three early exits. Cancelling the Excel question skips the chooser, cancelling the chooser
    // opens nothing, and an unreadable path gives an error message naming the file and no window.
    void cancelledQuestionOrDialogAndUnreadableFile() {
        TSession session;
        AddBook(session, "Клиенты");
        testsupport::TestShell shell{session, {.windowless = true}};
        ContactsPage page(session, shell);
        ui::MessageBox::clearAnswers();
        // Answer 1 is the second button of the question.
        ui::MessageBox::setNextAnswer(1);  // "Отмена"
        page.N13Click();
        QVERIFY(ui::FileChoice::History().isEmpty());
        ui::MessageBox::setAutoAnswer(0);
        ui::FileChoice::setNextAnswer({});  // the dialog cancelled
        page.N13Click();
        // Only the second command reached the chooser; the first stopped at the question.
        QCOMPARE(ui::FileChoice::History().size(), 1);
        ui::FileChoice::setNextAnswer("/no/such/dir/x.csv");
        page.N13Click();
        // The failed read is reported from the worker, so the check waits for the message.
        QTRY_VERIFY(shell.messages.last().startsWith("255="));
        QVERIFY(shell.messages.last().contains("/no/such/dir/x.csv"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Checks the preview table, the book and group chooser, the column choosers with their
    // colours, and how the one-column name option changes the form and `Choice()`.
    void previewAndChoosers() {
        TSession session;
        TABook* book = AddBook(session, "Книга");
        TGroup* group = AddGroup(book->Groups, "Друзья");
        AddGroup(group->SubGroups, "Близкие");
        testsupport::TestShell shell{session, {.windowless = true}};
        TExcelImportForm form(session, shell,
                              Table("a~b;c;d\r\n\r\nx\r\n\"q;r\";\"line\nbreak\";z;extra\r\n"),
                              TExcelImportForm::kImport);
        // Preselecting the group makes entry 1, "Книга - Друзья", current.
        form.SetSelected(nullptr, group);
        form.show();
        QCOMPARE(form.windowTitle(), " " + ui::ApplicationTitle() + " :: Импорт данных из Excel");
        ui::ReportList* list = form.RzListView1;
        // The four columns come from the widest row, the quoted row with its extra field.
        QCOMPARE(list->ColumnCount(), 4);  // the widest row
        QCOMPARE(list->Items().Count(), 3);  // the empty line shows no row
        // "~" in a cell is shown as a space.
        QCOMPARE(list->Items()[0].Caption(), QString("a b"));
        // The quoted cell keeps its line break. Row 2 is the quoted row because the empty line is
        // skipped.
        QCOMPARE(list->Items()[2].SubItem(0), QString("line\nbreak"));
        QCOMPARE(Entries(form.RzComboBox6),
                 (QStringList{"Книга", "Книга - Друзья", "Книга - Друзья - Близкие"}));
        QCOMPARE(form.RzComboBox6->currentIndex(), 1);
        QCOMPARE(Entries(form.RzComboBox5),
                 (QStringList{"столбец не указан", "Столбец (колонка): 1", "Столбец (колонка): 2",
                              "Столбец (колонка): 3", "Столбец (колонка): 4"}));
        QVERIFY(!form.RzButton1->isEnabled());
        // The phone chooser is red while unset and turns green once chosen.
        QVERIFY(form.RzComboBox1->styleSheet().contains("#FF0000"));
        form.RzComboBox1->setCurrentIndex(1);
        QVERIFY(form.RzButton1->isEnabled());
        QVERIFY(form.RzComboBox1->styleSheet().contains("#008000"));
        QVERIFY(form.RzComboBox2->styleSheet().contains("#000080"));

        // One column for the whole name: its word order names the label, the first-name and
        // patronymic choosers go, and what they chose still counts.
        form.RzComboBox2->setCurrentIndex(3);
        form.RzCheckBox1->setChecked(true);
        form.RzComboBox7->setCurrentIndex(1);
        QVERIFY(form.RzComboBox7->isEnabled());
        // The first-name and patronymic choosers hide while the whole name comes from one column.
        QVERIFY(!form.RzComboBox2->isVisible() && !form.RzComboBox4->isVisible());
        QCOMPARE(form.SurnameLabel->text(), QString("И.О.Ф.:"));
        form.RzNumericEdit1->setText("12");
        const csvimport::ImportChoice c = form.Choice();
        QCOMPARE(c.columns.phone, 1);
        // The first-name column chosen earlier (3) is still reported while its chooser is hidden.
        QCOMPARE(c.columns.firstName, 3);
        QCOMPARE(c.nameMode, 1);
        QCOMPARE(c.rowOffset, 12);
        // Unchecking restores the surname label and the surname-only name mode.
        form.RzCheckBox1->setChecked(false);
        QCOMPARE(form.SurnameLabel->text(), QString("Фамилия:"));
        QCOMPARE(form.Choice().nameMode, csvimport::kSurnameOnly);
        QVERIFY(form.RzComboBox2->isVisible());
    }

    // With no book or group, showing the form warns once, and choosing a phone column still leaves
    // the button off and the target chooser red.
    void withoutBooksTheImportWarnsAndCannotRun() {
        TSession session;
        testsupport::TestShell shell{session, {.windowless = true}};
        TExcelImportForm form(session, shell, Table("1;2\r\n"), TExcelImportForm::kImport);
        form.show();
        QCOMPARE(shell.messages,
                 QStringList{"0=Внимание! Для импортирования контактов необходим создать группу "
                             "или адресную книгу"});
        form.RzComboBox1->setCurrentIndex(1);
        QVERIFY(!form.RzButton1->isEnabled());
        QVERIFY(form.RzComboBox6->styleSheet().contains("#FF0000"));
    }

    void batchModeHandsOnThePhoneAndTextColumns() {
        TSession session;  // a batch mailing needs no address book
        testsupport::TestShell shell{session, {.windowless = true}};
        TExcelImportForm form(session, shell, Table("Телефон;Текст\r\n89001112233;Привет\r\n"),
                              TExcelImportForm::kBatch);
        QList<TExcelImportForm::BatchChoice> asked;
        bool pairs = false;
        // The stub records each choice and reports usable data only after `pairs` is set and the
        // whole two-row table arrives.
        form.SetBatchOpener([&](const QList<QStringList>& rows,
                                const TExcelImportForm::BatchChoice& c) {
            asked << c;
            return pairs && rows.size() == 2;
        });
        form.show();
        // Batch mode skips the no-book warning that the import mode gives.
        QVERIFY(shell.messages.isEmpty());
        QCOMPARE(form.RzLabel1->text(), QString("Импорт данных из Excel для пакетной рассылки"));
        QCOMPARE(form.RzGroupBox1->title(), QString(" Выбор столбцов для пакетной рассылки: "));
        QCOMPARE(form.SurnameLabel->text(), QString(" Текст*:"));
        QCOMPARE(form.RzButton1->text(), QString("Продолжить"));
        QVERIFY(!form.RzGroupBox2->isVisible() && !form.RzComboBox2->isVisible());
        form.RzComboBox1->setCurrentIndex(1);
        form.RzComboBox3->setCurrentIndex(2);
        form.RzNumericEdit1->setText("1");
        form.RzButton1->click();
        // With the stub refusing, the form warns and stays open.
        QCOMPARE(shell.messages, QStringList{"0=Внимание! Подходящих данных для рассылки нет"});
        QVERIFY(form.isVisible());
        pairs = true;
        form.RzButton1->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // The opener ran on both clicks. The choice carries phone column 1, text column 2 from the
        // surname chooser at index 2, and row offset 1.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.last().phoneColumn, 1);
        QCOMPARE(asked.last().textColumn, 2);
        QCOMPARE(asked.last().rowOffset, 1);
    }
};

QTEST_MAIN(ExcelImportFormTest)
#include "ExcelImportFormTest.moc"
