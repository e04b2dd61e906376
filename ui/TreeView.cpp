/*
 * Wraps QTreeWidget so every item is a TreeNode with a text, an icon slot in the shared icon list
 * and an attached object. Lookups by position (Count, Item, AbsoluteIndex) and by attached object
 * walk the whole tree in the iterator's depth-first pre-order. They therefore agree with each
 * other and take time proportional to the tree's size. Selecting goes through
 * TreeView::SetSelected, which replaces the selection and scrolls to the node. The widget's click,
 * selection and context-menu signals are re-emitted as the view's own signals.
 */
#include "ui/TreeView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidgetItemIterator>

#include "ui/ContextMenuKeys.h"
#include "ui/IconList.h"

namespace ui {

void TreeNode::SetImageIndex(int slot) {
    imageIndex_ = slot;
    setIcon(0, IconList::Shared().Icon(slot));
}

int TreeNode::Level() const {
    int level = 0;
    // Counts ancestors: a top-level node is level 0 and its children are level 1.
    for (const QTreeWidgetItem* p = parent(); p; p = p->parent()) ++level;
    return level;
}

int TreeNode::AbsoluteIndex() const {
    const QTreeWidget* tree = treeWidget();
    if (!tree) return -1;
    int i = 0;
    // Uses the same pre-order as Item, collapsed branches included, so Item(AbsoluteIndex())
    // returns this node. A node outside any tree gives -1.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it, ++i)
        if (*it == this) return i;
    return -1;
}

void TreeNode::Expand(bool recurse) {
    setExpanded(true);
    if (recurse)
        for (int k = 0; k < childCount(); ++k) Item(k)->Expand(true);
}

void TreeNode::Collapse(bool recurse) {
    setExpanded(false);
    if (recurse)
        for (int k = 0; k < childCount(); ++k) Item(k)->Collapse(true);
}

void TreeNode::SetSelected(bool on) {
    // Selecting through the tree clears other selections and scrolls to the node. Deselecting, or
    // a node outside any tree, only changes the node's own flag.
    if (auto* tree = static_cast<TreeView*>(treeWidget()); tree && on)
        tree->SetSelected(this);
    else
        setSelected(on);
}

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->setStretchLastSection(true);
    connect(this, &QTreeWidget::itemClicked, this, [this] { emit clickAction(); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { emit dblClickAction(); });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { emit selectionChange(); });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The node under the cursor is selected before the signal, so handlers using Selected()
        // see it. A request over empty space emits nothing.
        if (TreeNode* node = NodeAt(pos)) {
            SetSelected(node);
            emit nodeContextMenu(node, pos);
        }
    });
}

TreeNode* TreeView::AddChild(TreeNode* parent, const QString& text, Attached data) {
    TreeNode* node = NewNode();
    node->SetText(text);
    node->SetData(data);
    if (parent)
        parent->addChild(node);
    else
        addTopLevelItem(node);
    return node;
}

int TreeView::Count() const {
    int n = 0;
    for (QTreeWidgetItemIterator it(const_cast<TreeView*>(this)); *it; ++it) ++n;
    return n;
}

TreeNode* TreeView::Item(int i) const {
    if (i < 0) return nullptr;
    for (QTreeWidgetItemIterator it(const_cast<TreeView*>(this)); *it; ++it)
        if (i-- == 0) return static_cast<TreeNode*>(*it);
    return nullptr;
}

TreeNode* TreeView::FindData(const void* object) const {
    for (QTreeWidgetItemIterator it(const_cast<TreeView*>(this)); *it; ++it) {
        auto* node = static_cast<TreeNode*>(*it);
        // The first match in pre-order wins, so a duplicated object finds its topmost, earliest
        // node.
        if (node->Data() == object) return node;
    }
    return nullptr;
}

void TreeView::Clear() { clear(); }

// Deleting the item detaches it from the tree and deletes its children with it.
void TreeView::Delete(TreeNode* node) { delete node; }

TreeNode* TreeView::Selected() const {
    const QList<QTreeWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? nullptr : static_cast<TreeNode*>(sel.first());
}

void TreeView::SetSelected(TreeNode* node) {
    if (!node) {
        clearSelection();
        return;
    }
    setCurrentItem(node, 0, QItemSelectionModel::ClearAndSelect);
    scrollToItem(node);
}

TreeNode* TreeView::NodeAt(const QPoint& viewportPos) const {
    return static_cast<TreeNode*>(itemAt(viewportPos));
}

void TreeView::keyPressEvent(QKeyEvent* e) {
    // The event starts ignored so a keyDown handler can consume the key by accepting it. Only an
    // unconsumed key reaches the menu-key check and the default handling.
    e->ignore();
    emit keyDown(e);
    if (e->isAccepted()) return;
    if (IsContextMenuKey(e)) {
        e->accept();
        RequestContextMenuAtCurrent(this);
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

bool TreeView::event(QEvent* e) {
    // TakeKeyboardContextMenu sees each event first; the tree handles only the events for which it
    // returns false.
    return TakeKeyboardContextMenu(this, e) || QTreeWidget::event(e);
}

}  // namespace ui
