#pragma once
// The operator statistics of a report as chart points: which chart a statistics row goes to,
// its label and its operator's colour. QtCore only; the infographics panel draws the points.
#include <QString>

#include <vector>

#include "model/Records.h"

class LineList;

namespace reports {

// Colours are $00BBGGRR values (ui/DelphiColor.h turns them into QColor).
inline constexpr int kColorMts = 0x000000FF;
inline constexpr int kColorMegafon = 0x0080E311;
inline constexpr int kColorRostelecom = 0x00FF8000;
inline constexpr int kColorBeeline = 0x0000FFFF;
inline constexpr int kColorTele2 = 0x00000000;
// Any other operator: the system colour of 3-D dark shadows, which only the widget side knows
// (QPalette::Shadow); this value stands for it.
inline constexpr int kColorSystemDarkShadow = -1;

// The colour of an operator, its name compared after upper-casing ("мтс" is МТС).
int OperatorColor(const QString& opName);

// The chart a statistics row belongs to, by its status code: empty counts as "0", a code
// longer than one character as "2"; 1 delivered, 2 to 4 still delivering, 0, 5 and 6 errors.
enum class StatChart { None, Delivered, Errors, Delivering };
StatChart ChartOf(const QString& opIntStat);

// "OpName - OpStat: Cnt (Cnt_SMS СМС)".
QString SliceLabel(const TStat& s);

struct ChartPoint {
    QString label;
    double value = 0;
    int color = 0;  // $00BBGGRR or kColorSystemDarkShadow
};

struct OperatorPoints {
    std::vector<ChartPoint> delivered;
    std::vector<ChartPoint> errors;
    std::vector<ChartPoint> delivering;
};

// The points of the three operator charts from the statistics rows (TSession::Stat, each line
// with its TStat attached), in list order. A row whose Cnt is not a number is left out, as is
// a row of an unknown status code or a line without its TStat.
OperatorPoints OperatorPointsFrom(const LineList& stat);

}  // namespace reports
