#pragma once
// A spreadsheet workbook (.xlsx) written directly, without a spreadsheet application: sheets of
// text and number cells, a font colour and bold per cell or per row, column widths fitted to
// the texts written, and an atomic save. Errors are values: a failed call returns false and the
// first error is kept for Save to report; nothing throws.
//
// Rows and columns count from 0 (row 0 is the sheet's row 1, column 0 is column A).
//
// Streaming mode (for large sheets): every row is handed to the file as soon as a later row is
// started, so memory stays flat whatever the row count; rows must then be written in order
// (cells of one row in any order), and a write to an earlier row fails. In-memory mode keeps the
// whole workbook until Save and accepts writes anywhere.
//
// Not thread-safe; one thread uses a workbook from creation to Save.
#include <QString>

#include <map>
#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace workbook {

class Workbook;

// How a cell's text looks: font colour in the program's $00BBGGRR form (FontColor.h), bold.
struct CellStyle {
    int fontColor = 0;
    bool bold = false;
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

class Sheet {
public:
    // Text and number cells. A cell written without a style takes the style its row was given
    // by SetRowStyle, if any. Widens the cell's column to fit (see FitColumns).
    bool WriteText(int row, int column, const QString& text);
    bool WriteText(int row, int column, const QString& text, CellStyle style);
    bool WriteNumber(int row, int column, double value);
    bool WriteNumber(int row, int column, double value, CellStyle style);

    // The font of the whole row: its empty cells and the cells written afterwards without a
    // style of their own. In streaming mode call it before the row's cells are written.
    bool SetRowStyle(int row, CellStyle style);

    // Columns first..last (inclusive) get, on Save, the width that shows the widest text ever
    // written to them; other columns keep the default width. Calls add up.
    void FitColumns(int firstColumn, int lastColumn);

    // The fitted width of a column so far, in characters as FittedWidth gives it (the file
    // stores it with the cell margins added); 0 while nothing shown was written to it, and
    // such a column keeps the default width.
    double FittedColumnWidth(int column) const;

    const QString& Name() const { return name_; }

    // Makes this the sheet that is in front when the file opens (by default the first).
    void Activate();

private:
    friend class Workbook;
    Sheet(Workbook* book, lxw_worksheet* sheet, QString name);
    bool Accept(int row, int column);
    bool PutText(int row, int column, const QString& text, const CellStyle* style);
    bool PutNumber(int row, int column, double value, const CellStyle* style);
    lxw_format* FormatFor(int row, const CellStyle* style);
    void Widen(int column, const QString& shown, bool bold);
    void ApplyWidths();

    Workbook* book_;
    lxw_worksheet* sheet_;
    QString name_;
    int lastRow_ = -1;                    // the latest row written to (streaming order)
    std::map<int, CellStyle> rowStyles_;  // styled rows (streaming: the current one only)
    std::vector<double> widths_;          // fitted width per column, 0 while nothing is written
    std::vector<std::pair<int, int>> fitted_;
};

class Workbook {
public:
    enum class Mode { InMemory, Streaming };

    // A workbook to be saved as `path` (any existing file there is replaced only by a
    // successful Save). Creation itself does not touch `path`.
    explicit Workbook(const QString& path, Mode mode = Mode::InMemory);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // A new sheet at the end; an empty name gives "Sheet1", "Sheet2"... Null on failure (a
    // name used twice, longer than 31 characters or with one of []:*?/\ in it).
    Sheet* AddSheet(const QString& name = QString());
    // Sheets in order (the first is the active one when the file opens).
    Sheet* SheetAt(int index) const;
    int SheetCount() const { return static_cast<int>(sheets_.size()); }

    // Writes the file next to `path` under a temporary name and renames it over `path`, so a
    // reader never sees a half-written workbook. False, with the reason in *error, when any
    // earlier call failed or the file cannot be written; the temporary file is then removed.
    // A workbook is saved once: later calls fail.
    bool Save(QString* error);

    // The first error so far (empty when none).
    const QString& Error() const { return error_; }
    const QString& Path() const { return path_; }
    Mode WorkbookMode() const { return mode_; }

private:
    friend class Sheet;
    bool Fail(const QString& message);
    lxw_format* Format(CellStyle style);

    QString path_;
    QString tempPath_;
    Mode mode_;
    lxw_workbook* book_ = nullptr;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    std::map<std::pair<int, bool>, lxw_format*> formats_;
    QString error_;
};

// A hidden name beside `path` that no other save uses (".name.<random>.part"): a file written
// there and renamed over `path` stays within one directory and so within one file system.
QString TemporaryNameFor(const QString& path);

}  // namespace workbook
