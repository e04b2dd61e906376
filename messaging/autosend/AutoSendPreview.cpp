/*
 * Builds the new-task dialog's view of a workbook. LoadPreview asks the reader for only
 * kPreviewRows rows and kListedColumns columns per sheet, then passes the content to MakePreview.
 * MakePreview copies a 10 by 10 text grid per sheet and lists every column that has a filled cell.
 * ColumnChoices turns that list into choice-box entries, and ReadyEnabled checks the indices
 * chosen among them.
 */
#include "messaging/autosend/AutoSendPreview.h"

namespace autosend {

WorkbookPreview MakePreview(const QString& path, const workbook::WorkbookContent& content) {
    WorkbookPreview preview;
    preview.path = path;
    for (std::size_t s = 0; s < content.sheets.size(); ++s) {
        const workbook::SheetContent& sheet = content.sheets[s];
        SheetPreview p;
        p.name = sheet.name;
        // The captions are numbers, not letters: column 0 is shown as "1" and column 9 as "10".
        for (int c = 0; c < kPreviewColumns; ++c) p.captions << QString::number(c + 1);
        for (int r = 0; r < kPreviewRows; ++r) {
            QStringList row;
            for (int c = 0; c < kPreviewColumns; ++c) row << sheet.Text(r, c);
            p.rows << row;
        }
        preview.sheets.push_back(std::move(p));
        // The scan reaches column K (11), one column beyond the grid. Each column is listed once,
        // at its first non-empty row, so sheet 2 whose column K is filled only in row 7 gives {2,
        // 11}.
        for (int c = 0; c < kListedColumns; ++c) {
            for (int r = 0; r < kPreviewRows; ++r) {
                if (!sheet.Text(r, c).isEmpty()) {
                    preview.columns.push_back({static_cast<int>(s) + 1, c + 1});
                    break;
                }
            }
        }
    }
    return preview;
}

bool LoadPreview(const QString& path, WorkbookPreview* out, QString* error) {
    workbook::WorkbookContent content;
    QString reason;
    if (!workbook::ReadWorkbook(path, {kPreviewRows, kListedColumns, -1}, &content, &reason)) {
        *error = QStringLiteral("255=%1").arg(reason);
        return false;
    }
    *out = MakePreview(path, content);
    return true;
}

QStringList ColumnChoices(const std::vector<ColumnRef>& columns) {
    QStringList choices{kNoColumn};
    for (const ColumnRef& c : columns)
        choices << QStringLiteral("Лист: %1 Столбец (колонка): %2").arg(c.sheet).arg(c.column);
    return choices;
}

bool ReadyEnabled(int recipientsChoice, int textChoice) {
    // Index 0 is kNoColumn, so both choices must point at a listed column.
    return recipientsChoice > 0 && textChoice > 0;
}

}  // namespace autosend
