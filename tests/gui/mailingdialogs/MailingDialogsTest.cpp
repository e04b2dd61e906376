// The recipient dialog of a mailing and the send conditions (check box, panel, dialog), driven
// through their controls.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "messaging/forms/ConditionsBox.h"
#include "messaging/forms/TAConForMForm.h"
#include "messaging/forms/TSetConditionForMailingForm.h"
#include "model/DateTime.h"
#include "model/TMailing.h"
#include "model/TSession.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/PanelCaptions.h"
#include "tests/support/TestShell.h"
#include "ui/LabelLines.h"
#include "ui/Shell.h"

namespace {

// Messages noted and answered 0; no main window, so no progress panels of the shell.
const testsupport::TestShell::Options kShell{.silentMessages = true, .windowless = true};

using testsupport::AddBook;
using testsupport::AddGroup;
using testsupport::Contact;

// Book "A": own +79000000001, +79000000002; group "G" with +79000000003 and a copy of
// +79000000002; its subgroup "S" with +79000000004. Book "B": +79000000005.
// Tree positions: 0 root, 1 A, 2 G, 3 S, 4 B.
struct Fixture {
    // s owns the books built below. m is the mailing the dialogs edit; its Contacts hold shared
    // contact pointers, so object identity can be compared with get().
    TSession s;
    TMailing m;
    Fixture() {
        TABook* a = AddBook(s, "A");
        a->Contacts = {Contact("+79000000001", "Иванов"), Contact("+79000000002", "Петров")};
        TGroup* g = AddGroup(a->Groups, "G");
        // G's +79000000002 is a separate object from A's. The marks therefore depend on matching
        // phones, not on shared objects.
        g->Contacts = {Contact("+79000000003", "Сидоров"), Contact("+79000000002", "Петров")};
        AddGroup(g->SubGroups, "S")->Contacts = {Contact("+79000000004", "Иванова")};
        AddBook(s, "B")->Contacts = {Contact("+79000000005", "Смирнов")};
    }
    // Puts the books' own objects of these phones into the mailing.
    void Recipients(const QStringList& phones) {
        // For each phone a fresh contact is made, then replaced by a book's own contact with the
        // same phone. Only the books' own lists are searched, so +79000000003 and +79000000004
        // stay fresh objects. The order of the given list is kept.
        for (const QString& p : phones) {
            auto c = Contact(p);
            for (const auto& b : s.ABooks)
                for (const auto& own : b->Contacts)
                    if (own->Phon == p) c = own;
            m.Contacts.push_back(c);
        }
    }
};

// The recipients' phones, last two digits each, in mailing order: "1 3 4".
QString Phones(const TMailing& m) {
    QStringList out;
    // right(2).toInt drops the leading zero: "+79000000005" gives "05" and then 5. An empty
    // mailing yields "".
    for (const auto& c : m.Contacts) out << QString::number(c->Phon.right(2).toInt());
    return out.join(u' ');
}

// Node marks in tree order: "x" checked, "-" partially checked, "." unchecked.
QString Marks(const ui::CheckTree* tree) {
    QString out;
    // Count includes the root, so the fixture always gives five characters.
    for (int i = 0; i < tree->Count(); ++i) {
        const Qt::CheckState s = tree->ItemState(tree->Item(i));
        out += s == Qt::Checked ? u'x' : s == Qt::PartiallyChecked ? u'-' : u'.';
    }
    return out;
}

// The user changes a node's mark (as a click or a key on its box does). A mark can only
// change, so one already showing `state` is first set otherwise without telling anyone.
void UserMark(ui::CheckTree* tree, int node, Qt::CheckState state) {
    // Setting a mark to the state it already shows would change nothing. For example, node 1
    // already Checked and asked for Checked is first set Unchecked quietly, and the setCheckState
    // on column 0 then acts as the user's change.
    ui::TreeNode* n = tree->Item(node);
    if (tree->ItemState(n) == state)
        tree->SetItemState(n, state == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    n->setCheckState(0, state);
}

// Click after SetSelected makes the form react as to a mouse click, filling RzListView2 and the
// panel for that node.
void Select(TAConForMForm& f, int node) {
    f.RzCheckTree1->SetSelected(f.RzCheckTree1->Item(node));
    f.RzCheckTree1->Click();
}

// The user ticks or clears row `row` of the list.
void UserCheckRow(ui::ReportList* list, int row, bool on) {
    // Goes through the model with CheckStateRole, as the view does when a box is toggled, so the
    // form's handling of model changes runs.
    auto& model = list->Model();
    model.setData(model.index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// One character per model row, in model order. While a filter is on, only the rows shown are
// counted.
QString RowMarks(const ui::ReportList* list) {
    QString out;
    for (int i = 0; i < list->Model().Count(); ++i)
        out += list->Model().At(i).checked ? u'x' : u'.';
    return out;
}

// Texts of the panel's line labels, in their order.
QStringList PanelTexts(QWidget* panel) {
    QStringList out;
    for (ui::LineLabel* l : ui::LabelLinesOf(panel)) out << l->text();
    return out;
}

using testsupport::Nameless;

// Answers the conditions dialog the panel opens: `fill` sets its controls, then "Готово".
void AnswerConditions(const std::function<void(TSetConditionForMailingForm&)>& fill) {
    // The zero timer fires only once events are processed again, that is, inside the dialog's own
    // loop after it opens. AnswerConditions must therefore be called before the click that opens
    // the dialog. When no conditions dialog is the active modal widget, the timer does nothing.
    QTimer::singleShot(0, [fill] {
        auto* w = qobject_cast<TSetConditionForMailingForm*>(QApplication::activeModalWidget());
        if (!w) return;
        fill(*w);
        w->RzButton1->click();
    });
}

}  // namespace

class MailingDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Five marks per row, one for each tree position.
    void marksFollowTheMailing_data() {
        QTest::addColumn<QStringList>("recipients");
        QTest::addColumn<QString>("marks");  // root, A, G, S, B
        QTest::newRow("none") << QStringList{} << ".....";
        QTest::newRow("all") << QStringList{"+79000000001", "+79000000002", "+79000000003",
                                            "+79000000004", "+79000000005"}
                             << "xxxxx";
        // S alone is complete; G, A and the root are partial through it, and B stays unchecked.
        QTest::newRow("subgroup only") << QStringList{"+79000000004"} << "---x.";
        // The copy of 2 in G counts too: G is partial, A is not complete without 1.
        QTest::newRow("one phone of a group") << QStringList{"+79000000002"} << "---..";
        // B is complete and the root is partial because A has no recipients.
        QTest::newRow("book B only") << QStringList{"+79000000005"} << "-...x";
        // All four of A's phones make A, G and S complete. The root stays partial because 5 is
        // missing.
        QTest::newRow("A entirely")
            << QStringList{"+79000000001", "+79000000002", "+79000000003", "+79000000004"}
            << "-xxx.";
    }
    void marksFollowTheMailing() {
        QFETCH(QStringList, recipients);
        QFETCH(QString, marks);
        Fixture fx;
        fx.Recipients(recipients);
        testsupport::TestShell shell{fx.s, kShell};
        TAConForMForm f(fx.s, shell, &fx.m);
        f.show();
        // Only the fixed end of the title is checked; its prefix is not.
        QCOMPARE(f.windowTitle().endsWith(" ::  Формирование списка контактов для рассылки"), true);
        // Root, A, G, S and B.
        QCOMPARE(f.RzCheckTree1->Count(), 5);
        QCOMPARE(Marks(f.RzCheckTree1), marks);
    }

    void nodeMarkChangesActOnEveryContactBelow_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("node");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("after");  // recipients in mailing order
        QTest::addColumn<QString>("marks");
        // Checking G adds 3, 2 (once, though G holds a copy of it) and 4 from the subgroup.
        QTest::newRow("check group")
            << QStringList{"+79000000001"} << 2 << int(Qt::Checked) << "1 3 2 4"
            << "-xxx.";
        // Checking A from empty adds 1, 2, 3, 4. Phone 2 is added once, although A and G each hold
        // an object for it.
        QTest::newRow("check book keeps one per phone")
            << QStringList{} << 1 << int(Qt::Checked) << "1 2 3 4"
            << "-xxx.";
        // Unchecking A removes 1 and leaves B's 5.
        QTest::newRow("uncheck book")
            << QStringList{"+79000000001", "+79000000005"} << 1 << int(Qt::Unchecked) << "5"
            << "-...x";
        // Partially checking toggles each phone: recipients leave, the others join.
        QTest::newRow("partial group toggles") << QStringList{"+79000000003", "+79000000005"} << 2
                                               << int(Qt::PartiallyChecked) << "5 2 4"
                                               << "---xx";
        // From {2}, toggling every phone makes 1, 3, 4 and 5 join and 2 leave, giving "1 3 4 5". A
        // and G lack 2, so they show partial.
        QTest::newRow("root stands for every book")
            << QStringList{"+79000000002"} << 0 << int(Qt::PartiallyChecked) << "1 3 4 5"
            << "---xx";
        // Checking the root from empty adds every phone in tree order.
        QTest::newRow("check root") << QStringList{} << 0 << int(Qt::Checked) << "1 2 3 4 5"
                                    << "xxxxx";
    }
    void nodeMarkChangesActOnEveryContactBelow() {
        QFETCH(QStringList, before);
        QFETCH(int, node);
        QFETCH(int, state);
        QFETCH(QString, after);
        QFETCH(QString, marks);
        Fixture fx;
        fx.Recipients(before);
        testsupport::TestShell shell{fx.s, kShell};
        TAConForMForm f(fx.s, shell, &fx.m);
        f.show();
        // The state column holds an int, so it is cast back to Qt::CheckState.
        UserMark(f.RzCheckTree1, node, static_cast<Qt::CheckState>(state));
        QCOMPARE(Phones(fx.m), after);
        QCOMPARE(Marks(f.RzCheckTree1), marks);
        // The label must show the mailing's size after the change.
        QCOMPARE(f.RzLabel3->text(), QString("Адресатов в рассылке: %1").arg(fx.m.Contacts.size()));
        // Any mark change by the user must set RecipientsChanged.
        QVERIFY(f.RecipientsChanged());
    }

    void nodeMenuActsAsTheMarks_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("after");
        // Starting from 3 and 5 on G: select-all adds 2 and 4, giving "3 5 2 4"; clearing removes
        // G's 3 and leaves 5; invert removes 3 and adds 2 and 4.
        QTest::newRow("Выделить все") << 0 << "3 5 2 4";
        QTest::newRow("Снять выделение") << 1 << "5";
        QTest::newRow("Инвертировать") << 2 << "5 2 4";
    }
    void nodeMenuActsAsTheMarks() {
        QFETCH(int, command);
        QFETCH(QString, after);
        Fixture fx;
        fx.Recipients({"+79000000003", "+79000000005"});
        testsupport::TestShell shell{fx.s, kShell};
        TAConForMForm f(fx.s, shell, &fx.m);
        f.show();
        // Actions are taken by position, so the command column is the menu order.
        f.RzCheckTree1ContextPopup(f.RzCheckTree1->Item(2), {});  // group G, a mixed node
        f.PopupMenu1->actions().at(command)->trigger();
        // Closes the menu so it does not stay open after the command.
        f.PopupMenu1->close();
        QCOMPARE(Phones(fx.m), after);
    }

