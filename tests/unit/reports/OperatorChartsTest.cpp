// Operator charts: colours by operator, the chart of each status code, slice labels and the
// split of the statistics rows into the three charts.
#include <memory>

#include "account/reports/OperatorCharts.h"
#include "model/LineList.h"
#include "tests/support/TestSupport.h"

namespace {

using reports::StatChart;

// Letter case does not matter, since "МТС" and "мтс" give the same colour, but blanks do: "МТС "
// with a trailing space falls back to kColorSystemDarkShadow, just like an unknown operator and
// the empty name.
TEST(OperatorCharts, ColourByOperatorNameIgnoringCase) {
    const struct {
        const char* name;
        int color;
    } cases[] = {
        {"МТС", 0x000000FF},
        {"мтс", 0x000000FF},
        {"Мегафон", 0x0080E311},
        {"РОСТЕЛЕКОМ", 0x00FF8000},
        {"Билайн", 0x0000FFFF},
        {"Tele2", 0x00000000},
        {"TELE2", 0x00000000},
        {"Yota", reports::kColorSystemDarkShadow},
        {"", reports::kColorSystemDarkShadow},
        {"МТС ", reports::kColorSystemDarkShadow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reports::OperatorColor(QString::fromUtf8(c.name)), c.color) << c.name;
}

// The empty code and "0" go to Errors along with "5" and "6". "7" and a non-digit give
// StatChart::None, so rows with those codes reach no chart at all.
TEST(OperatorCharts, ChartOfStatusCode) {
    const struct {
        const char* code;
        StatChart chart;
    } cases[] = {
        {"", StatChart::Errors},      {"0", StatChart::Errors},      {"1", StatChart::Delivered},
        {"2", StatChart::Delivering}, {"3", StatChart::Delivering},  {"4", StatChart::Delivering},
        {"5", StatChart::Errors},     {"6", StatChart::Errors},      {"7", StatChart::None},
        {"x", StatChart::None},       {"10", StatChart::Delivering},  // longer counts as "2"
    };
    for (const auto& c : cases) EXPECT_EQ(reports::ChartOf(c.code), c.chart) << c.code;
}

// Each line's text is the operator and its status code joined by "-", for example "МТС-1". The
// TStat is attached as the line's shared object, which is the only part OperatorPointsFrom reads.
LineList StatList(const std::vector<TStat>& rows) {
    LineList list;
    for (const TStat& s : rows)
        list.AddObject(s.OpName + "-" + s.OpIntStat, std::make_shared<TStat>(s));
    return list;
}

// Each chart keeps list order, so МТС comes before Tele2. A label is "operator - status: fourth
// field (fifth field СМС)" and the value is the fourth field. The code-7 row and the "много" row
// are dropped, which leaves 2 delivered, 2 errors (Билайн and Yota) and 1 delivering.
TEST(OperatorCharts, PointsSplitByChartInListOrder) {
    const LineList stat = StatList({
        {"МТС", "Доставлено", "1", "12", "15"},
        {"Билайн", "Ошибка", "0", "3", "3"},
        {"Мегафон", "В очереди", "3", "2", "4"},
        {"Tele2", "Доставлено", "1", "7", "9"},
        {"Yota", "Просрочено", "6", "1", "2"},
        {"МТС", "На модерации", "7", "5", "5"},   // no chart
        {"МТС", "Отклонено", "5", "много", "1"},  // not a count
    });
    const reports::OperatorPoints p = reports::OperatorPointsFrom(stat);
    ASSERT_EQ(p.delivered.size(), 2u);
    EXPECT_EQ(p.delivered[0].label, "МТС - Доставлено: 12 (15 СМС)");
    EXPECT_EQ(p.delivered[0].value, 12);
    EXPECT_EQ(p.delivered[0].color, reports::kColorMts);
    EXPECT_EQ(p.delivered[1].label, "Tele2 - Доставлено: 7 (9 СМС)");
    ASSERT_EQ(p.errors.size(), 2u);
    EXPECT_EQ(p.errors[0].label, "Билайн - Ошибка: 3 (3 СМС)");
    EXPECT_EQ(p.errors[0].color, reports::kColorBeeline);
    // Yota has no colour of its own, so its error slice takes the fallback colour.
    EXPECT_EQ(p.errors[1].color, reports::kColorSystemDarkShadow);
    ASSERT_EQ(p.delivering.size(), 1u);
    EXPECT_EQ(p.delivering[0].label, "Мегафон - В очереди: 2 (4 СМС)");
    EXPECT_EQ(p.delivering[0].value, 2);
}

// The line carries no TStat object, so OperatorPointsFrom has nothing to read and skips it instead
// of failing.
TEST(OperatorCharts, LineWithoutStatIsSkipped) {
    LineList stat;
    stat.Add("МТС-1");
    EXPECT_TRUE(reports::OperatorPointsFrom(stat).delivered.empty());
}

}  // namespace
