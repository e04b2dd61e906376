#pragma once
// The viewer of one report row: date, phone, status (coloured by its word), signature, SMS
// count and text of the list's selected row. "Вперед >>" and "<< Назад" move the list's
// selection by one row and redraw; "Закрыть" closes. Modal over the main window.
#include <QDialog>

class QLabel;
class QPushButton;

namespace ui {
class ReportList;
}

class TVRItemForm : public QDialog {
    Q_OBJECT
public:
    TVRItemForm(ui::ReportList* list, QWidget* parent = nullptr);

    // Shows the selected row of the list; the stepping buttons follow its position.
    void Redraw();
    void NextClick();      // "Вперед >>"
    void PreviousClick();  // "<< Назад"

    QLabel* DateLabel() const { return date_; }
    QLabel* PhoneLabel() const { return phone_; }
    QLabel* StatusLabel() const { return status_; }
    QLabel* SignLabel() const { return sign_; }
    QLabel* SmsLabel() const { return sms_; }
    QLabel* TextLabel() const { return text_; }
    QPushButton* NextButton() const { return next_; }
    QPushButton* PreviousButton() const { return previous_; }

private:
    void Step(int by);

    ui::ReportList* list_;
    QLabel* date_ = nullptr;
    QLabel* phone_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* sign_ = nullptr;
    QLabel* sms_ = nullptr;
    QLabel* text_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* previous_ = nullptr;
};
