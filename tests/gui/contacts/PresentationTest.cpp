// Books, groups and contacts placed into trees, lists and information panels, and brought up
// to date after the model changed.
#include <QSignalSpy>
#include <QtTest>

#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "ui/LabelLines.h"
#include "ui/forms/InfoPresentation.h"
#include "ui/forms/ListPresentation.h"
#include "ui/forms/TreePresentation.h"

namespace {

using testsupport::AddBook;
using testsupport::AddGroup;
using testsupport::Contact;

// Collects the text of every line label that ui::LabelLinesOf finds in the panel, in the order it
// returns them, so a whole panel can be compared as one list.
QStringList Texts(QWidget* panel) {
    QStringList t;
    for (ui::LineLabel* l : ui::LabelLinesOf(panel)) t << l->text();
    return t;
}

// Reads each row's caption by index, in list order, so the rows can be compared whatever their
// checked state.
QStringList Captions(ui::ReportList& list) {
    QStringList c;
    for (int i = 0; i < list.Items().Count(); ++i) c << list.Items()[i].Caption();
    return c;
}

}  // namespace

// Each slot builds its own session and widgets, so no state carries over from one slot to the
// next.
class PresentationTest : public QObject {
    Q_OBJECT
private slots:
    void emptySessionTreeSelectsTheRoot() {
        TSession session;
        ui::TreeView tree;
        // The spy is made before AddToTreeView so that the click emitted while the tree is filled
        // is counted.
        QSignalSpy clicks(&tree, &ui::TreeView::clickAction);
        presentation::AddToTreeView(session, &tree, 1);
        QCOMPARE(tree.Count(), 1);
        QCOMPARE(tree.Item(0)->Text(), QString("Адресные книги (0)"));
        QCOMPARE(tree.Selected(), tree.Item(0));
        QCOMPARE(clicks.count(), 1);
    }

    // The book's count of 12 includes contacts held only in its group; node 1 is the book and node
    // 2 is the group.
    void bookWithContactsOnlyInGroups() {
        TSession session;
        TABook* book = AddBook(session, "Клиенты");
        TGroup* g = AddGroup(book->Groups, "Опт");
        for (int i = 0; i < 12; ++i) g->Contacts.push_back(Contact(QString("+7900000%1").arg(i)));
        ui::TreeView tree;
        presentation::AddToTreeView(session, &tree, 1);
        QCOMPARE(tree.Item(1)->Text(), QString("Клиенты (12)"));
        QCOMPARE(tree.Item(2)->ImageIndex(), 42);
        ui::ReportList list;
        // A leftover row shows that ShowInfoInList empties the list even when the book itself has
        // nothing to list.
        list.Items().Add("старая", {});
        QCOMPARE(presentation::ShowInfoInList(*book, &list, 2), 0);
        QCOMPARE(list.Items().Count(), 0);
        QCOMPARE(presentation::ShowInfoInList(*g, &list, 2), 0);
        QCOMPARE(list.Items().Count(), 12);
        QCOMPARE(list.Items()[0].Data().As<TContact>(), g->Contacts[0].get());
    }

    // Both books go into one list through repeated calls. The twin in book Б repeats a phone
    // already shown from А, so its row is skipped and the row keeps А's unchecked contact, even
    // though the twin's Field_1 is true.
    void checkListShowsEachPhoneOnceFirstOccurrenceWins() {
        TSession session;
        TABook* a = AddBook(session, "А");
        TABook* b = AddBook(session, "Б");
        a->Contacts.push_back(Contact("+79000000001"));
        AddGroup(a->Groups, "г")->Contacts.push_back(Contact("+79000000002"));
        auto twin = Contact("+79000000001");
        twin->Field_1 = true;
        b->Contacts.push_back(twin);
        auto other = Contact("+79000000003");
        other->Field_1 = true;
        b->Contacts.push_back(other);
        ui::ReportList list;
        list.SetCheckBoxes(true);
        for (auto& book : session.ABooks) presentation::ShowInfoInCheckListV2(*book, &list, 2);
        QCOMPARE(Captions(list), (QStringList{"+79000000001", "+79000000002", "+79000000003"}));
        QCOMPARE(list.Items()[0].Checked(), false);
        QCOMPARE(list.Items()[0].Data().As<TContact>(), a->Contacts[0].get());
        // The third row comes from Б's own contact, whose Field_1 is true, so it is checked.
        QCOMPARE(list.Items()[2].Checked(), true);
    }

    // With tag 0 the row shows the phone as its caption and the last name in sub-item 0. After
    // SetTag(1) the same row shows the e-mail instead. Row index 5 does not exist, so the call
    // returns -1.
    void updateInListRewritesPhoneOrEmailRow() {
        auto c = Contact("+79000000001", "Петров");
        ui::ReportList list;
        presentation::AddToList(*c, &list, 2);
        c->Phon = "+79000000009";
        c->LName = "Сидоров";
        c->EMail = "не определен";
        QCOMPARE(presentation::UpdateInList(*c, &list, 0), 0);
        QCOMPARE(list.Items()[0].Caption(), QString("+79000000009"));
        QCOMPARE(list.Items()[0].SubItem(0), QString("Сидоров"));
        list.SetTag(1);
        presentation::UpdateInList(*c, &list, 0);
        QCOMPARE(list.Items()[0].Caption(), QString("не определен"));
        QCOMPARE(list.Items()[0].ImageIndex(), 4);
        QCOMPARE(presentation::UpdateInList(*c, &list, 5), -1);
    }

