/*
 * Converts between day-count doubles and calendar fields, QDateTime and text. Dates go through
 * Julian day numbers offset to the 1899 epoch, and times are the fraction times 86,400,000 ms.
 * Both decoders round the whole value to the millisecond first, so the date and time read from one
 * value agree. Parsing runs a hand-written cursor over the trimmed text: Number and Expect advance
 * an index and fail when nothing matches.
 */
#include "model/DateTime.h"

#include <cmath>

#include "model/TextRules.h"

namespace datetime {

namespace {
constexpr qint64 kJulianDayOf18991230 = 2415019;  // QDate(1899, 12, 30).toJulianDay()
constexpr double kMsPerDay = 86400000.0;

// The time of day in milliseconds; for negative day counts the fraction still counts forward
// from midnight, as in the original day-count convention.
qint64 TimeMs(TDateTime dt) {
    double frac = std::fabs(dt - std::trunc(dt));
    qint64 ms = std::llround(frac * kMsPerDay);
    // Rounding a fraction just under 1 can yield a full day, so it is clamped to 23:59:59.999
    // rather than wrapping to midnight.
    if (ms >= 86400000) ms = 86399999;
    return ms;
}
qint64 DayNumber(TDateTime dt) {
    // Round the whole value to the millisecond first so 0.99999999 does not read as 23:59:59.999
    // of the wrong day.
    const double rounded = std::round(dt * kMsPerDay) / kMsPerDay;
    // trunc moves toward zero, so -0.25 gives day 0 (30.12.1899), and TimeMs reads its absolute
    // fraction as 6:00.
    return static_cast<qint64>(std::trunc(rounded));
}
}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
    // Example: 01.01.1900 is Julian day 2415021, so the value is 2.0.
    return static_cast<double>(QDate(year, month, day).toJulianDay() - kJulianDayOf18991230);
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    // Example: 8:05:00 is 29,100,000 ms, which gives about 0.3368.
    return (((hour * 60 + minute) * 60 + second) * 1000.0 + msec) / kMsPerDay;
}

bool TryEncodeDate(int year, int month, int day, TDateTime* out) {
    // Years outside 1..9999 are refused before the calendar check.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day)) return false;
    *out = EncodeDate(year, month, day);
    return true;
}

void DecodeDate(TDateTime dt, int* year, int* month, int* day) {
    QDate d = QDate::fromJulianDay(DayNumber(dt) + kJulianDayOf18991230);
    d.getDate(year, month, day);
}

void DecodeTime(TDateTime dt, int* hour, int* minute, int* second, int* msec) {
    // Rounded the same way as in DayNumber: 0.99999999 becomes 1.0, so this gives 0:00:00 and
    // DecodeDate gives the next day, not 23:59:59.999 of the previous one.
    const double rounded = std::round(dt * kMsPerDay) / kMsPerDay;
    qint64 ms = TimeMs(rounded);
    if (msec) *msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    *second = static_cast<int>(ms % 60);
    ms /= 60;
    *minute = static_cast<int>(ms % 60);
    *hour = static_cast<int>(ms / 60);
}

