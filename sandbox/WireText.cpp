/*
 * Implements the text rules declared in the header, which the vendor handlers use to escape answer
 * values, read and print service time, check phones and signatures, and simulate delivery. Service
 * time is a fixed UTC offset with no zone rules, so converting between a day and an instant is
 * plain arithmetic. The functions keep no state of their own other than their function-local
 * regular expressions and prefix.
 */
#include "sandbox/WireText.h"

#include <QRegularExpression>
#include <QTimeZone>

#include "messaging/Segments.h"

namespace sandbox {

QString Blanks(const QString& text) {
    QString out = text;
    return out.replace(QLatin1Char(' '), QStringLiteral("++"));
}

QString Unblank(const QString& text) {
    QString out = text;
    // Not an exact inverse of Blanks: a text that already holds "++" comes back with a blank
    // there. For example, Blanks("a++") leaves "a++", which Unblank turns into "a ".
    return out.replace(QStringLiteral("++"), QStringLiteral(" "));
}

QString ListValue(const QString& text) {
    QString out = text;
    // Characters are changed in place. Blanks runs last, so control characters that have just
    // become blanks also end up as "++".
    for (QChar& c : out) {
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
        else if (c == QLatin1Char(';'))
            c = QLatin1Char(',');
        else if (c == QLatin1Char('~'))
            c = QLatin1Char('-');
        else if (c == QLatin1Char(':'))
            c = QLatin1Char('.');
        else if (c == QLatin1Char('"'))
            c = QLatin1Char('`');
    }
    return Blanks(out);
}

QDateTime ServiceTime(qint64 utcMs) {
    return QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone(int(kServiceOffsetSeconds)));
}

bool ParseServiceDate(const QString& text, QDate* date) {
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return false;
    // The pattern accepts one- or two-digit months and days. QDate then rejects impossible dates,
    // such as day 31 in a 30-day month or month 13.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid()) return false;
    *date = d;
    return true;
}

bool ParseServiceDateTime(const QString& text, qint64* utcMs) {
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return false;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Seconds are optional and default to 0. QTime rejects an hour of 24 or more and minutes or
    // seconds of 60 or more.
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(),
                  m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    if (!d.isValid() || !t.isValid()) return false;
    *utcMs = QDateTime(d, t, QTimeZone(int(kServiceOffsetSeconds))).toMSecsSinceEpoch();
    return true;
}

int SegmentCount(const QString& text) {
    // Charged as the program counts them; an empty text still costs one SMS.
    return qMax(1, messaging::SegmentRule(text).count);
}

QString CleanPhone(const QString& phone) {
    QString p = phone.trimmed();
    // Only one leading "+" is removed, and the length is checked afterwards: "+7" followed by ten
    // digits gives 11 digits.
    if (p.startsWith(QLatin1Char('+'))) p.remove(0, 1);
    if (p.size() < 10 || p.size() > 15) return {};
    for (const QChar c : p)
        if (!c.isDigit() || c.unicode() > 0x7F) return {};
    return p;
}

QString OperatorOf(const QString& phone) {
    // Only 11-digit numbers starting with 7 are classified; the code checked is the three digits
    // after the 7.
    if (phone.size() != 11 || !phone.startsWith(QLatin1Char('7'))) return QStringLiteral("Другие");
    const int code = phone.mid(1, 3).toInt();
    if ((code >= 910 && code <= 919) || (code >= 980 && code <= 989)) return QStringLiteral("МТС");
    if ((code >= 920 && code <= 939) || code == 999) return QStringLiteral("МегаФон");
    if ((code >= 903 && code <= 906) || (code >= 960 && code <= 969))
        return QStringLiteral("Билайн");
    if ((code >= 900 && code <= 902) || (code >= 950 && code <= 958) || code == 977 ||
        (code >= 991 && code <= 995))
        return QStringLiteral("Tele2");
    return QStringLiteral("Другие");
}

QChar FinalCodeFor(const QString& phone) {
    // Uses the last two characters of the cleaned phone; a phone shorter than two counts as 00 and
    // is delivered. Example: a number ending in 93 gets "0".
    const int n = phone.size() >= 2 ? phone.right(2).toInt() : 0;
    if (n < 90) return QLatin1Char('1');
    if (n <= 95) return QLatin1Char('0');
    if (n <= 97) return QLatin1Char('6');
    return QLatin1Char('5');
}

QChar StatusAt(QChar finalCode, qint64 ageMs, qint64 finalAfterMs) {
    // Integer arithmetic. With finalAfterMs 40000, a message is "3" under 6000 ms, "2" under 20000
    // ms, and shows its final code from then on. With finalAfterMs 0, it is final at once.
    if (ageMs < finalAfterMs * 15 / 100) return QLatin1Char('3');
    if (ageMs < finalAfterMs / 2) return QLatin1Char('2');
    return finalCode;
}

QString StatusName(QChar code) {
    switch (code.unicode()) {
        case '0':
            return QStringLiteral("Ошибка");
        case '1':
            return QStringLiteral("Доставлено");
        case '2':
            return QStringLiteral("Отправлено");
        case '3':
            return QStringLiteral("В очереди");
        case '4':
            return QStringLiteral("Неизвестен");
        case '5':
            return QStringLiteral("Отклонено");
        case '6':
            return QStringLiteral("Просрочено");
        case '7':
            return QStringLiteral("На модерации");
        // Any code not listed above, including "8", "9" and letters, falls through to this word.
        default:
            return QStringLiteral("Доставляется");
    }
}

bool IsSignatureRequest(const QString& ticketText, QString* sign) {
    static const QString kPrefix = QStringLiteral("Запрос на новую подпись: ");
    // The prefix must match exactly and case-sensitively. A request with nothing after the prefix
    // still returns true, with an empty signature.
    if (!ticketText.startsWith(kPrefix)) return false;
    *sign = ticketText.mid(kPrefix.size()).trimmed();
    return true;
}

bool IsRegistrableSign(const QString& sign) {
    // The first character is a letter or digit and up to ten more may follow, so the length is 1
    // to 11. Anchoring means the whole string must match.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9 ._-]{0,10}$"));
    return valid.match(sign).hasMatch();
}

}  // namespace sandbox
