// Trees: nodes with objects, absolute positions, selection and the click action; check trees
// with tri-state marks.
#include <QSignalSpy>
#include <QtTest>

#include "model/TABook.h"
#include "model/TGroup.h"
#include "ui/CheckTree.h"
#include "ui/IconList.h"
#include "ui/TreeView.h"

using ui::TreeNode;

// Each private slot is a separate QtTest case that builds its own tree on the stack, so no nodes,
// selection or signal spies carry over from one case to the next.
class TreeViewTest : public QObject {
    Q_OBJECT
private slots:
    // Absolute positions follow pre-order across all roots: a node is numbered before its
    // children, and a subtree is finished before its next sibling. Here that gives root 0, b1 1, g
    // 2 (b1's child), b2 3 (root's second child) and the second root 4.
    void absolutePositionsArePreOrder() {
        ui::TreeView tree;
        TABook book1, book2;
        TGroup group;
        TreeNode* root = tree.AddChild(nullptr, "Адресные книги (2)");
        root->SetImageIndex(ui::icons::AddressBook);
        TreeNode* b1 = tree.AddChild(root, "Клиенты (3)", &book1);
        TreeNode* g = tree.AddChild(b1, "VIP (1)", &group);
        TreeNode* b2 = tree.AddChild(root, "Партнеры (0)", &book2);
        TreeNode* second = tree.AddChild(nullptr, "Второй корень");

        QCOMPARE(tree.Count(), 5);
        QCOMPARE(root->AbsoluteIndex(), 0);
        QCOMPARE(b1->AbsoluteIndex(), 1);
        QCOMPARE(g->AbsoluteIndex(), 2);
        QCOMPARE(b2->AbsoluteIndex(), 3);
        QCOMPARE(second->AbsoluteIndex(), 4);
        // Item(i) must invert AbsoluteIndex at every position, and an index outside 0..Count()-1
        // in either direction gives null.
        for (int i = 0; i < 5; ++i) QCOMPARE(tree.Item(i)->AbsoluteIndex(), i);
        QVERIFY(!tree.Item(5));
        QVERIFY(!tree.Item(-1));
        // Level counts from 0 at a root, so g, which sits under root and then b1, is at level 2.
        QCOMPARE(g->Level(), 2);
        QCOMPARE(g->Parent(), b1);
        QCOMPARE(root->Count(), 2);
        QCOMPARE(root->Item(1), b2);

        // As<T>() yields the object only when it has type T, so the group node gives null for
        // TABook. A node made without an object reports null data.
        QCOMPARE(b1->Data().As<TABook>(), &book1);
        QVERIFY(!g->Data().As<TABook>());
        QCOMPARE(g->Data().As<TGroup>(), &group);
        QVERIFY(root->Data().IsNull());
        QCOMPARE(tree.FindData(&book2), b2);
        // FindData for an object that no node carries gives null.
        QVERIFY(!tree.FindData(&tree));
        // The icon in column 0 must be the shared icon list's entry for the index set above,
        // compared by cache key so the very same icon is used.
        QCOMPARE(root->ImageIndex(), 41);
        QCOMPARE(root->icon(0).cacheKey(),
                 ui::IconList::Shared().Icon(ui::icons::AddressBook).cacheKey());

        // Deleting b1 takes its child g with it, so the count drops from 5 to 3 and b2 moves from
        // position 3 to 1.
        tree.Delete(b1);
        QCOMPARE(tree.Count(), 3);
        QCOMPARE(b2->AbsoluteIndex(), 1);
        tree.Clear();
        QCOMPARE(tree.Count(), 0);
    }

    // Expand() opens only the node itself, Expand(true) opens its descendants too, and
    // FullCollapse/FullExpand act on the whole tree.
    void expandSelectAndClickAction() {
        ui::TreeView tree;
        TreeNode* root = tree.AddChild(nullptr, "Рассылки (2)");
        TreeNode* a = tree.AddChild(root, "a");
        TreeNode* a1 = tree.AddChild(a, "a1");
        tree.AddChild(root, "b");
        root->Expand();
        QVERIFY(root->Expanded());
        QVERIFY(!a->Expanded());
        root->Collapse();
        root->Expand(true);
        QVERIFY(a->Expanded());
        tree.FullCollapse();
        QVERIFY(!root->Expanded());
        tree.FullExpand();
        QVERIFY(a->Expanded());

        // clickAction is counted for both the programmatic Click() and a real mouse click on a
        // row.
        QSignalSpy click(&tree, &ui::TreeView::clickAction);
        // Item(1) is a, because under pre-order root is 0 and its first child is 1.
        tree.SetSelected(tree.Item(1));
        QCOMPARE(tree.Selected(), a);
        QVERIFY(a->Selected());
        tree.Click();
        QCOMPARE(click.count(), 1);
        // The tree keeps a single selection: selecting a1 through the node takes the selection
        // away from a.
        a1->SetSelected(true);
        QCOMPARE(tree.Selected(), a1);
        QVERIFY(!a->Selected());

        // A real mouse click needs a shown, exposed widget, so that visualItemRect returns the
        // row's on-screen geometry.
        tree.resize(200, 200);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        const QRect r = tree.visualItemRect(root);
        // Clicking the centre of root's row both moves the selection to root and emits clickAction
        // a second time.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(click.count(), 2);
        QCOMPARE(tree.Selected(), root);
        tree.SetSelected(nullptr);
        QVERIFY(!tree.Selected());
    }

