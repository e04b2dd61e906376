/*
 * Builds the infographics page and keeps eight chart series, four pies and four bars, of which at
 * most one is attached to Chart1 at a time. Data comes in two ways. SetSummary fills Series2, and
 * LoadDataForChart_2 fills Series3..Series5 from the session's operator statistics. After each
 * fill, CopyToBars rebuilds the bar twins and RzComboBox5Change runs again: it detaches every
 * series and axis from the chart, then attaches the series picked by the combo box's item plus its
 * tag. The static LoadDataForChart works on any chart and report list and touches none of the
 * panel's state.
 */
#include "account/forms/ChartsPanel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <QValueAxis>
#include <algorithm>

#include "account/reports/OperatorCharts.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/DelphiColor.h"
#include "ui/ReportList.h"

namespace {

// Integer colours that ui::FromTColor turns into QColor: the three summary slices, then the
// selected and other points used by LoadDataForChart.
constexpr int kSummaryDelivered = 0x00C0DCC0;
constexpr int kSummaryErrors = 0x000000FF;
constexpr int kSummaryDelivering = 0x00800000;
constexpr int kSelectedPoint = 0x000000FF;
constexpr int kOtherPoint = 0x00800000;

// The buttons' pictures, drawn here: a pie with a cut-out slice, three bars.
QIcon ChartIcon(bool bars) {
    // A transparent 16x16 pixmap, so only the drawn shapes show on the button.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    if (bars) {
        const QColor colors[] = {QColor(0xFF, 0, 0), QColor(0x11, 0xE3, 0x80),
                                 QColor(0, 0x80, 0xFF)};
        const int heights[] = {8, 13, 5};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(colors[i]);
            // Bars start at x = 1.5, 6.5 and 11.5, each 4 wide, and all end at the baseline 15.5.
            // For example, height 13 gives a bar from 2.5 to 15.5. The half-pixel offsets put the
            // 1-pixel outline on pixel centres.
            p.drawRect(QRectF(1.5 + i * 5, 15.5 - heights[i], 4, heights[i]));
        }
    } else {
        const QRectF r(1.5, 1.5, 13, 13);
        p.setBrush(QColor(0x11, 0xE3, 0x80));
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. The green
        // part runs from 90° for 250° and ends at 340°. The red part runs from 340° for 110°, back
        // to 90°, so together they close the circle.
        p.drawPie(r, 90 * 16, 250 * 16);
        p.setBrush(QColor(0xFF, 0, 0));
        p.drawPie(r, 340 * 16, 110 * 16);
    }
    return QIcon(pm);
}

QColor PointColor(int color, const QWidget* w) {
    // The system dark-shadow value has no fixed colour, so it follows the widget's palette Shadow
    // role. Every other value is converted as an integer colour.
    if (color == reports::kColorSystemDarkShadow) return w->palette().color(QPalette::Shadow);
    return ui::FromTColor(color);
}

void FillPie(QPieSeries* s, const std::vector<reports::ChartPoint>& points, const QWidget* w) {
    // Clearing first makes a reload replace the slices instead of adding to them.
    s->clear();
    for (const auto& p : points) {
        auto* slice = s->append(p.label, p.value);
        slice->setColor(PointColor(p.color, w));
        // An empty slice has no arc to point at: its label would print over its neighbour's.
        slice->setLabelVisible(p.value > 0);
    }
}

}  // namespace

