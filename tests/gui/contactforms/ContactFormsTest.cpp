// The book, group and contact dialogs driven through their controls, and the blacklist window.
#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "account/forms/SettingsPage.h"
#include "app/SectionWindows.h"
#include "contacts/forms/TAABForm.h"
#include "contacts/forms/TACForm.h"
#include "contacts/forms/TAGForm.h"
#include "contacts/forms/TIgnorListForm.h"
#include "model/DateTime.h"
#include "model/TSession.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/PanelCaptions.h"
#include "tests/support/TestShell.h"
#include "tests/support/TypeText.h"
#include "ui/ProgressPanel.h"
#include "ui/Shell.h"
#include "ui/TreeView.h"
#include "ui/forms/ListPresentation.h"

namespace {

// Messages noted and answered 0; panels go over the shell's own window.
const testsupport::TestShell::Options kShell{.silentMessages = true};

using testsupport::AddBook;
using testsupport::Contact;

// The colour a field's style sheet gives its text.
QString ColourOf(QWidget* w) {
    const QString css = w->styleSheet();
    const int at = css.indexOf(QLatin1String("color: "));
    return at < 0 ? QString() : css.mid(at + 7, 7).toLower();
}

using testsupport::Type;

using testsupport::Nameless;

// A failed QVERIFY here records the failure and returns from this helper only; the calling test
// carries on.
void ShowAndWait(QWidget& w) {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// The contact form editing `c`, the first row of `list`, in `book`, as the section opens it.
void ShowToEdit(TACForm& f, TABook* book, const ContactPtr& c, ui::ReportList* list) {
    // Everything is set before the form is shown, so it opens already editing c: the tests then
    // see the title "Редактирование контакта" and the number without its leading 7.
    f.A1 = book;
    f.C1 = c;
    f.List = list;
    f.SetTag(0);
    ShowAndWait(f);
}

}  // namespace

class ContactFormsTest : public QObject {
    Q_OBJECT
private slots:
    // The length indicator follows the typing; a screen reader hears its value, and what the
    // value means is its description.
    void numberFieldKeepsDigitsAndColours() {
        // The indicator counts the fixed "7" plus the typed digits: an empty field shows 1, and
        // ten typed digits show 11.
        TSession s;
        testsupport::TestShell shell{s, kShell};
        TACForm f(s, shell);
        f.A1 = AddBook(s, "A");
        ShowAndWait(f);
        QCOMPARE(f.windowTitle(), QString("Создание нового контакта"));
        QCOMPARE(f.accessibleName(), f.windowTitle());
        QCOMPARE(f.RzEdit2->text(), QString("7"));
        QVERIFY(!f.RzEdit2->isEnabled());
        QAccessibleInterface* indicator = QAccessible::queryAccessibleInterface(f.RzLabel9);
        QVERIFY(indicator);
        QCOMPARE(indicator->text(QAccessible::Name), QString("1"));
        QCOMPARE(indicator->text(QAccessible::Description), QString("Длина номера"));
        // Pasting goes through the field's length limit, as the user's paste does.
        f.RzEdit1->insert(QStringLiteral("8 (900) 123-45-67"));
        // The paste is cut to the field's ten characters before non-digits are dropped: "8 (900)
        // 12" keeps "890012", six digits, so the indicator shows 7 and both turn red.
        QCOMPARE(f.RzEdit1->text(), QString("890012"));
        QCOMPARE(f.RzLabel9->text(), QString("7"));
        QCOMPARE(ColourOf(f.RzEdit1), QString("#ff0000"));
        QCOMPARE(ColourOf(f.RzLabel9), QString("#ff0000"));
        f.RzEdit1->clear();
        Type(f.RzEdit1, "9001234567");
        QCOMPARE(f.RzLabel9->text(), QString("11"));
        QCOMPARE(indicator->text(QAccessible::Name), QString("11"));
        QCOMPARE(ColourOf(f.RzEdit1), QString("#008000"));
        f.RzEdit1->setText("3952123456");
        // Eleven digits but starting with 3 instead of 9, so the colour is orange rather than
        // green.
        QCOMPARE(ColourOf(f.RzEdit1), QString("#ff8040"));
    }

