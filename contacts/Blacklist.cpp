/*
 * Builds the blacklist window's captions from the application title and from the row and checked
 * counts.
 */
#include "contacts/Blacklist.h"

namespace contacts {

QString BlacklistCaption(const QString& applicationTitle) {
    return QStringLiteral(" ") + applicationTitle + QStringLiteral(" :: Черный список");
}

QString BlacklistCounter(int rows, int checked) {
    return QStringLiteral(" Контакты [%1/%2]: ").arg(rows).arg(checked);
}

}  // namespace contacts
