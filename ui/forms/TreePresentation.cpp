/*
 * Builds the address-book and mailing trees from the session's model objects and keeps their node
 * texts current. The session overloads add a root, then call the book, group or mailing overload
 * for each entry. Those add one node and let AddGroupNodes walk the group hierarchy beneath it.
 * UpdateChildren patches an existing node's children by position, and RefreshNodeTexts retitles
 * book and group nodes in one pass. Each node stores a pointer to the model object it shows.
 */
#include "ui/forms/TreePresentation.h"

#include "contacts/Presentation.h"
#include "model/GroupWalk.h"
#include "model/TSession.h"
#include "ui/IconList.h"

namespace presentation {

namespace {

QString CountedText(const QString& name, int count) { return contacts::NodeText(name, count); }

// Adds a node with the group icon for every group of `groups` and below, under `parent`, in
// the hierarchy's order. The walk keeps its own stack, so a deep hierarchy read from a file
// cannot exhaust the call stack.
template <class Tree, class TextOf>
void AddGroupNodes(Tree* tree, ui::TreeNode* parent, const GroupList& groups, TextOf textOf) {
    // The stack starts at the given parent. The first callback pushes each new group node and the
    // second pops it, so parents.back() is the node of the group's parent, provided ForEachGroup
    // calls the second callback once a group's subgroups are done.
    std::vector<ui::TreeNode*> parents{parent};
    model::ForEachGroup(
        groups,
        [&](TGroup& g) {
            ui::TreeNode* node = tree->AddChild(parents.back(), textOf(g), &g);
            node->SetImageIndex(ui::icons::Group);
            parents.push_back(node);
        },
        [&](const TGroup&) { parents.pop_back(); });
}

QString GroupCountedText(const TGroup& g) { return CountedText(g.Name, g.getContactsCount()); }

template <class Owner, class Children>
int UpdateChildren(Owner& owner, const Children& children, ui::TreeView* LT, bool isBook) {
    if (!LT) return -1;
    ui::TreeNode* node = LT->FindData(&owner);
    if (!node) return LT->Count();
    if (!isBook) node->SetText(contacts::NodeText(owner));
    // k counts only non-null groups, so a null entry does not take a child position. Example:
    // groups {A, null, B} under a node with one child: A retitles child 0; B has k = 1 and Count()
    // 1 < 2, so it is added as child 1.
    int k = 0;
    for (const auto& g : children) {
        if (!g) continue;
        if (node->Count() < k + 1) {
            LT->AddChild(node, contacts::NodeText(*g), g.get())->SetImageIndex(ui::icons::Group);
        } else {
            ui::TreeNode* child = node->Item(k);
            child->SetText(contacts::NodeText(*g));
            // On the group path, existing children keep whatever icon they had.
            if (isBook) child->SetImageIndex(ui::icons::Group);
        }
        ++k;
    }
    node->Expand();
    return node->AbsoluteIndex();
}

}  // namespace

ui::TreeNode* AddToTreeView(TGroup& group, ui::TreeView* Tree, ui::TreeNode* pN) {
    ui::TreeNode* node = Tree->AddChild(pN, GroupCountedText(group), &group);
    AddGroupNodes(Tree, node, group.SubGroups, GroupCountedText);
    return node;
}

ui::TreeNode* AddToTreeView(TABook& book, ui::TreeView* Tree, ui::TreeNode* pN) {
    ui::TreeNode* node = Tree->AddChild(pN, CountedText(book.Name, book.getContactsCount()), &book);
    AddGroupNodes(Tree, node, book.Groups, GroupCountedText);
    return node;
}

ui::TreeNode* AddToTreeView(TMailing& mailing, ui::TreeView* Tree, ui::TreeNode* pN) {
    ui::TreeNode* node = Tree->AddChild(
        pN, CountedText(mailing.Name, static_cast<int>(mailing.Contacts.size())), &mailing);
    // An empty SEMail is the only test, so a mailing with no e-mail text is shown as SMS.
    node->SetImageIndex(mailing.SEMail.isEmpty() ? ui::icons::SmsMailing : ui::icons::EmailMailing);
    return node;
}

ui::TreeNode* AddToTreeView(TSession& session, ui::TreeView* Tree, int F) {
    Tree->Clear();
    ui::TreeNode* root = nullptr;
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
    // After FullExpand, Item(1) is the root's first child in absolute order. When F is neither 1
    // nor 2 the tree stays empty, no node is selected, root stays null and Click still fires.
    if (Tree->Count() > 1)
        Tree->SetSelected(Tree->Item(1));
    else if (Tree->Count() == 1)
        Tree->SetSelected(Tree->Item(0));
    Tree->Click();
    return root;
}

ui::TreeNode* AddToRzCheckTree(TGroup& group, ui::CheckTree* Tree, ui::TreeNode* pN, int /*F*/,
                               TMailing* /*M*/) {
    ui::TreeNode* node = Tree->AddChild(pN, contacts::NodeText(group), &group);
    AddGroupNodes(Tree, node, group.SubGroups, [](const TGroup& g) { return contacts::NodeText(g); });
    return node;
}

ui::TreeNode* AddToRzCheckTree(TABook& book, ui::CheckTree* Tree, ui::TreeNode* pN, int /*F*/,
                               TMailing* /*M*/) {
    ui::TreeNode* node = Tree->AddChild(pN, contacts::NodeText(book), &book);
    AddGroupNodes(Tree, node, book.Groups, [](const TGroup& g) { return contacts::NodeText(g); });
    return node;
}

ui::TreeNode* AddToRzCheckTree(TSession& session, ui::CheckTree* Tree, ui::TreeNode* pN, int F,
                               TMailing* M) {
    // With no tree, pN comes back unchanged and no click fires.
    if (!Tree) return pN;
    if (F == 1) {
        ui::TreeNode* root = Tree->AddChild(
            nullptr,
            CountedText(QStringLiteral("Адресные книги"), static_cast<int>(session.ABooks.size())),
            &session);
        root->SetImageIndex(ui::icons::AddressBook);
        ui::TreeNode* last = nullptr;
        for (auto& book : session.ABooks) {
            if (!book) continue;
            // The book overload ignores F and M, so passing 1 or 0 here changes no node.
            last = AddToRzCheckTree(*book, Tree, root, M ? 1 : 0, M);
            last->SetImageIndex(ui::icons::AddressBook);
        }
        // Only the last non-null book is expanded, with true as the argument.
        if (last) last->Expand(true);
    } else if (F == 2) {
        Tree->AddChild(
            nullptr,
            CountedText(QStringLiteral("Рассылки"), static_cast<int>(session.Mailings.size())),
            &session);
    }
    // The tree is not cleared, so the last top-level item may come from an earlier call. pN is
    // used only when the tree has no top-level items.
    ui::TreeNode* top =
        Tree->topLevelItemCount() > 0
            ? static_cast<ui::TreeNode*>(Tree->topLevelItem(Tree->topLevelItemCount() - 1))
            : pN;
    if (top) {
        top->Expand();
        Tree->SetSelected(top);
    }
    Tree->Click();
    return top;
}

int UpdateInTree(TABook& book, ui::TreeView* LT) {
    return UpdateChildren(book, book.Groups, LT, true);
}

int UpdateInTree(TGroup& group, ui::TreeView* LT) {
    return UpdateChildren(group, group.SubGroups, LT, false);
}

void RefreshNodeTexts(ui::TreeView* Tree) {
    if (!Tree) return;
    // Pre-order walk without absolute-position lookups, so a refresh costs one pass.
    std::vector<ui::TreeNode*> stack;
    for (int i = Tree->topLevelItemCount() - 1; i >= 0; --i)
        stack.push_back(static_cast<ui::TreeNode*>(Tree->topLevelItem(i)));
    // The first node popped is the first top-level item, and its text is left as it is.
    bool first = true;
    while (!stack.empty()) {
        ui::TreeNode* node = stack.back();
        stack.pop_back();
        if (!first) {
            // Nodes carrying neither a book nor a group, such as mailings, keep their text.
            if (TABook* b = node->Data().As<TABook>())
                node->SetText(contacts::NodeText(*b));
            else if (TGroup* g = node->Data().As<TGroup>())
                node->SetText(contacts::NodeText(*g));
        }
        first = false;
        // Children are pushed in reverse so that Item(0) pops first and the walk stays in
        // pre-order.
        for (int k = node->Count() - 1; k >= 0; --k) stack.push_back(node->Item(k));
    }
}

}  // namespace presentation
