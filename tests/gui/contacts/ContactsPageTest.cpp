// The "Контакты" section: showing the root, books and groups; deleting, copying and moving
// contacts with their questions and results; context menu rules; search, filter and sort of
// the contact list.
#include <QSignalSpy>
#include <QtTest>

#include "contacts/forms/ContactsPage.h"
#include "contacts/forms/TACForm.h"
#include "contacts/forms/TIgnorListForm.h"
#include "model/TMailing.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestShell.h"
#include "ui/LabelLines.h"
#include "ui/MessageBox.h"
#include "ui/Tag.h"

namespace {

using testsupport::AddBook;
using testsupport::AddGroup;
using testsupport::Contact;

// Collects the text of every line label in ScrollBox3, the information panel, in display order, so
// a test can compare the whole panel as one list: the book lines on the root, or the label and
// value pairs of a book.
QStringList PanelTexts(ContactsPage& page) {
    QStringList t;
    for (ui::LineLabel* l : ui::LabelLinesOf(page.ScrollBox3())) t << l->text();
    return t;
}

// Reads the caption of each row of the contact list from the first to the last, so the comparisons
// check both the set of rows and their order after deletes, filters and sorts.
QStringList Captions(ui::ReportList* list) {
    QStringList c;
    for (int i = 0; i < list->Items().Count(); ++i) c << list->Items()[i].Caption();
    return c;
}

// Lists the Phon of each contact in the given model list in order, to check the session's data
// rather than what the list widget shows.
QStringList Phones(const ContactList& l) {
    QStringList p;
    for (const auto& c : l) p << c->Phon;
    return p;
}

// `absolute` counts tree nodes from the root at 0, with each book followed by its groups in tree
// order. With one book holding one group, 1 is the book and 2 the group. The selection is set
// first and then a click is sent, as a user would do it.
void Select(ContactsPage& page, int absolute) {
    page.RzTreeView2()->SetSelected(page.RzTreeView2()->Item(absolute));
    page.RzTreeView2()->Click();
}

// Looks only at the menu's direct actions, not at submenus, and matches on objectName. It gives
// nullptr when no action has that name, and callers dereference the result at once, so each name
// they pass must exist in the menu.
QAction* Named(QMenu* menu, const char* name) {
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
}

// The members are built in declaration order, so the session exists before the shell that takes
// it. The page is declared last and is therefore destroyed first, while the session and the shell
// it was given are still alive.
struct Fixture {
    TSession session;
    // Messages through the program's message box (answered by the test hooks); no main
    // window, so no progress panels.
    testsupport::TestShell shell{session, {.windowless = true}};
    // Held by pointer so that Open can build the page only after the test has filled the session.
    std::unique_ptr<ContactsPage> page;

    // The session must be complete before this call. The page is built over it and shown, and
    // contactsChanged is emitted so the tree is filled. The tests then expect the first book, when
    // there is one, to be selected, as rootListsBooksAndTheirLinesOpenThem checks.
    void Open() {
        page = std::make_unique<ContactsPage>(session, shell);
        page->resize(900, 600);
        page->show();
        emit shell.events.contactsChanged();
    }
};

}  // namespace

