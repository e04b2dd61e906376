#pragma once
// Writing rows of text into the active sheet of an existing .xlsx in place: only that sheet's
// part is rewritten (streamed, so a large sheet costs little more than its own size); every
// other part of the package — the other sheets, styles, shared strings, pictures — is copied as
// it is. The calculation chain, a cache that lists formula cells by position, is dropped with
// its two references when present (the spreadsheet application rebuilds it; a stale one makes
// it report the file as damaged).
//
// Pure function over values; any thread. Not for two writers of one file at a time.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace workbook {

enum class Placement {
    // The sheet's cells, every row of them, are replaced by the new rows; the sheet keeps its
    // column widths, view, merged ranges, page setup and the like.
    ReplaceAll,
    // The new rows go into rows 1..n and the sheet's content moves down by n rows, as inserting
    // n rows at the top does: cells, the references inside the sheet's formulas, merged ranges,
    // hyperlinks, conditional formats, validations, the filter range and the selection.
    // References to this sheet from other sheets and defined names are not changed.
    OnTop,
};

// Called after each new row is laid out with the count so far.
using RowProgress = std::function<void(int rowsDone)>;

// Writes `rows` (cells from column A; every cell a text cell, so "+79001234567" or "00123"
// stays as written; empty texts leave the cell empty) into the active worksheet of the .xlsx at
// `path`. The new file is written beside `path` under a temporary name and renamed over it, so
// on any failure `path` is untouched, and its permissions are kept. False, with the reason in
// *error, when `path` is not an .xlsx package, its active tab is not a worksheet, a part cannot
// be read, the content would be pushed past the sheet's last row, or the file cannot be written.
bool WriteRowsToActiveSheet(const QString& path, const std::vector<QStringList>& rows,
                            Placement placement, const RowProgress& progress, QString* error);

}  // namespace workbook
