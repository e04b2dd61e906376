#pragma once
// Delivery status codes: one character per recipient, as the service and the gateways report
// them; a longer value is a message identifier still waiting for its final status.
#include <QString>

namespace messaging {

// The code a stored value stands for: a value longer than one character counts as "2"
// (sent); an empty value counts as `emptyAs` (lists differ: "2" in the reports, "0" elsewhere).
QChar StatusCode(const QString& value, QChar emptyAs = u'2');

// The word shown for a code: "0" Ошибка, "1" Доставлено, "2" Отправлено, "3" В очереди,
// "4" Неизвестен, "5" Отклонено, "6" Просрочено, "7" На модерации, any other Доставляется.
QString StatusWord(QChar code);
// The word for a stored value (StatusCode, then StatusWord).
inline QString StatusWordOf(const QString& value, QChar emptyAs = u'2') {
    return StatusWord(StatusCode(value, emptyAs));
}

// "0", "1", "5" and "6" are final: polling stops asking for them.
bool IsFinalStatus(const QString& value);

}  // namespace messaging
