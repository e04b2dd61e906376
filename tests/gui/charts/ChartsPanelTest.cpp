// The infographics panel: the operator charts filled from the session's statistics rows, the
// report summary chart, the choice of one series by the combo box and the pie / bar buttons,
// and the list chart of the acts page.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedBarSeries>
#include <QtTest>

#include <memory>

#include "account/forms/ChartsPanel.h"
#include "model/Records.h"
#include "model/TSession.h"
#include "ui/ReportList.h"

namespace {

// One label, value and colour read back from either a pie slice or a bar set, so the pie and bar
// checks below can compare against the same expected list.
struct Slice {
    QString label;
    double value;
    QColor color;
};

QList<Slice> SlicesOf(QPieSeries* s) {
    QList<Slice> out;
    for (QPieSlice* slice : s->slices())
        out.append({slice->label(), slice->value(), slice->color()});
    return out;
}

// Reads only the first value of each bar set, because the operator and summary bar series are
// checked as one set per category holding a single value.
QList<Slice> BarsOf(QBarSeries* s) {
    QList<Slice> out;
    for (QBarSet* set : s->barSets()) out.append({set->label(), set->at(0), set->color()});
    return out;
}

// Keys the row by operator name and status joined with "-", for example "МТС-Доставлено"; the new
// shared TStat takes the moved row.
void AddStat(TSession& s, TStat st) {
    s.Stat.AddObject(st.OpName + "-" + st.OpIntStat, std::make_shared<TStat>(std::move(st)));
}

}  // namespace

class ChartsPanelTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test, so each one starts from a fresh session and panel and nothing a test
    // does to Stat or the shown series reaches the next. The third field of each row decides which
    // operator series it lands in, as the next test traces: "1" goes to series 3, "0" and "6" to
    // series 4, "3" to series 5, and Tele2's "7" to none.
    void init() {
        session_ = std::make_unique<TSession>();
        AddStat(*session_, {"МТС", "Доставлено", "1", "12", "15"});
        AddStat(*session_, {"Билайн", "Ошибка", "0", "3", "3"});
        AddStat(*session_, {"Yota", "Просрочено", "6", "1", "2"});
        AddStat(*session_, {"Мегафон", "В очереди", "3", "2", "4"});
        AddStat(*session_, {"Tele2", "На модерации", "7", "5", "5"});
        panel_ = std::make_unique<ChartsPanel>(*session_);
        panel_->resize(800, 500);
    }

    // On creation, series 2 to 9 exist under their names, the chart holds only series 2, and the
    // four-item combo has no choice. The placeholder stays until ShowInfographics(true) is called.
    void designState() {
        for (int n = 2; n <= 9; ++n)
            QCOMPARE(panel_->Series(n)->objectName(), QString("Series%1").arg(n));
        QCOMPARE(panel_->Chart1()->series(), QList<QAbstractSeries*>{panel_->Series(2)});
        QCOMPARE(panel_->ActiveSeries(), 2);
        QCOMPARE(panel_->RzComboBox5()->currentIndex(), -1);
        QCOMPARE(panel_->RzComboBox5()->count(), 4);
        QVERIFY(!panel_->InfographicsShown());
        QCOMPARE(panel_->Placeholder()->text(), "Сведений нет. Необходимо сформировать отчет");
        QCOMPARE(panel_->Group()->title(), " Инфографика: ");
        panel_->ShowInfographics(true);
        QVERIFY(panel_->InfographicsShown());
    }

    void operatorSlicesLabelledAndColoured() {
        // Five rows, but only four land in series 3 to 5: Tele2's "7" matches none of them, so the
        // count is 4.
        QCOMPARE(panel_->LoadDataForChart_2(), 4);
        // Taken from the panel's palette rather than fixed, so the expectation follows whatever
        // style the test runs under.
        const QColor shadow = panel_->palette().color(QPalette::Shadow);
        const struct {
            int series;
            QList<Slice> want;
        } cases[] = {
            {3, {{"МТС - Доставлено: 12 (15 СМС)", 12, QColor(255, 0, 0)}}},
            {4,
             {{"Билайн - Ошибка: 3 (3 СМС)", 3, QColor(255, 255, 0)},
              {"Yota - Просрочено: 1 (2 СМС)", 1, shadow}}},
            {5, {{"Мегафон - В очереди: 2 (4 СМС)", 2, QColor(0x11, 0xE3, 0x80)}}},
        };
        for (const auto& c : cases) {
            const QList<Slice> pie = SlicesOf(panel_->PieSeries(c.series));
            // Each pie series pairs with the bar series four above it (3 with 7, 4 with 8, 5 with
            // 9). The label is "operator - status: fourth field (fifth field СМС)", and the value
            // is the fourth field.
            const QList<Slice> bar = BarsOf(panel_->BarSeries(c.series + 4));
            QCOMPARE(pie.size(), c.want.size());
            QCOMPARE(bar.size(), c.want.size());
            for (int i = 0; i < c.want.size(); ++i) {
                QCOMPARE(pie[i].label, c.want[i].label);
                QCOMPARE(pie[i].value, c.want[i].value);
                QCOMPARE(pie[i].color, c.want[i].color);
                QCOMPARE(bar[i].label, c.want[i].label);
                QCOMPARE(bar[i].value, c.want[i].value);
                QCOMPARE(bar[i].color, c.want[i].color);
            }
        }
        for (QPieSlice* slice : panel_->PieSeries(4)->slices()) QVERIFY(slice->isLabelVisible());

        // A new report replaces the slices.
        session_->Stat.Clear();
        AddStat(*session_, {"МТС", "Ошибка", "0", "4", "4"});
        // After Clear, the single row with "0" refills series 4 alone, and series 3, 5 and bar 7
        // are emptied rather than keeping the old slices.
        QCOMPARE(panel_->LoadDataForChart_2(), 1);
        QCOMPARE(panel_->PieSeries(3)->count(), 0);
        QCOMPARE(panel_->BarSeries(7)->count(), 0);
        QCOMPARE(panel_->PieSeries(4)->count(), 1);
        QCOMPARE(panel_->PieSeries(5)->count(), 0);
    }

    void summarySeries() {
        // Three numbers give the values; each text part is appended to its caption after " :", as
        // in "Доставлено :1 (13%)". Pie 2 pairs with bar 6.
        panel_->SetSummary(13, 50, 38, "1 (13%)", "4 (50%)", "3 (38%)");
        const QList<Slice> want = {{"Доставлено :1 (13%)", 13, QColor(0xC0, 0xDC, 0xC0)},
                                   {"Ошибок :4 (50%)", 50, QColor(255, 0, 0)},
                                   {"Доставляется :3 (38%)", 38, QColor(0, 0, 0x80)}};
        const QList<Slice> pie = SlicesOf(panel_->PieSeries(2));
        const QList<Slice> bar = BarsOf(panel_->BarSeries(6));
        QCOMPARE(pie.size(), 3);
        QCOMPARE(bar.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(pie[i].label, want[i].label);
            QCOMPARE(pie[i].value, want[i].value);
            QCOMPARE(pie[i].color, want[i].color);
            QCOMPARE(bar[i].label, want[i].label);
            QCOMPARE(bar[i].color, want[i].color);
        }
        // A second report does not add to the first.
        panel_->SetSummary(0, 0, 0, "0 (0%)", "0 (0%)", "0 (0%)");
        QCOMPARE(panel_->PieSeries(2)->count(), 3);
        QCOMPARE(panel_->BarSeries(6)->count(), 3);
    }

    // Combo item i shows pie series i+2 or bar series i+6. RzBitBtn16 switches to bars and
    // RzBitBtn17 back to pies, and that mode stays across later combo changes: after RzBitBtn16,
    // item 3 gives 9, and after RzBitBtn17, item 3 gives 5.
    void comboAndButtonsChooseOneSeries() {
        panel_->ShowInfographics(true);
        panel_->show();
        // With no combo choice yet, showing the page selects item 0.
        panel_->TabSheet15Show();
        QCOMPARE(panel_->RzComboBox5()->currentIndex(), 0);
        // Over the seven steps the spy counts two emissions, as many as there are button presses.
        QSignalSpy images(panel_.get(), &ChartsPanel::chartImageChanged);
        // step: combo item, then the button pressed (nullptr: none) -> series shown
        const struct {
            int item;
            QPushButton* button;
            int active;
        } steps[] = {
            {0, nullptr, 2}, {2, nullptr, 4}, {2, panel_->RzBitBtn16(), 8},
            {3, nullptr, 9}, {1, nullptr, 7}, {1, panel_->RzBitBtn17(), 3},
            {3, nullptr, 5},
        };
        for (const auto& s : steps) {
            panel_->RzComboBox5()->setCurrentIndex(s.item);
            if (s.button) QTest::mouseClick(s.button, Qt::LeftButton);
            QCOMPARE(panel_->ActiveSeries(), s.active);
            int visible = 0;
            for (int n = 2; n <= 9; ++n) visible += panel_->Series(n)->isVisible() ? 1 : 0;
            QCOMPARE(visible, 1);
            // The chart shows that series alone, with axes and a legend for bars only.
            QCOMPARE(panel_->Chart1()->series(), QList<QAbstractSeries*>{panel_->Series(s.active)});
            // Bar series (6 to 9) get two axes and a visible legend; pie series get neither.
            QCOMPARE(panel_->Chart1()->axes().size(), s.active >= 6 ? 2 : 0);
            QCOMPARE(panel_->Chart1()->legend()->isVisible(), s.active >= 6);
        }
        QCOMPARE(images.size(), 2);
        // A shown page keeps the user's choice.
        panel_->TabSheet15Show();
        QCOMPARE(panel_->ActiveSeries(), 5);
    }

    void listChart_data() {
        QTest::addColumn<bool>("bars");
        QTest::newRow("pie") << false;
        QTest::newRow("stacked bars") << true;
    }

    // Each row's "СМС" cell is parsed as a number: "10" gives 10, "2.5" gives 2.5, "7,5" gives 7.5
    // (a comma counts as the decimal point), and "abc" gives 0. The return value 4 is the row
    // count.
    void listChart() {
        QFETCH(bool, bars);
        ui::ReportList lv;
        lv.AddColumn("№");
        lv.AddColumn("СМС");
        const QStringList values = {"10", "2.5", "7,5", "abc"};
        for (int i = 0; i < values.size(); ++i) lv.Items().Add(QString::number(i + 1), {values[i]});
        // The selected row is the one drawn red and labelled with its value; every other row is
        // navy and unlabelled.
        lv.SetItemIndex(1);
        QChart chart;
        QAbstractSeries* series =
            bars ? static_cast<QAbstractSeries*>(new QStackedBarSeries) : new QPieSeries;
        chart.addSeries(series);
        QCOMPARE(ChartsPanel::LoadDataForChart(&chart, &lv), 4);
        const QList<double> want = {10, 2.5, 7.5, 0};
        const QColor red(255, 0, 0), navy(0, 0, 0x80);
        if (!bars) {
            const QList<Slice> got = SlicesOf(static_cast<QPieSeries*>(series));
            QCOMPARE(got.size(), 4);
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(got[i].value, want[i]);
                QCOMPARE(got[i].color, i == 1 ? red : navy);
                QCOMPARE(got[i].label, i == 1 ? QString("2.5") : QString());
            }
        } else {
            // Stacked bars use two sets. The navy set holds every unselected row's value, and the
            // red set holds only the selected row's 2.5, so each column's sum equals that row's
            // value.
            const auto sets = static_cast<QStackedBarSeries*>(series)->barSets();
            QCOMPARE(sets.size(), 2);
            QCOMPARE(sets[0]->color(), navy);
            QCOMPARE(sets[1]->color(), red);
            QCOMPARE(sets[1]->label(), "2.5");
            for (int i = 0; i < 4; ++i) QCOMPARE(sets[0]->at(i) + sets[1]->at(i), want[i]);
            QCOMPARE(sets[1]->at(1), 2.5);
            QCOMPARE(sets[0]->at(1), 0.0);
        }
        // Again: the first series is cleared first.
        QCOMPARE(ChartsPanel::LoadDataForChart(&chart, &lv), 4);
        QCOMPARE(bars ? static_cast<QStackedBarSeries*>(series)->count()
                      : static_cast<QPieSeries*>(series)->count(),
                 bars ? 2 : 4);
    }

private:
    std::unique_ptr<TSession> session_;
    // Declared after session_, so the panel is destroyed before the session it was built from.
    std::unique_ptr<ChartsPanel> panel_;
};

QTEST_MAIN(ChartsPanelTest)
#include "ChartsPanelTest.moc"
