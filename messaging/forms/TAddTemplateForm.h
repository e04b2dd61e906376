#pragma once
// The message template dialog: creates a template (tag -1) or edits T1. The five macro buttons
// put " %F ", " %I ", " %O ", " %FIO ", " %D " into the text at the caret, as in the SMS
// editor. "Готово" refuses a blank name ("Необходимо задать имя шаблона"), otherwise stores the
// trimmed name and text, appends a new template to TSession::Templates and closes; the caller
// tells the pages (ShellEvents::templatesChanged). Enter in either field acts as "Готово",
// Esc as "Отмена". Main thread only.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/forms/EditDialog.h"

class TSession;
class TTemplate;

class TAddTemplateForm : public sharedforms::EditDialog {
    Q_OBJECT
public:
    // T1 null: a new template; otherwise the template to edit.
    TAddTemplateForm(TSession& session, ui::Shell& shell, TTemplate* T1, QWidget* parent = nullptr);

    TTemplate* T1 = nullptr;  // after "Готово" in create mode: the new template

    QLabel* RzLabel1 = nullptr;         // heading
    QLabel* RzLabel2 = nullptr;         // prompt
    QLineEdit* RzEdit1 = nullptr;       // name
    QPlainTextEdit* RzMemo1 = nullptr;  // text
    // The macro buttons by tag 1..5 ("Ф", "И", "О", "ФИО", "Д").
    QPushButton* MacroButton(int tag) const;

    void RzButton1Click() override;
    // The macro button with this tag was pressed.
    void MacroButtonClick(int tag);

protected:
    void FormActivate() override;

private:
    void RzEdit1Change();
    void RzMemo1Change();

    TSession& session_;
    QPushButton* macroButtons_[5] = {};
};
