#pragma once
// How the model appears in the tree role: the address book tree (books, groups, subgroups)
// and the mailings tree. Node texts are Name (recursive contact count) for books and groups
// and Name (recipient count) for mailings; every node carries its model object, the roots
// carry none. Main thread; the trees refer to objects the session owns.
#include "ui/CheckTree.h"
#include "ui/TreeView.h"

class TABook;
class TGroup;
class TMailing;
class TSession;

namespace presentation {

// Rebuilds the whole tree: F = 1 address books under "Адресные книги (n)" (icon 41, groups
// 42); F = 2 mailings under "Рассылки (n)" (icon 47; 48 an SMS mailing, 63 an e-mail one).
// Expands every level, selects the first book or mailing (the root when there is none) and
// fires the tree's click action. Returns the root.
ui::TreeNode* AddToTreeView(TSession& session, ui::TreeView* Tree, int F);
// Adds a book (or group) with its groups (subgroups, recursively, icon 42) as the last child
// of pN; the caller sets the book node's icon. Returns the new node.
ui::TreeNode* AddToTreeView(TABook& book, ui::TreeView* Tree, ui::TreeNode* pN);
ui::TreeNode* AddToTreeView(TGroup& group, ui::TreeView* Tree, ui::TreeNode* pN);
ui::TreeNode* AddToTreeView(TMailing& mailing, ui::TreeView* Tree, ui::TreeNode* pN);

// Fills a check tree (the recipient form) without clearing it. F = 1: "Адресные книги (n)"
// carrying the session (icon 41), every book under it (F = 1 and M when a mailing is given,
// else F = 0), the last book expanded at every level; F = 2: one node "Рассылки (n)" carrying
// the session. The last top-level node is then expanded and selected and the click action
// fires. Check marks are not set here. Returns the last top-level node.
ui::TreeNode* AddToRzCheckTree(TSession& session, ui::CheckTree* Tree, ui::TreeNode* pN, int F,
                               TMailing* M);
// The same nodes and texts as AddToTreeView (groups icon 42); F and M do not change them.
ui::TreeNode* AddToRzCheckTree(TABook& book, ui::CheckTree* Tree, ui::TreeNode* pN, int F,
                               TMailing* M);
ui::TreeNode* AddToRzCheckTree(TGroup& group, ui::CheckTree* Tree, ui::TreeNode* pN, int F,
                               TMailing* M);

// Brings the children of the object's node (the first node carrying it) up to date after a
// group was added or renamed: the k-th group (subgroup) takes the k-th child, added with icon
// 42 when missing, else retitled (a book also sets that child's icon to 42). A group also
// retitles its own node. New groups are expected at the end of the list. Expands the node.
// Returns its absolute position, the number of nodes when no node carries the object, or -1.
int UpdateInTree(TABook& book, ui::TreeView* LT);
int UpdateInTree(TGroup& group, ui::TreeView* LT);

// Sets every book and group node (absolute position 1 on) to its current node text.
void RefreshNodeTexts(ui::TreeView* Tree);

}  // namespace presentation