// Each slot builds its own Fixture, so the only state that carries from one test to the next is
// the static message box hooks, which init resets.
class ContactsPageTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test. The queued answers and the history are cleared so that
    // History().last() and isEmpty() see only this test's boxes. Auto-answer 0 is what the tests
    // rely on when a comment says a question was answered "Да".
    void init() {
        ui::MessageBox::clearAnswers();
        ui::MessageBox::setAutoAnswer(0);
        ui::MessageBox::ClearHistory();
    }

    // With an empty session the tree shows only the root with a count of 0. The panel says there
    // is no data, the list is hidden behind its caption, and the three tool buttons are disabled.
    void rootWithoutBooks() {
        Fixture f;
        f.Open();
        ContactsPage& page = *f.page;
        QCOMPARE(page.RzTreeView2()->Item(0)->Text(), QString("Адресные книги (0)"));
        QCOMPARE(PanelTexts(page), QStringList{"сведений нет"});
        QCOMPARE(page.RzGroupBox1()->title(), QString(" Краткая информация: "));
        QVERIFY(page.RzListView1()->isHidden());
        QVERIFY(page.findChild<QLabel*>("RzPanel1Caption")->isVisible());
        QCOMPARE(page.RzGroupBox13()->title(), QString(" Контакты [0]: "));
        for (const char* name : {"RzToolButton2", "RzToolButton3", "RzToolButton4"})
            QVERIFY(!page.findChild<QToolButton*>(name)->isEnabled());
        // Delete on the root asks nothing.
        QTest::keyClick(page.RzTreeView2(), Qt::Key_Delete);
        // An empty history proves that Delete on the root opened no question at all.
        QVERIFY(ui::MessageBox::History().isEmpty());
        // Prepares the tree's menu for the current node. On the root, N29 is enabled and MenuItem7
        // is not; contextMenuRules shows the reverse for a book.
        page.PopupMenu5Popup();
        QVERIFY(Named(page.PopupMenu5(), "N29")->isEnabled());
        QVERIFY(!Named(page.PopupMenu5(), "MenuItem7")->isEnabled());
    }

    // After Open the first book is selected. Selecting the root lists each book with its count,
    // and clicking a line in that list opens the book.
    void rootListsBooksAndTheirLinesOpenThem() {
        Fixture f;
        AddBook(f.session, "Клиенты")->Contacts.push_back(Contact("+79000000001"));
        AddBook(f.session, "Партнеры");
        f.Open();
        ContactsPage& page = *f.page;
        QCOMPARE(page.RzTreeView2()->Selected(), page.RzTreeView2()->Item(1));  // first book
        Select(page, 0);
        QCOMPARE(PanelTexts(page), (QStringList{"Клиенты (1)", "Партнеры (0)"}));
        // The tree's tag is -1 while the root is shown.
        QCOMPARE(ui::Tag(page.RzTreeView2()), -1);
        QTest::mouseClick(ui::LabelLinesOf(page.ScrollBox3()).at(1), Qt::LeftButton);
        QCOMPARE(page.RzTreeView2()->Selected()->Text(), QString("Партнеры (0)"));
        QCOMPARE(page.RzGroupBox1()->title(), QString(" Информация об адресной книге: "));
        QVERIFY(page.RzListView1()->isVisible());
    }

    // The book has no contacts of its own, only a group of twelve. Its tree caption counts the
    // group's contacts, while its contact list shows only its own rows, here none.
    void bookWithContactsOnlyInGroups() {
        Fixture f;
        TABook* book = AddBook(f.session, "Клиенты");
        TGroup* g = AddGroup(book->Groups, "Опт");
        // arg pads to two digits, giving +79000000000 through +79000000011.
        for (int i = 0; i < 12; ++i)
            g->Contacts.push_back(Contact(QString("+790000000%1").arg(i, 2, 10, QChar('0'))));
        f.Open();
        ContactsPage& page = *f.page;
        QCOMPARE(page.RzTreeView2()->Item(1)->Text(), QString("Клиенты (12)"));
        QCOMPARE(page.RzListView1()->Items().Count(), 0);
        QCOMPARE(page.RzGroupBox13()->title(), QString(" Контакты [0]: "));
        // Each label and each value is a separate panel line, so the count "12" sits at index 3.
        QCOMPARE(PanelTexts(page), (QStringList{"Имя адресной книги: ", "Клиенты",
                                                "Контактов: ", "12", "Группы: ", "Опт (12)"}));
        Select(page, 2);
        QCOMPARE(page.RzListView1()->Items().Count(), 12);
        QCOMPARE(page.RzGroupBox13()->title(), QString(" Контакты [12]: "));
        // Column 1 holds the row's 1-based position: row 11 has the number 12.
        QCOMPARE(page.RzListView1()->Items()[11].SubItem(1), QString("12"));  // hidden number
        QCOMPARE(page.RzGroupBox1()->title(), QString(" Информация о группе: "));
    }

    // Rows 1 to 3 (+…2, +…3, +…4) are deleted. The mailing shares the book's contact objects at
    // rows 1 and 4, so it loses +…2 and keeps +…5.
    void deletingThreeContactsAsksTwoLinesAndLeavesMailings() {
        Fixture f;
        TABook* book = AddBook(f.session, "Книга");
        for (int i = 1; i <= 5; ++i)
            book->Contacts.push_back(Contact(QString("+7900000000%1").arg(i)));
        f.session.Mailings.push_back(std::make_unique<TMailing>());
        // The mailing holds the same contact objects as the book, not copies with the same
        // numbers.
        f.session.Mailings[0]->Contacts = {book->Contacts[1], book->Contacts[4]};
        f.Open();
        ContactsPage& page = *f.page;
        QSignalSpy mailings(&f.shell.events, &ui::ShellEvents::mailingsChanged);
        ui::ReportList* list = page.RzListView1();
        for (int i : {1, 2, 3}) list->Items()[i].SetSelected(true);

        // "Нет" on the first attempt must leave all five contacts in place. The question names the
        // first selected number and the total count.
        ui::MessageBox::setNextAnswer(1);  // "Нет"
        page.RzButton2Click();
        QCOMPARE(ui::MessageBox::History().last().Txt,
                 QString("0=Вы действительно желаете удалить контакты: +79000000002 ...\r\n"
                         "0=(всего 3) ?"));
        // The book still holds all five contacts because the first attempt was refused.
        QCOMPARE(book->Contacts.size(), 5u);

        // The Delete key runs the same command, and this time the question takes the auto-answer.
        QTest::keyClick(list, Qt::Key_Delete);  // answered "Да"
        QCOMPARE(Phones(book->Contacts), (QStringList{"+79000000001", "+79000000005"}));
        QCOMPARE(Phones(f.session.Mailings[0]->Contacts), QStringList{"+79000000005"});
        QCOMPARE(Captions(list), (QStringList{"+79000000001", "+79000000005"}));
        // The first deleted row was 1, and +…5 has moved up into that place, so it becomes the
        // current row.
        QCOMPARE(list->ItemIndex(), 1);  // the row now at the first deleted row's place
        QCOMPARE(page.RzTreeView2()->Item(1)->Text(), QString("Книга (2)"));
        QCOMPARE(page.RzGroupBox13()->title(), QString(" Контакты [2]: "));
        // Index 3 is the value under "Контактов: ", which is refreshed along with the tree caption
        // and the group box title.
        QCOMPARE(PanelTexts(page).at(3), QString("2"));
        // The check allows for more than one notification.
        QVERIFY(mailings.count() >= 1);

        // With a single row selected, the question uses the singular wording and gives no total.
        list->SetItemIndex(0);
        page.RzButton2Click();
        QCOMPARE(ui::MessageBox::History().last().Txt,
                 QString("0=Вы действительно желаете удалить контакт: +79000000001 ?"));
    }

    // The hidden row number is the row's position also after rows went or came, so a search
    // by number finds the row now at that place.
    void rowNumbersFollowDeletesAndAdds() {
        // After row 0 is deleted, the remaining rows are renumbered 1 and 2. A contact added later
        // gets the next position, 3.
        Fixture f;
        TABook* book = AddBook(f.session, "Книга");
        for (int i = 1; i <= 3; ++i)
            book->Contacts.push_back(Contact(QString("+7900000000%1").arg(i)));
        f.Open();
        ContactsPage& page = *f.page;
        ui::ReportList* list = page.RzListView1();
        list->SetItemIndex(0);
        page.RzButton2Click();  // answered "Да"
        QCOMPARE(list->Items()[0].SubItem(1), QString("1"));
        QCOMPARE(list->Items()[1].SubItem(1), QString("2"));
        // Queued before N33Click, so it runs inside the modal form's own event loop. It types the
        // number without "+7" and confirms, and the list then shows +79000000009. If no modal form
        // is open, it does nothing.
        QTimer::singleShot(0, [] {
            auto* form = qobject_cast<TACForm*>(QApplication::activeModalWidget());
            if (!form) return;
            form->RzEdit1->setText("9000000009");
            form->RzButton1->click();
        });
        page.N33Click();
        QCOMPARE(Captions(list),
                 (QStringList{"+79000000002", "+79000000003", "+79000000009"}));
        QCOMPARE(list->Items()[2].SubItem(1), QString("3"));
    }

    // Both contacts are selected. +…2 already exists in the target, so only +…1 moves and the
    // count reports 1. The target keeps its own "Уже есть" entry first, and the moved contact is
    // appended after it.
    void moveLeavesNumbersTheDestinationHolds() {
        Fixture f;
        TABook* source = AddBook(f.session, "Откуда");
        source->Contacts = {Contact("+79000000001", "Первый"), Contact("+79000000002", "Второй")};
        TABook* target = AddBook(f.session, "Куда");
        target->Contacts = {Contact("+79000000002", "Уже есть")};
        f.Open();
        ContactsPage& page = *f.page;
        page.RzListView1()->SelectAll();
        page.PopupMenu1Popup();
        QMenu* move = page.MoveMenu();
        QCOMPARE(move->actions().size(), 2);
        // The move menu lists both books, and index 1 is "Куда".
        page.PopupMenuItemClick(move->actions().at(1));
        // The confirmation is the second-to-last box and the result is the last one.
        const auto& history = ui::MessageBox::History();
        QCOMPARE(history.at(history.size() - 2).Txt,
                 QString("0=Вы действительно желаете переместить контакт(ы)?"));
        QCOMPARE(history.last().Txt, QString("0=Обработанно контактов: 1"));
        // The shell recorded a progress panel with this caption during the move.
        QVERIFY(f.shell.panels.contains("Перемещение ..."));
        QCOMPARE(Phones(source->Contacts), QStringList{"+79000000002"});
        QCOMPARE(Phones(target->Contacts), (QStringList{"+79000000002", "+79000000001"}));
        QCOMPARE(target->Contacts[0]->LName, QString("Уже есть"));
        QCOMPARE(Captions(page.RzListView1()), QStringList{"+79000000002"});
        QCOMPARE(page.RzTreeView2()->Item(1)->Text(), QString("Откуда (1)"));
        QCOMPARE(page.RzTreeView2()->Item(2)->Text(), QString("Куда (2)"));
    }

    // The copy must land in the book of the chosen menu item. "Рога  Копыта", with two spaces, is
    // the caption that "Рога && Копыта" gives once its ampersands are stripped, so a lookup by
    // caption text could hit the wrong book.
    void copyFindsTheDestinationByItsItem() {
        Fixture f;
        TABook* source = AddBook(f.session, "Мои");
        source->Contacts = {Contact("+79000000001")};
        TABook* amp = AddBook(f.session, "Рога & Копыта");
        TGroup* sub = AddGroup(AddGroup(amp->Groups, "Отдел")->SubGroups, "Склад");
        AddBook(f.session, "Рога  Копыта");  // the caption without "&" would name this one
        f.Open();
        ContactsPage& page = *f.page;
        page.RzListView1()->SetItemIndex(0);
        page.PopupMenu1Popup();
        QStringList captions;
        for (QAction* a : page.CopyMenu()->actions()) captions << a->text();
        // Each book is followed by its groups, nested groups appear as paths, and each "&" is
        // doubled so the menu shows it literally.
        QCOMPARE(captions, (QStringList{"Мои", "Рога && Копыта", "Рога && Копыта\\\\Отдел",
                                        "Рога && Копыта\\\\Отдел\\\\Склад", "Рога  Копыта"}));
        QVERIFY(page.CopyMenu()->menuAction()->isEnabled());
        page.PopupMenuItemClick(page.CopyMenu()->actions().at(1));
        QCOMPARE(Phones(amp->Contacts), QStringList{"+79000000001"});
        // The source still holds the number, so copying leaves it in place.
        QCOMPARE(Phones(source->Contacts), QStringList{"+79000000001"});  // copied, not moved
        QCOMPARE(Phones(f.session.ABooks[2]->Contacts), QStringList{});
        page.PopupMenu1Popup();
        // The menu is prepared again before each use. Index 3 is the nested group "Склад".
        page.PopupMenuItemClick(page.CopyMenu()->actions().at(3));
        QCOMPARE(Phones(sub->Contacts), QStringList{"+79000000001"});
        // The book's count includes the contact in its nested group: one of its own plus one in
        // "Склад".
        QCOMPARE(page.RzTreeView2()->Item(2)->Text(), QString("Рога & Копыта (2)"));

        // "Нет" copies nothing.
        ui::MessageBox::setNextAnswer(1);
        // Index 4 is the last book. The "Нет" queued just above must leave it empty.
        page.PopupMenu1Popup();
        page.PopupMenuItemClick(page.CopyMenu()->actions().at(4));
        QCOMPARE(Phones(f.session.ABooks[2]->Contacts), QStringList{});
    }

    // With no row current, MenuItem14 is enabled, while MenuItem15 and the copy submenu are not.
    // One current row enables MenuItem15, MenuItem16 and RzButton1. Two selected rows turn
    // RzButton1 off again.
    void contextMenuRules() {
        Fixture f;
        TABook* book = AddBook(f.session, "Книга");
        book->Contacts = {Contact("+79000000001"), Contact("+79000000002")};
        // Status1 is set on the second contact only, so the rows differ in their flags.
        book->Contacts[1]->Status1 = 1;
        f.Open();
        ContactsPage& page = *f.page;
        QMenu* menu = page.PopupMenu1();
        page.PopupMenu1Popup();
        QVERIFY(Named(menu, "MenuItem14")->isEnabled());
        QVERIFY(!Named(menu, "MenuItem15")->isEnabled());
        QVERIFY(!page.CopyMenu()->menuAction()->isEnabled());
        page.RzListView1()->SetItemIndex(0);
        QVERIFY(page.findChild<QPushButton*>("RzButton1")->isEnabled());
        page.PopupMenu1Popup();
        QVERIFY(Named(menu, "MenuItem15")->isEnabled() && Named(menu, "MenuItem16")->isEnabled());
        QTest::keyClick(page.RzListView1(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(page.RzListView1()->SelCount(), 2);
        QVERIFY(!page.findChild<QPushButton*>("RzButton1")->isEnabled());

        // With the book still selected, the tree menu's book commands are enabled and N29, the
        // root's command, is disabled.
        page.PopupMenu5Popup();
        for (const char* name : {"MenuItem3", "MenuItem4", "MenuItem6", "MenuItem7"})
            QVERIFY2(Named(page.PopupMenu5(), name)->isEnabled(), name);
        QVERIFY(!Named(page.PopupMenu5(), "N29")->isEnabled());
    }

    // Row 7 is the only "Иванов". The search ignores case, and the hit count is reported in a
    // message box. A search covers captions, names and hidden row numbers. The filter, sort order
    // and reset rules are checked after it.
    void searchFilterAndSortOfTheList() {
        Fixture f;
        TABook* book = AddBook(f.session, "Книга");
        for (int i = 0; i < 20; ++i)
            book->Contacts.push_back(Contact(QString("+7900000%1").arg(i, 4, 10, QChar('0')),
                                             i == 7 ? "Иванов" : "Петров"));
        TABook* other = AddBook(f.session, "Другая");
        other->Contacts.push_back(Contact("+79000000099"));
        f.Open();
        ContactsPage& page = *f.page;
        ui::SearchBar* bar = page.SearchRow();
        ui::ReportList* list = page.RzListView1();
        bar->SearchBox()->setText("ива");
        bar->Find();
        QCOMPARE(ui::MessageBox::History().last().Txt, QString("0=Найдено записей: 1"));
        // Finding the single match makes row 7 the current row.
        QCOMPARE(list->ItemIndex(), 7);
        bar->SearchBox()->setText("Р0");  // no caption or name holds it: numbers only
        bar->Find();
        QCOMPARE(bar->Matches(), QList<int>{});
        bar->SearchBox()->setText("1");
        bar->Find();
        // Captions hold a "1" in rows 1, 10 to 19 and the hidden numbers in rows 1 and 10 to
        // 20: the 20th row (caption +79000000019, number 20) is found by its caption only.
        for (int row : {0, 9, 10, 18, 19}) QVERIFY(bar->Matches().contains(row));
        // Only the model is changed. Selecting the root and then the book again rebuilds the rows,
        // so row 12 now has the caption +79000000000 and only its number 13 contains a "1".
        book->Contacts[12]->Phon = "+79000000000";
        Select(page, 0);
        Select(page, 1);
        bar->SearchBox()->setText("1");
        bar->Find();
        QVERIFY(bar->Matches().contains(12));  // its number 13 only

        // The filter button toggles. When on, only the matching rows stay and the title counts
        // them. When off, all 20 rows and the title [20] come back.
        bar->SearchBox()->setText("ива");
        bar->FilterButton()->click();
        QCOMPARE(Captions(list), QStringList{"+79000000007"});
        QCOMPARE(page.RzGroupBox13()->title(), QString(" Контакты [1]: "));
        bar->FilterButton()->click();
        QCOMPARE(list->Items().Count(), 20);
        QCOMPARE(page.RzGroupBox13()->title(), QString(" Контакты [20]: "));

        // The first click on column 0 sorts it descending and marks its caption with "*". The
        // second click sorts it ascending.
        page.RzListView1ColumnClick(0);
        QCOMPARE(list->Items()[0].Caption(), QString("+79000000019"));  // first <= last: descending
        QCOMPARE(list->ColumnCaption(0), QString("*Телефон"));
        page.RzListView1ColumnClick(0);
        QCOMPARE(list->Items()[0].Caption(), QString("+79000000000"));
        // The numbers follow position and not contact, so the last row is 20 after sorting.
        QCOMPARE(list->Items()[19].SubItem(1), QString("20"));

        // Another book: the filter is reset and the list sorted by the marked column.
        bar->FilterButton()->click();
        // The filter is on before the switch, so the reset that follows is caused by the new
        // selection.
        QVERIFY(bar->FilterOn());
        // Node 2 is the second book. Showing it turns the filter off, restores the button's
        // tooltip and lists only that book's rows.
        Select(page, 2);
        QVERIFY(!bar->FilterOn());
        QCOMPARE(bar->FilterButton()->toolTip(), QString("Отфильтровать (наложить фильтр)"));
        QCOMPARE(Captions(list), QStringList{"+79000000099"});
    }

    // The tree runs root, "Оставить", "Группа", "Удалить". Deleting a group or a book takes its
    // contacts out of the mailing, and deleting the last book disables the delete button.
    void deletingBooksAndGroups() {
        Fixture f;
        TABook* keep = AddBook(f.session, "Оставить");
        TABook* drop = AddBook(f.session, "Удалить");
        TGroup* group = AddGroup(keep->Groups, "Группа");
        group->Contacts = {Contact("+79000000001")};
        drop->Contacts = {Contact("+79000000002")};
        keep->Contacts = {Contact("+79000000003")};
        f.session.Mailings.push_back(std::make_unique<TMailing>());
        // The mailing holds one contact from the group, one from the book to be dropped and one
        // from the book that stays.
        f.session.Mailings[0]->Contacts = {group->Contacts[0], drop->Contacts[0],
                                           keep->Contacts[0]};
        f.Open();
        ContactsPage& page = *f.page;
        Select(page, 2);  // the group
        ui::MessageBox::setNextAnswer(1);
        // The first Delete is refused, so the group survives. The second takes the auto-answer
        // "Да".
        QTest::keyClick(page.RzTreeView2(), Qt::Key_Delete);
        QCOMPARE(ui::MessageBox::History().last().Txt, QString("0=Удалить группу: Группа?"));
        QCOMPARE(keep->Groups.size(), 1u);
        QTest::keyClick(page.RzTreeView2(), Qt::Key_Delete);
        QVERIFY(keep->Groups.empty());
        QCOMPARE(Phones(f.session.Mailings[0]->Contacts),
                 (QStringList{"+79000000002", "+79000000003"}));
        // With the group gone, three nodes remain, and node 2 is now the book "Удалить".
        QCOMPARE(page.RzTreeView2()->Count(), 3);

        Select(page, 2);  // the second book
        // The tool button asks with the book's name, and the auto-answer removes the book and its
        // contact from the mailing.
        page.RzToolButton4Click();
        QCOMPARE(ui::MessageBox::History().last().Txt,
                 QString("0=Удалить адресную книгу: Удалить?"));
        QCOMPARE(f.session.ABooks.size(), 1u);
        QCOMPARE(Phones(f.session.Mailings[0]->Contacts), QStringList{"+79000000003"});
        QCOMPARE(page.RzTreeView2()->Item(0)->Text(), QString("Адресные книги (1)"));

        // Node 1 is now the only book. Deleting it leaves the session empty, and the delete button
        // ends up disabled.
        Select(page, 1);
        page.RzToolButton4Click();
        QVERIFY(f.session.ABooks.empty());
        QVERIFY(!page.findChild<QToolButton*>("RzToolButton4")->isEnabled());
    }

    // The mailing's contact is a separate object with the same number as the rows in "А" and "Б".
    // Since N24 marks all three, the mark follows the number across books and mailings.
    void blacklistCommandsAndBlacklistedCopies() {
        Fixture f;
        TABook* a = AddBook(f.session, "А");
        TABook* b = AddBook(f.session, "Б");
        a->Contacts = {Contact("+79000000001")};
        b->Contacts = {Contact("+79000000001"), Contact("+79000000002")};
        f.session.Mailings.push_back(std::make_unique<TMailing>());
        f.session.Mailings[0]->Contacts = {Contact("+79000000001")};
        f.Open();
        ContactsPage& page = *f.page;
        QMenu* menu = page.PopupMenu1();
        page.RzListView1()->SetItemIndex(0);
        page.PopupMenu1Popup();
        QVERIFY(Named(menu, "N24")->isEnabled());
        QVERIFY(!Named(menu, "N25")->isEnabled());
        Named(menu, "N24")->trigger();
        QCOMPARE(a->Contacts[0]->Status1, 1);
        QCOMPARE(b->Contacts[0]->Status1, 1);
        QCOMPARE(f.session.Mailings[0]->Contacts[0]->Status1, 1);
        // A marked row shows icon 4.
        QCOMPARE(page.RzListView1()->Items()[0].ImageIndex(), 4);
        // After marking, the menu offers N25 and no longer N24.
        page.PopupMenu1Popup();
        QVERIFY(Named(menu, "N25")->isEnabled());
        QVERIFY(!Named(menu, "N24")->isEnabled());

        // A copy of a blacklisted number into a book that lacks it starts blacklisted.
        TABook* c = AddBook(f.session, "В");
        // The new book enters the tree only after this notification. Node 1 is "А", and copy item
        // 2 is "В".
        emit f.shell.events.contactsChanged();
        Select(page, 1);
        page.RzListView1()->SetItemIndex(0);
        page.PopupMenu1Popup();
        page.PopupMenuItemClick(page.CopyMenu()->actions().at(2));
        QCOMPARE(Phones(c->Contacts), QStringList{"+79000000001"});
        QCOMPARE(c->Contacts[0]->Status1, 1);

        page.PopupMenu1Popup();
        // N25 clears the flag on every contact with that number, including the copy in "В".
        Named(menu, "N25")->trigger();
        for (const auto& book : f.session.ABooks)
            for (const auto& contact : book->Contacts) QCOMPARE(contact->Status1, 0);
    }

    // Whatever selects another node shows it before a command can act: a right click on it
    // (its menu closed without a choice), the arrow keys. Delete then removes the shown row
    // from the shown book, and a mailing loses only that recipient; a move leaves the source.
    void anotherSelectedNodeIsShownBeforeACommandActs() {
        // The selection is changed by a right click and by the arrow keys rather than by Select.
        // Each time the list must already show the new node when Delete or a move acts on it.
        Fixture f;
        TABook* a = AddBook(f.session, "А");
        a->Contacts = {Contact("+79000000001"), Contact("+79000000002")};
        TABook* b = AddBook(f.session, "Б");
        b->Contacts = {Contact("+79000000003")};
        f.session.Mailings.push_back(std::make_unique<TMailing>());
        f.session.Mailings[0]->Contacts = {a->Contacts[0], b->Contacts[0]};
        f.Open();
        ContactsPage& page = *f.page;
        ui::TreeView* tree = page.RzTreeView2();
        ui::ReportList* list = page.RzListView1();
        QCOMPARE(Captions(list), (QStringList{"+79000000001", "+79000000002"}));

        // The menu is the context object, so the call runs inside the menu's exec loop and closes
        // it with no choice made. Qt drops the call if the menu is destroyed first.
        QTimer::singleShot(0, page.PopupMenu5(), [&] { page.PopupMenu5()->close(); });
        // The signal is emitted directly, with the centre of node 2 in tree coordinates, as the
        // tree itself would send it on a right click.
        emit tree->customContextMenuRequested(tree->visualItemRect(tree->Item(2)).center());
        QCOMPARE(tree->Selected(), tree->Item(2));
        QCOMPARE(Captions(list), QStringList{"+79000000003"});
        QCOMPARE(PanelTexts(page).at(1), QString("Б"));
        list->SetItemIndex(0);
        // The row removed is the only row of "Б". The mailing keeps its recipient from "А".
        QTest::keyClick(list, Qt::Key_Delete);  // answered "Да"
        QVERIFY(b->Contacts.empty());
        QCOMPARE(Phones(a->Contacts), (QStringList{"+79000000001", "+79000000002"}));
        QCOMPARE(Phones(f.session.Mailings[0]->Contacts), QStringList{"+79000000001"});

        tree->setFocus();
        // The Up key moves from "Б" to "А", and "А"'s rows are shown at once.
        QTest::keyClick(tree, Qt::Key_Up);
        QCOMPARE(tree->Selected(), tree->Item(1));
        QCOMPARE(Captions(list), (QStringList{"+79000000001", "+79000000002"}));
        list->SetItemIndex(0);
        page.PopupMenu1Popup();
        // Moving +…1 leaves "А" with +…2. "Б" was emptied above and now holds only the moved
        // number.
        page.PopupMenuItemClick(page.MoveMenu()->actions().at(1));  // to "Б"
        QCOMPARE(Phones(a->Contacts), QStringList{"+79000000002"});
        QCOMPARE(Phones(b->Contacts), QStringList{"+79000000001"});
        QCOMPARE(Captions(list), QStringList{"+79000000002"});
    }

    // The menu key and Shift+F10 open the menu of the focused node or row, at it.
    void keyboardOpensTheContextMenus() {
        // The menu must open at the centre of the current node or row, in global coordinates, so
        // each queued close records the menu's position before it closes it.
        Fixture f;
        AddBook(f.session, "А")->Contacts = {Contact("+79000000001"), Contact("+79000000002")};
        AddBook(f.session, "Б");
        f.Open();
        ContactsPage& page = *f.page;
        ui::TreeView* tree = page.RzTreeView2();
        ui::ReportList* list = page.RzListView1();
        tree->setFocus();
        // The current item is set without a click, so the menu key alone has to select node 2.
        tree->setCurrentItem(tree->Item(2));
        {
            QPoint at(-1, -1);
            QTimer::singleShot(0, page.PopupMenu5(), [&] {
                if (page.PopupMenu5()->isVisible()) at = page.PopupMenu5()->pos();
                page.PopupMenu5()->close();
            });
            QTest::keyClick(tree, Qt::Key_Menu);
            QCOMPARE(at,
                     tree->viewport()->mapToGlobal(tree->visualItemRect(tree->Item(2)).center()));
            QCOMPARE(tree->Selected(), tree->Item(2));
        }
        Select(page, 1);
        list->SetItemIndex(1);
        // The first pass uses Shift+F10. The second sends a keyboard context-menu event directly,
        // and its point (3, 3) must not move the menu away from row 1.
        for (bool menuKey : {false, true}) {
            QPoint at(-1, -1);
            QTimer::singleShot(0, page.PopupMenu1(), [&] {
                if (page.PopupMenu1()->isVisible()) at = page.PopupMenu1()->pos();
                page.PopupMenu1()->close();
            });
            if (menuKey) {
                QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(3, 3));
                QApplication::sendEvent(list, &e);
            } else {
                QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
            }
            // Row 1 is the current row set above, and the menu is expected at its centre.
            const QRect row = list->visualRect(list->Model().index(1, 0));
            QCOMPARE(at, list->viewport()->mapToGlobal(row.center()));
            // MenuItem15 is enabled only with a row current, which shows the row menu was prepared
            // for that row.
            QVERIFY(Named(page.PopupMenu1(), "MenuItem15")->isEnabled());  // a row's commands
        }
    }

    // "Готово" in the blacklist window changes flags only: the section keeps the shown book,
    // its filter and its rows, and the rows take the icons of their new flags.
    void blacklistWindowKeepsTheShownPlace() {
        // "Б" is shown, filtered on "ива" down to +…2. After the window's two commands, the page
        // is expected to keep that selection, that filter and that row, with the row's icon now 4.
        Fixture f;
        AddBook(f.session, "А")->Contacts = {Contact("+79000000001")};
        AddBook(f.session, "Б")->Contacts = {Contact("+79000000002", "Иванов"),
                                             Contact("+79000000003")};
        f.Open();
        ContactsPage& page = *f.page;
        Select(page, 2);
        ui::SearchBar* bar = page.SearchRow();
        bar->SearchBox()->setText("ива");
        bar->FilterButton()->click();
        QCOMPARE(Captions(page.RzListView1()), QStringList{"+79000000002"});
        {
            // Scoped so the window is destroyed before the page is checked.
            TIgnorListForm w(f.session, f.shell);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.RzButton10Click();
            w.RzButton1Click();
        }
        QCOMPARE(page.RzTreeView2()->Selected(), page.RzTreeView2()->Item(2));
        QVERIFY(bar->FilterOn());
        QCOMPARE(Captions(page.RzListView1()), QStringList{"+79000000002"});
        // Icon 4 is the same icon index the marked row shows in
        // blacklistCommandsAndBlacklistedCopies.
        QCOMPARE(page.RzListView1()->Items()[0].ImageIndex(), 4);
    }

    // The node handler is called directly on the root. It must select the root before the menu is
    // prepared, so N29 is enabled and the book command MenuItem3 is disabled.
    void rightClickOnANodeSelectsItForTheMenu() {
        Fixture f;
        AddBook(f.session, "А");
        AddBook(f.session, "Б");
        f.Open();
        ContactsPage& page = *f.page;
        ui::TreeView* tree = page.RzTreeView2();
        // Queued on the menu so it closes the menu that the handler opens, without a choice.
        QTimer::singleShot(0, page.PopupMenu5(), [&] { page.PopupMenu5()->close(); });
        page.RzTreeView2NodeContextMenu(tree->Item(0),
                                        tree->visualItemRect(tree->Item(0)).center());
        QCOMPARE(tree->Selected(), tree->Item(0));
        QVERIFY(Named(page.PopupMenu5(), "N29")->isEnabled());
        QVERIFY(!Named(page.PopupMenu5(), "MenuItem3")->isEnabled());
    }
};

// QTEST_MAIN builds the application object and runs each private slot, with init before every
// test.
QTEST_MAIN(ContactsPageTest)
#include "ContactsPageTest.moc"
