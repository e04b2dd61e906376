#pragma once
// How the model appears in the tree role: the address book tree (books, groups, subgroups)
// and the mailings tree. Node texts are Name (recursive contact count) for books and groups
// and Name (recipient count) for mailings; every node carries its model object, the roots
// carry none. Main thread; the trees refer to objects the session owns.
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

}  // namespace presentation
