#pragma once
// Reading existing workbooks without a spreadsheet application: .xlsx packages (libzip, the
// sheets pulled as a stream so a preview stops at the rows it asks for) and legacy BIFF .xls
// files (libfreexl). Which of the two a file is comes from its content, never its name.
//
// Cells come as the text a user sees in a Russian spreadsheet where that is reasonable: shared
// and inline strings as written; numbers with "," as decimal separator and up to 15 significant
// digits (79001234567, 1,5, 1E20); cells formatted as dates as DD.MM.YYYY (H:mm:ss when they
// have a time, the time alone for time formats); booleans as ИСТИНА / ЛОЖЬ; error values as
// stored (#DIV/0!); formulas as their last computed value. Rows and columns count from 0.
//
// Pure functions over values: any thread (the windows run them on a worker). Nothing here keeps
// a file open after it returns.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace workbook {

enum class FileKind {
    NotWorkbook,  // neither a zip package with a workbook part nor a compound file
    Xlsx,         // an Office Open XML package (a zip archive holding a workbook part)
    Xls,          // a compound document (OLE2): a legacy BIFF workbook
};

// The kind of the file's content. A missing or unreadable file is NotWorkbook, with the reason
// in *error; so is a zip archive without a workbook part.
FileKind SniffFile(const QString& path, QString* error = nullptr);
FileKind SniffBytes(const QByteArray& bytes);

struct Cell {
    enum class Kind { Empty, Text, Number, Boolean, Date, Error };
    Kind kind = Kind::Empty;
    QString text;       // what the cell shows (see above); empty for an empty cell
    double number = 0;  // Number, Date (a day count since 30.12.1899) and Boolean (0 / 1)
};

struct SheetContent {
    QString name;
    // rows[r][c]: row r, column c. A row ends at its last non-empty cell read; rows after the
    // last non-empty row are absent, empty rows before it are empty vectors.
    std::vector<std::vector<Cell>> rows;
    // False when the row limit stopped the read before the end of the sheet.
    bool complete = true;

    // The text of a cell, empty outside the rows read.
    QString Text(int row, int column) const;
};

struct WorkbookContent {
    FileKind kind = FileKind::NotWorkbook;
    // The worksheets in the order of their tabs (chart and dialog sheets are left out).
    std::vector<SheetContent> sheets;
    // The worksheet that opens in front (the workbook's active tab), an index into `sheets`;
    // -1 when the active tab is not a worksheet (a chart sheet) or there are no worksheets.
    int activeSheet = -1;
};

struct ReadLimits {
    int maxRows = -1;     // rows 0..maxRows-1 of each sheet (all when < 0)
    int maxColumns = -1;  // columns 0..maxColumns-1 (all when < 0)
    // Read only this worksheet's cells (an index into the sheets); the others are listed with
    // their names and no rows. -1: every sheet; kActiveOnly: the active one.
    int onlySheet = -1;
};
inline constexpr int kActiveOnly = -2;

// Reads the workbook at `path`. False, with a message naming the file and the reason in *error,
// when it is not a workbook or cannot be read; *out is then unspecified.
bool ReadWorkbook(const QString& path, const ReadLimits& limits, WorkbookContent* out,
                  QString* error);

// The same over the bytes of a file (an .xls is read through a temporary file, since the BIFF
// library reads files only). For tests and fuzzing.
bool ReadWorkbookBytes(const QByteArray& bytes, const ReadLimits& limits, WorkbookContent* out,
                       QString* error);

// The text a number shows in the General format of a Russian spreadsheet: up to 15 significant
// digits, "," as decimal separator, an exponent as "E" ("1E20", "1,5E-7").
QString NumberText(double value);

}  // namespace workbook
