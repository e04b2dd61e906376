/*
 * Builds a tree view's contents from the session: either the address books with their nested
 * groups, or the mailings. Each node is labelled with a name and a count in parentheses and
 * carries a pointer to its model object. The session overload clears the tree, adds the root and
 * calls the book or mailing overloads, which recurse through groups and subgroups; it then expands
 * the tree, selects a node and fires its click.
 */
#include "contacts/forms/TreePresentation.h"

#include "model/TSession.h"
#include "ui/IconList.h"

namespace presentation {

namespace {

// For example, "Friends" with 12 gives "Friends (12)".
QString CountedText(const QString& name, int count) {
    return name + QStringLiteral(" (") + QString::number(count) + u')';
}

}  // namespace

ui::TreeNode* AddToTreeView(TGroup& group, ui::TreeView* Tree, ui::TreeNode* pN) {
    ui::TreeNode* node =
        Tree->AddChild(pN, CountedText(group.Name, group.getContactsCount()), &group);
    // Subgroups are added depth first, each as the last child of this group's node.
    for (auto& sub : group.SubGroups) {
        ui::TreeNode* child = AddToTreeView(*sub, Tree, node);
        child->SetImageIndex(ui::icons::Group);
    }
    return node;
}

ui::TreeNode* AddToTreeView(TABook& book, ui::TreeView* Tree, ui::TreeNode* pN) {
    ui::TreeNode* node = Tree->AddChild(pN, CountedText(book.Name, book.getContactsCount()), &book);
    for (auto& group : book.Groups) {
        ui::TreeNode* child = AddToTreeView(*group, Tree, node);
        child->SetImageIndex(ui::icons::Group);
    }
    return node;
}

ui::TreeNode* AddToTreeView(TMailing& mailing, ui::TreeView* Tree, ui::TreeNode* pN) {
    ui::TreeNode* node = Tree->AddChild(
        pN, CountedText(mailing.Name, static_cast<int>(mailing.Contacts.size())), &mailing);
    // A mailing with an empty SEMail gets the SMS icon; any other gets the e-mail icon.
    node->SetImageIndex(mailing.SEMail.isEmpty() ? ui::icons::SmsMailing : ui::icons::EmailMailing);
    return node;
}

ui::TreeNode* AddToTreeView(TSession& session, ui::TreeView* Tree, int F) {
    Tree->Clear();
    ui::TreeNode* root = nullptr;
    // Any F other than 1 or 2 leaves the tree empty and returns null.
    if (F == 1) {
        root = Tree->AddChild(nullptr, CountedText(QStringLiteral("Адресные книги"),
                                                   static_cast<int>(session.ABooks.size())));
        root->SetImageIndex(ui::icons::AddressBook);
        for (auto& book : session.ABooks)
            AddToTreeView(*book, Tree, root)->SetImageIndex(ui::icons::AddressBook);
    } else if (F == 2) {
        root = Tree->AddChild(nullptr, CountedText(QStringLiteral("Рассылки"),
                                                   static_cast<int>(session.Mailings.size())));
        root->SetImageIndex(ui::icons::MailingsRoot);
        for (auto& mailing : session.Mailings) AddToTreeView(*mailing, Tree, root);
    }
    Tree->FullExpand();
    // Item(1) is taken as the first node under the root. A tree with only the root selects the
    // root, and an empty tree selects nothing but is still clicked.
    if (Tree->Count() > 1)
        Tree->SetSelected(Tree->Item(1));
    else if (Tree->Count() == 1)
        Tree->SetSelected(Tree->Item(0));
    Tree->Click();
    return root;
}

}  // namespace presentation
