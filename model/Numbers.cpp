/*
 * Parses integers, booleans and balances from text and writes decimals; TextToInt and TextToBool
 * build on TextToInt64, so all share its syntax.
 */
#include "model/Numbers.h"

#include <cmath>
#include <limits>

#include "model/TextRules.h"

namespace numbers {

bool TextToInt64(const QString& text, std::int64_t* out) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ') ++i;
    bool negative = false;
    // The sign is remembered and the digits are read as an unsigned magnitude, negated at the end.
    if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= n) return false;
    unsigned long long v = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int d;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
        else return false;
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        // 2^63 passes here because its negation is the smallest int64: "-9223372036854775808" is
        // read, and the positive case is turned away below.
        if (v > (1ULL << 63)) return false;
    }
    if (!negative && v > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()))
        return false;
    *out = negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
    return true;
}

bool TextToInt(const QString& text, int* out) {
    std::int64_t v;
    if (!TextToInt64(text, &v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return false;
    *out = static_cast<int>(v);
    return true;
}

bool TextToBool(const QString& text, bool* out) {
    int v;
    // Integer forms are tried first: "-1" gives true and "0" false; only non-numbers reach the
    // word checks.
    if (TextToInt(text, &v)) {
        *out = v != 0;
        return true;
    }
    if (text.compare(u"true", Qt::CaseInsensitive) == 0) {
        *out = true;
        return true;
    }
    if (text.compare(u"false", Qt::CaseInsensitive) == 0) {
        *out = false;
        return true;
    }
    return false;
}

bool ReadBalance(const QString& text, double* out) {
    QString t = text::Trim(text);
    t.replace(u',', u'.');
    bool ok = false;
    *out = t.toDouble(&ok);
    return ok && !t.isEmpty();
}

QString DecimalText(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // std::round sends halves away from zero: 0.125 scales to 12.5, rounds to 13 and prints
    // "0.13", which becomes "0,13".
    QString t = QString::number(std::round(value * scale) / scale, 'f', decimals);
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    // A tiny negative such as -0.001 rounds to -0 and prints "-0.00", trimmed to "-0"; it is shown
    // as "0".
    if (t == u"-0") t = QStringLiteral("0");
    return t.replace(u'.', u',');
}

}  // namespace numbers
