#include "contacts/forms/NameDialog.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "contacts/EditForms.h"
#include "model/TextRules.h"

namespace contactforms {

namespace {

// A titled box around one field; the field is named after the box for screen readers.
QGroupBox* Box(const QString& name, const QString& title, QWidget* field, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(field);
    field->setAccessibleName(title.trimmed());
    return box;
}

}  // namespace

NameDialog::NameDialog(ui::Shell& shell, QWidget* parent) : EditDialog(shell, parent) {
    auto* layout = new QVBoxLayout(this);
    RzLabel1 = new QLabel(this);
    RzLabel1->setObjectName(QStringLiteral("RzLabel1"));
    QFont f = RzLabel1->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    RzLabel1->setFont(f);
    RzLabel2 = new QLabel(this);
    RzLabel2->setObjectName(QStringLiteral("RzLabel2"));
    RzLabel2->setWordWrap(true);
    RzEdit1 = new QLineEdit(this);
    RzEdit1->setObjectName(QStringLiteral("RzEdit1"));
    RzMemo2 = new QPlainTextEdit(this);
    RzMemo2->setObjectName(QStringLiteral("RzMemo2"));
    RzMemo2->setTabChangesFocus(true);
    layout->addWidget(RzLabel1);
    layout->addWidget(RzLabel2);
    layout->addWidget(
        Box(QStringLiteral("RzGroupBox1"), QStringLiteral(" Название*: "), RzEdit1, this));
    layout->addWidget(
        Box(QStringLiteral("RzGroupBox2"), QStringLiteral(" Описание: "), RzMemo2, this), 1);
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
    ColourFilled(RzEdit1, !text::Trim(RzEdit1->text()).isEmpty(), contacts::kColorRequired);
}

void NameDialog::RzMemo2Change() {
    ColourFilled(RzMemo2, !RzMemo2->toPlainText().isEmpty(), contacts::kColorEmpty);
}

}  // namespace contactforms
