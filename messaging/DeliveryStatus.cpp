/*
 * Maps stored delivery values to one-character codes and display words, and tells which values are
 * final.
 */
#include "messaging/DeliveryStatus.h"

namespace messaging {

QChar StatusCode(const QString& value, QChar emptyAs) {
    if (value.isEmpty()) return emptyAs;
    // A longer value is a message identifier still waiting for its status, so it shows as code 2.
    if (value.size() > 1) return u'2';
    return value[0];
}

QString StatusWord(QChar code) {
    switch (code.unicode()) {
        case u'0':
            return QStringLiteral("Ошибка");
        case u'1':
            return QStringLiteral("Доставлено");
        case u'2':
            return QStringLiteral("Отправлено");
        case u'3':
            return QStringLiteral("В очереди");
        case u'4':
            return QStringLiteral("Неизвестен");
        case u'5':
            return QStringLiteral("Отклонено");
        case u'6':
            return QStringLiteral("Просрочено");
        case u'7':
            return QStringLiteral("На модерации");
        default:
            return QStringLiteral("Доставляется");
    }
}

bool IsFinalStatus(const QString& value) {
    // The whole value is compared, so a multi-character identifier is never final.
    return value == u"0" || value == u"1" || value == u"5" || value == u"6";
}

}  // namespace messaging