ChartsPanel::ChartsPanel(TSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("ChartsPanel"));
    // The stacked layout becomes this widget's own layout. ShowInfographics and InfographicsShown
    // cast layout() back to it.
    auto* stack = new QStackedLayout(this);
    stack->setStackingMode(QStackedLayout::StackOne);

    placeholder_ = new QLabel(QStringLiteral("Сведений нет. Необходимо сформировать отчет"), this);
    placeholder_->setObjectName(QStringLiteral("Label_Infographics"));
    placeholder_->setAlignment(Qt::AlignCenter);
    stack->addWidget(placeholder_);

    group_ = new QGroupBox(QStringLiteral(" Инфографика: "), this);
    group_->setObjectName(QStringLiteral("RzGroupBox_Infographics"));
    stack->addWidget(group_);
    auto* col = new QVBoxLayout(group_);
    auto* row = new QHBoxLayout;
    col->addLayout(row);

    combo_ = new QComboBox(group_);
    combo_->setObjectName(QStringLiteral("RzComboBox5"));
    combo_->addItems(
        {QStringLiteral("Отправленные сообщения (всего)"), QStringLiteral("Доставленные сообщения"),
         QStringLiteral("Ошибки отправки и доставки"), QStringLiteral("Доставляемые сообщения")});
    // No item is chosen at first. RzComboBox5Change reads index -1 as 0, which shows Series2.
    combo_->setCurrentIndex(-1);
    // The tag is the offset added to the item index: 0 picks pie series, 4 picks bar series.
    // RzBitBtn17Click changes it.
    combo_->setProperty("tag", 0);
    combo_->setAccessibleName(QStringLiteral("Диаграмма"));
    row->addWidget(combo_, 1);

    pieButton_ = new QPushButton(ChartIcon(false), QString(), group_);
    pieButton_->setObjectName(QStringLiteral("RzBitBtn17"));
    pieButton_->setProperty("tag", 0);
    pieButton_->setToolTip(QStringLiteral("Круговые диаграммы"));
    pieButton_->setAccessibleName(QStringLiteral("Круговые диаграммы"));
    barButton_ = new QPushButton(ChartIcon(true), QString(), group_);
    barButton_->setObjectName(QStringLiteral("RzBitBtn16"));
    barButton_->setProperty("tag", 4);
    barButton_->setToolTip(QStringLiteral("Столбчатые диаграммы"));
    barButton_->setAccessibleName(QStringLiteral("Столбчатые диаграммы"));
    row->addWidget(pieButton_);
    row->addWidget(barButton_);

    chart_ = new QChart;
    chart_->setObjectName(QStringLiteral("Chart1"));
    chart_->legend()->setAlignment(Qt::AlignRight);
    // The series and axes stay the panel's while they are not attached to the chart.
    xAxis_ = new QBarCategoryAxis(this);
    // There is one blank category, because CopyToBars gives each bar set a single value, so all
    // sets stand in this one category.
    xAxis_->append(QStringLiteral(" "));
    yAxis_ = new QValueAxis(this);
    yAxis_->setLabelFormat(QStringLiteral("%g"));
    for (int i = 0; i < 4; ++i) {
        pies_[i] = new QPieSeries(this);
        // Pies are named Series2..Series5, matching the numbers that Series() and PieSeries() map
        // to pies_[0..3].
        pies_[i]->setObjectName(QStringLiteral("Series%1").arg(2 + i));
        pies_[i]->setPieSize(0.7);
    }
    for (int i = 0; i < 4; ++i) {
        bars_[i] = new QBarSeries(this);
        // Bars are named Series6..Series9, mapping to bars_[0..3], so each bar is four numbers
        // after its pie.
        bars_[i]->setObjectName(QStringLiteral("Series%1").arg(6 + i));
        bars_[i]->setLabelsVisible(true);
        bars_[i]->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    }
    view_ = new QChartView(chart_, group_);
    view_->setObjectName(QStringLiteral("ChartView1"));
    view_->setRenderHint(QPainter::Antialiasing);
    col->addWidget(view_, 1);
    // The panel opens on the placeholder until ShowInfographics(true) is called.
    stack->setCurrentWidget(placeholder_);

    // Only Series2 is shown at first.
    RzComboBox5Change();

    connect(combo_, &QComboBox::currentIndexChanged, this, [this] { RzComboBox5Change(); });
    connect(pieButton_, &QPushButton::clicked, this, [this] { RzBitBtn17Click(0); });
    // The bar button RzBitBtn16 goes through the same handler as the pie button, only with tag 4.
    connect(barButton_, &QPushButton::clicked, this, [this] { RzBitBtn17Click(4); });
}