    void rowsAddAndRemoveByPhone() {
        Fixture fx;
        fx.Recipients({"+79000000002"});
        testsupport::TestShell shell{fx.s, kShell};
        TAConForMForm f(fx.s, shell, &fx.m);
        f.show();
        Select(f, 2);  // G: 3, 2 (a recipient through the book's copy)
        // G lists 3 and its copy of 2. Row 1 is ticked because phone 2 is a recipient through A's
        // object.
        QCOMPARE(f.RzGroupBox1->title(), QString(" Контакты [2]: "));
        QCOMPARE(RowMarks(f.RzListView2), QString(".x"));
        // Ticking row 0 appends 3 after 2.
        UserCheckRow(f.RzListView2, 0, true);
        QCOMPARE(Phones(fx.m), QString("2 3"));
        // The recipient added is the group's own object.
        QCOMPARE(fx.m.Contacts.back().get(), fx.s.ABooks[0]->Groups[0]->Contacts[0].get());
        // Unticking G's copy of 2 removes phone 2, even though the recipient object was A's. Then
        // only 3 remains, so G and A go partial and S and B stay unchecked.
        UserCheckRow(f.RzListView2, 1, false);
        QCOMPARE(Phones(fx.m), QString("3"));
        QCOMPARE(Marks(f.RzCheckTree1), QString("---.."));
        // Ticking a phone that another list already made a recipient adds nothing.
        Select(f, 1);
        // A's own rows, 1 and 2, are both unticked now.
        QCOMPARE(RowMarks(f.RzListView2), QString(".."));
        // Ticking A's row for 2 makes it a recipient again, after 3.
        UserCheckRow(f.RzListView2, 1, true);
        Select(f, 2);
        // In G, both 3 and the copy of 2 now show ticked.
        QCOMPARE(RowMarks(f.RzListView2), QString("xx"));
        UserCheckRow(f.RzListView2, 1, true);  // already on: no change
        QCOMPARE(Phones(fx.m), QString("3 2"));
        // Sorting rebuilds the rows; their marks still follow the mailing.
        Select(f, 1);
        // The first click on column 0 puts +79000000002 before +79000000001, reversing A's two
        // rows.
        f.RzListView2ColumnClick(0);
        QCOMPARE(f.RzListView2->Model().At(0).caption, QString("+79000000002"));
        // The marks follow the phones after the reorder: 2 is a recipient, 1 is not.
        QCOMPARE(RowMarks(f.RzListView2), QString("x."));
    }

