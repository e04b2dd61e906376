/*
 * Creates the shared controls of the book and group dialogs and returns pointers to them in
 * NameDialogControls. The dialog is the Qt parent of every widget, so the returned pointers stay
 * valid as long as the dialog does.
 */
#include "contacts/forms/NameDialogLayout.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "contacts/forms/EditDialog.h"

namespace contactforms {

namespace {

// A titled box around one field; the field is named after the box for screen readers.
QGroupBox* Box(const QString& name, const QString& title, QWidget* field, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(field);
    // The box title trimmed, e.g. " Название*: " becomes "Название*:", is what a screen reader
    // announces for the field.
    field->setAccessibleName(title.trimmed());
    return box;
}

}  // namespace

NameDialogControls BuildNameDialog(EditDialog* dialog) {
    NameDialogControls c;
    // Constructing the layout with the dialog as parent installs it on the dialog. Qt will not
    // install a second layout, which is why the dialog must not have one yet.
    auto* layout = new QVBoxLayout(dialog);
    c.heading = new QLabel(dialog);
    c.heading->setObjectName(QStringLiteral("RzLabel1"));
    QFont f = c.heading->font();
    f.setBold(true);
    // The heading font is 1.2 times the default, e.g. 10 pt becomes 12 pt.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    c.heading->setFont(f);
    c.instruction = new QLabel(dialog);
    c.instruction->setObjectName(QStringLiteral("RzLabel2"));
    c.instruction->setWordWrap(true);
    c.name = new QLineEdit(dialog);
    c.name->setObjectName(QStringLiteral("RzEdit1"));
    c.memo = new QPlainTextEdit(dialog);
    c.memo->setObjectName(QStringLiteral("RzMemo2"));
    // Tab leaves the memo instead of typing a tab character.
    c.memo->setTabChangesFocus(true);
    layout->addWidget(c.heading);
    layout->addWidget(c.instruction);
    layout->addWidget(
        Box(QStringLiteral("RzGroupBox1"), QStringLiteral(" Название*: "), c.name, dialog));
    layout->addWidget(
        Box(QStringLiteral("RzGroupBox2"), QStringLiteral(" Описание: "), c.memo, dialog), 1);
    // The buttons row comes last, and WatchKeys ties Enter and Esc in both fields to those
    // buttons.
    layout->addWidget(dialog->MakeButtons());
    dialog->WatchKeys(c.name);
    dialog->WatchKeys(c.memo);
    dialog->resize(420, 330);
    return c;
}

}  // namespace contactforms
