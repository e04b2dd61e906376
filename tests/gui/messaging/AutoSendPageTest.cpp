// The auto-send section: the task list from the task file, a new task chosen from a
// workbook's preview (the sheets, the choices, when "Готово" can be pressed, refusals that keep
// the window open), workbooks that give no window, and the module's start and stop with their
// messages.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>

#include "account/workbook/Workbook.h"
#include "messaging/autosend/AutoSendModule.h"
#include "messaging/autosend/AutoSendTasks.h"
#include "messaging/forms/AutoSendPage.h"
#include "messaging/forms/TASForm.h"
#include "model/Cp1251.h"
#include "model/TSession.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/TestShell.h"
#include "ui/FileChoice.h"
#include "ui/MessageBox.h"

namespace {

QStringList Rows(ui::ReportList* list) {
    QStringList rows;
    for (int i = 0; i < list->Items().Count(); ++i)
        rows << (QStringList{list->Items()[i].Caption()} + list->Items()[i].SubItems()).join('|');
    return rows;
}

// A workbook of two sheets: phones and texts in A and B of "Клиенты" (a header row first), a
// time in C of row 3 only; "Пусто" has one value in L, outside the columns a task can take.
void WriteBook(const QString& path) {
    workbook::Workbook book(path);
    workbook::Sheet* clients = book.AddSheet("Клиенты");
    const QStringList rows[] = {{"Телефон", "Текст"},
                                {"+79001112233", "Добрый день"},
                                {"+79004445566", "Заказ готов", "12:30"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < rows[r].size(); ++c) clients->WriteText(r, c, rows[r][c]);
    book.AddSheet("Пусто")->WriteText(0, 11, "L1");
    QString error;
    QVERIFY2(book.Save(&error), qPrintable(error));
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class AutoSendPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<TSession> session;
    std::unique_ptr<testsupport::TestShell> shell;
    std::unique_ptr<AutoSendPage> page;

    QString TaskFile() const { return home->filePath("Data/as.cfg"); }

    void WriteTasks(const QByteArray& bytes) {
        QDir().mkpath(home->filePath("Data"));
        QFile f(TaskFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Runs "Создать новую" on `workbook`; `inWindow` acts on the new-task window once it is
    // open (it is modal). Returns whether the window opened.
    bool NewTask(const QString& workbook, const std::function<void(TASForm&)>& inWindow) {
        ui::FileChoice::setNextAnswer(workbook);
        bool opened = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, [&] {
            auto* form = qobject_cast<TASForm*>(QApplication::activeModalWidget());
            if (!form) return;
            poll.stop();
            opened = true;
            inWindow(*form);
            if (form->isVisible()) form->reject();
        });
        poll.start();
        const int before = shell->messages.size();
        page->RzButton44Click();
        if (workbook.isEmpty()) return false;  // a cancelled dialog: nothing follows
        // The preview is read on a worker; the window or a message follows.
        if (!QTest::qWaitFor([&] { return opened || shell->messages.size() > before; }, 10000))
            qWarning("neither a window nor a message");
        return opened;
    }

private slots:
    void init() {
        home = std::make_unique<QTemporaryDir>();
        qputenv("VESTREL_HOME", home->path().toUtf8());
        session = std::make_unique<TSession>();
        shell = std::make_unique<testsupport::TestShell>(
            *session, testsupport::TestShell::Options{.windowSize = QSize(900, 600)});
        page = std::make_unique<AutoSendPage>(*session, *shell);
        ui::MessageBox::clearAnswers();
        ui::MessageBox::setAutoAnswer(0);
        ui::MessageBox::ClearHistory();
        ui::FileChoice::clearAnswers();
    }
    void cleanup() {
        autosend::StopModule();  // a module a failed check left running
        page.reset();
        shell.reset();
        session.reset();
        qunsetenv("VESTREL_HOME");
        home.reset();
    }

    void listsTheTasksOfTheFile() {
        page->TabSheet9Show();  // no task file: no tasks, nothing said
        QCOMPARE(page->RzListView9()->Items().Count(), 0);
        QVERIFY(shell->messages.isEmpty());

        WriteTasks(cp1251::Encode(
            QStringLiteral("1~0~01.05.2026++12:00~~/home/u/Мои++книги/май.xlsx~1~2~0~1\r\n"
                           "0~2~~~/home/u/a.xlsx~1~2~3~0\r\n"
                           "\r\n"
                           "7~x~~~/home/u/bad.xlsx\r\n")));
        page->resize(800, 500);
        page->show();  // showing the page reads the file again
        QCOMPARE(Rows(page->RzListView9()),
                 (QStringList{"0|01.05.2026 12:00|/home/u/Мои книги/май.xlsx", "2||/home/u/a.xlsx",
                              "0||"}));
        QCOMPARE(page->RzListView9()->ItemIndex(), 0);
        QCOMPARE(page->RzListView9()->ColumnCaption(2), QString("Файл"));
        QVERIFY(!page->DeleteButton()->isEnabled());
        QCOMPARE(testsupport::Nameless(*page), QStringList{});
    }

    void newTaskFromAWorkbook() {
        WriteTasks("1~2~~~/old/b.xlsx~1~2~0~0\r\n0~2~~~/old/a.xlsx~1~2~0~0\r\n");
        const QString book = home->filePath("Data/Май рассылка.xlsx");
        WriteBook(book);
        bool checked = false;
        QVERIFY(NewTask(book, [&](TASForm& form) {
            QCOMPARE(form.windowTitle(),
                     QString("Просмотр файла Excel для автоматической отправки"));
            QCOMPARE(form.TabControl()->count(), 2);
            QCOMPARE(form.TabControl()->tabText(0), QString("Клиенты"));
            QCOMPARE(Rows(form.ListView()).at(2), QString("+79004445566|Заказ готов|12:30|||||||"));
            QCOMPARE(form.ListView()->Items().Count(), 10);
            form.TabControl()->setCurrentIndex(1);
            QCOMPARE(Rows(form.ListView()).at(0), QString("|||||||||"));  // L is not shown
            // A to K of rows 1 to 10: columns 1 to 3 of the first sheet; L of the second is out.
            const QStringList choices{"столбец не указан", "Лист: 1 Столбец (колонка): 1",
                                      "Лист: 1 Столбец (колонка): 2",
                                      "Лист: 1 Столбец (колонка): 3"};
            for (QComboBox* box : {form.RzComboBox1(), form.RzComboBox2(), form.RzComboBox3()}) {
                QStringList items;
                for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
                QCOMPARE(items, choices);
                QVERIFY(box->styleSheet().contains("#ff0000"));
            }
            QVERIFY(!form.RzButton1()->isEnabled());
            form.RzComboBox1()->setCurrentIndex(1);
            QVERIFY(form.RzComboBox1()->styleSheet().contains("#008000"));
            QVERIFY(!form.RzButton1()->isEnabled());  // the text column is still missing
            form.RzComboBox3()->setCurrentIndex(3);
            QVERIFY(!form.RzButton1()->isEnabled());  // the time column does not stand for it
            form.RzComboBox2()->setCurrentIndex(2);
            QVERIFY(form.RzButton1()->isEnabled());
            form.RzComboBox1()->setCurrentIndex(0);  // back to none: disabled and red again
            QVERIFY(!form.RzButton1()->isEnabled());
            QVERIFY(form.RzComboBox1()->styleSheet().contains("#ff0000"));
            form.RzComboBox1()->setCurrentIndex(1);
            form.RzNumericEdit1()->setValue(1);
            QCOMPARE(testsupport::Nameless(form), QStringList{});
            form.RzButton1()->click();
            QVERIFY(!form.isVisible());
            checked = true;
        }));
        QVERIFY(checked);
        QCOMPARE(shell->panels, QStringList{"Загрузка данных ..."});
        QCOMPARE(ui::FileChoice::History().last().title,
                 QString("Vestrel: Выбор файла Excel с информацией об отправке"));
        QVERIFY(ui::FileChoice::History().last().folder.endsWith("/Data"));
        // The task goes first, numbered by the lines before it, its blanks stored as "++".
        QString stored = book;
        stored.replace(" ", "++");
        QCOMPARE(cp1251::Decode(ReadBytes(TaskFile())),
                 "2~2~~~" + stored +
                     "~1~2~3~1\r\n1~2~~~/old/b.xlsx~1~2~0~0\r\n"
                     "0~2~~~/old/a.xlsx~1~2~0~0\r\n");
        QCOMPARE(Rows(page->RzListView9()).at(0), "2||" + book);
        QCOMPARE(page->RzListView9()->Items().Count(), 3);
    }

    // A name the task file cannot hold is refused in the window, which stays open; the file
    // is not touched.
    void refusedNamesKeepTheWindowOpen_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("tilde") << "a~b.xlsx";
        QTest::newRow("line break") << "a\nb.xlsx";
        QTest::newRow("plus plus") << "a++b.xlsx";
        QTest::newRow("outside Windows-1251") << "書.xlsx";
    }
    void refusedNamesKeepTheWindowOpen() {
        QFETCH(QString, name);
        WriteTasks("0~2~~~/old/a.xlsx~1~2~0~0\r\n");
        const QString book = home->filePath(name);
        WriteBook(book);
        bool stayed = false;
        QVERIFY(NewTask(book, [&](TASForm& form) {
            form.RzComboBox1()->setCurrentIndex(1);
            form.RzComboBox2()->setCurrentIndex(2);
            form.RzButton1()->click();
            stayed = form.isVisible();
        }));
        QVERIFY(stayed);
        QCOMPARE(ui::MessageBox::History().size(), 1);
        QCOMPARE(ui::MessageBox::History().last().T, 2);
        QVERIFY(ui::MessageBox::History().last().Txt.startsWith("255=Файл"));
        QCOMPARE(ReadBytes(TaskFile()), QByteArray("0~2~~~/old/a.xlsx~1~2~0~0\r\n"));
    }

    // Files that give no window: a message says why, and no task is added.
    void filesThatGiveNoWindow_data() {
        QTest::addColumn<QByteArray>("bytes");  // empty: a workbook with no usable column
        QTest::addColumn<QString>("says");
        QTest::newRow("not a workbook") << QByteArray("Телефон;Текст\r\n") << "255=";
        QTest::newRow("no column A to K filled") << QByteArray() << "нет заполненных столбцов";
    }
    void filesThatGiveNoWindow() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        const QString path = home->filePath("file.xls");
        if (bytes.isEmpty()) {
            workbook::Workbook book(path);
            book.AddSheet()->WriteText(10, 0, "A11");  // below the rows looked at
            QString error;
            QVERIFY(book.Save(&error));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QVERIFY(!NewTask(path, [](TASForm&) {}));
        QCOMPARE(shell->messages.size(), 1);
        QVERIFY2(shell->messages[0].contains(says), qPrintable(shell->messages[0]));
        QVERIFY(!QFile::exists(TaskFile()));
    }

    void cancelledFileDialogDoesNothing() {
        QVERIFY(!NewTask(QString(), [](TASForm&) {}));
        QVERIFY(shell->messages.isEmpty());
        QVERIFY(shell->panels.isEmpty());
    }

    // "Автоматическая отправка" opens the page and starts the module; a missing module is told.
    void moduleStartedFoundRunningAndStopped() {
        page->N35Click();
        QCOMPARE(shell->opened, QList<int>{ui::kAutoSend});
        QCOMPARE(ui::MessageBox::History().size(), 1);
        QCOMPARE(ui::MessageBox::History()[0].T, 2);
        QVERIFY2(ui::MessageBox::History()[0].Txt.startsWith(
                     "255=Модуль автоматической отправки не найден"),
                 qPrintable(ui::MessageBox::History()[0].Txt));

        const QString module = home->filePath(autosend::kModuleName);
        QFile script(module);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\ntrap 'exit 0' TERM\nwhile :; do sleep 0.2; done\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(autosend::RunningProcesses().empty(), "a VESTREL_ASM.exe runs already");
        qunsetenv("VESTREL_NO_OPEN");
        page->StartButton()->click();
        qputenv("VESTREL_NO_OPEN", "1");
        QTRY_VERIFY(!autosend::RunningProcesses().empty());
        page->ShowModuleState();
        QCOMPARE(page->ModuleState()->text(), QString("Модуль автоматической отправки запущен"));
        QCOMPARE(ui::MessageBox::History().size(), 1);  // started: nothing to say

        page->N35Click();
        QCOMPARE(ui::MessageBox::History().last().Txt, QString("0=Модуль уже запущен"));
        QCOMPARE(ui::MessageBox::History().last().T, 0);
        QCOMPARE(autosend::RunningProcesses().size(), 1u);

        page->StopButton()->click();
        QCOMPARE(ui::MessageBox::History().last().Txt,
                 QString("0=Модуль автоматической отправки остановлен"));
        QTRY_VERIFY(autosend::RunningProcesses().empty());
        QTRY_COMPARE(page->ModuleState()->text(),
                     QString("Модуль автоматической отправки не запущен"));
    }
};

QTEST_MAIN(AutoSendPageTest)
#include "AutoSendPageTest.moc"
