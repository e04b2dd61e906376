#pragma once
// The dialog shape the book and group dialogs share: heading, instruction, the name field in
// the box " Название*: ", the description memo in the box " Описание: " and the two buttons.
// The name field is green while it holds more than blanks and red otherwise; the memo is green
// while it holds anything and navy otherwise. Enter and Esc in both fields act as the buttons.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/forms/EditDialog.h"

namespace contactforms {

class NameDialog : public sharedforms::EditDialog {
    Q_OBJECT
public:
    explicit NameDialog(ui::Shell& shell, QWidget* parent = nullptr);

    QLabel* RzLabel1 = nullptr;  // heading
    QLabel* RzLabel2 = nullptr;  // instruction
    QLineEdit* RzEdit1 = nullptr;
    QPlainTextEdit* RzMemo2 = nullptr;

private:
    void RzEdit1Change();
    void RzMemo2Change();
};

}  // namespace contactforms
