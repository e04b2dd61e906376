/*
 * Converts the local date-time texts of the program into the vendor service's form: a scheduled
 * time is shifted to Moscow time, and the day-first text is reordered by character position into
 * year-first order. The overloads without an offset or `now` take them from the local clock.
 */
#include "messaging/ServiceTime.h"

#include <QDateTime>

namespace messaging {

namespace {
int CurrentLocalOffset() { return QDateTime::currentDateTime().offsetFromUtc(); }
}  // namespace

QString ToMoscowTime(const QString& D, int localUtcOffsetSeconds) {
    TDateTime dt;
    if (!datetime::TextToDateTime(D, &dt)) return {};
    // Days by which local time runs ahead of Moscow. At UTC+5 this is (18000 - 10800) / 86400 =
    // 1/12 day, so "05.03.2014 12:00:00" becomes 10:00.
    const double aheadOfMoscow = (localUtcOffsetSeconds - 3 * 3600) / 86400.0;
    dt -= aheadOfMoscow;
    // Always with the time: a date alone would be read back as 10:00 by ToServerDateTime.
    return datetime::DateToText(dt) + u' ' + datetime::TimeToText(dt);
}

QString ToMoscowTime(const QString& D) { return ToMoscowTime(D, CurrentLocalOffset()); }

QString ToServerDateTime(const QString& D, TDateTime now) {
    const QString s = D.isEmpty() ? datetime::DateTimeToText(now) : D;
    // This reads fixed positions. "05.03.2014 4:05:00" has 18 characters, so it takes the first
    // branch and gives "2014-03-05 4:05:00".
    const QString date = s.mid(6, 4) + u'-' + s.mid(3, 2) + u'-' + s.mid(0, 2);
    if (s.size() > 17) return date + s.mid(10);
    if (s.size() == 10) return date + QStringLiteral(" 10:00:00");
    return {};
}

QString ToServerDateTime(const QString& D) { return ToServerDateTime(D, datetime::Now()); }

QString DateSendText(const QString& D, int S, int localUtcOffsetSeconds, TDateTime now) {
    QString d = D;
    // A date alone is fixed at 10:00 local before any shift, so a scheduled date moves by the zone
    // difference from that hour.
    if (d.size() == 10) d += QStringLiteral(" 10:00:00");
    if (S == 1) {
        d = ToMoscowTime(d, localUtcOffsetSeconds);
        if (d.isEmpty()) return {};  // unreadable date: no request
    }
    return ToServerDateTime(d, now);
}

QString DateSendText(const QString& D, int S) {
    return DateSendText(D, S, CurrentLocalOffset(), datetime::Now());
}

QString ServiceDayText(TDateTime day) {
    int y, m, d;
    datetime::DecodeDate(day, &y, &m, &d);
    return QStringLiteral("%1-%2-%3")
        .arg(y, 4, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(d, 2, 10, QLatin1Char('0'));
}

}  // namespace messaging
