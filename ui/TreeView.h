#pragma once
// A tree of nodes with a text, an icon slot of il1 and one attached object; nodes are found by
// absolute position (pre-order: the first top-level node is 0, then its children depth
// first, then the next top-level node). The click action (clickAction) fires on a click on a
// node and when Click() is called, so code can run it after selecting a node.
// Main thread only. Nodes are owned by the tree; Clear() destroys them.
//
//   ui::TreeNode* root = RzTreeView2->AddChild(nullptr, "Адресные книги (1)");
//   root->SetImageIndex(ui::icons::AddressBook);
//   ui::TreeNode* book = RzTreeView2->AddChild(root, "Клиенты (12)", book_ptr);
//   RzTreeView2->FullExpand();
//   RzTreeView2->SetSelected(RzTreeView2->Item(1));
//   RzTreeView2->Click();
#include <QKeyEvent>
#include <QTreeWidget>

#include "ui/Attached.h"

namespace ui {

class TreeView;

class TreeNode : public QTreeWidgetItem {
public:
    TreeNode() = default;

    QString Text() const { return text(0); }
    void SetText(const QString& s) { setText(0, s); }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int slot);
    Attached Data() const { return data_; }
    void SetData(Attached d) { data_ = d; }

    TreeNode* Parent() const { return static_cast<TreeNode*>(parent()); }
    int Count() const { return childCount(); }
    TreeNode* Item(int k) const { return static_cast<TreeNode*>(child(k)); }
    bool HasChildren() const { return childCount() > 0; }
    // 0 for a top-level node.
    int Level() const;
    // Position in pre-order over the whole tree.
    int AbsoluteIndex() const;

    void Expand(bool recurse = false);
    void Collapse(bool recurse = false);
    bool Expanded() const { return isExpanded(); }
    bool Selected() const { return isSelected(); }
    void SetSelected(bool on);

    // Tri-state mark of a check tree (CheckTree.h); Qt::Unchecked in a plain tree.
    Qt::CheckState State() const { return checkState(0); }

private:
    int imageIndex_ = -1;
    Attached data_;
};

class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);

    // Adds a node as the last child of `parent` (a top-level node when parent is null).
    TreeNode* AddChild(TreeNode* parent, const QString& text, Attached data = {});
    // Every node, at every level.
    int Count() const;
    // The node at absolute position i, or null.
    TreeNode* Item(int i) const;
    // The first node (by absolute position) that carries the object, or null.
    TreeNode* FindData(const void* object) const;
    // Removes and destroys every node.
    void Clear();
    // Removes and destroys one node with its children.
    void Delete(TreeNode* node);

    TreeNode* Selected() const;
    // Selects the node alone and makes it current (null: nothing selected).
    void SetSelected(TreeNode* node);
    void FullExpand() { expandAll(); }
    void FullCollapse() { collapseAll(); }

    // Fires the click action.
    void Click() { emit clickAction(); }

    // The node under a point of the viewport (context menus), or null.
    TreeNode* NodeAt(const QPoint& viewportPos) const;

signals:
    // A click on a node (after it was selected), or Click().
    void clickAction();
    // The selected node changed, whatever changed it: a click, the keyboard, a right click,
    // code, the accessibility bridge. A window whose commands act on the selected node runs
    // its click action on this, so what it shows is always what its commands act on.
    void selectionChange();
    void dblClickAction();
    // The user asked for the context menu on a node (it is selected first); viewport point.
    // A right click asks for the node under the pointer; the menu key and Shift+F10 for the
    // current node, the menu opening at it.
    void nodeContextMenu(ui::TreeNode* node, const QPoint& pos);
    // Every key pressed while the tree has the focus, before the tree handles it;
    // a handler that calls e->accept() keeps the tree from handling the key (Space, Delete...).
    void keyDown(QKeyEvent* e);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    // The node object AddChild creates (a check tree makes checkable ones).
    virtual TreeNode* NewNode() const { return new TreeNode; }
};

}  // namespace ui
