/*
 * Runs the group dialog in one of two modes picked by the tag: Create sets the parent book or
 * group and tag -1, while Edit sets the group to edit and its position among its siblings; both
 * then run the dialog modally. FormActivate fills the texts for that mode, and in create mode it
 * makes the new group, held in created_ until CreateGroup is given it. RzButton1Click saves
 * through the contacts helpers, warns and stays open on failure, and otherwise refreshes one tree
 * node and closes.
 */
#include "contacts/forms/TAGForm.h"

#include "contacts/EditForms.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/forms/TreePresentation.h"

TAGForm::TAGForm(TSession& session, ui::Shell& shell, QWidget* parent)
    : NameDialog(shell, parent), session_(session) {
    setObjectName(QStringLiteral("AGForm"));
}

TAGForm::~TAGForm() = default;

int TAGForm::Create(TSession& session, ui::Shell& shell, TABook* book, TGroup* group,
                    ui::TreeView* tree, QWidget* parent) {
    TAGForm f(session, shell, parent);
    f.A1 = book;
    f.G1 = group;
    f.Tree = tree;
    f.SetTag(-1);
    return f.exec();
}

int TAGForm::Edit(TSession& session, ui::Shell& shell, TGroup& group, ui::TreeView* tree,
                  QWidget* parent) {
    TAGForm f(session, shell, parent);
    f.G2 = &group;
    f.Tree = tree;
    // The tag stays 0 when the group has no parent list or is not found in it; otherwise it is the
    // group's index there, so the third sibling gets tag 2.
    int tag = 0;
    if (const GroupList* siblings = contacts::ParentListOf(session, group))
        for (std::size_t i = 0; i < siblings->size(); ++i)
            if ((*siblings)[i].get() == &group) tag = static_cast<int>(i);
    f.SetTag(tag);
    return f.exec();
}

void TAGForm::FormActivate() {
    if (Tag() == -1) {
        // The group is made here, so G2 is set before the button can be pressed; a click before
        // activation finds G2 null and does nothing.
        created_ = std::make_unique<TGroup>();
        G2 = created_.get();
        SetCaption(QStringLiteral("Создание новой группы"));
        RzLabel1->setText(QStringLiteral("Создание группы"));
        RzLabel2->setText(QStringLiteral("Введите имя и описание новой группы."));
        RzEdit1->setText(contacts::ProposedGroupName(A1, G1));
    } else {
        SetCaption(QStringLiteral("Редактирование группы"));
        RzLabel1->setText(QStringLiteral("Редактирование группы"));
        RzLabel2->setText(QStringLiteral("Измените имя или описание группы."));
        if (G2) {
            RzEdit1->setText(G2->Name);
            RzMemo2->setPlainText(G2->Info);
        }
    }
    RzEdit1->setFocus();
}

void TAGForm::RzButton1Click() {
    if (!G2) return;
    contacts::SaveOutcome r;
    if (Tag() == -1) {
        r = contacts::CreateGroup(A1, G1, created_, RzEdit1->text(), RzMemo2->toPlainText());
    } else {
        // The sibling list is looked up again at save time; without one nothing is saved and the
        // dialog stays open.
        GroupList* siblings = contacts::ParentListOf(session_, *G2);
        if (!siblings) return;
        r = contacts::EditGroup(*siblings, *G2, RzEdit1->text(), RzMemo2->toPlainText());
    }
    if (!r.saved) {
        Warn(r.message, r.picture);
        if (r.focusName) RzEdit1->setFocus();
        return;
    }
    // After an edit the edited group's node is refreshed; after a create it is the parent's node:
    // the group if there is one, else the book.
    if (Tree) {
        if (Tag() != -1)
            presentation::UpdateInTree(*G2, Tree);
        else if (G1)
            presentation::UpdateInTree(*G1, Tree);
        else if (A1)
            presentation::UpdateInTree(*A1, Tree);
    }
    accept();
}
