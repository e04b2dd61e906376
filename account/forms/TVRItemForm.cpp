/*
 * Shows one row of a report list in read-only labels and lets the user walk through the rows. The
 * dialog keeps no row of its own: Redraw always reads the list's current ItemIndex, and Step moves
 * that index before redrawing. The list's selection and the dialog therefore stay in step. The
 * stepping buttons are enabled from the index position, and both are disabled when there is no
 * list or no valid selection.
 */
#include "account/forms/TVRItemForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "account/reports/ReportRows.h"
#include "ui/DelphiColor.h"
#include "ui/Desktop.h"
#include "ui/ReportList.h"

namespace {

// Value labels can be selected with the mouse so their text can be copied, but not edited.
QLabel* Value(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

}  // namespace

TVRItemForm::TVRItemForm(ui::ReportList* list, QWidget* parent) : QDialog(parent), list_(list) {
    setObjectName(QStringLiteral("TVRItemForm"));
    setWindowTitle(ui::ApplicationTitle());
    setAccessibleName(ui::ApplicationTitle());
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(ui::ApplicationTitle(), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);

    auto* form = new QFormLayout;
    date_ = Value(this, "Label3");
    phone_ = Value(this, "Label5");
    status_ = Value(this, "Label7");
    sign_ = Value(this, "Label9");
    sms_ = Value(this, "Label11");
    text_ = Value(this, "Label13");
    text_->setWordWrap(true);
    // The text label wraps and keeps a minimum width, so a long message grows in height rather
    // than in width.
    text_->setMinimumWidth(360);
    form->addRow(QStringLiteral("Дата:"), date_);
    form->addRow(QStringLiteral("Телефон:"), phone_);
    form->addRow(QStringLiteral("Статус:"), status_);
    form->addRow(QStringLiteral("Подпись:"), sign_);
    form->addRow(QStringLiteral("СМС:"), sms_);
    form->addRow(QStringLiteral("Текст:"), text_);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    previous_ = new QPushButton(QStringLiteral("<< Назад"), this);
    previous_->setObjectName(QStringLiteral("RzButton2"));
    next_ = new QPushButton(QStringLiteral("Вперед >>"), this);
    next_->setObjectName(QStringLiteral("RzButton1"));
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("RzButton3"));
    buttons->addWidget(previous_);
    buttons->addWidget(next_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(previous_, &QPushButton::clicked, this, &TVRItemForm::PreviousClick);
    connect(next_, &QPushButton::clicked, this, &TVRItemForm::NextClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Called here so the dialog opens with the list's selected row already shown.
    Redraw();
}

void TVRItemForm::Redraw() {
    const int i = list_ ? list_->ItemIndex() : -1;
    const int count = list_ ? list_->Items().Count() : 0;
    // With no list, a negative index or an index past the end, only the buttons change; the labels
    // keep their current text, which is empty right after construction.
    if (i < 0 || i >= count) {
        next_->setEnabled(false);
        previous_->setEnabled(false);
        return;
    }
    const ui::ListItem row = list_->Items()[i];
    date_->setText(row.Caption());
    phone_->setText(row.SubItem(reports::kPhoneColumn));
    const QString status = row.SubItem(reports::kStatusColumn);
    status_->setText(status);
    // The status colour comes from the status word and is converted from the report's colour value
    // to a Qt colour name for the style sheet.
    status_->setStyleSheet(
        QStringLiteral("color: %1;").arg(ui::FromTColor(reports::StatusColour(status)).name()));
    sign_->setText(row.SubItem(2));
    sms_->setText(row.SubItem(reports::kSmsColumn));
    text_->setText(row.SubItem(reports::kTextColumn));
    // With 5 rows, index 4 disables "Вперед >>" and enables "<< Назад", and index 0 does the
    // opposite; with 1 row, both are disabled.
    next_->setEnabled(i < count - 1);
    previous_->setEnabled(i > 0);
}

void TVRItemForm::Step(int by) {
    const int i = list_->ItemIndex() + by;
    // An out-of-range step leaves both the selection and the labels untouched.
    if (i < 0 || i >= list_->Items().Count()) return;
    list_->SetItemIndex(i);
    Redraw();
}

void TVRItemForm::NextClick() { Step(1); }
void TVRItemForm::PreviousClick() { Step(-1); }
