#pragma once
// A tree whose nodes carry a tri-state mark (Qt::Unchecked, Qt::PartiallyChecked,
// Qt::Checked). A click on a node's box checks it, or unchecks a checked one. With cascading
// on (the default) a user's change carries down to every descendant, and every ancestor then
// shows Checked when all its children are, Unchecked when none is, PartiallyChecked
// otherwise. Marks set by code (SetItemState) never cascade and never emit stateChange, so a
// window can recompute every mark from its data in response to a user's change. A screen
// reader's "Toggle" on a node turns its mark as the Space key does (CheckCellAccessible.h).
// Main thread only.
#include "ui/TreeView.h"

namespace ui {

class CheckTree : public TreeView {
    Q_OBJECT
public:
    explicit CheckTree(QWidget* parent = nullptr);

    Qt::CheckState ItemState(const TreeNode* node) const;
    void SetItemState(TreeNode* node, Qt::CheckState state);
    void SetCascadeChecks(bool on) { cascade_ = on; }
    bool CascadeChecks() const { return cascade_; }
    // Gives every ancestor of `node` the state its children imply.
    void UpdateParentStates(TreeNode* node);

signals:
    // The user changed the node's mark (after cascading).
    void stateChange(ui::TreeNode* node, Qt::CheckState state);

protected:
    TreeNode* NewNode() const override;

private:
    friend class CheckNode;
    void UserChanged(TreeNode* node);
    void SetSubtree(TreeNode* node, Qt::CheckState state);
    bool cascade_ = true;
    int quiet_ = 0;  // > 0 while code sets marks
};

}  // namespace ui
