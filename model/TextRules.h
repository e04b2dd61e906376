#pragma once
// Text rules shared by every subsystem: one implementation each.
#include <QString>
#include <QStringList>

namespace text {

// Removes every character <= U+0020 at both ends.
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);

// The default list splitter: items end at `delimiter` and at every character <= U+0020;
// runs of such characters around a delimiter count once; an item that starts with a double
// quote runs to the closing quote (two quotes inside stand for one) and may hold delimiters
// and blanks. A text that ends with the delimiter gets an empty last item. A NUL character
// ends the text.
QStringList SplitDelimited(const QString& text, QChar delimiter, QChar quote = u'"');

// Line lists as text: splitting accepts CR LF, LF or CR; a final line break adds no line.
QStringList SplitLines(const QString& text);
// Every line followed by CR LF (an empty list gives the empty text).
QString JoinLines(const QStringList& lines);

inline constexpr const char16_t* kCrLf = u"\r\n";

// A name=value line: the name is the text before the first "=" and the value the rest, so
// a value may itself hold "=". A line without "=" has no name (`hasEquals` false).
struct NameValue {
    QString name;
    QString value;
    bool hasEquals = false;
};
NameValue SplitNameValue(const QString& line);

// The value of a hexadecimal digit (either letter case), or -1 for any other character.
inline constexpr int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace text
