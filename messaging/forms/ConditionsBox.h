#pragma once
// The send conditions row of the SMS editor: the check box "Задать условие:" (RzCheckBox5) and
// the clickable panel "... когда" (RzPanel17) that opens the conditions dialog. Checking the
// box opens the dialog at once; unchecking it greys the panel and empties the mailing's
// Filters. After the dialog the mailing's Filters hold, in this order, "ds=" (the send time:
// "2" now, "0" each recipient's birth date, or "DD.MM.YYYY hh:mm:ss"), then "ln=", "fn=",
// "mn=" for the name boxes that are not blank; the panel reads "Отправка: " + the send time
// and its hint lists the other conditions.
//
// The mailings page embeds one box and keeps it pointed at the selected mailing:
//   auto* box = new ConditionsBox(session, shell, smsPage);
//   box->SetMailing(mailing);        // on selection; nullptr for none
//   box->ResetForNewMailing();       // after "Создать новую"
//   connect(box, &ConditionsBox::filtersChanged, ...);
// The dialog lives as long as the box. Main thread only.
//
// The conditions are the vendor service's: while a gateway centre is active (it sends at once)
// the check box and the panel are hidden and Checked() is false, whatever the mailing keeps.
#include <QCheckBox>
#include <QLabel>
#include <QWidget>

class TMailing;
class TSession;
class TSetConditionForMailingForm;

namespace ui {
class Shell;
}

class ConditionsBox : public QWidget {
    Q_OBJECT
public:
    ConditionsBox(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    // Points the box at a mailing (null: none) and sets the check box from whether the mailing
    // has Filters, without running its handler; the panel shows that mailing's conditions.
    void SetMailing(TMailing* mailing);
    TMailing* Mailing() const { return mailing_; }
    // After a new mailing was created: the panel reads "... когда" with no hint and the dialog
    // goes back to "сейчас" with empty name boxes.
    void ResetForNewMailing();
    bool Checked() const { return offered_ && RzCheckBox5->isChecked(); }
    // Shows the conditions for the vendor service (or no active centre), hides them for a
    // gateway centre. Run whenever the account data change.
    void ShowForCentre();

    TSetConditionForMailingForm* Form() const { return form_; }

    QCheckBox* RzCheckBox5 = nullptr;  // "Задать условие:"
    QLabel* RzPanel17 = nullptr;       // "... когда"

    // --- handlers ---
    // The check box was clicked (its new state is Checked()).
    void RzCheckBox5Click();
    // Opens the dialog for the mailing (only while the box is checked) and writes Filters.
    void RzPanel17Click();

signals:
    // The mailing's Filters were written or cleared.
    void filtersChanged();

protected:
    // Enter or Space on the focused panel acts as a click.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ShowActive(bool on);
    void ShowConditions();

    TSession& session_;
    ui::Shell& shell_;
    bool offered_ = true;
    TMailing* mailing_ = nullptr;
    TSetConditionForMailingForm* form_ = nullptr;
};
