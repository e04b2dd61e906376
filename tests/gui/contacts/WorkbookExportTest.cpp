// "Экспортировать" › "Microsoft Excel" of the contacts section: the questions and checks before
// the file dialog, the rows written (last contact first, phones as text) into a new workbook
// or on top of / over an existing one, the menus that offer it, and failures told as errors
// with the file left as it was.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "account/workbook/WorkbookReader.h"
#include "contacts/export/WorkbookExport.h"
#include "contacts/forms/ContactsPage.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestShell.h"
#include "ui/Desktop.h"
#include "ui/FileChoice.h"
#include "ui/MessageBox.h"

namespace {

using testsupport::AddBook;
using testsupport::AddGroup;
using testsupport::Contact;

// Each row's cells joined by "|", in sheet order.
QStringList SheetRows(const QString& path) {
    workbook::WorkbookContent content;
    QString error;
    if (!workbook::ReadWorkbook(path, {}, &content, &error)) return {"unreadable: " + error};
    QStringList out;
    const workbook::SheetContent& sheet = content.sheets.at(content.activeSheet);
    for (const auto& row : sheet.rows) {
        QStringList cells;
        for (const workbook::Cell& c : row)
            cells << (c.kind == workbook::Cell::Kind::Text ? c.text : "#" + c.text);
        out << cells.join('|');
    }
    return out;
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class WorkbookExportTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<TSession> session;
    std::unique_ptr<testsupport::TestShell> shell;
    std::unique_ptr<ContactsPage> page;
    TABook* book = nullptr;

    void Open() {
        page = std::make_unique<ContactsPage>(*session, *shell);
        page->resize(900, 600);
        page->show();
        emit shell->events.contactsChanged();
    }
    void Select(int absolute) {
        page->RzTreeView2()->SetSelected(page->RzTreeView2()->Item(absolute));
        page->RzTreeView2()->Click();
    }
    QAction* Item(const char* name) const { return page->findChild<QAction*>(name); }
    QAction* MainMenuExport() const { return page->Offered("N14"); }

    // Runs a command and waits for the message that ends it (or for `messages` in all).
    void RunAndWait(QAction* command, int messages) {
        command->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(ui::MessageBox::History().size(), messages, 10000);
    }

private slots:
    void init() {
        home = std::make_unique<QTemporaryDir>();
        qputenv("VESTREL_HOME", home->path().toUtf8());
        QDir().mkpath(home->filePath("Data"));  // as the installation holds it
        session = std::make_unique<TSession>();
        shell = std::make_unique<testsupport::TestShell>(
            *session, testsupport::TestShell::Options{.windowSize = QSize(900, 600)});
        book = AddBook(*session, "Клиенты");
        book->Contacts = {
            Contact("+79000000001", {.LName = "Андреев", .FName = "Антон", .MName = "Алексеевич"}),
            Contact("+79000000002", "Борисова"), Contact("00123", "Ноль")};
        ui::MessageBox::clearAnswers();
        ui::MessageBox::setAutoAnswer(0);
        ui::MessageBox::ClearHistory();
        ui::FileChoice::clearAnswers();
        Open();
    }
    void cleanup() {
        page.reset();
        shell.reset();
        session.reset();
        qunsetenv("VESTREL_HOME");
        home.reset();
    }

    // The main menu's command goes straight to the file dialog; ".xls" is added to a name
    // without it; the rows come last contact first, every cell a text.
    void newWorkbookFromTheMainMenu() {
        Select(1);
        const QString chosen = home->filePath("Data/контакты");
        ui::FileChoice::setNextAnswer(chosen);
        RunAndWait(MainMenuExport(), 2);  // the overwrite question, the result
        const QString file = chosen + ".xls";
        QCOMPARE(SheetRows(file), (QStringList{"00123|Ноль", "+79000000002|Борисова",
                                               "+79000000001|Андреев|Антон|Алексеевич"}));
        const auto& asked = ui::FileChoice::History().last();
        QCOMPARE(asked.title, ui::ApplicationTitle());
        QCOMPARE(asked.filter, QString("Excel files |*.xls|Все файлы |*.*"));
        QCOMPARE(asked.folder, home->path() + "/Data");
        QCOMPARE(ui::MessageBox::History()[0].Txt, contactexport::kOverwriteQuestion);
        QCOMPARE(ui::MessageBox::History()[1].T, 0);
        QCOMPARE(ui::MessageBox::History()[1].Txt,
                 "0=Результаты сохранения:\n0=в файл: \"" + file + "\"\n0=сохранено номеров: 3.");
        QCOMPARE(shell->panels.last(), QString("Экспортирование данных"));
        QCOMPARE(shell->barValues.last(), 2);  // the bar at the last contact's position
    }

    // Again into the same file: "Нет" puts the rows on top of what is there, "Да" replaces it.
    void onTopOrOverwrite() {
        Select(1);
        const QString file = home->filePath("book.xlsx");
        ui::FileChoice::setNextAnswer(file);
        RunAndWait(MainMenuExport(), 2);
        book->Contacts.resize(1);
        emit shell->events.contactsChanged();
        Select(1);
        ui::FileChoice::setNextAnswer(file);
        ui::MessageBox::setNextAnswer(1);  // "Нет": on top
        RunAndWait(MainMenuExport(), 4);
        QCOMPARE(SheetRows(file),
                 (QStringList{"+79000000001|Андреев|Антон|Алексеевич", "00123|Ноль",
                              "+79000000002|Борисова", "+79000000001|Андреев|Антон|Алексеевич"}));
        ui::FileChoice::setNextAnswer(file);
        RunAndWait(MainMenuExport(), 6);  // "Да": over
        QCOMPARE(SheetRows(file), QStringList{"+79000000001|Андреев|Антон|Алексеевич"});
        QVERIFY(ui::MessageBox::History().last().Txt.endsWith("сохранено номеров: 1."));
    }

    // A legacy .xls cannot be written back: the result goes beside it as .xlsx, the original
    // is kept as .bak, and the result box says both.
    void legacyWorkbookKeptBeside() {
        Select(1);
        const QString file = home->filePath("old.xls");
        QVERIFY(
            QFile::copy(qEnvironmentVariable("VESTREL_TEST_DATA") + "/workbooks/xlwt.xls", file));
        const QByteArray original = ReadBytes(file);
        ui::FileChoice::setNextAnswer(file);
        ui::MessageBox::setNextAnswer(1);  // "Нет": on top of the old rows
        RunAndWait(MainMenuExport(), 2);
        const ui::MessageBox::Shown& result = ui::MessageBox::History().last();
        QCOMPARE(result.T, 0);
        QVERIFY2(result.Txt.contains("в файл: \"" + file + "x\"") &&
                     result.Txt.contains("сохранено номеров: 3.") &&
                     result.Txt.contains("\"" + file + ".bak\""),
                 qPrintable(result.Txt));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(ReadBytes(file + ".bak"), original);
        const QStringList rows = SheetRows(file + "x");
        QVERIFY2(rows.size() > 3, qPrintable(rows.join('\n')));
        QCOMPARE(rows.mid(0, 3), (QStringList{"00123|Ноль", "+79000000002|Борисова",
                                              "+79000000001|Андреев|Антон|Алексеевич"}));
    }

    // The context menus' command asks to close the spreadsheet program first.
    void contextMenusAskFirst() {
        Select(1);
        page->PopupMenu5Popup();
        QVERIFY(Item("MenuItem13")->isEnabled());
        page->RzListView1()->SetItemIndex(0);
        page->PopupMenu1Popup();
        QVERIFY(Item("MenuItem21")->isEnabled());
        for (const char* name : {"MenuItem22", "MenuItem23"}) {
            ui::MessageBox::ClearHistory();
            ui::FileChoice::clearAnswers();
            ui::MessageBox::setNextAnswer(1);  // "Отмена"
            Item(name)->trigger();
            QCOMPARE(ui::MessageBox::History().size(), 1);
            QCOMPARE(ui::MessageBox::History()[0].Txt, contactexport::kCloseExcelFirst);
            QCOMPARE(ui::MessageBox::History()[0].BT, 3);
            QVERIFY(ui::FileChoice::History().isEmpty());
        }
        const QString file = home->filePath("ctx.xlsx");
        ui::MessageBox::ClearHistory();
        ui::FileChoice::setNextAnswer(file);
        RunAndWait(Item("MenuItem23"), 3);  // "Далее >>", the overwrite question, the result
        QCOMPARE(SheetRows(file).size(), 3);
    }

    // Nothing to export: a warning and no file dialog.
    void nothingToExport_data() {
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("warning");
        QTest::newRow("the root") << 0 << contactexport::kChooseBookOrGroup;
        QTest::newRow("a book whose contacts are all in groups")
            << 2 << contactexport::kNothingToExport;
    }
    void nothingToExport() {
        QFETCH(int, node);
        QFETCH(QString, warning);
        auto other = AddBook(*session, "Только группы");
        AddGroup(other->Groups, "Опт")->Contacts.push_back(Contact("+79000000009"));
        emit shell->events.contactsChanged();
        Select(node);
        if (node == 2) {
            page->PopupMenu5Popup();
            QVERIFY(!Item("MenuItem13")->isEnabled());
        }
        MainMenuExport()->trigger();
        QCOMPARE(ui::MessageBox::History().size(), 1);
        QCOMPARE(ui::MessageBox::History()[0].Txt, warning);
        QVERIFY(ui::FileChoice::History().isEmpty());
    }

    // A failure is an error that says nothing was written, never a count; the file stays.
    void failuresLeaveTheFile() {
        Select(1);
        const QString file = home->filePath("notes.xls");
        const QByteArray text = "не книга\r\n";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        ui::FileChoice::setNextAnswer(file);
        RunAndWait(MainMenuExport(), 2);
        const ui::MessageBox::Shown& result = ui::MessageBox::History().last();
        QCOMPARE(result.T, 2);
        QVERIFY2(result.Txt.startsWith("255=Контакты не сохранены в файл \"" + file + "\""),
                 qPrintable(result.Txt));
        QVERIFY(!result.Txt.contains("сохранено номеров"));
        QCOMPARE(ReadBytes(file), text);

        ui::FileChoice::setNextAnswer(QString());  // a cancelled dialog ends the command
        MainMenuExport()->trigger();
        QCOMPARE(ui::MessageBox::History().size(), 2);
    }
};

QTEST_MAIN(WorkbookExportTest)
#include "WorkbookExportTest.moc"
