#pragma once
// The group dialog: creates a group (tag -1) under a book (A1) or a group (G1), or edits one
// (G2; tag = its position among its parent's groups). Names are unique among one parent's
// groups. On success the parent's (or the group's) node of the contacts tree is brought up to
// date and the dialog closes.
//
// For the contacts section:
//   TAGForm::Create(session, shell, book, nullptr, RzTreeView2, window)  // group of a book
//   TAGForm::Create(session, shell, nullptr, group, RzTreeView2, window) // subgroup
//   TAGForm::Edit(session, shell, group, RzTreeView2, window)            // edit a group
// Modal; QDialog::Accepted when the group was saved. No event is emitted.
#include <memory>

#include "contacts/forms/NameDialog.h"

class TABook;
class TGroup;
class TSession;

namespace ui {
class TreeView;
}

class TAGForm : public contactforms::NameDialog {
    Q_OBJECT
public:
    TAGForm(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);
    ~TAGForm() override;

    static int Create(TSession& session, ui::Shell& shell, TABook* book, TGroup* group,
                      ui::TreeView* tree, QWidget* parent);
    static int Edit(TSession& session, ui::Shell& shell, TGroup& group, ui::TreeView* tree,
                    QWidget* parent);

    TABook* A1 = nullptr;  // parent book of a new top-level group
    TGroup* G1 = nullptr;  // parent group of a new subgroup
    TGroup* G2 = nullptr;  // the group edited; in create mode made by FormActivate
    ui::TreeView* Tree = nullptr;

    void RzButton1Click() override;

protected:
    void FormActivate() override;

private:
    TSession& session_;
    std::unique_ptr<TGroup> created_;
};