TDateTime FromQDateTime(const QDateTime& local) {
    const QTime t = local.time();
    return EncodeDate(local.date().year(), local.date().month(), local.date().day()) +
           EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

QDateTime ToQDateTime(TDateTime dt) {
    int y, m, d, h, mi, s, ms;
    DecodeDate(dt, &y, &m, &d);
    DecodeTime(dt, &h, &mi, &s, &ms);
    return QDateTime(QDate(y, m, d), QTime(h, mi, s, ms));
}

TDateTime Now() { return FromQDateTime(QDateTime::currentDateTime()); }
TDateTime Date() { return std::trunc(Now()); }

QString DateToText(TDateTime dt) {
    int y, m, d;
    DecodeDate(dt, &y, &m, &d);
    // The fast path writes exactly four year digits, so years outside 0..9999 take the formatted
    // path below.
    if (y >= 0 && y <= 9999) {
        // Written by hand: this runs once per contact when lists and requests are built.
        const char16_t text[10] = {char16_t(u'0' + d / 10), char16_t(u'0' + d % 10), u'.',
                                   char16_t(u'0' + m / 10), char16_t(u'0' + m % 10), u'.',
                                   char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10),
                                   char16_t(u'0' + y / 10 % 10), char16_t(u'0' + y % 10)};
        return QString::fromUtf16(text, 10);
    }
    return QStringLiteral("%1.%2.%3")
        .arg(d, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(y, 4, 10, QLatin1Char('0'));
}

QString TimeToText(TDateTime dt) {
    int h, mi, s;
    DecodeTime(dt, &h, &mi, &s);
    return QStringLiteral("%1:%2:%3")
        .arg(h)
        .arg(mi, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

QString DateTimeToText(TDateTime dt) {
    int h, mi, s, ms;
    DecodeTime(dt, &h, &mi, &s, &ms);
    // A value whose time rounds to 0:00:00.000 prints as the date alone.
    if (h == 0 && mi == 0 && s == 0 && ms == 0) return DateToText(dt);
    return DateToText(dt) + u' ' + TimeToText(dt);
}

namespace {

// Reads 1..maxDigits decimal digits at *i.
bool Number(const QString& s, qsizetype* i, int maxDigits, int* value, int* digits = nullptr) {
    int n = 0, v = 0;
    // Stops at the first non-digit or after maxDigits, so "123" read with 2 leaves "3" for the
    // next step.
    while (*i < s.size() && n < maxDigits && s[*i] >= u'0' && s[*i] <= u'9') {
        v = v * 10 + (s[*i].unicode() - u'0');
        ++*i;
        ++n;
    }
    if (n == 0) return false;
    *value = v;
    if (digits) *digits = n;
    return true;
}

bool Expect(const QString& s, qsizetype* i, QChar c) {
    if (*i < s.size() && s[*i] == c) {
        ++*i;
        return true;
    }
    return false;
}

int FullYear(int year, int digits) {
    if (digits > 2) return year;
    // Two-digit years land within fifty years of the current one.
    const int current = QDate::currentDate().year();
    const int windowStart = current - 50;
    // Picks the first year at or after windowStart that ends in the two digits: with a window
    // starting at 1975, 80 gives 1980 and 74 gives 2074.
    int full = windowStart / 100 * 100 + year;
    if (full < windowStart) full += 100;
    return full;
}

bool ParseDatePart(const QString& s, qsizetype* i, TDateTime* out) {
    int d, m, y, yd;
    if (!Number(s, i, 2, &d) || !Expect(s, i, u'.') || !Number(s, i, 2, &m) ||
        !Expect(s, i, u'.') || !Number(s, i, 4, &y, &yd))
        return false;
    // The digit count decides the century: "5.3.14" goes through the window, while "5.3.0014"
    // stays year 14.
    return TryEncodeDate(FullYear(y, yd), m, d, out);
}

bool ParseTimePart(const QString& s, qsizetype* i, TDateTime* out) {
    int h, mi, sec = 0, ms = 0;
    if (!Number(s, i, 2, &h) || !Expect(s, i, u':') || !Number(s, i, 2, &mi)) return false;
    if (Expect(s, i, u':')) {
        if (!Number(s, i, 2, &sec)) return false;
        // Milliseconds are accepted only after seconds.
        if (Expect(s, i, u'.') && !Number(s, i, 3, &ms)) return false;
    }
    // Day and month are checked by TryEncodeDate; the time fields are range-checked here.
    if (h > 23 || mi > 59 || sec > 59) return false;
    *out = EncodeTime(h, mi, sec, ms);
    return true;
}

}  // namespace

bool TextToDateTime(const QString& text, TDateTime* out) {
    const QString s = text::Trim(text);
    qsizetype i = 0;
    TDateTime date;
    if (!ParseDatePart(s, &i, &date)) return false;
    TDateTime time = 0;
    if (i < s.size()) {
        // The date must be followed by at least one blank. Any number of blanks may come before
        // the time, and nothing may follow it.
        if (s[i] != u' ') return false;
        while (i < s.size() && s[i] == u' ') ++i;
        if (!ParseTimePart(s, &i, &time) || i != s.size()) return false;
    }
    *out = date + time;
    return true;
}

bool TextToDate(const QString& text, TDateTime* out) {
    const QString s = text::Trim(text);
    qsizetype i = 0;
    TDateTime date;
    if (!ParseDatePart(s, &i, &date) || i != s.size()) return false;
    *out = date;
    return true;
}

}  // namespace datetime