QAbstractSeries* ChartsPanel::Series(int number) const {
    // The number maps to an array slot, for example 3 → pies_[1] and 7 → bars_[1]. The loop in
    // RzComboBox5Change relies on 2..9 never giving null.
    if (number >= 2 && number <= 5) return pies_[number - 2];
    if (number >= 6 && number <= 9) return bars_[number - 6];
    return nullptr;
}

QPieSeries* ChartsPanel::PieSeries(int number) const {
    return number >= 2 && number <= 5 ? pies_[number - 2] : nullptr;
}

QBarSeries* ChartsPanel::BarSeries(int number) const {
    return number >= 6 && number <= 9 ? bars_[number - 6] : nullptr;
}

int ChartsPanel::ActiveSeries() const { return active_; }

void ChartsPanel::ShowInfographics(bool on) {
    static_cast<QStackedLayout*>(layout())->setCurrentWidget(on ? static_cast<QWidget*>(group_)
                                                                : placeholder_);
}

bool ChartsPanel::InfographicsShown() const {
    return static_cast<QStackedLayout*>(layout())->currentWidget() == group_;
}

void ChartsPanel::CopyToBars(int pieNumber) {
    // Callers pass 2..5, whose bar twin is four numbers on, for example 3 → Series7.
    QPieSeries* pie = PieSeries(pieNumber);
    QBarSeries* bar = BarSeries(pieNumber + 4);
    // Clearing drops the sets from the last copy, so a refill leaves only the current slices.
    bar->clear();
    // One set per slice in the slice's colour: the sets stand side by side in the one
    // category and the legend names them.
    QList<QBarSet*> sets;
    for (QPieSlice* slice : pie->slices()) {
        auto* set = new QBarSet(slice->label());
        set->append(slice->value());
        set->setColor(slice->color());
        // The edge is a slightly darker shade of the fill. The value labels take the widget's text
        // colour.
        set->setBorderColor(slice->color().darker(130));
        set->setLabelColor(palette().color(QPalette::WindowText));
        sets.append(set);
    }
    bar->append(sets);
}

int ChartsPanel::LoadDataForChart_2() {
    // Series2 is left alone here. The loop still copies all four pies, so Series6 is refreshed
    // too.
    const reports::OperatorPoints points = reports::OperatorPointsFrom(session_.Stat);
    FillPie(pies_[1], points.delivered, this);
    FillPie(pies_[2], points.errors, this);
    FillPie(pies_[3], points.delivering, this);
    for (int n = 2; n <= 5; ++n) CopyToBars(n);
    // Running the choice again re-attaches the shown series and recomputes the value axis for the
    // new data.
    RzComboBox5Change();
    // The return value counts every point added, for example 3 delivered + 2 errors + 0 delivering
    // = 5.
    return static_cast<int>(points.delivered.size() + points.errors.size() +
                            points.delivering.size());
}

void ChartsPanel::SetSummary(double delivered, double errors, double delivering,
                             const QString& dText, const QString& eText, const QString& pText) {
    // The values are the three percentages. Each label joins its caption with the matching text.
    FillPie(pies_[0],
            {{QStringLiteral("Доставлено :") + dText, delivered, kSummaryDelivered},
             {QStringLiteral("Ошибок :") + eText, errors, kSummaryErrors},
             {QStringLiteral("Доставляется :") + pText, delivering, kSummaryDelivering}},
            this);
    CopyToBars(2);
    RzComboBox5Change();
}

