#pragma once
// The batch mailing: a different text for each phone, taken pair by pair from the rows of a
// semicolon-separated file, sent to the vendor service in one request
// ("vestrel_send_bsms.php"), which does the individual sends.
//
// Pure functions over values: any thread. The rows come from the import file reader (the
// import window in batch mode); the window keeps the pairs, the check marks and the segment
// total; a worker builds and posts the request.
#include <QList>
#include <QString>
#include <QStringList>

namespace messaging {

struct BatchPair {
    QString phone;  // normalised (TContact::ClearPhon)
    QString text;
};

// The pairs of `rows` from the row offset on (a negative offset counts as 0). Columns are
// counted from 1. A row shorter than the phone or the text column is skipped; so is a row
// whose phone cell does not normalise to a phone or whose text (every "~" read as a blank,
// characters <= U+0020 trimmed at both ends) is empty. No pairs when either column is 0.
QList<BatchPair> ExtractBatchPairs(const QList<QStringList>& rows, int phoneColumn,
                                   int textColumn, int rowOffset);

// The SMS segments of the pairs' texts added up (CalculateMesLength2 of each).
qint64 SegmentTotal(const QList<BatchPair>& pairs);

// Whether the balance covers `total` segments: the balance text (TSession::Balance, a decimal
// with "." or ",") minus the total is 0 or more; an unreadable balance counts as 0.
bool BalanceCovers(const QString& balance, qint64 total);

// The send rule of the batch window: some segments, a signature that is not blank, and a
// balance that covers the total.
bool CanSendBatch(qint64 total, const QString& sign, const QString& balance);

// The "bmes" value: each pair as phone "=" text, joined with "~". Inside a pair every "~" and
// every control character (CR, LF, tab...) first becomes a blank, so a text can neither split
// into two pairs nor add a request line, and then every blank becomes "++".
QString BatchMessages(const QList<BatchPair>& pairs);

// The request text of "vestrel_send_bsms.php": login, passwd, sign (trimmed), smscnt (the
// segment total) and bmes, as "name=value" lines joined with CR LF. Every control character in
// a value becomes a blank. `login` and `passwd` are the vendor service's credentials, which
// the caller takes (the vendor centre's pair also while a gateway is active).
QString BuildBatchRequest(const QString& login, const QString& passwd, const QString& sign,
                          qint64 smscnt, const QList<BatchPair>& pairs);

// The service's answer: "1" accepts the batch; any other text (the empty one too) is a failure.
inline bool BatchAccepted(const QString& answer) { return answer == u"1"; }

}  // namespace messaging