    // Nine typed digits make ten with the prefix, so Enter is refused with the length message and
    // nothing is saved. Typing "7" then appends the eleventh digit.
    void newContactSavedWithPrefixAndToday() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        TABook* a = AddBook(s, "A");
        ui::ReportList list;
        TACForm f(s, shell);
        f.A1 = a;
        f.List = &list;
        ShowAndWait(f);
        Type(f.RzEdit1, "900123456");
        QTest::keyClick(f.RzEdit1, Qt::Key_Return);  // Enter acts as "Готово"
        QCOMPARE(shell.messages, QStringList{"0=Номер телефона должен быть не короче 11 цифр"});
        QVERIFY(f.isVisible());
        QVERIFY(a->Contacts.empty());
        Type(f.RzEdit1, "7");
        Type(f.RzEdit6, "Ива%нов");
        // The name field drops "%".
        QCOMPARE(f.RzEdit6->text(), QString("Иванов"));
        Type(f.RzEdit3, "ив@mail.ru");
        // The e-mail field drops the Cyrillic letters and keeps "@mail.ru".
        QCOMPARE(f.RzEdit3->text(), QString("@mail.ru"));
        f.RzButton1->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(a->Contacts.size(), std::size_t(1));
        const TContact& c = *a->Contacts[0];
        // Saved with "+7" in front of the typed digits, and the new row becomes the list's
        // selected first item.
        QCOMPARE(c.Phon, QString("+79001234567"));
        QCOMPARE(c.LName, QString("Иванов"));
        QCOMPARE(c.BDate, datetime::Date());
        QCOMPARE(list.Items().Count(), 1);
        QCOMPARE(list.ItemIndex(), 0);
        QCOMPARE(list.Items()[0].Caption(), QString("+79001234567"));
    }

    // Showing the other fields grows the dialog to 430 pixels, and hiding them shrinks it to 315.
    void otherFieldsToggleAndEscape() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        TACForm f(s, shell);
        f.A1 = AddBook(s, "A");
        ShowAndWait(f);
        QVERIFY(!f.RzGroupBox2->isVisible());
        QTest::mouseClick(f.RzLabel1, Qt::LeftButton);
        QCOMPARE(f.RzLabel1->text(), QString("Другие поля: скрыть -"));
        QVERIFY(f.RzGroupBox2->isVisible());
        QVERIFY(f.RzDateTimeEdit1->isVisible());
        QCOMPARE(f.height(), 430);
        Type(f.RzMemo2, "50% скидка");
        // The memo drops "%" just as the name field does.
        QCOMPARE(f.RzMemo2->toPlainText(), QString("50 скидка"));
        QTest::mouseClick(f.RzLabel1, Qt::LeftButton);
        QCOMPARE(f.RzLabel1->text(), QString("Другие поля: показать +"));
        QCOMPARE(f.height(), 315);
        // The mouse over "Готово" turns its caption green, over "Отмена" red; leaving restores it.
        QEvent enter(QEvent::Enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(f.RzButton1, &enter);
        QCOMPARE(ColourOf(f.RzButton1), QString("#008000"));
        QApplication::sendEvent(f.RzButton1, &leave);
        QCOMPARE(f.RzButton1->styleSheet(), QString());
        QApplication::sendEvent(f.RzButton2, &enter);
        QCOMPARE(ColourOf(f.RzButton2), QString("#ff0000"));
        QTest::keyClick(f.RzMemo2, Qt::Key_Return);  // Enter in the memo acts as "Готово"
        // Enter in the memo adds no new line; it submits, and the only digit being the prefix
        // brings the length message.
        QCOMPARE(f.RzMemo2->toPlainText(), QString("50 скидка"));
        QCOMPARE(shell.messages, QStringList{"0=Номер телефона должен быть не короче 11 цифр"});
        QTest::keyClick(f.RzEdit4, Qt::Key_Escape);
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(f.A1->Contacts.empty());
    }

