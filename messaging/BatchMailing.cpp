/*
 * Turns the rows of an imported file into phone and text pairs, adds up their SMS segments, checks
 * the send rule against the balance and encodes it all into the batch request. ExtractBatchPairs
 * feeds SegmentTotal and BatchMessages, and BuildBatchRequest turns each value's control
 * characters into blanks and puts the encoded pairs under "bmes".
 */
#include "messaging/BatchMailing.h"

#include <algorithm>

#include "messaging/Segments.h"
#include "messaging/VendorRequests.h"
#include "model/Numbers.h"
#include "model/TContact.h"
#include "model/TextRules.h"

namespace messaging {

namespace {

bool IsControl(QChar c) { return c.category() == QChar::Other_Control; }

// Every control character as a blank: a value stays on its request line.
QString Flat(const QString& value) {
    QString out = value;
    QChar* d = out.data();
    for (qsizetype i = 0; i < out.size(); ++i)
        if (IsControl(d[i])) d[i] = u' ';
    return out;
}

// Appends one pair in its "bmes" form.
void AppendPair(QString& out, const BatchPair& pair) {
    // Each blank, "~" or control character is written as "++", so "a b~c" becomes "a++b++c" and no
    // text can start a new pair or line.
    auto put = [&out](const QString& s) {
        for (QChar c : s) {
            if (c == u' ' || c == u'~' || IsControl(c))
                out += QLatin1String("++");
            else
                out += c;
        }
    };
    put(pair.phone);
    out += u'=';
    put(pair.text);
}

}  // namespace

QList<BatchPair> ExtractBatchPairs(const QList<QStringList>& rows, int phoneColumn,
                                   int textColumn, int rowOffset) {
    QList<BatchPair> pairs;
    if (phoneColumn <= 0 || textColumn <= 0) return pairs;
    // Columns are 1-based: with phoneColumn 2 and textColumn 3, a row needs at least 3 cells and
    // reads cells 1 and 2.
    const qsizetype width = std::max(phoneColumn, textColumn);
    for (qsizetype i = std::max(rowOffset, 0); i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        if (row.size() < width) continue;
        BatchPair p;
        p.phone = TContact::ClearPhon(row[phoneColumn - 1]);
        if (p.phone.isEmpty()) continue;
        p.text = row[textColumn - 1];
        // Tildes become blanks before trimming, so a text made only of "~" and blanks is dropped.
        p.text.replace(u'~', u' ');
        p.text = text::Trim(p.text);
        if (p.text.isEmpty()) continue;
        pairs.append(std::move(p));
    }
    return pairs;
}

qint64 SegmentTotal(const QList<BatchPair>& pairs) {
    qint64 total = 0;
    for (const BatchPair& p : pairs) total += CalculateMesLength2(p.text);
    return total;
}

bool BalanceCovers(const QString& balance, qint64 total) {
    double value = 0;
    // A failed read counts as 0, so only a zero total is then covered; a balance of 12.5 against
    // 13 segments leaves -0.5 and fails.
    if (!numbers::ReadBalance(balance, &value)) value = 0;
    return value - static_cast<double>(total) >= 0;
}

bool CanSendBatch(qint64 total, const QString& sign, const QString& balance) {
    return total > 0 && !text::Trim(sign).isEmpty() && BalanceCovers(balance, total);
}

QString BatchMessages(const QList<BatchPair>& pairs) {
    qsizetype size = 0;
    // The estimate adds 2 per pair for the "=" and the "~"; a quarter more is reserved because
    // every blank grows to two characters.
    for (const BatchPair& p : pairs) size += p.phone.size() + p.text.size() + 2;
    QString out;
    out.reserve(size + size / 4);
    for (const BatchPair& p : pairs) {
        if (!out.isEmpty()) out += u'~';
        AppendPair(out, p);
    }
    return out;
}

QString BuildBatchRequest(const QString& login, const QString& passwd, const QString& sign,
                          qint64 smscnt, const QList<BatchPair>& pairs) {
    return JoinRequest({{QStringLiteral("login"), Flat(login)},
                        {QStringLiteral("passwd"), Flat(passwd)},
                        {QStringLiteral("sign"), text::Trim(Flat(sign))},
                        {QStringLiteral("smscnt"), QString::number(smscnt)},
                        {QStringLiteral("bmes"), BatchMessages(pairs)}});
}

}  // namespace messaging
