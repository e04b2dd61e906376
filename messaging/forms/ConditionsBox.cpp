/*
 * A checkbox and a clickable panel that edit the send conditions of the current mailing.
 * SetMailing attaches a TMailing and shows its Filters. Ticking the box, clicking the panel, or
 * pressing Enter, Return or Space on it opens TSetConditionForMailingForm. The Filters are then
 * rewritten as one "ds=" line plus up to three name lines, and filtersChanged is emitted.
 * Unticking clears the Filters. The whole box is hidden when the active centre is a gateway
 * centre, which is checked again whenever account data changes.
 */
#include "messaging/forms/ConditionsBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPalette>
#include <QSignalBlocker>

#include "messaging/Send.h"
#include "messaging/forms/TSetConditionForMailingForm.h"
#include "model/TMailing.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/Clickable.h"
#include "ui/Hint.h"
#include "ui/Shell.h"

namespace {

// The panel's caption when no condition is set.
const QString kIdle = QStringLiteral("... когда");

// The name conditions in the order they are written, with the words of the hint.
struct NameCondition {
    const char* key;
    const char16_t* word;
};
// The order matters in two places. Index k pairs with the boxes RzEdit6, RzEdit1 and RzEdit2 in
// RzPanel17Click, and the hint lists the names in this order.
constexpr NameCondition kNames[] = {
    {"ln", u"Фамилия = "}, {"fn", u"Имя = "}, {"mn", u"Отчество = "}};

}  // namespace

