#pragma once
// The new-task dialog's view of a workbook: the block A1:J10 of every sheet, the columns that
// can be chosen (a non-empty cell among rows 1 to 10 of columns A to K) and the choice boxes'
// entries. LoadPreview reads the file (only the first rows of each sheet: a workbook of 100 000
// rows opens as fast as a small one) and runs on a worker; the rest are pure functions.
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

#include "account/workbook/WorkbookReader.h"

namespace autosend {

inline const QString kDialogCaption =
    QStringLiteral("Просмотр файла Excel для автоматической отправки");
inline const QString kOpenDialogTitle =
    QStringLiteral("Vestrel: Выбор файла Excel с информацией об отправке");
inline const QString kFileFilter = QStringLiteral("Excel files |*.xls|Все файлы |*.*");
inline const QString kNoColumn = QStringLiteral("столбец не указан");

inline constexpr int kPreviewRows = 10;
inline constexpr int kPreviewColumns = 10;
inline constexpr int kListedColumns = 11;  // A to K

struct SheetPreview {
    QString name;
    QStringList captions;     // "1" to "10"
    QList<QStringList> rows;  // kPreviewRows rows of kPreviewColumns texts each ("" when empty)
};

// A column that can be chosen: sheet and column numbers from 1.
struct ColumnRef {
    int sheet = 0;
    int column = 0;
    bool operator==(const ColumnRef&) const = default;
};

struct WorkbookPreview {
    QString path;
    std::vector<SheetPreview> sheets;
    std::vector<ColumnRef> columns;
};

// The preview of the workbook's content as read with at least kPreviewRows rows and
// kListedColumns columns per sheet.
WorkbookPreview MakePreview(const QString& path, const workbook::WorkbookContent& content);

// Reads the workbook at `path` (by content: .xlsx or legacy .xls) and builds its preview. False,
// with a message box text in *error, when it is not a readable workbook. Any thread.
bool LoadPreview(const QString& path, WorkbookPreview* out, QString* error);

// The choice boxes' entries: kNoColumn, then "Лист: s Столбец (колонка): c" per listed column.
QStringList ColumnChoices(const std::vector<ColumnRef>& columns);

// Whether "Готово" can be pressed: the recipients and the text column are chosen (indices into
// ColumnChoices, 0 being kNoColumn); the time column may stay unset.
bool ReadyEnabled(int recipientsChoice, int textChoice);

}  // namespace autosend