    void updateInTreeAddsAndRetitlesChildren() {
        TSession session;
        TABook* book = AddBook(session, "Книга");
        TGroup* g = AddGroup(book->Groups, "Старое");
        ui::TreeView tree;
        presentation::AddToTreeView(session, &tree, 1);
        g->Name = "Новое";
        g->Contacts.push_back(Contact("+79000000001"));
        TGroup* added = AddGroup(book->Groups, "Добавлена");
        // The update returns the book's node index. It retitles the existing group and places the
        // new group right after it, but it leaves the book's own text alone until RefreshNodeTexts
        // recounts it from 0 to 1.
        QCOMPARE(presentation::UpdateInTree(*book, &tree), 1);
        QCOMPARE(tree.Item(1)->Text(), QString("Книга (0)"));  // the book keeps its own text
        QCOMPARE(tree.Item(2)->Text(), QString("Новое (1)"));
        QCOMPARE(tree.Item(3)->Text(), QString("Добавлена (0)"));
        QCOMPARE(tree.Item(3)->Data().As<TGroup>(), added);
        AddGroup(added->SubGroups, "Под");
        QCOMPARE(presentation::UpdateInTree(*added, &tree), 3);
        QCOMPARE(tree.Item(4)->Text(), QString("Под (0)"));
        // A group that belongs to no book is not in the tree, so the result is tree.Count().
        TGroup stray;
        QCOMPARE(presentation::UpdateInTree(stray, &tree), tree.Count());
        presentation::RefreshNodeTexts(&tree);
        QCOMPARE(tree.Item(1)->Text(), QString("Книга (1)"));
    }

    void infoPanelOfBookAndItsUpdate() {
        TSession session;
        TABook* book = AddBook(session, "Друзья");
        book->Contacts.push_back(Contact("+79000000001"));
        ui::InfoPanel panel;
        panel.resize(300, 400);
        QString clicked;
        // The action is set before ShowInfo, so the group line built later by UpdateInfo calls it
        // when clicked.
        presentation::SetGroupLineAction(&panel, [&](const QString& t) { clicked = t; });
        presentation::ShowInfo(*book, &panel, 5, 10, 0, nullptr);
        QCOMPARE(Texts(&panel), (QStringList{"Имя адресной книги: ", "Друзья", "Контактов: ", "1",
                                             "Группы: ", "сведений нет"}));
        const auto lines = ui::LabelLinesOf(&panel);
        QCOMPARE(lines[3]->y(), lines[2]->y());  // the count beside its heading
        // The top argument of 5 becomes the first line's y.
        QCOMPARE(lines[0]->y(), 5);

        book->Name = "Коллеги";
        AddGroup(book->Groups, "Отдел")->Contacts.push_back(Contact("+79000000002"));
        // This is read before UpdateInfo, so the group line can be checked to take the
        // placeholder's place.
        const int placeholderTop = lines[5]->y();
        presentation::UpdateInfo(*book, &panel, 0, nullptr);
        QCOMPARE(Texts(&panel), (QStringList{"Имя адресной книги: ", "Коллеги", "Контактов: ", "2",
                                             "Группы: ", "Отдел (1)"}));
        ui::LineLabel* group = ui::LabelLinesOf(&panel).last();
        QCOMPARE(group->y(), placeholderTop);
        QCOMPARE(group->x(), 15);
        QCOMPARE(group->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(group, Qt::LeftButton);
        QCOMPARE(clicked, QString("Отдел (1)"));
    }

    void checkTreeForRecipients() {
        TSession session;
        AddBook(session, "А");
        TABook* b = AddBook(session, "Б");
        AddGroup(AddGroup(b->Groups, "г")->SubGroups, "п");
        ui::CheckTree tree;
        QSignalSpy clicks(&tree, &ui::TreeView::clickAction);
        // Mode 1 returns the root node, whose data is the session and whose text counts both
        // books. Nodes 3 and 4 are the group and subgroup under the last book, and both are
        // expanded.
        ui::TreeNode* top = presentation::AddToRzCheckTree(session, &tree, nullptr, 1, nullptr);
        QCOMPARE(top->Text(), QString("Адресные книги (2)"));
        QCOMPARE(top->Data().As<TSession>(), &session);
        QVERIFY(tree.Item(3)->Expanded());  // the last book, at every level
        QVERIFY(tree.Item(4)->Expanded());
        QCOMPARE(tree.Item(4)->ImageIndex(), 42);
        QCOMPARE(tree.Selected(), top);
        QCOMPARE(clicks.count(), 1);
        // Mode 2 appends a mailings node at the end and selects it.
        presentation::AddToRzCheckTree(session, &tree, nullptr, 2, nullptr);
        QCOMPARE(tree.Item(tree.Count() - 1)->Text(), QString("Рассылки (0)"));
        QCOMPARE(tree.Selected(), tree.Item(tree.Count() - 1));
    }
};

// QTEST_MAIN supplies the main function that creates the application and runs every slot.
QTEST_MAIN(PresentationTest)
#include "PresentationTest.moc"
