/*
 * Implements the shared text helpers: trimming, a quote-aware list splitter, line splitting and
 * joining, and name=value splitting. Most of them view the QString data as UTF-16 and hand it to
 * the common trim and line helpers.
 */
#include "model/TextRules.h"

#include "libs/common/TextLines.h"
#include "libs/common/TextTrim.h"

namespace text {

namespace {
// The view points into the QString's own buffer, so it is valid only while that string lives
// unchanged.
std::u16string_view View(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}
// NUL is not blank here, so the blank-skipping loops stop at the end of the text, where at()
// returns NUL.
bool Blank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 0x20; }
}  // namespace

QString Trim(const QString& s) {
    const auto v = View(s);
    const auto t = Trimmed(v);
    // Returns the same string when nothing was trimmed, so no new text is built.
    if (t.size() == v.size()) return s;
    return QString(reinterpret_cast<const QChar*>(t.data()), static_cast<qsizetype>(t.size()));
}

QString TrimLeft(const QString& s) {
    qsizetype b = 0;
    while (b < s.size() && IsBlank(s[b].unicode())) ++b;
    return s.mid(b);
}

QString TrimRight(const QString& s) {
    qsizetype e = s.size();
    while (e > 0 && IsBlank(s[e - 1].unicode())) --e;
    return s.left(e);
}

QStringList SplitDelimited(const QString& text, QChar delimiter, QChar quote) {
    QStringList items;
    const QChar* p = text.constData();
    const QChar* end = p + text.size();
    // Reads past the end as NUL, so lookahead at p + 1 never leaves the buffer.
    auto at = [&](const QChar* q) { return q < end ? *q : QChar(u'\0'); };

    while (Blank(at(p))) ++p;
    while (p < end && *p != QChar(u'\0')) {
        QString item;
        if (*p == quote) {
            ++p;  // opening quote
            while (p < end && *p != QChar(u'\0')) {
                if (*p == quote) {
                    if (at(p + 1) == quote) {  // doubled quote is one quote
                        item += quote;
                        p += 2;
                        continue;
                    }
                    ++p;  // closing quote
                    break;
                }
                item += *p++;
            }
        } else {
            const QChar* from = p;
            while (p < end && p->unicode() > 0x20 && *p != delimiter) ++p;
            // An item right after a delimiter can be empty: a,,b gives a, an empty item and b.
            item = QString(from, p - from);
        }
        items << item;
        while (Blank(at(p))) ++p;
        if (at(p) == delimiter) {
            // A delimiter with nothing after it adds the empty last item: a,b, gives a, b and an
            // empty item.
            if (at(p + 1) == QChar(u'\0')) items << QString();
            do {
                ++p;
            } while (Blank(at(p)));
        }
    }
    return items;
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    for (std::u16string_view l : LinesOf(View(text)))
        lines << QString(reinterpret_cast<const QChar*>(l.data()),
                         static_cast<qsizetype>(l.size()));
    return lines;
}

NameValue SplitNameValue(const QString& line) {
    // Only the first = splits: a=b=c gives name a and value b=c.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) return {};
    return {line.left(eq), line.mid(eq + 1), true};
}

QString JoinLines(const QStringList& lines) {
    qsizetype total = 0;
    // Each line needs two more units for CR LF, so the lines ab and c reserve 7 units.
    for (const auto& l : lines) total += l.size() + 2;
    QString out;
    out.reserve(total);
    for (const auto& l : lines) {
        out += l;
        out += u"\r\n";
    }
    return out;
}

}  // namespace text
