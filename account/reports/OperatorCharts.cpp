/*
 * Turns the operator statistics rows into points for three charts. OperatorPointsFrom drives the
 * rest: for each row it parses Cnt as a number, builds the label with SliceLabel, takes the colour
 * from the operator name with OperatorColor, and lets ChartOf pick the chart from the row's status
 * code.
 */
#include "account/reports/OperatorCharts.h"

#include "model/LineList.h"
#include "model/TextRules.h"

namespace reports {

int OperatorColor(const QString& opName) {
    // Only these five upper-cased names get their own colour, so "Tele2" and "TELE2" match. Any
    // other spelling falls through to the dark-shadow value.
    const QString name = opName.toUpper();
    if (name == QStringLiteral("МТС")) return kColorMts;
    if (name == QStringLiteral("МЕГАФОН")) return kColorMegafon;
    if (name == QStringLiteral("РОСТЕЛЕКОМ")) return kColorRostelecom;
    if (name == QStringLiteral("БИЛАЙН")) return kColorBeeline;
    if (name == QStringLiteral("TELE2")) return kColorTele2;
    return kColorSystemDarkShadow;
}

StatChart ChartOf(const QString& opIntStat) {
    // Worked cases: "" stays '0' and goes to Errors, "12" becomes '2' and goes to Delivering, "1"
    // is Delivered, and "7" reaches default and gives None.
    QChar code = QLatin1Char('0');
    if (opIntStat.size() == 1)
        code = opIntStat[0];
    else if (opIntStat.size() > 1)
        code = QLatin1Char('2');
    switch (code.unicode()) {
        case '1':
            return StatChart::Delivered;
        case '2':
        case '3':
        case '4':
            return StatChart::Delivering;
        case '0':
        case '5':
        case '6':
            return StatChart::Errors;
        default:
            return StatChart::None;
    }
}

QString SliceLabel(const TStat& s) {
    return s.OpName + QStringLiteral(" - ") + s.OpStat + QStringLiteral(": ") + s.Cnt +
           QStringLiteral(" (") + s.Cnt_SMS + QStringLiteral(" СМС)");
}

namespace {

// A count as the service writes it; "," is taken as the decimal separator too.
bool CountValue(QString text, double* out) {
    text = text::Trim(text);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    *out = text.toDouble(&ok);
    return ok;
}

}  // namespace

OperatorPoints OperatorPointsFrom(const LineList& stat) {
    OperatorPoints points;
    for (int i = 0; i < stat.Count(); ++i) {
        const TStat* s = stat.Object<TStat>(i);
        // A line without its TStat adds no point.
        if (!s) continue;
        double value = 0;
        if (!CountValue(s->Cnt, &value)) continue;
        // The point is built before the chart is known. A row whose code maps to None simply drops
        // it.
        ChartPoint p{SliceLabel(*s), value, OperatorColor(s->OpName)};
        switch (ChartOf(s->OpIntStat)) {
            case StatChart::Delivered:
                points.delivered.push_back(std::move(p));
                break;
            case StatChart::Errors:
                points.errors.push_back(std::move(p));
                break;
            case StatChart::Delivering:
                points.delivering.push_back(std::move(p));
                break;
            case StatChart::None:
                break;
        }
    }
    return points;
}

}  // namespace reports
