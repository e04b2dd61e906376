// The contacts section's file and backup commands: vCard export and import of a book, group
// or the selected rows, the Drobnik database import, and the backup of every book to the
// vendor service and its restore, with the menus that offer them.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "contacts/forms/ContactsPage.h"
#include "model/TSession.h"
#include "tests/support/BookOutline.h"
#include "tests/support/InProcessSandbox.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestShell.h"
#include "tests/support/TestSupport.h"
#include "ui/FileChoice.h"
#include "ui/MessageBox.h"

namespace {

using testsupport::AddBook;
using testsupport::AddGroup;
using testsupport::Contact;

struct Section {
    TSession session;
    testsupport::TestShell shell{session, {.windowSize = QSize(900, 600)}};
    std::unique_ptr<ContactsPage> page;

    // The page over the session as it is now, with node `select` of the tree clicked.
    void Open(int select) {
        page = std::make_unique<ContactsPage>(session, shell);
        page->show();
        emit shell.events.contactsChanged();
        Select(select);
    }
    void Select(int node) {
        page->RzTreeView2()->SetSelected(page->RzTreeView2()->Item(node));
        page->RzTreeView2()->Click();
    }
    QAction* Offered(const char* name) const {
        return page->Offered(QString::fromLatin1(name));
    }
    // Waits for the command's message box (the file is read or written on a worker).
    bool MessageCount(int n) const {
        return QTest::qWaitFor([&] { return shell.messages.size() >= n; }, 10000);
    }
};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class ContactFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(service.Start()); }
    void cleanupTestCase() { service.Stop(); }
    void init() {
        ui::MessageBox::clearAnswers();
        ui::MessageBox::setAutoAnswer(0);
        ui::MessageBox::ClearHistory();
        ui::FileChoice::clearAnswers();
    }

    // A book exported from the tree comes back into another book with names and phones; the
    // second import of the same file adds nothing; the tree, the list and its caption follow.
    void bookExportedAndImportedIntoAnotherBook() {
        QTemporaryDir dir;
        Section s;
        TABook* clients = AddBook(s.session, "Клиенты");
        clients->Contacts.push_back(Contact(
            "+79001234567", {.LName = "Иванов", .FName = "Иван", .MName = "Иванович; мл."}));
        clients->Contacts.push_back(Contact("+79007654321", {.LName = "Петрова"}));
        TABook* copy = AddBook(s.session, "Копия");
        s.Open(0);
        QVERIFY(!s.Offered("vCard5")->isEnabled());
        QVERIFY(!s.Offered("vCard6")->isEnabled());
        s.Select(1);
        QVERIFY(s.Offered("vCard5")->isEnabled());
        QVERIFY(s.Offered("vCard6")->isEnabled());

        ui::FileChoice::setNextAnswer(dir.filePath("clients"));  // ".vcf" is added
        s.Offered("vCard6")->trigger();
        QVERIFY(s.MessageCount(1));
        const QString file = dir.filePath("clients.vcf");
        QCOMPARE(s.shell.messages.last(), "0=Результаты сохранения:\n0=в файл: \"" + file +
                                              "\"\n0=сохранено номеров: 2");
        QCOMPARE(ui::FileChoice::History().last().filter, QString("vCard files |*.vcf|Все файлы |*.*"));
        QVERIFY(ReadAll(file).contains("N:Иванов;Иван;Иванович\\; мл.;;"));
        // The same name typed again: the dialog did not see "clients.vcf", so the command asks
        // before replacing it; "Нет" keeps the file.
        const QByteArray written = ReadAll(file);
        clients->Contacts.pop_back();
        ui::FileChoice::setNextAnswer(dir.filePath("clients"));
        ui::MessageBox::setNextAnswer(1);
        s.Offered("vCard6")->trigger();
        QCOMPARE(s.shell.messages.last(), "0=Файл \"" + file + "\" уже существует.\n0=Заменить его?");
        QCOMPARE(ReadAll(file), written);
        clients->Contacts.push_back(Contact("+79007654321", {.LName = "Петрова"}));

        s.Select(2);
        QSignalSpy changed(&s.shell.events, &ui::ShellEvents::contactsChanged);
        for (const char* expected :
             {"0=Контактов импортированно: 2", "0=Контактов импортированно: 0"}) {
            const int before = s.shell.messages.size();
            ui::FileChoice::setNextAnswer(file);
            s.Offered("vCard5")->trigger();
            QVERIFY(s.MessageCount(before + 1));
            QCOMPARE(s.shell.messages.last(), QString(expected));
        }
        QVERIFY(ui::FileChoice::History().last().title.endsWith(
            " :: Выбор файла vCard с информацией о контактах"));
        QCOMPARE(changed.count(), 1);  // only the import that added contacts
        QCOMPARE(copy->Contacts.size(), std::size_t{2});
        QCOMPARE(copy->Contacts[0]->MName, QString("Иванович; мл."));
        QCOMPARE(copy->Contacts[1]->Phon, QString("+79007654321"));
        QCOMPARE(s.page->RzListView1()->Items().Count(), 2);
        QVERIFY(s.page->RzGroupBox13()->title().contains("[2]"));
        QVERIFY(s.page->RzTreeView2()->Item(2)->Text().startsWith("Копия (2"));
    }

    // The list menu writes only the selected rows, in list order.
    void selectedRowsExported() {
        QTemporaryDir dir;
        Section s;
        TABook* book = AddBook(s.session, "Клиенты");
        for (const char* phone : {"+79000000001", "+79000000002", "+79000000003"})
            book->Contacts.push_back(Contact(phone));
        s.Open(1);
        ui::ReportList* list = s.page->RzListView1();
        list->Items()[0].SetSelected(true);
        list->Items()[2].SetSelected(true);
        s.page->PopupMenu1Popup();
        QVERIFY(s.page->PopupMenu1()->findChild<QAction*>("vCard2") != nullptr);
        ui::FileChoice::setNextAnswer(dir.filePath("two.vcf"));
        s.page->vCardExport();
        QVERIFY(s.MessageCount(1));
        QVERIFY(s.shell.messages.last().endsWith("сохранено номеров: 2"));
        const QByteArray cards = ReadAll(dir.filePath("two.vcf"));
        QVERIFY(cards.indexOf("+79000000001") < cards.indexOf("+79000000003"));
        QVERIFY(!cards.contains("+79000000002"));
    }

    // Nothing selected, nothing to write, a cancelled dialog, a file that is not there.
    void exportAndImportRefusals() {
        Section s;
        AddBook(s.session, "Пустая");
        s.Open(0);
        s.page->vCardExport1();
        s.page->vCardImport();
        QCOMPARE(s.shell.messages,
                 QStringList({"0=Необходимо выбрать адресную книгу или группу",
                              "0=Необходимо выбрать адресную книгу или группу"}));
        s.Select(1);
        s.page->vCardExport1();
        QCOMPARE(s.shell.messages.last(), QString("255=Нет данных для экспорта"));
        QVERIFY(ui::FileChoice::History().isEmpty());
        s.page->PopupMenu5Popup();
        QVERIFY(!s.page->PopupMenu5()->findChild<QAction*>("MenuItem13")->isEnabled());

        ui::FileChoice::setNextAnswer({});
        s.page->vCardImport();
        QCOMPARE(s.shell.messages.size(), 3);
        ui::FileChoice::setNextAnswer("/nonexistent/cards.vcf");
        s.page->vCardImport();
        QVERIFY(s.MessageCount(4));
        QVERIFY(s.shell.messages.last().startsWith("255="));
        QVERIFY(s.session.ABooks[0]->Contacts.empty());
    }

    // The root selected: the database's groups and customers go into a new book, its
    // blacklist marks them and the copy the session already held; a book selected: into it.
    void drobnikDatabaseImported() {
        const QString mdb = testsupport::DataFolder() + "/mdb/small.mdb";
        Section s;
        TABook* own = AddBook(s.session, "Свои");
        own->Contacts.push_back(Contact("+79990001122", "Чёрный"));
        s.Open(0);
        QSignalSpy blacklist(&s.shell.events, &ui::ShellEvents::blacklistChanged);
        ui::FileChoice::setNextAnswer(mdb);
        s.Offered("N8")->trigger();
        QVERIFY(s.MessageCount(1));
        QCOMPARE(s.shell.messages.last(), QString("0=Количество загруженных контактов: 5"));
        QVERIFY(ui::FileChoice::History().last().title.endsWith(
            " :: Выбор файла сданными программы Drobnik"));
        QVERIFY(s.shell.panels.contains("Загрузка данных ..."));
        QCOMPARE(s.session.ABooks.size(), std::size_t{2});
        const TABook& made = *s.session.ABooks[1];
        QCOMPARE(made.Name, QString("Контакты из Программы Drobnik"));
        QCOMPARE(made.Groups.size(), std::size_t{1});
        QCOMPARE(made.Groups[0]->SubGroups.size(), std::size_t{2});
        QCOMPARE(own->Contacts[0]->Status1, 1);
        QCOMPARE(blacklist.count(), 1);
        QVERIFY(s.page->RzTreeView2()->Item(2)->Text().startsWith("Контакты из Программы Drobnik"));

        // Into the selected book, after its own groups.
        s.Select(1);
        ui::FileChoice::setNextAnswer(mdb);
        s.page->N8Click();
        QVERIFY(s.MessageCount(2));
        QCOMPARE(s.session.ABooks.size(), std::size_t{2});
        QCOMPARE(own->Groups.size(), std::size_t{1});
        QCOMPARE(own->Groups[0]->Name, QString("Все клиенты"));
    }

    // A file that is not a database is reported and no book is made.
    void notADatabaseChangesNothing() {
        Section s;
        AddBook(s.session, "Свои");
        s.Open(0);
        ui::FileChoice::setNextAnswer(testsupport::DataFolder() + "/mdb/not-a-database.mdb");
        s.page->N8Click();
        QVERIFY(s.MessageCount(1));
        QVERIFY(s.shell.messages.last().startsWith("255="));
        QCOMPARE(s.session.ABooks.size(), std::size_t{1});
    }

    // Saved with the vendor's own login while a gateway is the active centre, and brought
    // back as new books beside the ones the session has.
    void backupSavedAndRestored() {
        Section s;
        s.session.LoadSMSCs();
        TSMSCenter& vendor = *s.session.SMSCs[s.session.IndexOfSMSc(0)];
        vendor.Login = "demo";
        vendor.Paswd = "demo";
        s.session.ActiveSMSC = s.session.SMSCs[s.session.IndexOfSMSc(5)].get();
        s.session.Login = "gateway-user";
        s.session.Pswd = "gateway-password";
        testsupport::AddTrickyBooks(s.session);
        TSession reference;
        testsupport::AddTrickyBooks(reference);
        const QStringList saved = testsupport::Outline(reference.ABooks);
        s.Open(0);

        s.Offered("N30")->trigger();
        QVERIFY(s.MessageCount(2));
        QVERIFY(s.shell.messages[0].startsWith("0=Вы действительно желаете сохранить контакты"));
        QCOMPARE(s.shell.messages[1],
                 QString("0=Успешно сохранены контакты:\n$000E9A0E=\tКлиенты *;~% 100%+ (6);\n"
                         "$000E9A0E=\tПустая книга (0);\n$000E9A0E=\tКлиенты *;~% 100%+ (1);"));

        s.Offered("N31")->trigger();
        QVERIFY(s.MessageCount(4));
        QVERIFY(s.shell.messages[2].startsWith("0=Вы действительно желаете восстановить"));
        QCOMPARE(s.shell.messages[3], QString("0=Количество восстановленных контактов: 7"));
        QCOMPARE(s.session.ABooks.size(), std::size_t{6});
        const QString name = s.session.ABooks[3]->Name;
        const QString stamp = name.left(name.indexOf(QStringLiteral(": ")) + 2);
        QVERIFY(stamp.startsWith("BK "));
        QCOMPARE(testsupport::Outline(s.session.ABooks),
                 saved + testsupport::RestoredTrickyOutline(reference.ABooks, stamp));
        QCOMPARE(s.page->RzTreeView2()->Item(0)->Count(), 6);
    }

    // "Нет" asks nothing of the service; no books sends nothing; a service that does not
    // answer is an error on both sides, and a failed restore changes nothing.
    void backupRefusalsAndFailures() {
        Section s;
        int calls = 0;
        s.Open(0);
        s.page->SetTransport([&calls](const service::ServiceCall&) {
            ++calls;
            return service::Answer{{}, service::Failure::Refused, 0};
        });
        ui::MessageBox::setNextAnswer(1);  // "Нет"
        s.page->N30Click();
        s.page->N30Click();  // no books
        QCOMPARE(s.shell.messages.last(),
                 QString("255=Извините, произошла ошибка при сохранении контактов"));
        QCOMPARE(calls, 0);

        AddBook(s.session, "Клиенты")->Contacts.push_back(Contact("+79001234567"));
        s.page->N30Click();
        QVERIFY(s.MessageCount(5));
        QCOMPARE(s.shell.messages.last(),
                 QString("255=Извините, произошла ошибка при сохранении контактов"));
        s.page->N31Click();
        QVERIFY(s.MessageCount(7));
        QVERIFY(s.shell.messages.last().startsWith(
            "255=Извините, произошла ошибка при восстановлении контактов"));
        QCOMPARE(calls, 2);
        QCOMPARE(s.session.ABooks.size(), std::size_t{1});
    }

private:
    testsupport::InProcessSandbox service;
};

QTEST_MAIN(ContactFilesTest)
#include "ContactFilesTest.moc"
