#pragma once
// The export of an address book's or a group's own contacts into a workbook: a new .xlsx, or
// the active sheet of an existing workbook, overwritten or extended at the top.
//
// The window takes the rows from the model on the main thread (ExportRows), asks its questions,
// then runs SaveAsExcel on a worker with the job as a value and shows ResultMessage. Nothing
// here touches the session or widgets.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "model/TContact.h"

namespace contactexport {

// The command's texts.
inline const QString kCloseExcelFirst =
    QStringLiteral("0=Необходимо завершить работу MS Excel перед выполнением данного действия");
inline const QString kChooseBookOrGroup =
    QStringLiteral("0=Необходимо выбрать адресную книгу или группу");
inline const QString kNothingToExport = QStringLiteral("255=Нет данных для экспорта");
inline const QString kProgressCaption = QStringLiteral("Экспортирование данных");
inline const QString kOverwriteQuestion = QStringLiteral(
    "0=Перезаписать содержимое активного листа?\n"
    "255=(в случае отрицательного ответа данные будут добавлены в начало листа)");
inline const QString kFileFilter = QStringLiteral("Excel files |*.xls|Все файлы |*.*");

// The name the workbook is saved under: a chosen name that does not contain ".xls" anywhere
// gets ".xls" appended («контакты» -> «контакты.xls»; «контакты.xls.bak» stays).
QString ExportFileName(const QString& chosen);

// The progress panel's text after contact i (from 0): "Экспортирование данных: i".
QString ProgressText(int i);

// One row per contact of `contacts` (a book's or group's own list), the last contact first:
// Phon, LName, FName, MName. Main thread (it reads the model); the result is a value.
std::vector<QStringList> ExportRows(const ContactList& contacts);

struct ExportJob {
    QString path;                   // the file name as ExportFileName gives it
    std::vector<QStringList> rows;  // ExportRows
    bool overwrite = false;         // "Да": the active sheet is emptied first
};

struct ExportResult {
    bool ok = false;
    int written = 0;     // rows written (all of them on success, none on failure)
    QString path;        // the file that holds the contacts now
    QString backupPath;  // a legacy .xls kept under this name (when it was converted)
    QString error;       // why it failed
};

// Called with the number of rows laid out so far (on the worker's thread).
using ExportProgress = std::function<void(int done)>;

// Writes the job's rows, as text cells (a phone stays "+79001234567"), into:
// - a new .xlsx content file at the path when nothing is there (whatever its extension);
// - the active sheet of the .xlsx there (by content), replaced or extended at the top, every
//   other sheet, style and formula kept (workbook/SheetRewrite.h);
// - for a legacy .xls there (which cannot be written back): a new .xlsx beside it ("x.xls" ->
//   "x.xlsx") holding every sheet's values, the active one changed as above; the original is
//   then renamed to "x.xls.bak" (or "x.xls.1.bak"... when taken). Refused when "x.xlsx" exists;
// - anything else there (not a workbook) is refused.
// Every write goes through a temporary file and a rename: on failure no file is changed.
// Any thread.
ExportResult SaveAsExcel(const ExportJob& job, const ExportProgress& progress = {});

// The message box text of the outcome: "Результаты сохранения" with the file and the count on
// success (and a line on a converted legacy file); the reason and that nothing was changed on
// failure.
QString ResultMessage(const ExportResult& result, const QString& requestedPath);

}  // namespace contactexport
