/*
 * Builds the shared parts of the edit dialogs and routes their input through one event filter, the
 * dialog itself: MakeButtons installs it on the two buttons and WatchKeys on chosen fields, and
 * eventFilter tells them apart by the watched object. Subclasses supply RzButton1Click and
 * FormActivate, and showEvent calls FormActivate once through the activated_ flag. Colour works
 * through each field's own style sheet, so it replaces whatever style sheet the field had.
 */
#include "ui/forms/EditDialog.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/DelphiColor.h"
#include "ui/Shell.h"

namespace sharedforms {

EditDialog::EditDialog(ui::Shell& shell, QWidget* parent) : QDialog(parent), shell_(shell) {
    // Modal, so the application's other windows take no input while a dialog is open.
    setModal(true);
}

void EditDialog::Colour(QWidget* field, int tcolor) {
    // FromTColor reads the $00BBGGRR integer and name() gives "#RRGGBB": 0x008000 has green byte
    // 0x80, so it becomes "#008000".
    const QString c = ui::FromTColor(tcolor).name();
    // The selector has to name the field's class for the rule to apply to it.
    const char* type = qobject_cast<QPlainTextEdit*>(field) ? "QPlainTextEdit" : "QLineEdit";
    // The colour is used twice, so the text and the frame match; the padding keeps the text off
    // the frame.
    field->setStyleSheet(QStringLiteral("%1 { color: %2; border: 1px solid %2; padding: 2px; }")
                             .arg(QLatin1String(type), c));
}

void EditDialog::ColourFilled(QWidget* field, bool filled, int emptyColour) {
    // 0x008000 is the green of a filled field.
    Colour(field, filled ? 0x008000 : emptyColour);
}

void EditDialog::MakeHeading(QLabel*& heading, QLabel*& instruction) {
    heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("RzLabel1"));
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    heading->setFont(f);
    instruction = new QLabel(this);
    instruction->setObjectName(QStringLiteral("RzLabel2"));
    instruction->setWordWrap(true);
}

QGroupBox* EditDialog::FieldBox(const QString& name, const QString& title, QWidget* field,
                                const QString& accessibleName) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(field);
    // The accessible name goes on the field, not on the box, so a screen reader names the field
    // when it takes the focus.
    field->setAccessibleName(accessibleName);
    return box;
}

QWidget* EditDialog::MakeButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    RzButton1 = new QPushButton(QStringLiteral("Готово"), row);
    RzButton1->setObjectName(QStringLiteral("RzButton1"));
    // Neither button is auto-default, so neither becomes the default button; Enter is handled only
    // by eventFilter.
    RzButton1->setAutoDefault(false);
    RzButton2 = new QPushButton(QStringLiteral("Отмена"), row);
    RzButton2->setObjectName(QStringLiteral("RzButton2"));
    RzButton2->setAutoDefault(false);
    for (QPushButton* b : {RzButton1, RzButton2}) {
        b->setMinimumWidth(90);
        // The filter tints the buttons on hover; it does not act on keys pressed on the buttons.
        b->installEventFilter(this);
        layout->addWidget(b);
    }
    connect(RzButton1, &QPushButton::clicked, this, [this] { RzButton1Click(); });
    connect(RzButton2, &QPushButton::clicked, this, [this] { RzButton2Click(); });
    return row;
}

void EditDialog::WatchKeys(QWidget* field) { field->installEventFilter(this); }

void EditDialog::SetCaption(const QString& caption) {
    setWindowTitle(caption);
    setAccessibleName(caption);
}

void EditDialog::Warn(const QString& message, int picture) {
    shell_.MMessageBox(picture, 0, message);
}

void EditDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Later showings skip FormActivate; the base showEvent runs first on every showing.
    if (activated_) return;
    activated_ = true;
    FormActivate();
}

bool EditDialog::eventFilter(QObject* watched, QEvent* e) {
    if (watched == RzButton1 || watched == RzButton2) {
        auto* b = static_cast<QPushButton*>(watched);
        if (e->type() == QEvent::Enter)
            b->setStyleSheet(watched == RzButton1 ? QStringLiteral("color: #008000;")
                                                  : QStringLiteral("color: #FF0000;"));
        else if (e->type() == QEvent::Leave)
            b->setStyleSheet({});
        // Passing the event on, instead of returning true, leaves the button's own hover handling
        // in place.
        return QDialog::eventFilter(watched, e);
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Return and the keypad Enter both confirm; returning true consumes the key, so a memo
        // adds no line break.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            RzButton1Click();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            RzButton2Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace sharedforms
