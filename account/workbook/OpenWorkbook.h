#pragma once
// Showing a finished workbook: the desktop's spreadsheet application opens it.
#include <QString>

namespace workbook {

// Opens `path` with the desktop's default application for it and returns at once. With
// $VESTREL_NO_OPEN set (tests, scripted runs) nothing is started: the line
// "vestrel: open <path>" goes to the log and the result is true. False, with the reason in
// *error, when the file is missing or no opener can be started.
bool OpenWithSpreadsheetApplication(const QString& path, QString* error);

}  // namespace workbook
