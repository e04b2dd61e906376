#pragma once
// Takes a built letter apart for the tests: its header lines as written, each header unfolded
// with its RFC 2047 words decoded, and the body. Deliberately simple: it reads what the
// builder writes (B-encoded UTF-8 words), and says so when a word is anything else.
#include <QByteArray>
#include <QList>
#include <QString>

namespace lettertest {

struct Parts {
    QList<QByteArray> rawLines;  // the header lines as written, without their CR LF
    QList<QPair<QByteArray, QByteArray>> headers;  // name, unfolded value
    QByteArray body;                               // after the empty line
    bool crlfOnly = true;  // every line break of the whole message is CR LF
};

inline Parts Split(const QByteArray& message) {
    Parts p;
    for (qsizetype i = 0; i < message.size(); ++i) {
        if (message[i] == '\n' && (i == 0 || message[i - 1] != '\r')) p.crlfOnly = false;
        if (message[i] == '\r' && (i + 1 == message.size() || message[i + 1] != '\n'))
            p.crlfOnly = false;
    }
    const qsizetype end = message.indexOf("\r\n\r\n");
    p.body = end < 0 ? QByteArray() : message.mid(end + 4);
    for (const QByteArray& line : message.left(end).split('\n')) {
        QByteArray l = line;
        if (l.endsWith('\r')) l.chop(1);
        p.rawLines << l;
        if (!l.isEmpty() && (l[0] == ' ' || l[0] == '\t') && !p.headers.isEmpty())
            p.headers.last().second += l;
        else
            p.headers.append({l.left(l.indexOf(':')), l.mid(l.indexOf(':') + 1).trimmed()});
    }
    return p;
}

// The words "=?UTF-8?B?...?=" decoded, blanks between two words dropped; other text as is.
// `valid` turns false when a word's bytes are not whole UTF-8 on their own.
inline QString Decoded(const QByteArray& value, bool* valid = nullptr) {
    QString out;
    qsizetype i = 0;
    bool lastWasWord = false;
    QString between;
    while (i < value.size()) {
        const qsizetype open = value.indexOf("=?UTF-8?B?", i);
        if (open < 0) {
            out += QString::fromUtf8(value.mid(i));
            break;
        }
        const qsizetype close = value.indexOf("?=", open + 10);
        between = QString::fromUtf8(value.mid(i, open - i));
        if (!(lastWasWord && between.trimmed().isEmpty())) out += between;
        const QByteArray bytes = QByteArray::fromBase64(value.mid(open + 10, close - open - 10));
        const QString text = QString::fromUtf8(bytes);
        if (valid && text.toUtf8() != bytes) *valid = false;
        out += text;
        i = close + 2;
        lastWasWord = true;
    }
    return out;
}

inline QByteArray Header(const Parts& p, const QByteArray& name) {
    for (const auto& h : p.headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    return {};
}

}  // namespace lettertest
