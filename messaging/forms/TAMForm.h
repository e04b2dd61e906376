#pragma once
// The mailing name dialog: creates a mailing (tag -1, M1 null on entry) or renames M1. A new
// mailing is named "Рассылка " + the current date-time text and may be an e-mail mailing when
// the session has an e-mail address. "Готово" stores the trimmed name (empty is accepted),
// appends a new mailing to TSession::Mailings and closes; the caller rebuilds its tree.
// Enter in the name box acts as "Готово", Esc as "Отмена". Main thread only.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>

#include "ui/forms/EditDialog.h"

class TMailing;
class TSession;

class TAMForm : public sharedforms::EditDialog {
    Q_OBJECT
public:
    // M1 null: a new mailing; otherwise the mailing to rename.
    TAMForm(TSession& session, ui::Shell& shell, TMailing* M1, QWidget* parent = nullptr);
    ~TAMForm() override;

    // The mailing being edited; after FormActivate in create mode the fresh one, which the
    // session owns once "Готово" was pressed.
    TMailing* M1 = nullptr;

    QLabel* RzLabel1 = nullptr;              // heading
    QLabel* RzLabel2 = nullptr;              // prompt
    QLineEdit* RzEdit1 = nullptr;            // the name
    QRadioButton* RzRadioButton1 = nullptr;  // "СМС рассылка"
    QRadioButton* RzRadioButton2 = nullptr;  // "E-Mail рассылка"

    void RzButton1Click() override;

protected:
    void FormActivate() override;

private:
    TSession& session_;
    std::unique_ptr<TMailing> created_;
};