ConditionsBox::ConditionsBox(TSession& session, ui::Shell& shell, QWidget* parent)
    : QWidget(parent), session_(session), shell_(shell) {
    setObjectName(QStringLiteral("ConditionsBox"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RzCheckBox5 = new QCheckBox(QStringLiteral("Задать условие:"), this);
    RzCheckBox5->setObjectName(QStringLiteral("RzCheckBox5"));
    RzPanel17 = new QLabel(kIdle, this);
    RzPanel17->setObjectName(QStringLiteral("RzPanel17"));
    RzPanel17->setFrameShape(QFrame::StyledPanel);
    RzPanel17->setFrameShadow(QFrame::Sunken);
    RzPanel17->setFocusPolicy(Qt::StrongFocus);
    RzPanel17->setMinimumWidth(200);
    layout->addWidget(RzCheckBox5);
    layout->addWidget(RzPanel17, 1);

    // One form is kept for the box's lifetime, so its last choices stay between openings until
    // ResetForNewMailing resets it.
    form_ = new TSetConditionForMailingForm(shell_, this);
    connect(RzCheckBox5, &QCheckBox::clicked, this, [this] { RzCheckBox5Click(); });
    ui::OnClick(RzPanel17, [this] { RzPanel17Click(); });
    RzPanel17->installEventFilter(this);
    // The panel starts greyed until SetMailing shows the real state.
    ShowActive(false);
    connect(&shell_.Events(), &ui::ShellEvents::accountDataChanged, this,
            [this] { ShowForCentre(); });
    ShowForCentre();
}

void ConditionsBox::ShowForCentre() {
    // The controls are offered when there is no active centre or it is not a gateway centre. With
    // a gateway centre both controls are hidden, whatever the mailing's Filters hold.
    offered_ = !session_.ActiveSMSC || !messaging::IsGatewayCentre(session_.ActiveSMSC->ID);
    RzCheckBox5->setVisible(offered_);
    RzPanel17->setVisible(offered_);
}

void ConditionsBox::SetMailing(TMailing* mailing) {
    mailing_ = mailing;
    const bool on = mailing_ && !mailing_->Filters.IsEmpty();
    {
        const QSignalBlocker block(RzCheckBox5);
        RzCheckBox5->setChecked(on);
    }
    ShowActive(on);
    ShowConditions();
}

void ConditionsBox::ResetForNewMailing() {
    RzPanel17->setText(kIdle);
    ui::SetHint(RzPanel17, QString());
    form_->Reset();
}

void ConditionsBox::RzCheckBox5Click() {
    const bool on = RzCheckBox5->isChecked();
    ShowActive(on);
    // Ticking goes straight to the dialog, where the filters are written.
    if (on) {
        RzPanel17Click();
        return;
    }
    // Unticking clears the filters of an attached mailing. With no mailing attached, only the look
    // of the panel changes.
    if (mailing_) {
        mailing_->Filters.Clear();
        emit filtersChanged();
    }
}

void ConditionsBox::RzPanel17Click() {
    // Nothing happens while the box is unticked or no mailing is attached, so a key press on a
    // greyed panel does nothing.
    if (!RzCheckBox5->isChecked() || !mailing_) return;
    form_->M = mailing_;
    form_->exec();
    // Taken however the dialog was closed.
    LineList& f = mailing_->Filters;
    // The Filters are replaced, not merged, so a name box left empty drops that condition.
    f.Clear();
    const int choice = form_->Choice();
    // Choice kSet stores the picked date-time text; any other choice stores its index as a number.
    // ShowConditions later turns the kAsInContacts and kNow indices back into the combo box's item
    // text.
    f.Add(QStringLiteral("ds=") + (choice == TSetConditionForMailingForm::kSet
                                       ? form_->PickedDateTimeText()
                                       : QString::number(choice)));
    const QLineEdit* boxes[] = {form_->RzEdit6, form_->RzEdit1, form_->RzEdit2};
    for (int k = 0; k < 3; ++k) {
        const QString text = text::Trim(boxes[k]->text());
        // Name texts are trimmed and stored as key=value. For example, a first-name box holding "
        // X " gives "fn=X".
        if (!text.isEmpty()) f.Add(QLatin1String(kNames[k].key) + u'=' + text);
    }
    ShowConditions();
    // Focus returns to the panel, so Enter or Space can open the dialog again.
    RzPanel17->setFocus();
    emit filtersChanged();
}

bool ConditionsBox::eventFilter(QObject* watched, QEvent* e) {
    if (watched == RzPanel17 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Return, Enter and Space on the panel act as a click and are consumed. Other keys pass on
        // as usual.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            RzPanel17Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// Window-text colour and the hand cursor while conditions can be set; greyed otherwise.
void ConditionsBox::ShowActive(bool on) {
    // The colour comes from the application palette, so the greyed look follows the palette in
    // use.
    const QColor c = QApplication::palette().color(on ? QPalette::WindowText : QPalette::Dark);
    RzPanel17->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(c.name()));
    RzPanel17->setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Caption "Отправка: " + the send time, and the hint listing the name conditions, from the
// mailing's Filters; "... когда" without a hint when it has none.
void ConditionsBox::ShowConditions() {
    if (!mailing_ || mailing_->Filters.IsEmpty()) {
        RzPanel17->setText(kIdle);
        ui::SetHint(RzPanel17, QString());
        return;
    }
    const LineList& f = mailing_->Filters;
    const QString ds = f.Value(QStringLiteral("ds"));
    bool isIndex = false;
    // ds holds either an index or a date-time text. Only the kAsInContacts and kNow indices are
    // replaced by the combo box's item text; anything else, including another number, is shown as
    // written.
    const int index = ds.toInt(&isIndex);
    const QString shown = isIndex && (index == TSetConditionForMailingForm::kAsInContacts ||
                                      index == TSetConditionForMailingForm::kNow)
                              ? form_->RzComboBox1->itemText(index)
                              : ds;
    QString others;
    for (const auto& n : kNames) {
        const QString v = f.Value(QLatin1String(n.key));
        // Each name that is set adds its word, its value and "\n\r" to the hint. With none set,
        // the part after "Другие условия: " stays empty.
        if (!v.isEmpty()) others += QString::fromUtf16(n.word) + v + QStringLiteral("\n\r");
    }
    RzPanel17->setText(QStringLiteral("Отправка: ") + shown);
    ui::SetHint(RzPanel17, QStringLiteral("Дата отправки: ") + shown + QStringLiteral("\n\r") +
                               QStringLiteral("Другие условия: ") + QStringLiteral("\n\r") +
                               others);
}