    // The button is found by object name: RzButton3 selects all, RzButton4 selects none, RzButton5
    // inverts.
    void listButtonsActOnTheShownRows_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("rows");  // marks of the shown rows afterwards
        const QStringList one3{"+79000000001", "+79000000003"};
        const QStringList one3two{"+79000000001", "+79000000003", "+79000000002"};
        // Book A's own list shows 1 and 2; 3 is a recipient through the group and stays.
        QTest::newRow("select all") << one3 << "RzButton3"
                                    << ""
                                    << "1 3 2"
                                    << "xx";
        // Select-none removes 1; 3 is not in A's own list and stays.
        QTest::newRow("select none") << one3 << "RzButton4"
                                     << ""
                                     << "3"
                                     << "..";
        // Invert removes 1 and adds 2.
        QTest::newRow("invert") << one3 << "RzButton5"
                                << ""
                                << "3 2"
                                << ".x";
        // With the filter on only the row found (2, Петров) counts.
        QTest::newRow("select all filtered") << one3 << "RzButton3"
                                             << "петр"
                                             << "1 3 2"
                                             << "x";
        // Only the shown 2 is removed; the hidden 1 stays a recipient.
        QTest::newRow("select none filtered") << one3two << "RzButton4"
                                              << "петр"
                                              << "1 3"
                                              << ".";
        // Invert acts on the shown row only, so 2 leaves and 1 stays.
        QTest::newRow("invert filtered") << one3two << "RzButton5"
                                         << "петр"
                                         << "1 3"
                                         << ".";
    }
    void listButtonsActOnTheShownRows() {
        QFETCH(QStringList, before);
        QFETCH(QString, button);
        QFETCH(QString, filter);
        QFETCH(QString, after);
        QFETCH(QString, rows);
        Fixture fx;
        fx.Recipients(before);
        testsupport::TestShell shell{fx.s, kShell};
        TAConForMForm f(fx.s, shell, &fx.m);
        f.show();
        Select(f, 1);
        // An empty filter skips filtering. When filtering, the title count of 1 confirms that one
        // row is shown.
        if (!filter.isEmpty()) {
            f.SearchRow->SearchBox()->setText(filter);
            f.SearchRow->FilterButton()->click();
            QCOMPARE(f.RzGroupBox1->title(), QString(" Контакты [1]: "));
        }
        // The data's button column must hold the control's objectName for findChild to find it.
        f.findChild<QPushButton*>(button)->click();
        QCOMPARE(Phones(fx.m), after);
        QCOMPARE(RowMarks(f.RzListView2), rows);
    }

    // The arrow keys in the tree show the node they land on, so the list buttons act on the
    // list of the highlighted node; a right click does the same.
    void selectingANodeAnyWayShowsIt() {
        Fixture fx;
        testsupport::TestShell shell{fx.s, kShell};
        TAConForMForm f(fx.s, shell, &fx.m);
        f.show();
        // Waiting for exposure lets the key press reach the tree.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.RzCheckTree1->setFocus();
        // Down from the start of the tree lands on node 1 (A), whose list has 2 contacts.
        QTest::keyClick(f.RzCheckTree1, Qt::Key_Down);
        QCOMPARE(f.RzCheckTree1->Selected(), f.RzCheckTree1->Item(1));
        QCOMPARE(f.RzGroupBox1->title(), QString(" Контакты [2]: "));
        // Select-all acts on A's list just reached by the key, adding 1 and 2.
        f.RzButton3->click();
        QCOMPARE(Phones(fx.m), QString("1 2"));
        // Queued before the request: it closes the menu once events are processed after the
        // request opens it, so the run goes on.
        QTimer::singleShot(0, f.PopupMenu1, [&] { f.PopupMenu1->close(); });
        // The signal is emitted directly at the centre of B's row instead of sending mouse events.
        emit f.RzCheckTree1->customContextMenuRequested(
            f.RzCheckTree1->visualItemRect(f.RzCheckTree1->Item(4)).center());
        // B's list has one contact, and the panel now names B.
        QCOMPARE(f.RzGroupBox1->title(), QString(" Контакты [1]: "));
        QVERIFY(PanelTexts(f.RzPanel2).contains("B"));
    }

    // The search row's and the sort's progress panels go over the dialog, not over the main
    // window behind it.
    void searchRowPanelsGoOverTheDialog() {
        Fixture fx;
        testsupport::TestShell shell{fx.s, kShell};
        // The wrapper records each progress-panel caption in f.panels.
        testsupport::WithPanelCaptions<TAConForMForm> f(fx.s, shell, &fx.m);
        f.show();
        Select(f, 1);
        f.SearchRow->SearchBox()->setText("ива");
        f.SearchRow->FilterButton()->click();
        // The second click on the filter button is what records "Загрузка данных ..." after
        // "Фильтрация списка ...".
        f.SearchRow->FilterButton()->click();
        f.RzListView2ColumnClick(0);
        QCOMPARE(f.panels, (QStringList{"Пожалуйста, подождите ...", "Фильтрация списка ...",
                                        "Загрузка данных ...", "Сортировка списка ..."}));
        // The form must be enabled again once the panels are gone.
        QVERIFY(f.isEnabled());
    }

    void infoPanelCountsRecipients() {
        Fixture fx;
        fx.Recipients({"+79000000001", "+79000000004"});
        testsupport::TestShell shell{fx.s, kShell};
        TAConForMForm f(fx.s, shell, &fx.m);
        f.show();
        // A counts 1, 2, 3, the copy of 2, and 4: five entries, of which 1 and 4 are recipients. B
        // has 5 with no recipients.
        QCOMPARE(PanelTexts(f.RzPanel2), (QStringList{"A (5 / 2)", "B (1 / 0)"}));
        Select(f, 1);
        // G covers 3, its 2 and S's 4, so 3 entries with one recipient, 4.
        QVERIFY(PanelTexts(f.RzPanel2).contains("G (3 / 1)"));
        UserMark(f.RzCheckTree1, 2, Qt::Checked);
        // Checking G makes 3 and 2 recipients as well, so 3 of 3.
        QVERIFY(PanelTexts(f.RzPanel2).contains("G (3 / 3)"));
        // A group line opens that group.
        for (ui::LineLabel* l : ui::LabelLinesOf(f.RzPanel2))
            if (l->text() == "G (3 / 3)") emit l->clicked();
        // Clicking the line selects G in the tree and loads G's two rows.
        QCOMPARE(f.RzCheckTree1->Selected(), f.RzCheckTree1->Item(2));
        QCOMPARE(f.RzGroupBox1->title(), QString(" Контакты [2]: "));
    }

    void closingTellsThePagesOnlyAfterAChange() {
        // The first pass closes without a change and the second after checking B. Only the second
        // must emit mailingsChanged.
        for (const bool change : {false, true}) {
            Fixture fx;
            testsupport::TestShell shell{fx.s, kShell};
            QSignalSpy spy(&shell.Events(), &ui::ShellEvents::mailingsChanged);
            TAConForMForm f(fx.s, shell, &fx.m);
            f.show();
            if (change) UserMark(f.RzCheckTree1, 4, Qt::Checked);
            f.RzButton1->click();
            QCOMPARE(spy.count(), change ? 1 : 0);
            QVERIFY(!f.isVisible());
        }
        Fixture fx;
        testsupport::TestShell shell{fx.s, kShell};
        TAConForMForm f(fx.s, shell, &fx.m);
        f.show();
        // RzButton2 closes the dialog and asks the shell to open the contacts page, which
        // shell.opened records.
        f.RzButton2->click();
        QVERIFY(!f.isVisible());
        QCOMPARE(shell.opened, QList<int>{ui::kContacts});
    }

    void conditionsWrittenInOrder_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("names");  // surname, first name, patronymic
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QString>("caption");
        // The names are surname, first name, patronymic, written to the edits RzEdit6, RzEdit1,
        // RzEdit2. The lines come out ds first, then ln, fn, mn. kSet writes the date as
        // dd.MM.yyyy hh:mm:ss, kNow writes 2, kAsInContacts writes 0.
        QTest::newRow("set at 9:05")
            << int(TSetConditionForMailingForm::kSet) << QStringList{"", "", ""}
            << QStringList{"ds=05.03.2026 09:05:00"} << "Отправка: 05.03.2026 09:05:00";
        // " Иван " is written trimmed as "ln=Иван".
        QTest::newRow("now with names")
            << int(TSetConditionForMailingForm::kNow) << QStringList{" Иван ", "Пётр", "Ильич"}
            << QStringList{"ds=2", "ln=Иван", "fn=Пётр", "mn=Ильич"} << "Отправка: сейчас";
        // A first name of only a space is left out, like an empty one.
        QTest::newRow("birth date, patronymic only")
            << int(TSetConditionForMailingForm::kAsInContacts) << QStringList{"", " ", "вна"}
            << QStringList{"ds=0", "mn=вна"} << "Отправка: как в контактах";
    }
    void conditionsWrittenInOrder() {
        QFETCH(int, choice);
        QFETCH(QStringList, names);
        QFETCH(QStringList, filters);
        QFETCH(QString, caption);
        TSession s;
        testsupport::TestShell shell{s, kShell};
        TMailing m;
        ConditionsBox box(s, shell, nullptr);
        box.SetMailing(&m);
        QSignalSpy spy(&box, &ConditionsBox::filtersChanged);
        AnswerConditions([&](TSetConditionForMailingForm& d) {
            d.RzComboBox1->setCurrentIndex(choice);
            // The date edit is enabled only for kSet.
            QCOMPARE(d.RzDateTimeEdit1->isEnabled(), choice == TSetConditionForMailingForm::kSet);
            // Date and time are set in every row, but only kSet writes them.
            d.RzDateTimeEdit1->setDate(QDate(2026, 3, 5));
            d.RzDateTimeEdit2->setTime(QTime(9, 5));
            d.RzEdit6->setText(names[0]);
            d.RzEdit1->setText(names[1]);
            d.RzEdit2->setText(names[2]);
        });
        // The answer queued above handles the dialog this click opens.
        box.RzCheckBox5->click();  // checking opens the dialog at once
        QCOMPARE(m.Filters.Lines(), filters);
        QCOMPARE(box.RzPanel17->text(), caption);
        // mid(10) drops "Отправка: ", so the tooltip repeats the same date text. Lines are
        // separated by "\n\r".
        QVERIFY(box.RzPanel17->toolTip().startsWith("Дата отправки: " + caption.mid(10) +
                                                    "\n\rДругие условия: \n\r"));
        // One finished dialog emits filtersChanged once.
        QCOMPARE(spy.count(), 1);
    }

    void reopeningShowsTheStoredConditions() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        TMailing m;
        m.Filters.Add("ds=05.03.2026 09:05:00");
        m.Filters.Add("ln=Иванов");
        m.Filters.Add("mn=ич");
        ConditionsBox box(s, shell, nullptr);
        box.SetMailing(&m);
        // A mailing with filters makes the box checked.
        QVERIFY(box.Checked());
        QCOMPARE(box.RzPanel17->text(), QString("Отправка: 05.03.2026 09:05:00"));
        // Each stored name line appears under the other conditions with its Russian label; fn is
        // absent, so it has no line.
        QCOMPARE(box.RzPanel17->toolTip(),
                 QString("Дата отправки: 05.03.2026 09:05:00\n\rДругие условия: \n\r"
                         "Фамилия = Иванов\n\rОтчество = ич\n\r"));
        int choice = -1;
        QDateTime picked;
        QStringList boxes;
        QStringList colours;
        AnswerConditions([&](TSetConditionForMailingForm& d) {
            // Reads the dialog as it opens, then "Готово" writes it back.
            choice = d.Choice();
            picked = QDateTime(d.RzDateTimeEdit1->date(), d.RzDateTimeEdit2->time());
            boxes = {d.RzEdit6->text(), d.RzEdit1->text(), d.RzEdit2->text()};
            colours = {d.RzEdit6->styleSheet(), d.RzEdit1->styleSheet(), d.RzLabel4->styleSheet(),
                       d.RzLabel5->styleSheet()};
        });
        // While the box is checked, a click on the panel opens the dialog.
        box.RzPanel17Click();
        QCOMPARE(choice, int(TSetConditionForMailingForm::kSet));
        QCOMPARE(picked, QDateTime(QDate(2026, 3, 5), QTime(9, 5)));
        QCOMPARE(boxes, (QStringList{"Иванов", "", "ич"}));
        // The stored surname's edit and RzLabel4 are styled #008000; the empty first name's edit
        // and RzLabel5 are not.
        QVERIFY(colours[0].contains("#008000") && colours[2].contains("#008000"));
        QVERIFY(!colours[1].contains("#008000") && !colours[3].contains("#008000"));
        // Closing without edits writes back the same lines in the same order.
        QCOMPARE(m.Filters.Lines(), (QStringList{"ds=05.03.2026 09:05:00", "ln=Иванов", "mn=ич"}));
        // The keyboard opens it too; "сейчас" now.
        AnswerConditions([](TSetConditionForMailingForm& d) {
            d.RzComboBox1->setCurrentIndex(TSetConditionForMailingForm::kNow);
        });
        QTest::keyClick(box.RzPanel17, Qt::Key_Space);
        // kNow replaces only the ds line with 2; the name lines stay.
        QCOMPARE(m.Filters.Lines(), (QStringList{"ds=2", "ln=Иванов", "mn=ич"}));
    }

    void uncheckingEmptiesFilters() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        TMailing m;
        m.Filters.Add("ds=0");
        TMailing other;
        ConditionsBox box(s, shell, nullptr);
        // Choosing a mailing sets the box without opening the dialog.
        box.SetMailing(&other);
        QVERIFY(!box.Checked());
        QCOMPARE(box.RzPanel17->text(), QString("... когда"));
        box.SetMailing(&m);
        QVERIFY(box.Checked());
        QSignalSpy spy(&box, &ConditionsBox::filtersChanged);
        // Unchecking empties the filters, emits once and leaves the plain arrow cursor on the
        // panel.
        box.RzCheckBox5->click();
        QVERIFY(m.Filters.IsEmpty());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(box.RzPanel17->cursor().shape(), Qt::ArrowCursor);
        // The panel does nothing while the box is unchecked.
        box.RzPanel17Click();
        QVERIFY(m.Filters.IsEmpty());
    }

    void everyReachableControlIsNamed() {
        Fixture fx;
        testsupport::TestShell shell{fx.s, kShell};
        TAConForMForm f(fx.s, shell, &fx.m);
        f.show();
        // Nameless lists controls that have no accessible name; none are expected.
        QCOMPARE(Nameless(f), QStringList());
        ConditionsBox box(fx.s, shell, nullptr);
        box.SetMailing(&fx.m);
        box.show();
        QCOMPARE(Nameless(box), QStringList());
        // The conditions dialog is shown directly so its own controls are checked too. Its name
        // keeps the leading space.
        box.Form()->show();
        QCOMPARE(Nameless(*box.Form()), QStringList());
        QCOMPARE(box.Form()->accessibleName(), QString(" Условия отправки"));
    }

    void newMailingResetsTheDialog() {
        TSession s;
        testsupport::TestShell shell{s, kShell};
        TMailing m;
        m.Filters.Add("ds=0");
        m.Filters.Add("fn=Анна");
        ConditionsBox box(s, shell, nullptr);
        box.SetMailing(&m);
        auto* d = box.Form();
        // Setting M and calling FormActivate loads the dialog as when it opens: ds=0 selects
        // kAsInContacts and fn fills RzEdit1.
        d->M = &m;
        d->FormActivate();
        QCOMPARE(d->Choice(), int(TSetConditionForMailingForm::kAsInContacts));
        QCOMPARE(d->RzEdit1->text(), QString("Анна"));
        // The reset clears the panel caption and tooltip and returns the dialog to kNow, with
        // empty names and a disabled date edit.
        box.ResetForNewMailing();
        QCOMPARE(box.RzPanel17->text(), QString("... когда"));
        QCOMPARE(box.RzPanel17->toolTip(), QString());
        QCOMPARE(d->Choice(), int(TSetConditionForMailingForm::kNow));
        QCOMPARE(d->RzEdit1->text(), QString());
        QVERIFY(!d->RzDateTimeEdit1->isEnabled());
    }
};

QTEST_MAIN(MailingDialogsTest)
#include "MailingDialogsTest.moc"
