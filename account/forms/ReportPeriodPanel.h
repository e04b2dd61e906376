#pragma once
// The left column of the "Отчеты" section: the period group RzGroupBox16 (the date pickers,
// the six period buttons, "Запросить данные с сервера" and "Сформировать отчет по рассылкам")
// and the statistics group RzGroupBox17 (the counters of the list shown and the infographics
// button RzBitBtn15). The page decides what is counted; this panel shows it.
#include <QWidget>

#include "account/reports/ReportRows.h"
#include "messaging/MessagePeriod.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

class ReportPeriodPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReportPeriodPanel(QWidget* parent = nullptr);

    // A period button (RadioButton1Click .. RadioButton6Click): that button alone checked and
    // its period in the pickers.
    void RadioButtonClick(reports::PeriodButton button);
    // A date picker was changed by the user: a free period, no button checked.
    void DateTimePicker1Click();
    // The period of the pickers.
    messaging::MessagePeriod Period() const;

    // The sent list's counters from `s`; their figures stay in the value labels' tags.
    void DrawSentCounters(const reports::Summary& s);
    // The sent list's captions and values back from the tags (after the scheduled page used
    // the same labels).
    void RestoreSentCounters();
    // The scheduled list's two counters; the sent figures stay in the tags.
    void DrawScheduledCounters(int waiting, int sent);
    // The e-mail list's counters: letters (also the credits line, one per letter) and errors;
    // the sent figures stay in the tags.
    void DrawEmailCounters(int rows, int errors);
    // The credits counter: the vendor service's only.
    void ShowCredits(bool shown);
    // The first report was formed: the placeholder line goes.
    void HidePlaceholder();

    QGroupBox* RzGroupBox16() const { return periodGroup_; }
    QDateEdit* DateTimePicker1() const { return picker1_; }
    QDateEdit* DateTimePicker2() const { return picker2_; }
    QRadioButton* RadioButton(reports::PeriodButton b) const { return radios_[b]; }
    QCheckBox* RzCheckBox4() const { return fromServer_; }
    QPushButton* RzButton5() const { return formButton_; }
    // ScrollBox2's first ten children: 0..4 captions, 5..9 values (see the layout).
    QLabel* Counter(int i) const { return counters_[i]; }
    QToolButton* RzBitBtn15() const { return chartsButton_; }

signals:
    void formClicked();    // "Сформировать отчет по рассылкам"
    void chartsClicked();  // the infographics button

private:
    void BuildPeriodGroup();
    QWidget* BuildStatistics();
    void SetPickers(const messaging::MessagePeriod& p);
    void SetCounter(int caption, const QString& captionText, const QString& value, int tag);

    QGroupBox* periodGroup_ = nullptr;
    QDateEdit* picker1_ = nullptr;
    QDateEdit* picker2_ = nullptr;
    QRadioButton* radios_[6] = {};
    QCheckBox* fromServer_ = nullptr;
    QPushButton* formButton_ = nullptr;
    QLabel* statsPlaceholder_ = nullptr;
    QLabel* counters_[10] = {};
    QToolButton* chartsButton_ = nullptr;
    bool settingDates_ = false;
};
