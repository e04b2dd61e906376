#pragma once
// The "Контакты" section of the main window (page TabSheet2): the address book tree
// RzTreeView2 on the left and the section's lists and panels on the right.
//
// Owns the contacts-list menu PopupMenu1, the address-book tree menu PopupMenu5, the add menu
// PopupMenu2 and the contact commands of the main menu (address book, group and contact
// "Создать", import, export, backup), which it offers to the main window. Refreshes its tree
// when contacts change.
#include <QMenu>

#include "ui/SectionPage.h"
#include "ui/Shell.h"
#include "ui/TreeView.h"

class TSession;

class ContactsPage : public ui::SectionPage {
    Q_OBJECT
public:
    ContactsPage(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    ui::TreeView* RzTreeView2() const { return tree_; }
    // The area right of the tree, for the contact list and the information panel.
    QWidget* ContentArea() const { return content_; }
    QMenu* PopupMenu1() const { return listMenu_; }
    QMenu* PopupMenu2() const { return addMenu_; }
    QMenu* PopupMenu5() const { return treeMenu_; }

    // The click action of the group lines of the contact information panels: selects every
    // node of the contacts tree whose text equals `text`, in tree order, running the tree's
    // click action for each; the last one stays selected. None: nothing happens.
    void LabelClick(const QString& text);

private:
    void BuildMenus();
    void FillContactsTree();

    TSession& session_;
    ui::Shell& shell_;
    ui::TreeView* tree_ = nullptr;
    QWidget* content_ = nullptr;
    QMenu* listMenu_ = nullptr;
    QMenu* addMenu_ = nullptr;
    QMenu* treeMenu_ = nullptr;
};
