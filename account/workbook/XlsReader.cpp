// The legacy .xls side of the reader: cells through libfreexl, the active tab from the
// workbook globals (CompoundFile.h), since the library does not report it.
#include <freexl.h>

#include <QFile>
#include <QTemporaryFile>

#include "account/workbook/BiffCheck.h"
#include "account/workbook/CompoundFile.h"
#include "account/workbook/ReaderParts.h"
#include "model/DateTime.h"

namespace workbook {

namespace {

// Turns a libfreexl return code into the message shown to the user; a code without a message of
// its own keeps its number in the text.
QString FreexlError(int code) {
    switch (code) {
        case FREEXL_FILE_NOT_FOUND:
            return QStringLiteral("файл не найден");
        case FREEXL_INSUFFICIENT_MEMORY:
            return QStringLiteral("недостаточно памяти");
        case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
            return QStringLiteral("в файле нет книги");
        case FREEXL_UNSUPPORTED_CHARSET:
            return QStringLiteral("неизвестная кодировка книги");
        case FREEXL_CRAFTED_FILE:
            return QStringLiteral("файл повреждён");
        default:
            return QStringLiteral("файл повреждён или не читается (код %1)").arg(code);
    }
}

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS", "HH:MM:SS" as the library gives dates and times.
Cell DateCell(const char* text, unsigned char type) {
    // The type picks what is read: a time cell reads only the last eight characters, a date cell
    // only the first ten, a date-time both. So "2014-12-31 18:05:00" becomes the day count of
    // 31.12.2014 plus the fraction of a day for 18:05. Text that does not parse comes back as a
    // Text cell holding the library's string unchanged.
    const QString s = QString::fromUtf8(text);
    double serial = 0;
    if (type != FREEXL_CELL_TIME) {
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) return {Cell::Kind::Text, s, 0};
        serial = datetime::EncodeDate(d.year(), d.month(), d.day());
    }
    if (type != FREEXL_CELL_DATE) {
        const QTime t = QTime::fromString(s.right(8), QStringLiteral("HH:mm:ss"));
        if (!t.isValid()) return {Cell::Kind::Text, s, 0};
        serial += datetime::EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
    }
    // Only a pure time takes the Time shape; date and date-time cells both take the Date shape.
    return NumberCell(serial, type == FREEXL_CELL_TIME ? NumberShape::Time : NumberShape::Date);
}

// Integers and doubles take the General shape, since the library hands over no number format.
// Empty text counts as an empty cell, so it does not lengthen its row. Every type not listed here,
// and a date without text, gives an empty cell.
Cell ToCell(const FreeXL_CellValue& v) {
    switch (v.type) {
        case FREEXL_CELL_INT:
            return NumberCell(v.value.int_value, NumberShape::General);
        case FREEXL_CELL_DOUBLE:
            return NumberCell(v.value.double_value, NumberShape::General);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT: {
            Cell c;
            c.text = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
            c.kind = c.text.isEmpty() ? Cell::Kind::Empty : Cell::Kind::Text;
            return c;
        }
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return v.value.text_value ? DateCell(v.value.text_value, v.type) : Cell{};
        default:
            return {};
    }
}

// The tab of each of the library's sheets (by name, else by position among the worksheets),
// -1 where none is found.
std::vector<int> TabsOfSheets(const WorkbookContent& content, const BiffGlobals& globals) {
    // Each library sheet is first matched by name against the globals' tabs, the last tab of that
    // name winning. When no name matches, it takes the worksheet tab (type 0) at its own position
    // among the sheets. Example: tabs [chart, "A", "B"] and sheets ["A", "X"] give [1, 2].
    std::vector<int> tabs;
    int ordinal = 0;
    std::vector<int> worksheetTabs;
    for (std::size_t t = 0; t < globals.tabs.size(); ++t)
        if (globals.tabs[t].type == 0) worksheetTabs.push_back(static_cast<int>(t));
    for (const SheetContent& sheet : content.sheets) {
        int found = -1;
        for (std::size_t t = 0; t < globals.tabs.size(); ++t)
            if (globals.tabs[t].name == sheet.name) found = static_cast<int>(t);
        if (found < 0 && ordinal < static_cast<int>(worksheetTabs.size()))
            found = worksheetTabs[ordinal];
        ++ordinal;
        tabs.push_back(found);
    }
    return tabs;
}

// Which of the library's sheets is the active tab: the one of the same name, else by position.
int ActiveSheet(const WorkbookContent& content, const BiffGlobals& globals) {
    // Without tabs in the globals the first sheet is taken, or -1 when there are no sheets.
    if (globals.tabs.empty()) return content.sheets.empty() ? -1 : 0;
    const BiffTab& active = globals.tabs[globals.activeTab];
    // An active chart or other non-worksheet tab has no place in the sheet list.
    if (active.type != 0) return -1;
    for (std::size_t s = 0; s < content.sheets.size(); ++s)
        if (content.sheets[s].name == active.name) return static_cast<int>(s);
    int position = 0;
    // The fallback counts the worksheet tabs before the active one: tabs [worksheet, chart,
    // worksheet] with tab 2 active give 1. A position past the sheets read falls back to the first
    // sheet.
    for (int t = 0; t < globals.activeTab; ++t) position += globals.tabs[t].type == 0;
    return position < static_cast<int>(content.sheets.size()) ? position : 0;
}

}  // namespace

