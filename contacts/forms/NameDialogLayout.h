#pragma once
// The layout the book and group dialogs share: heading, instruction, the name field in the box
// " Название*: ", the description memo in the box " Описание: " and the two buttons.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace contactforms {

class EditDialog;

struct NameDialogControls {
    QLabel* heading = nullptr;       // RzLabel1
    QLabel* instruction = nullptr;   // RzLabel2
    QLineEdit* name = nullptr;       // RzEdit1
    QPlainTextEdit* memo = nullptr;  // RzMemo2
};

// Builds the controls into `dialog` (which must not have a layout yet); Enter and Esc in both
// fields act as the dialog's buttons.
NameDialogControls BuildNameDialog(EditDialog* dialog);

}  // namespace contactforms
