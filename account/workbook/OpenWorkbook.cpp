/*
 * Checks that `path` is a file, then either only logs it when desktop opening is disabled, or
 * passes it to the desktop opener.
 */
#include "account/workbook/OpenWorkbook.h"

#include <QFile>
#include <QFileInfo>

#include <string>

#include "libs/common/DesktopOpen.h"

namespace workbook {

bool OpenWithSpreadsheetApplication(const QString& path, QString* error) {
    if (!QFileInfo(path).isFile()) {
        if (error) *error = QStringLiteral("Файл не найден: %1").arg(path);
        return false;
    }
    if (desktop::OpeningDisabled()) {
        qInfo("vestrel: open %s", qUtf8Printable(path));
        return true;
    }
    std::string reason;
    // The opener's own failure reason is handed back through *error.
    if (!desktop::OpenWithDesktop(QFile::encodeName(path).toStdString(), &reason)) {
        if (error) *error = QString::fromStdString(reason);
        return false;
    }
    return true;
}

}  // namespace workbook