// The workbook stream and its globals are read and checked before the library sees anything. The
// library then reads a rebuilt copy for the plain cells. Last, formula results are taken from the
// stream itself. *out is reset first, so a failure leaves it partly filled.
bool ReadXlsBytes(const QByteArray& file, const ReadLimits& limits, WorkbookContent* out,
                  QString* error) {
    *out = WorkbookContent{};
    out->kind = FileKind::Xls;
    // The workbook globals: the active tab and where each sheet's records are, for the formula
    // results the library leaves out.
    QByteArray stream;
    if (!ReadWorkbookStream(file, &stream)) {
        *error = QStringLiteral("в составном документе нет книги");
        return false;
    }
    BiffGlobals globals;
    if (!ReadBiffGlobals(stream, &globals)) {
        *error = QStringLiteral("книга не начинается с описания листов");
        return false;
    }
    if (!CheckBiffStream(stream, globals.biff8, error)) return false;

    // The library reads the stream out of a container of our making: its own container reader
    // trusts the lengths it finds (a directory entry's name length sends it reading past its
    // buffer), and it fails on some small streams kept in the mini stream.
    QTemporaryFile copy;
    const QByteArray container = MakeCompoundFile(
        stream, globals.biff8 ? QStringLiteral("Workbook") : QStringLiteral("Book"));
    // The library opens by file name, so the whole container must be written and flushed before
    // freexl_open.
    if (!copy.open() || copy.write(container) != container.size() || !copy.flush()) {
        *error = copy.errorString();
        return false;
    }
    const void* handle = nullptr;
    const int opened = freexl_open(QFile::encodeName(copy.fileName()).constData(), &handle);
    // Closer is built after freexl_open, so it holds the handle that call filled in and closes it
    // on every return below.
    struct Closer {
        const void* h;
        ~Closer() {
            if (h) freexl_close(h);
        }
    } closer{handle};
    if (opened != FREEXL_OK) {
        *error = FreexlError(opened);
        return false;
    }
    unsigned int password = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password == FREEXL_BIFF_OBFUSCATED) {
        *error = QStringLiteral("книга защищена паролем");
        return false;
    }
    unsigned int count = 0;
    // When the count cannot be had, the workbook reads as having no sheets, which still succeeds.
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) count = 0;
    for (unsigned int s = 0; s < count && s < 0xFFFF; ++s) {
        const char* name = nullptr;
        SheetContent sheet;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &name) == FREEXL_OK &&
            name)
            sheet.name = QString::fromUtf8(name);
        out->sheets.push_back(std::move(sheet));
    }
    // Both are worked out only after every sheet name is in place, since they match sheets by
    // name.
    out->activeSheet = ActiveSheet(*out, globals);
    const std::vector<int> tabs = TabsOfSheets(*out, globals);

    for (unsigned int s = 0; s < out->sheets.size(); ++s) {
        const int only = limits.onlySheet == kActiveOnly ? out->activeSheet : limits.onlySheet;
        if (only != -1 && only != static_cast<int>(s)) continue;
        SheetContent& sheet = out->sheets[s];
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
            *error = QStringLiteral("лист «%1» не читается").arg(sheet.name);
            return false;
        }
        unsigned int rowLimit = rows;
        // Only a limit below the sheet's row count marks the sheet incomplete; a limit equal to it
        // reads the whole sheet.
        if (limits.maxRows >= 0 && static_cast<unsigned int>(limits.maxRows) < rows) {
            rowLimit = static_cast<unsigned int>(limits.maxRows);
            sheet.complete = false;
        }
        unsigned int columnLimit = columns;
        if (limits.maxColumns >= 0 && static_cast<unsigned int>(limits.maxColumns) < columnLimit)
            columnLimit = static_cast<unsigned int>(limits.maxColumns);
        for (unsigned int r = 0; r < rowLimit; ++r) {
            std::vector<Cell> cells;
            for (unsigned int c = 0; c < columnLimit; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, static_cast<unsigned short>(c), &value) !=
                    FREEXL_OK)
                    continue;
                Cell cell = ToCell(value);
                // Empty and unreadable cells do not extend the row, so a row ends at its last
                // non-empty cell.
                if (cell.kind == Cell::Kind::Empty) continue;
                cells.resize(c + 1);
                cells[c] = std::move(cell);
            }
            // A row is stored only when it has cells, and resize(r) pads the gap with empty rows.
            // Example: cells in rows 0 and 3 give sizes 1 then 4, with rows 1 and 2 empty.
            if (!cells.empty()) {
                sheet.rows.resize(r);
                sheet.rows.push_back(std::move(cells));
            }
        }
        // A sheet matched to no tab gets no formula results.
        if (tabs[s] < 0) continue;
        for (BiffFormulaResult& f :
             ReadBiffFormulaResults(stream, globals.tabs[tabs[s]].offset, globals.biff8)) {
            // Results past the limits are dropped, and a result fills only a cell the library left
            // empty, growing the sheet and row as needed.
            if (f.row >= static_cast<int>(rowLimit) || f.column >= static_cast<int>(columnLimit))
                continue;
            if (static_cast<int>(sheet.rows.size()) <= f.row) sheet.rows.resize(f.row + 1);
            auto& cells = sheet.rows[f.row];
            if (static_cast<int>(cells.size()) <= f.column) cells.resize(f.column + 1);
            if (cells[f.column].kind == Cell::Kind::Empty) cells[f.column] = std::move(f.cell);
        }
    }
    return true;
}

}  // namespace workbook
