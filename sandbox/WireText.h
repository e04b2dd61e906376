#pragma once
// Text rules of the service's answers and requests: blanks written "++", service time
// (Moscow, UTC + 3 hours, no daylight saving), SMS segments and the sandbox's delivery model.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace sandbox {

// " " -> "++" (answers are split at blanks by the program).
QString Blanks(const QString& text);
// "++" -> " ".
QString Unblank(const QString& text);
// A value placed inside a list answer: line breaks and tabs become blanks, the item and field
// separators ";", "~" and ":" become ",", "-" and ".", a double quote becomes a backquote (it
// would start a quoted item), then blanks become "++". Lists stay parseable whatever the
// user typed.
QString ListValue(const QString& text);

inline constexpr qint64 kServiceOffsetSeconds = 3 * 3600;
// The service's clock reading for an instant (milliseconds since the epoch, UTC).
QDateTime ServiceTime(qint64 utcMs);
// "YYYY-MM-DD H:MM[:SS]" in service time -> instant; false when malformed.
bool ParseServiceDateTime(const QString& text, qint64* utcMs);
// "YYYY-MM-DD" -> date; false when malformed.
bool ParseServiceDate(const QString& text, QDate* date);

// Number of SMS charged for a text: the program's segment rule (messaging::SegmentRule), at
// least 1.
int SegmentCount(const QString& text);

// A phone the service accepts: 10 to 15 digits (a leading "+" dropped); empty when invalid.
QString CleanPhone(const QString& phone);
// Mobile operator of a Russian number, for the statistics records ("Другие" when unknown).
QString OperatorOf(const QString& phone);

// The sandbox's delivery model. Every message ends in a final code fixed by the last two
// digits of its phone: 00-89 delivered "1", 90-95 error "0", 96-97 expired "6", 98-99
// rejected "5". On the way it is queued "3" for the first 15% of `finalAfterMs`, sent "2"
// until half of it, and final from then on.
QChar FinalCodeFor(const QString& phone);
QChar StatusAt(QChar finalCode, qint64 ageMs, qint64 finalAfterMs);
// Status word of a one-character code, as the reports name it.
QString StatusName(QChar code);

// Support tickets that ask for a new sender signature start with "Запрос на новую подпись: ".
// True for such a ticket, with *sign the requested signature (trimmed).
bool IsSignatureRequest(const QString& ticketText, QString* sign);
// A signature the service registers: 1 to 11 Latin letters, digits, blanks, ".", "_", "-",
// starting with a letter or digit.
bool IsRegistrableSign(const QString& sign);

}  // namespace sandbox
