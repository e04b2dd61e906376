#pragma once
// The " Инфографика" page of the reports section: the placeholder "Сведений нет. Необходимо
// сформировать отчет" and, once a report has rows, the group " Инфографика: " with the chart
// choice RzComboBox5, the pie and bar buttons RzBitBtn17 / RzBitBtn16 and the chart Chart1.
//
// The panel holds eight series in this order: four pie series Series2..Series5, then four bar
// series Series6..Series9; exactly one of them is shown in Chart1 at a time, the one whose
// index is the combo box's item index plus the combo box's tag (0 pies, 4 bars). Only the
// shown series is attached to the chart (with the value axes for a bar series), since a chart
// mixing pie and bar series lays out neither its axes nor its legend properly. Series2 is the
// report summary (SetSummary); Series3..Series5 are the operator statistics of TSession::Stat
// (delivered, errors, still delivering); each bar series copies the pie series four places
// before it, one bar per slice in the slice's colour and label.
//
// Main thread only. The reports page embeds the panel as its page TabSheet15 and calls
// TabSheet15Show when the page is shown.
#include <QIcon>
#include <QString>
#include <QWidget>

class QChart;
class QChartView;
class QAbstractSeries;
class QBarCategoryAxis;
class QValueAxis;
class QPieSeries;
class QBarSeries;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TSession;

namespace ui {
class ReportList;
}

class ChartsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChartsPanel(TSession& session, QWidget* parent = nullptr);

    // Fills Series3..Series5 from TSession::Stat (operator, status, counts; operator colours)
    // and copies every pie series into its bar series. Returns the number of slices added.
    int LoadDataForChart_2();

    // The report summary as Series2: "Доставлено :" + dText ($00C0DCC0), "Ошибок :" + eText
    // ($000000FF), "Доставляется :" + pText ($00800000), with the three percentages as
    // values; Series6 follows it.
    void SetSummary(double delivered, double errors, double delivering, const QString& dText,
                    const QString& eText, const QString& pText);

    // Shows the group (a report with rows) or the placeholder (none).
    void ShowInfographics(bool on);
    bool InfographicsShown() const;

    // The page is shown: operator charts from Stat, first choice selected when none is, the
    // choice re-run.
    void TabSheet15Show();
    // Shows the series of the combo box's item index plus its tag, hides the others.
    void RzComboBox5Change();
    // Pie (tag 0) or bar (tag 4) charts: sets the tag, re-runs the choice and hands the
    // button's image to the reports page's RzBitBtn15 (signal chartImageChanged).
    void RzBitBtn17Click(int tag);

    // Fills the first series of `c` from the first sub-column of `lv` (a number, "," or "."
    // as the decimal separator): the selected row's point red ($000000FF) and labelled with
    // that text, the others navy ($00800000) and unlabelled. A pie series gets one slice per
    // row; a bar series gets two sets, "others" (navy) and "selected" (red), so that the
    // selected bar stands out (a stacked bar series shows them as one bar per row). Returns
    // the number of points.
    static int LoadDataForChart(QChart* c, ui::ReportList* lv);

    QChart* Chart1() const { return chart_; }
    QChartView* ChartView() const { return view_; }
    // Series2..Series9 by their number; null outside 2..9.
    QAbstractSeries* Series(int number) const;
    QPieSeries* PieSeries(int number) const;  // 2..5
    QBarSeries* BarSeries(int number) const;  // 6..9
    // The number (2..9) of the series shown now.
    int ActiveSeries() const;

    QComboBox* RzComboBox5() const { return combo_; }
    QPushButton* RzBitBtn17() const { return pieButton_; }
    QPushButton* RzBitBtn16() const { return barButton_; }
    QGroupBox* Group() const { return group_; }
    QLabel* Placeholder() const { return placeholder_; }

signals:
    void chartImageChanged(const QIcon& icon);

private:
    void CopyToBars(int pieNumber);

    TSession& session_;
    QLabel* placeholder_ = nullptr;
    QGroupBox* group_ = nullptr;
    QComboBox* combo_ = nullptr;
    QPushButton* pieButton_ = nullptr;
    QPushButton* barButton_ = nullptr;
    QChart* chart_ = nullptr;
    QChartView* view_ = nullptr;
    QPieSeries* pies_[4] = {};
    QBarSeries* bars_[4] = {};
    QBarCategoryAxis* xAxis_ = nullptr;
    QValueAxis* yAxis_ = nullptr;
    int active_ = 2;
};
