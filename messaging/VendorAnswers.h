#pragma once
// Answers of the vendor SMS service: items separated by ";" (and blanks), each "name=value".
// Every parser accepts any text: garbage gives a failed or empty result, never a crash.
#include <QHash>
#include <QList>
#include <QString>

namespace messaging {

struct AnswerItem {
    QString name;   // text before the first "="; empty when the item has no "="
    QString value;  // text after the first "="
};

// The items of an answer, split with the default list splitter at ";"; empty items dropped.
QList<AnswerItem> SplitAnswer(const QString& answer);

// Name -> value of items with a name; the first item of a name wins.
QHash<QString, QString> AnswerMap(const QList<AnswerItem>& items);

// Send answer: one item per accepted recipient, phone without "+" = value. For a send now
// (S = 0) a value is the one-character smsc_id and the message identifier, and a value shorter
// than 3 characters is recorded as "0"; for a scheduled send it is the scheduled identifier.
struct SendAnswer {
    bool ok = false;          // false: no item, or no "=" anywhere (the send failed)
    QList<AnswerItem> lines;  // items with a non-blank name, values as recorded
};
SendAnswer ParseSendAnswer(const QString& answer, int S);

// Status answer: message identifier = one-character status code. Items with an empty name or
// value are dropped; `smscId` (the request's smsc_id) is put in front of each identifier so
// that it matches the stored values. First item of an identifier wins.
QHash<QString, QString> ParseStatusAnswer(const QString& answer, const QString& smscId);

// Scheduled check answer: scheduled identifier = identifier of the message sent for it.
// ok is false when the answer has no item or no "=".
struct ScheduledAnswer {
    bool ok = false;
    QHash<QString, QString> sent;
};
ScheduledAnswer ParseScheduledAnswer(const QString& answer);

// Delete answer: success only when the answer is exactly "1".
inline bool ParseDeleteAnswer(const QString& answer) { return answer == u"1"; }

}  // namespace messaging
