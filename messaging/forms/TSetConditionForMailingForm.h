#pragma once
// The conditions dialog of a mailing (" Условия отправки"): when to send, from the choice list
// RzComboBox1 ("как в контактах", "задать", "сейчас") with a date and a time picker used by
// "задать", and the parts of the name a recipient must contain: surname RzEdit6, first name
// RzEdit1, patronymic RzEdit2 (green with their labels while not blank, grey otherwise).
// "Готово", the second button and Enter in a name box close it; the caller reads the values
// however it was closed. Each showing starts from the mailing's Filters ("сейчас" and empty
// boxes when it has none). Owned by ConditionsBox, which writes the Filters. Main thread only.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>

#include "model/DateTime.h"
#include "ui/forms/EditDialog.h"

class TMailing;

class TSetConditionForMailingForm : public sharedforms::EditDialog {
    Q_OBJECT
public:
    // Positions of the choice list.
    enum Choice { kAsInContacts = 0, kSet = 1, kNow = 2 };

    explicit TSetConditionForMailingForm(ui::Shell& shell, QWidget* parent = nullptr);

    TMailing* M = nullptr;

    QComboBox* RzComboBox1 = nullptr;      // "Дата и время отправки"
    QDateEdit* RzDateTimeEdit1 = nullptr;  // date
    QTimeEdit* RzDateTimeEdit2 = nullptr;  // time
    QLineEdit* RzEdit6 = nullptr;          // surname
    QLineEdit* RzEdit1 = nullptr;          // first name
    QLineEdit* RzEdit2 = nullptr;          // patronymic
    QLabel* RzLabel4 = nullptr;            // "Фамилия"
    QLabel* RzLabel5 = nullptr;            // "Имя"
    QLabel* RzLabel6 = nullptr;            // "Отчество"

    int Choice() const { return RzComboBox1->currentIndex(); }
    // The picked date and time as "ds" keeps it: "05.03.2014 09:05:00".
    QString PickedDateTimeText() const;
    // The choice's text as the panel shows it: the picked date-time for "задать".
    QString SendTimeText() const;

    // Back to "сейчас" with empty name boxes (a new mailing).
    void Reset();

    // --- handlers ---
    // Runs at every showing: the values from M's Filters, then every box recoloured.
    void FormActivate() override;
    void RzComboBox1Change();
    void RzButton1Click() override { accept(); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void SetPickers(TDateTime dt);
    void UsePickers();
    void Recolour(QLineEdit* edit, QLabel* label);
    void RecolourAll();
};