void ChartsPanel::RzComboBox5Change() {
    // No item chosen yet: the design state, Series2 alone.
    const int index =
        combo_->currentIndex() < 0 ? 0 : combo_->currentIndex() + combo_->property("tag").toInt();
    const int number = index >= 0 && index < 8 ? 2 + index : 2;
    // chart_->series() returns a copy, so removing while iterating is fine. A removed series or
    // axis passes to the caller, so it is given back to the panel to keep it alive.
    for (QAbstractSeries* s : chart_->series()) {
        chart_->removeSeries(s);
        s->setParent(this);
    }
    for (QAbstractAxis* axis : chart_->axes()) {
        chart_->removeAxis(axis);
        axis->setParent(this);
    }
    for (int n = 2; n <= 9; ++n) Series(n)->setVisible(n == number);
    active_ = number;
    QAbstractSeries* shown = Series(number);
    chart_->addSeries(shown);
    QBarSeries* bar = BarSeries(number);
    // Slices carry their labels; bars are named by the legend.
    chart_->legend()->setVisible(bar != nullptr);
    // A pie needs no axes, and they were all removed above.
    if (!bar) return;
    chart_->addAxis(xAxis_, Qt::AlignBottom);
    chart_->addAxis(yAxis_, Qt::AlignLeft);
    bar->attachAxis(xAxis_);
    bar->attachAxis(yAxis_);
    // top is the highest bar value. The range adds 10% headroom for the labels outside the bar
    // ends, for example top 50 → 0..55, before applyNiceNumbers rounds it. With no bars, or only
    // zeros, the range is 0..1, so the axis is never empty.
    qreal top = 0;
    for (QBarSet* set : bar->barSets())
        for (int k = 0; k < set->count(); ++k) top = std::max(top, set->at(k));
    yAxis_->setRange(0, top > 0 ? top * 1.1 : 1);
    yAxis_->applyNiceNumbers();
}

void ChartsPanel::RzBitBtn17Click(int tag) {
    // The tag is stored before the choice runs again, so the new offset is used. The image sent
    // out is from the button matching the tag.
    combo_->setProperty("tag", tag);
    RzComboBox5Change();
    emit chartImageChanged((tag == 4 ? barButton_ : pieButton_)->icon());
}

void ChartsPanel::TabSheet15Show() {
    LoadDataForChart_2();
    // Going from no item to item 0 already emits currentIndexChanged and runs the choice. The
    // explicit call covers a page that already had an item chosen.
    if (combo_->currentIndex() < 0) combo_->setCurrentIndex(0);
    RzComboBox5Change();
}

int ChartsPanel::LoadDataForChart(QChart* c, ui::ReportList* lv) {
    // The result is 0 when the chart or list is missing or the chart has no series. Only the first
    // series is filled.
    if (!c || !lv || c->series().isEmpty()) return 0;
    QAbstractSeries* first = c->series().first();
    auto& items = lv->Items();
    const int count = items.Count();
    const int selected = lv->ItemIndex();
    auto valueOf = [&](int i) {
        // The first sub-column is trimmed and a comma becomes a dot, so "12,5" reads as 12.5. Text
        // that does not parse counts as 0.
        QString t = text::Trim(items[i].SubItem(0));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        return t.toDouble();
    };
    if (auto* pie = qobject_cast<QPieSeries*>(first)) {
        pie->clear();
        for (int i = 0; i < count; ++i) {
            const bool sel = i == selected;
            // Only the selected row's slice gets a label (its text) and the selected colour. Other
            // slices get an empty label.
            auto* slice = pie->append(sel ? items[i].SubItem(0) : QString(), valueOf(i));
            slice->setColor(ui::FromTColor(sel ? kSelectedPoint : kOtherPoint));
            slice->setLabelVisible(sel);
        }
        return count;
    }
    // This also matches derived bar series such as QStackedBarSeries. Both sets get one value per
    // row, and each row's value goes into exactly one of them. For example, with values 5, 7, 9
    // and row 1 selected: others = {5, 0, 9} and chosen = {0, 7, 0}. With no selection, chosen is
    // all zeros and has an empty label.
    if (auto* bar = qobject_cast<QAbstractBarSeries*>(first)) {
        bar->clear();
        auto* others = new QBarSet(QString());
        auto* chosen = new QBarSet(selected >= 0 ? items[selected].SubItem(0) : QString());
        others->setColor(ui::FromTColor(kOtherPoint));
        chosen->setColor(ui::FromTColor(kSelectedPoint));
        for (int i = 0; i < count; ++i) {
            others->append(i == selected ? 0.0 : valueOf(i));
            chosen->append(i == selected ? valueOf(i) : 0.0);
        }
        bar->append(QList<QBarSet*>{others, chosen});
        return count;
    }
    // Any other series type is left unchanged.
    return 0;
}
