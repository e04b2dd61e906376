/*
 * Keeps tri-state marks on tree nodes and tells a user's change from one made by code. Each node
 * made by NewNode reports a changed column-0 mark to UserChanged while the tree's quiet_ counter
 * is zero. SetItemState, the cascade in UserChanged and UpdateParentStates raise that counter
 * around their own writes, so the marks they set neither report back nor recurse. UserChanged sets
 * the subtree first, then the ancestors, and emits stateChange last.
 */
#include "ui/CheckTree.h"

#include "ui/CheckCellAccessible.h"

namespace ui {

// A node that tells its tree when its mark changed from outside the tree's own code (a
// click or a key on its box).
class CheckNode : public TreeNode {
public:
    CheckNode() {
        setFlags(flags() | Qt::ItemIsUserCheckable);
        setCheckState(0, Qt::Unchecked);
    }
    void setData(int column, int role, const QVariant& value) override {
        const bool mark = role == Qt::CheckStateRole && column == 0;
        // The old mark is read before the write, so rewriting the same value, or writing another
        // role or column, reports nothing.
        const QVariant before = mark ? data(0, role) : QVariant();
        TreeNode::setData(column, role, value);
        if (!mark || before == data(0, role)) return;
        // treeWidget() is null while the node is outside a tree, as when its constructor sets the
        // first mark, so such writes report nothing.
        if (auto* tree = qobject_cast<CheckTree*>(treeWidget()); tree && tree->quiet_ == 0)
            tree->UserChanged(this);
    }
};

CheckTree::CheckTree(QWidget* parent) : TreeView(parent) { ToggleChecksForAccessibility(this); }

TreeNode* CheckTree::NewNode() const {
    auto* node = new CheckNode;
    return node;
}

Qt::CheckState CheckTree::ItemState(const TreeNode* node) const {
    return node ? node->checkState(0) : Qt::Unchecked;
}

void CheckTree::SetItemState(TreeNode* node, Qt::CheckState state) {
    if (!node) return;
    ++quiet_;
    node->setCheckState(0, state);
    --quiet_;
}

void CheckTree::SetSubtree(TreeNode* node, Qt::CheckState state) {
    for (int k = 0; k < node->Count(); ++k) {
        TreeNode* child = node->Item(k);
        child->setCheckState(0, state);
        SetSubtree(child, state);
    }
}

void CheckTree::UpdateParentStates(TreeNode* node) {
    ++quiet_;
    for (TreeNode* p = node ? node->Parent() : nullptr; p; p = p->Parent()) {
        int checked = 0;
        int unchecked = 0;
        for (int k = 0; k < p->Count(); ++k) {
            const Qt::CheckState s = p->Item(k)->checkState(0);
            if (s == Qt::Checked) ++checked;
            if (s == Qt::Unchecked) ++unchecked;
        }
        // Example: children Checked, Checked, Unchecked give PartiallyChecked; a single
        // PartiallyChecked child keeps both counts below Count(), which also gives
        // PartiallyChecked.
        p->setCheckState(0, checked == p->Count()     ? Qt::Checked
                            : unchecked == p->Count() ? Qt::Unchecked
                                                      : Qt::PartiallyChecked);
    }
    --quiet_;
}

void CheckTree::UserChanged(TreeNode* node) {
    const Qt::CheckState state = node->checkState(0);
    if (cascade_) {
        ++quiet_;
        if (state != Qt::PartiallyChecked) SetSubtree(node, state);
        --quiet_;
        UpdateParentStates(node);
    }
    emit stateChange(node, state);
}

}  // namespace ui