    // Marks that a user sets through setCheckState cascade down and up, with one stateChange per
    // change carrying the changed node. Marks set through SetItemState are stored exactly as
    // given.
    void checkTreeCascadesUserMarks() {
        ui::CheckTree tree;
        TreeNode* root = tree.AddChild(nullptr, "Адресные книги (1)");
        TreeNode* book = tree.AddChild(root, "Клиенты");
        TreeNode* g1 = tree.AddChild(book, "g1");
        TreeNode* g2 = tree.AddChild(book, "g2");
        TreeNode* g21 = tree.AddChild(g2, "g21");
        tree.FullExpand();
        QCOMPARE(tree.ItemState(g1), Qt::Unchecked);
        QSignalSpy spy(&tree, &ui::CheckTree::stateChange);

        // A user checks one leaf: every ancestor turns partial.
        g1->setCheckState(0, Qt::Checked);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].value<TreeNode*>(), g1);
        // Only one of book's two children (g1) is checked, so book becomes partial, and root,
        // whose only child is partial, becomes partial too.
        QCOMPARE(tree.ItemState(book), Qt::PartiallyChecked);
        QCOMPARE(tree.ItemState(root), Qt::PartiallyChecked);

        // Checking the group carries down; with all children checked the book is checked.
        g2->setCheckState(0, Qt::Checked);
        // Checking g2 carries down to g21. With g1 and g2 both checked, book becomes checked, and
        // so does root, whose only child is book.
        QCOMPARE(tree.ItemState(g21), Qt::Checked);
        QCOMPARE(tree.ItemState(book), Qt::Checked);
        QCOMPARE(tree.ItemState(root), Qt::Checked);

        // Unchecking the root clears everything below.
        root->setCheckState(0, Qt::Unchecked);
        for (TreeNode* n : {book, g1, g2, g21}) QCOMPARE(tree.ItemState(n), Qt::Unchecked);
        // Three user changes give three signals in all: one per change, not one per node the
        // cascade touched.
        QCOMPARE(spy.count(), 3);

        // Code sets marks as they are: no cascade, no signal.
        tree.SetItemState(book, Qt::PartiallyChecked);
        tree.SetItemState(g1, Qt::Checked);
        QCOMPARE(tree.ItemState(book), Qt::PartiallyChecked);
        QCOMPARE(tree.ItemState(g2), Qt::Unchecked);
        QCOMPARE(spy.count(), 3);
        // UpdateParentStates(g21) recomputes upward from g21. g2's only child is unchecked, so g2
        // stays unchecked, and book stays partial because g1 is checked while g2 is not.
        tree.UpdateParentStates(g21);
        QCOMPARE(tree.ItemState(g2), Qt::Unchecked);
        QCOMPARE(tree.ItemState(book), Qt::PartiallyChecked);
    }

    // A click on a partial box moves it to checked, not to unchecked, and that checked state
    // cascades down to the children.
    void checkTreeClickOnThePartialBoxChecks() {
        ui::CheckTree tree;
        TreeNode* root = tree.AddChild(nullptr, "root");
        TreeNode* leaf = tree.AddChild(root, "leaf");
        tree.AddChild(root, "other");
        tree.FullExpand();
        tree.SetItemState(root, Qt::PartiallyChecked);
        tree.resize(200, 200);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QSignalSpy spy(&tree, &ui::CheckTree::stateChange);
        const QRect r = tree.visualItemRect(root);
        // The box sits at the start of the row, before the icon and the text.
        QStyleOptionViewItem opt;
        // The box is located with the tree's own style and the row rectangle, so the click lands
        // on the indicator wherever the style draws it.
        opt.initFrom(&tree);
        opt.rect = r;
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, &tree);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, box.center());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(tree.ItemState(root), Qt::Checked);
        QCOMPARE(tree.ItemState(leaf), Qt::Checked);

        // With cascading off, a user change affects only its own node (root stays checked) but
        // still emits stateChange, which makes the count 2.
        tree.SetCascadeChecks(false);
        leaf->setCheckState(0, Qt::Unchecked);
        QCOMPARE(tree.ItemState(root), Qt::Checked);
        QCOMPARE(spy.count(), 2);
    }
};

QTEST_MAIN(TreeViewTest)
#include "TreeViewTest.moc"
