/*
 * Builds the conditions dialog: a choice list with date and time pickers for when to send, and
 * three name boxes, each coloured together with its label by whether it holds text. Each showing
 * runs FormActivate, which loads the choice, the pickers and the names from the mailing's Filters
 * ("ds", "ln", "fn", "mn") while the choice list's signals are blocked. It then enables the
 * pickers only for "задать" and recolours every box. A choice the user makes goes through
 * RzComboBox1Change, and SendTimeText and PickedDateTimeText read the result back as text.
 */
#include "messaging/forms/TSetConditionForMailingForm.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPalette>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "model/TMailing.h"
#include "model/TextRules.h"
#include "ui/DelphiColor.h"

namespace {

constexpr int kGreen = 0x008000;

// The button-shadow colour of the system, used for boxes left blank.
int Grey() { return ui::ToTColor(QApplication::palette().color(QPalette::Dark)); }

// The edit is parented to `parent`, so the group box owns it, and its object name is the field
// name the header exposes.
QLineEdit* NameBox(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// The buddy link lets the label's mnemonic move focus to the box, and the box's accessible name is
// the same caption, so both read alike.
QLabel* NameLabel(const char* name, const QString& text, QLineEdit* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return l;
}

}  // namespace

// The widgets must all exist before the connections, SetPickers and Reset run, because those
// dereference every box and picker.
TSetConditionForMailingForm::TSetConditionForMailingForm(ui::Shell& shell, QWidget* parent)
    : EditDialog(shell, parent) {
    setObjectName(QStringLiteral("SetConditionForMailingForm"));
    SetCaption(QStringLiteral(" Условия отправки"));
    auto* layout = new QVBoxLayout(this);

    auto* when = new QGroupBox(QStringLiteral(" Дата и время отправки "), this);
    when->setObjectName(QStringLiteral("RzGroupBox1"));
    auto* whenLayout = new QHBoxLayout(when);
    // The order of these items is the Choice enum: index 0 kAsInContacts, 1 kSet, 2 kNow.
    // Reordering them would break every comparison with Choice().
    RzComboBox1 = new QComboBox(when);
    RzComboBox1->setObjectName(QStringLiteral("RzComboBox1"));
    RzComboBox1->addItems(
        {QStringLiteral("как в контактах"), QStringLiteral("задать"), QStringLiteral("сейчас")});
    RzComboBox1->setAccessibleName(QStringLiteral("Дата и время отправки"));
    RzDateTimeEdit1 = new QDateEdit(when);
    RzDateTimeEdit1->setObjectName(QStringLiteral("RzDateTimeEdit1"));
    RzDateTimeEdit1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    RzDateTimeEdit1->setCalendarPopup(true);
    RzDateTimeEdit1->setAccessibleName(QStringLiteral("Дата отправки"));
    RzDateTimeEdit2 = new QTimeEdit(when);
    RzDateTimeEdit2->setObjectName(QStringLiteral("RzDateTimeEdit2"));
    // The display drops the leading zero of the hour, but PickedDateTimeText pads every field
    // itself, so the stored text does not depend on this format.
    RzDateTimeEdit2->setDisplayFormat(QStringLiteral("H:mm:ss"));
    RzDateTimeEdit2->setAccessibleName(QStringLiteral("Время отправки"));
    whenLayout->addWidget(RzComboBox1, 1);
    whenLayout->addWidget(RzDateTimeEdit1);
    whenLayout->addWidget(RzDateTimeEdit2);
    layout->addWidget(when);

    auto* names = new QGroupBox(QStringLiteral(" Другие условия "), this);
    names->setObjectName(QStringLiteral("RzGroupBox2"));
    auto* form = new QFormLayout(names);
    RzEdit6 = NameBox("RzEdit6", names);
    RzEdit1 = NameBox("RzEdit1", names);
    RzEdit2 = NameBox("RzEdit2", names);
    RzLabel4 = NameLabel("RzLabel4", QStringLiteral("Фамилия"), RzEdit6, names);
    RzLabel5 = NameLabel("RzLabel5", QStringLiteral("Имя"), RzEdit1, names);
    RzLabel6 = NameLabel("RzLabel6", QStringLiteral("Отчество"), RzEdit2, names);
    form->addRow(RzLabel4, RzEdit6);
    form->addRow(RzLabel5, RzEdit1);
    form->addRow(RzLabel6, RzEdit2);
    layout->addWidget(names);

    layout->addWidget(MakeButtons());
    // The values are taken however the dialog is closed, so the second button only closes it.
    RzButton2->setText(QStringLiteral("Закрыть"));

    // Each edit is paired with its own label, so the lambda made for it recolours exactly those
    // two on every text change.
    const std::pair<QLineEdit*, QLabel*> boxes[] = {
        {RzEdit6, RzLabel4}, {RzEdit1, RzLabel5}, {RzEdit2, RzLabel6}};
    for (const auto& [edit, label] : boxes) {
        WatchKeys(edit);
        connect(edit, &QLineEdit::textChanged, this,
                [this, e = edit, l = label] { Recolour(e, l); });
    }
    // FormActivate and Reset change the index under a QSignalBlocker, so this handler runs only
    // for a choice the user makes.
    connect(RzComboBox1, &QComboBox::currentIndexChanged, this, [this] { RzComboBox1Change(); });

    // Today and the current time until a mailing says otherwise.
    SetPickers(datetime::Now());
    Reset();
}

void TSetConditionForMailingForm::showEvent(QShowEvent* e) {
    // Every showing reads the mailing again, not only the first.
    QDialog::showEvent(e);
    FormActivate();
}

void TSetConditionForMailingForm::FormActivate() {
    // Without the blocker, setting the index would run RzComboBox1Change and could overwrite the
    // date being loaded. UsePickers is therefore called explicitly at the end.
    const QSignalBlocker block(RzComboBox1);
    if (M && !M->Filters.IsEmpty()) {
        // "0" picks "как в контактах" and "2" picks "сейчас" with the pickers moved to now. Any
        // other text picks "задать": "05.03.2014 09:05:00" sets both pickers, while text that does
        // not parse keeps the previous picker values.
        const QString ds = M->Filters.Value(QStringLiteral("ds"));
        TDateTime dt = 0;
        if (ds == u"0") {
            RzComboBox1->setCurrentIndex(kAsInContacts);
        } else if (ds == u"2") {
            RzComboBox1->setCurrentIndex(kNow);
            SetPickers(datetime::Now());
        } else {
            RzComboBox1->setCurrentIndex(kSet);
            if (datetime::TextToDateTime(ds, &dt)) SetPickers(dt);
        }
        RzEdit6->setText(M->Filters.Value(QStringLiteral("ln")));
        RzEdit1->setText(M->Filters.Value(QStringLiteral("fn")));
        RzEdit2->setText(M->Filters.Value(QStringLiteral("mn")));
    } else {
        // With no mailing, or with empty Filters, the pickers are not touched and keep whatever
        // was shown last.
        RzComboBox1->setCurrentIndex(kNow);
        RzEdit6->clear();
        RzEdit1->clear();
        RzEdit2->clear();
    }
    UsePickers();
    RecolourAll();
}

void TSetConditionForMailingForm::Reset() {
    {
        const QSignalBlocker block(RzComboBox1);
        RzComboBox1->setCurrentIndex(kNow);
    }
    RzEdit6->clear();
    RzEdit1->clear();
    RzEdit2->clear();
    UsePickers();
    // Clearing a box that is already empty emits no textChanged, so the explicit recolour is still
    // needed.
    RecolourAll();
}

void TSetConditionForMailingForm::RzComboBox1Change() {
    UsePickers();
    // Only the date moves to today; the time keeps its old value, and both pickers are disabled
    // for "сейчас" anyway.
    if (Choice() == kNow) RzDateTimeEdit1->setDate(QDate::currentDate());
}

QString TSetConditionForMailingForm::PickedDateTimeText() const {
    const QDate d = RzDateTimeEdit1->date();
    const QTime t = RzDateTimeEdit2->time();
    // Example: 5 March 2014 at 9:05:00 gives the date text, a space, then "09:05:00", because each
    // time field is zero-padded to two digits.
    return datetime::DateToText(datetime::EncodeDate(d.year(), d.month(), d.day())) + u' ' +
           QStringLiteral("%1:%2:%3")
               .arg(t.hour(), 2, 10, QLatin1Char('0'))
               .arg(t.minute(), 2, 10, QLatin1Char('0'))
               .arg(t.second(), 2, 10, QLatin1Char('0'));
}

QString TSetConditionForMailingForm::SendTimeText() const {
    // For "как в контактах" and "сейчас" the list item's own text is returned, not a date.
    return Choice() == kSet ? PickedDateTimeText() : RzComboBox1->currentText();
}

void TSetConditionForMailingForm::SetPickers(TDateTime dt) {
    const QDateTime qt = datetime::ToQDateTime(dt);
    RzDateTimeEdit1->setDate(qt.date());
    // The time is rebuilt from hour, minute and second, so milliseconds are dropped and the picker
    // matches what PickedDateTimeText can write.
    RzDateTimeEdit2->setTime(QTime(qt.time().hour(), qt.time().minute(), qt.time().second()));
}

// Only "задать" uses the pickers.
void TSetConditionForMailingForm::UsePickers() {
    const bool on = Choice() == kSet;
    RzDateTimeEdit1->setEnabled(on);
    RzDateTimeEdit2->setEnabled(on);
}

void TSetConditionForMailingForm::Recolour(QLineEdit* edit, QLabel* label) {
    // Trimming makes a box holding only spaces count as blank. The label gets the same colour as
    // the box through its style sheet.
    const int colour = text::Trim(edit->text()).isEmpty() ? Grey() : kGreen;
    Colour(edit, colour);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(ui::FromTColor(colour).name()));
}

void TSetConditionForMailingForm::RecolourAll() {
    Recolour(RzEdit6, RzLabel4);
    Recolour(RzEdit1, RzLabel5);
    Recolour(RzEdit2, RzLabel6);
}
