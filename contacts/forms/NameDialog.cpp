/*
 * Builds the name-and-description dialog directly into its own layout, then ties each field's
 * textChanged signal to a handler that recolours that field. Both handlers also run once at the
 * end of the constructor, so the colours match the fields before the user types.
 */
#include "contacts/forms/NameDialog.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "contacts/EditForms.h"
#include "model/TextRules.h"

namespace contactforms {

NameDialog::NameDialog(ui::Shell& shell, QWidget* parent) : EditDialog(shell, parent) {
    auto* layout = new QVBoxLayout(this);
    MakeHeading(RzLabel1, RzLabel2);
    RzEdit1 = new QLineEdit(this);
    RzEdit1->setObjectName(QStringLiteral("RzEdit1"));
    RzMemo2 = new QPlainTextEdit(this);
    RzMemo2->setObjectName(QStringLiteral("RzMemo2"));
    // Tab moves focus out of the memo instead of inserting a tab character.
    RzMemo2->setTabChangesFocus(true);
    layout->addWidget(RzLabel1);
    layout->addWidget(RzLabel2);
    layout->addWidget(FieldBox(QStringLiteral("RzGroupBox1"), QStringLiteral(" Название*: "),
                               RzEdit1, QStringLiteral("Название*:")));
    // The memo's box gets stretch factor 1, so it takes any extra height when the dialog is
    // resized.
    layout->addWidget(FieldBox(QStringLiteral("RzGroupBox2"), QStringLiteral(" Описание: "),
                               RzMemo2, QStringLiteral("Описание:")),
                      1);
    layout->addWidget(MakeButtons());
    WatchKeys(RzEdit1);
    WatchKeys(RzMemo2);
    resize(420, 330);

    connect(RzEdit1, &QLineEdit::textChanged, this, [this] { RzEdit1Change(); });
    connect(RzMemo2, &QPlainTextEdit::textChanged, this, [this] { RzMemo2Change(); });
    RzEdit1Change();
    RzMemo2Change();
}

void NameDialog::RzEdit1Change() {
    // A name made only of blanks counts as empty. The memo, by contrast, counts any character as
    // filled.
    ColourFilled(RzEdit1, !text::Trim(RzEdit1->text()).isEmpty(), contacts::kColorRequired);
}

void NameDialog::RzMemo2Change() {
    ColourFilled(RzMemo2, !RzMemo2->toPlainText().isEmpty(), contacts::kColorEmpty);
}

}  // namespace contactforms
