#pragma once
// The "Контакты" section of the main window (page TabSheet2): the address book tree
// RzTreeView2 on the left and the section's lists and panels on the right.
#include "ui/TreeView.h"

#include "ui/SectionPage.h"

class TSession;

class ContactsPage : public ui::SectionPage {
public:
    explicit ContactsPage(TSession& session, QWidget* parent = nullptr);

    ui::TreeView* RzTreeView2() const { return tree_; }
    // The area right of the tree, for the contact list and the information panel.
    QWidget* ContentArea() const { return content_; }

private:
    TSession& session_;
    ui::TreeView* tree_ = nullptr;
    QWidget* content_ = nullptr;
};
