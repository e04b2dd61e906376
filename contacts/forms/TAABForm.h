#pragma once
// The address book dialog: creates a book (tag -1) or edits one (tag = its position in
// ABooks). "Готово" refuses an empty or taken name with a message and stays open; on success
// the contacts tree is rebuilt and the dialog closes.
//
// For the contacts section:
//   TAABForm::Create(session, shell, RzTreeView2, window)        // "Создать" address book
//   TAABForm::Edit(session, shell, book, RzTreeView2, window)    // edit the selected book
// Both show the dialog modally and return QDialog::Accepted when the book was saved. They emit
// no event; the caller tells other pages (ShellEvents::contactsChanged) when it wants to.
#include <memory>

#include "contacts/forms/NameDialog.h"

class TABook;
class TSession;

namespace ui {
class TreeView;
}

class TAABForm : public contactforms::NameDialog {
    Q_OBJECT
public:
    TAABForm(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);
    ~TAABForm() override;

    static int Create(TSession& session, ui::Shell& shell, ui::TreeView* tree, QWidget* parent);
    static int Edit(TSession& session, ui::Shell& shell, TABook& book, ui::TreeView* tree,
                    QWidget* parent);

    // The book edited; in create mode made by FormActivate and owned by the form until saved.
    TABook* A1 = nullptr;
    // The contacts tree rebuilt after a save (may be null).
    ui::TreeView* Tree = nullptr;

    void RzButton1Click() override;

protected:
    void FormActivate() override;

private:
    TSession& session_;
    std::unique_ptr<TABook> created_;
};