    // Changing c to the number of the other contact in the same book is refused, and the form
    // stays open.
    void editRefusesAnotherContactsNumberAndCascades() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        QSignalSpy mailings(&shell.Events(), &ui::ShellEvents::mailingsChanged);
        TABook* a = AddBook(s, "A");
        TABook* b = AddBook(s, "B");
        auto c = Contact("+79001111111", "Петров");
        a->Contacts = {c, Contact("+79002222222")};
        auto copy = Contact("+79001111111", "Петров");
        b->Contacts.push_back(copy);
        ui::ReportList list;
        list.Items().Add(c->Phon, {"Петров"}, 40, ui::Attached(c.get()));
        TACForm f(s, shell);
        ShowToEdit(f, a, c, &list);
        QCOMPARE(f.windowTitle(), QString("Редактирование контакта"));
        QCOMPARE(f.RzEdit1->text(), QString("9001111111"));
        f.RzEdit1->setText("9002222222");
        f.RzButton1->click();
        QCOMPARE(shell.messages.value(0),
                 QString("0=Контакт с таким номером телефона уже существует"));
        QVERIFY(f.isVisible());
        f.RzEdit1->setText("9001111111");
        f.RzEdit6->setText("Сидоров");
        f.RzButton1->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // Saving reaches every contact with c's number, here the copy in book B, and updates the
        // list row; mailingsChanged fires once.
        QCOMPARE(copy->LName, QString("Сидоров"));
        QCOMPARE(list.Items()[0].SubItem(0), QString("Сидоров"));
        QCOMPARE(mailings.count(), 1);
    }

    // The edited contact takes the blacklist flag of its new number, and its row the icon.
    void editToABlacklistedNumberShowsTheBlacklistIcon() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        TABook* a = AddBook(s, "A");
        AddBook(s, "B")->Contacts = {Contact("+79003333333", {.Status1 = 1})};
        auto c = Contact("+79001111111");
        a->Contacts = {c};
        ui::ReportList list;
        // The row is built by the same presentation code the section uses, so its starting image
        // index comes from that code, not from a value set by hand.
        presentation::AddToList(*c, &list, 2);
        QCOMPARE(list.Items()[0].ImageIndex(), 40);
        TACForm f(s, shell);
        ShowToEdit(f, a, c, &list);
        f.RzEdit1->setText("9003333333");
        f.RzButton1->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(c->Status1, 1);
        QCOMPARE(list.Items()[0].Caption(), QString("+79003333333"));
        QCOMPARE(list.Items()[0].ImageIndex(), 4);
    }

    void firstProposedBookNameAndRenameRefused() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        ui::TreeView tree;
        {
            TAABForm f(s, shell);
            f.Tree = &tree;
            ShowAndWait(f);
            QCOMPARE(f.windowTitle(), QString("Создание новой адресной книги"));
            QCOMPARE(f.RzLabel1->text(), QString("Создание адресной книги"));
            // The "c" of the proposed name is a Latin letter.
            QCOMPARE(f.RzEdit1->text(), QString("Новая адре") + QChar(u'c') + "ная книга 0");
            f.RzButton1->click();
            QCOMPARE(f.result(), int(QDialog::Accepted));
        }
        QCOMPARE(s.ABooks.size(), std::size_t(1));
        QCOMPARE(tree.Count(), 2);  // the root and the new book
        TABook* second = AddBook(s, "Поставщики");
        TAABForm f(s, shell);
        f.A1 = second;
        f.SetTag(1);
        ShowAndWait(f);
        QCOMPARE(f.RzLabel2->text(), QString("Измените имя или описание адресной книги."));
        // The first book's name, which clashes with another book and is refused, leaving the form
        // open and the name unchanged.
        f.RzEdit1->setText(s.ABooks[0]->Name);
        f.RzButton1->click();
        QCOMPARE(shell.messages, QStringList{"0=Адресная книга с таким именем уже существует"});
        QVERIFY(f.isVisible());
        QCOMPARE(second->Name, QString("Поставщики"));
        f.RzEdit1->clear();
        QCOMPARE(ColourOf(f.RzEdit1), QString("#ff0000"));
        // Spaces around the book's own name: the dialog accepts this, where the other book's name
        // was refused.
        f.RzEdit1->setText(" Поставщики ");  // its own name
        f.RzButton1->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }

    void groupNamesUniquePerParent() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        TABook* a = AddBook(s, "A");
        a->Groups.push_back(std::make_unique<TGroup>());
        a->Groups[0]->Name = "Новая группа 1";
        TAGForm f(s, shell);
        f.A1 = a;
        ShowAndWait(f);
        // The proposal does not skip a taken number: it offers "Новая группа 1" although a group
        // already has that name, so the first click is refused.
        QCOMPARE(f.RzEdit1->text(), QString("Новая группа 1"));
        f.RzButton1->click();
        QCOMPARE(shell.messages, QStringList{"255=Группа с таким именем уже существует"});
        f.RzEdit1->setText("Друзья");
        f.RzButton1->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(a->Groups.size(), std::size_t(2));
        QCOMPARE(a->Groups[1]->Name, QString("Друзья"));
    }

    // The number is blacklisted only in book A; the new contact added to book B with it starts
    // blacklisted too.
    void newContactWithBlacklistedNumberStartsBlacklisted() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        TABook* a = AddBook(s, "A");
        TABook* b = AddBook(s, "B");
        a->Contacts.push_back(Contact("+79001234567", {.Status1 = 1}));
        TACForm f(s, shell);
        f.A1 = b;
        ShowAndWait(f);
        Type(f.RzEdit1, "9001234567");
        f.RzButton1->click();
        QCOMPARE(b->Contacts.size(), std::size_t(1));
        QCOMPARE(b->Contacts[0]->Status1, 1);
    }

    void blacklistListsPhoneOnceAndDoneReachesEveryCopy() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        QSignalSpy contacts(&shell.Events(), &ui::ShellEvents::contactsChanged);
        QSignalSpy blacklist(&shell.Events(), &ui::ShellEvents::blacklistChanged);
        TABook* a = AddBook(s, "A");
        TABook* b = AddBook(s, "B");
        auto first = Contact("+79001234567", "Иванов");
        a->Contacts = {first, Contact("+79005555555", {.Status1 = 1})};
        auto second = Contact("+79001234567", "Иванов");
        b->Groups.push_back(std::make_unique<TGroup>());
        b->Groups[0]->Contacts.push_back(second);
        s.Mailings.push_back(std::make_unique<TMailing>());
        auto recipient = Contact("+79001234567");
        s.Mailings[0]->Contacts.push_back(recipient);

        TIgnorListForm w(s, shell);
        ShowAndWait(w);
        // Three copies of +79001234567 (book A, a group in B, a mailing recipient) give one row,
        // plus the blacklisted number: 2 rows, and "[2/1]" is rows over checked.
        QCOMPARE(w.RzListView1->Items().Count(), 2);
        QCOMPARE(w.RzGroupBox1->title(), QString(" Контакты [2/1]: "));
        const int row = w.RzListView1->Items().IndexOfCaption("+79001234567");
        QVERIFY(row >= 0);
        QVERIFY(!w.RzListView1->Items()[row].Checked());
        w.RzButton9->click();  // invert: the listed phone on, the blacklisted one off
        QCOMPARE(w.Tag(), 1);
        // Three inversions in all, an odd count, so the net effect is one: the listed phone on,
        // the blacklisted one off, still one checked.
        w.RzButton9->click();
        w.RzButton9->click();
        QCOMPARE(w.RzGroupBox1->title(), QString(" Контакты [2/1]: "));
        w.RzButton1->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Done reaches every copy of the checked phone, including the group member and the mailing
        // recipient, and clears the unchecked number.
        QCOMPARE(first->Status1, 1);
        QCOMPARE(second->Status1, 1);
        QCOMPARE(recipient->Status1, 1);
        QCOMPARE(a->Contacts[1]->Status1, 0);
        // Only the flags changed: the pages refresh icons, they do not rebuild their trees.
        QCOMPARE(blacklist.count(), 1);
        QCOMPARE(contacts.count(), 0);
    }

    // A row is checked when any copy of its phone is blacklisted, wherever the first copy
    // stands; "Готово" without a change then keeps the phone blacklisted on every copy.
    void blacklistRowCheckedWhenAnyCopyIs_data() {
        QTest::addColumn<bool>("inOtherBook");
        QTest::addColumn<bool>("inMailing");
        QTest::newRow("other_book") << true << false;
        QTest::newRow("mailing_recipient") << false << true;
    }
    void blacklistRowCheckedWhenAnyCopyIs() {
        QFETCH(bool, inOtherBook);
        QFETCH(bool, inMailing);
        TSession s;
        testsupport::TestShell shell{s, kShell};
        auto first = Contact("+79001234567");
        AddBook(s, "A")->Contacts = {first};
        auto other = Contact("+79001234567", {.Status1 = inOtherBook ? 1 : 0});
        AddBook(s, "B")->Contacts = {other};
        s.Mailings.push_back(std::make_unique<TMailing>());
        auto recipient = Contact("+79001234567", {.Status1 = inMailing ? 1 : 0});
        s.Mailings[0]->Contacts = {recipient};
        TIgnorListForm w(s, shell);
        ShowAndWait(w);
        QCOMPARE(w.RzListView1->Items().Count(), 1);
        QVERIFY(w.RzListView1->Items()[0].Checked());
        QCOMPARE(w.RzGroupBox1->title(), QString(" Контакты [1/1]: "));
        w.RzButton1->click();
        // With one copy blacklisted, the row starts checked, and Done sets the flag on all three
        // copies.
        QCOMPARE(first->Status1 + other->Status1 + recipient->Status1, 3);
    }

    void blacklistUserCheckCountsAndCancelChangesNothing() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        TABook* a = AddBook(s, "A");
        a->Contacts = {Contact("+79001111111"), Contact("+79002222222")};
        TIgnorListForm w(s, shell);
        ShowAndWait(w);
        // Checking through the model, as a click on the box does, marks the form changed (Tag 1)
        // and updates the title count.
        w.RzListView1->Model().setData(w.RzListView1->Model().index(0, 0), Qt::Checked,
                                       Qt::CheckStateRole);
        QCOMPARE(w.Tag(), 1);
        QCOMPARE(w.RzGroupBox1->title(), QString(" Контакты [2/1]: "));
        w.RzButton10->click();
        QCOMPARE(w.Tag(), 2);
        w.RzButton2->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        // Cancel leaves both contacts unflagged despite the checked row.
        QCOMPARE(a->Contacts[0]->Status1 + a->Contacts[1]->Status1, 0);
    }

    // The user empties the search box (a click in it) and turns the filter on before any
    // search: no row matches, so none stays, and "Готово" then changes no flag.
    void blacklistFilterWithoutSearchEmptiesTheListAndDoneChangesNothing() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        TABook* a = AddBook(s, "A");
        a->Contacts = {Contact("+79001111111"), Contact("+79002222222", {.Status1 = 1})};
        a->Contacts[0]->Field_1 = true;  // selected, not blacklisted
        TIgnorListForm w(s, shell);
        ShowAndWait(w);
        QVERIFY(!w.RzListView1->Items()[0].Checked());
        QTest::mouseClick(w.SearchRow->SearchBox(), Qt::LeftButton);
        QCOMPARE(w.SearchRow->SearchBox()->text(), QString());
        w.SearchRow->FilterButton()->click();
        // With an empty search, the filter keeps no row, so the title counts 0 of 0.
        QCOMPARE(w.RzListView1->Items().Count(), 0);
        QCOMPARE(w.RzGroupBox1->title(), QString(" Контакты [0/0]: "));
        w.RzButton1->click();
        QCOMPARE(a->Contacts[0]->Status1, 0);
        // Rows missing from the filtered list keep their flags: the blacklisted contact stays at
        // 1.
        QCOMPARE(a->Contacts[1]->Status1, 1);
    }

    // The search row's and the sort's progress panels go over the blacklist window, not over
    // the main window behind it.
    void blacklistSearchRowPanelsGoOverTheWindow() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        AddBook(s, "A")->Contacts = {Contact("+79001111111", "Иванов"), Contact("+79002222222")};
        // The wrapper records the form's own panel captions in w.panels, apart from the shell's.
        testsupport::WithPanelCaptions<TIgnorListForm> w(s, shell);
        ShowAndWait(w);
        w.SearchRow->SearchBox()->setText("ива");
        w.SearchRow->FilterButton()->click();
        QCOMPARE(w.RzListView1->Items().Count(), 1);
        w.SearchRow->FilterButton()->click();
        QCOMPARE(w.RzListView1->Items().Count(), 2);
        w.RzListView1ColumnClick(0);
        QCOMPARE(shell.panels, QStringList());
        // Turning the filter off reloads the contacts, so "Загрузка контактов ..." appears twice,
        // before the filter and before the sort.
        QCOMPARE(w.panels, (QStringList{"Загрузка контактов ...", "Фильтрация списка ...",
                                        "Загрузка контактов ...", "Сортировка списка ..."}));
        QVERIFY(w.isEnabled());
    }

    void blacklistSortKeepsCheckMarks() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        TABook* a = AddBook(s, "A");
        a->Contacts = {Contact("+79001111111", {.LName = "Б", .Status1 = 1}),
                       Contact("+79002222222", "А")};
        TIgnorListForm w(s, shell);
        ShowAndWait(w);
        // Sorting by last name puts "А" first; the check mark moves with its contact, so the
        // blacklisted "Б" is now the checked second row.
        w.RzListView1ColumnClick(1);
        QCOMPARE(w.RzListView1->Items()[0].Caption(), QString("+79002222222"));
        QVERIFY(w.RzListView1->Items()[1].Checked());
        QCOMPARE(w.Tag(), 1);
    }

    // Nameless lists the controls a screen reader would find without a name; each dialog is shown
    // first so its controls count.
    void everyReachableControlHasAName() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        TABook* a = AddBook(s, "A");
        a->Contacts = {Contact("+79001111111")};
        TAABForm book(s, shell);
        ShowAndWait(book);
        QCOMPARE(Nameless(book), QStringList());
        TAGForm group(s, shell);
        group.A1 = a;
        ShowAndWait(group);
        QCOMPARE(Nameless(group), QStringList());
        TACForm contact(s, shell);
        contact.A1 = a;
        ShowAndWait(contact);
        // Opens the other fields so their controls are checked as well.
        contact.RzLabel1Click();
        QCOMPARE(Nameless(contact), QStringList());
        TIgnorListForm blacklist(s, shell);
        ShowAndWait(blacklist);
        QCOMPARE(blacklist.accessibleName(), blacklist.windowTitle());
        QCOMPARE(Nameless(blacklist), QStringList());
    }

    // The user reaches the button through the settings page's tab "Контакты".
    void settingsPageOpensTheBlacklist() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        SettingsPage page(s, shell);
        page.SetWindows(SettingsWindows(s, shell));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* tabs = page.findChild<QTabWidget*>("RzPageControl5");
        QVERIFY(tabs);
        const int sheet = tabs->indexOf(page.findChild<QWidget*>("TabSheet16"));
        QCOMPARE(tabs->tabText(sheet), QString("Контакты"));
        QVERIFY(tabs->isTabVisible(sheet));
        // The tab is clicked at its centre on the tab bar, as a user would, rather than being set
        // by index.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                          tabs->tabBar()->tabRect(sheet).center());
        auto* button = page.findChild<QPushButton*>("RzButton35");
        QVERIFY(button);
        QVERIFY(button->isVisible());
        QCOMPARE(button->text(), QString("Черный список"));
        QString caption;
        // Queued before the click, it runs inside the blacklist dialog's modal loop, reads its
        // title and cancels. If another modal window is active, caption stays empty and the check
        // after the click fails.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TIgnorListForm*>(QApplication::activeModalWidget());
            if (!w) return;
            caption = w->windowTitle();
            w->RzButton2->click();
        });
        button->click();
        QVERIFY(caption.endsWith(" :: Черный список"));
    }
};

QTEST_MAIN(ContactFormsTest)
#include "ContactFormsTest.moc"
