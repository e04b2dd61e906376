/*
 * Builds an .xlsx through libxlsxwriter, which writes nothing until Save. The Workbook owns the
 * library's workbook and its Sheet objects. Each Sheet write passes Accept (workbook still open,
 * cell in range, streaming order), picks a format with FormatFor from the cell's own style or its
 * row's, writes the cell and records the column width its text needs. Formats are shared per
 * colour and boldness through Workbook::Format, and every failure goes through Fail, which keeps
 * only the first message. Save then sets the fitted widths, closes the library workbook into the
 * temporary file and renames that file over the target path.
 */
#include "account/workbook/Workbook.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "account/workbook/ColumnWidth.h"
#include "account/workbook/FontColor.h"

namespace workbook {

namespace {

// The library's own description of its error code, read as UTF-8.
QString LibraryError(lxw_error code) { return QString::fromUtf8(lxw_strerror(code)); }

}  // namespace

// The 64-bit random number is printed as 16 hex digits, zero-padded, so "report.xlsx" gives
// ".report.xlsx.<16 hex digits>.part" in the same directory.
QString TemporaryNameFor(const QString& path) {
    const QFileInfo info(path);
    return info.dir().filePath(
        QStringLiteral(".%1.%2.part")
            .arg(info.fileName())
            .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
}

// ---------------------------------------------------------------------------------------------
// Sheet

Sheet::Sheet(Workbook* book, lxw_worksheet* sheet, QString name)
    : book_(book), sheet_(sheet), name_(std::move(name)) {}

// Checks in this order: the workbook is still open (Save and a failed construction leave book_
// null), the cell is inside the library's row and column limits, and in streaming mode the row is
// not before lastRow_. Messages count rows and columns from 1. lastRow_ only grows, in both modes.
bool Sheet::Accept(int row, int column) {
    if (!book_->book_) return book_->Fail(QStringLiteral("книга уже сохранена или не создана"));
    if (row < 0 || row >= static_cast<int>(LXW_ROW_MAX) || column < 0 ||
        column >= static_cast<int>(LXW_COL_MAX)) {
        return book_->Fail(
            QStringLiteral("ячейка вне листа: строка %1, столбец %2").arg(row + 1).arg(column + 1));
    }
    if (book_->mode_ == Workbook::Mode::Streaming) {
        // A row equal to lastRow_ passes, so the cells of the current row may come in any order.
        // SetRowStyle also goes through here, so styling row 8 makes every row before 8
        // unwritable.
        if (row < lastRow_) {
            return book_->Fail(
                QStringLiteral("строка %1 записывается после строки %2: при потоковой записи "
                               "строки идут по порядку")
                    .arg(row + 1)
                    .arg(lastRow_ + 1));
        }
        // Rows before this one are in the file already; their styles are of no further use.
        if (row > lastRow_) rowStyles_.erase(rowStyles_.begin(), rowStyles_.lower_bound(row));
    }
    if (row > lastRow_) lastRow_ = row;
    return true;
}

// An explicit style wins over the row's style; with neither, null leaves the cell in the default
// format. Format can also return null after a failure, and the cell is then written unformatted
// while the error waits for Save.
lxw_format* Sheet::FormatFor(int row, const CellStyle* style) {
    if (style) return book_->Format(*style);
    const auto it = rowStyles_.find(row);
    return it == rowStyles_.end() ? nullptr : book_->Format(it->second);
}

// FittedWidth gives a non-positive width for text that shows nothing, and such text leaves the
// column as it is. The vector grows with zeros, so a first write to column 3 gives widths_ {0, 0,
// 0, w}. Each column keeps the widest width seen.
void Sheet::Widen(int column, const QString& shown, bool bold) {
    const double width = FittedWidth(shown, bold);
    if (width <= 0) return;
    if (static_cast<std::size_t>(column) >= widths_.size()) widths_.resize(column + 1, 0.0);
    if (width > widths_[column]) widths_[column] = width;
}

bool Sheet::WriteText(int row, int column, const QString& text) {
    return PutText(row, column, text, nullptr);
}

// The style is a by-value parameter whose address lives only for the PutText call; a null pointer
// there means the cell has no style of its own.
bool Sheet::WriteText(int row, int column, const QString& text, CellStyle style) {
    return PutText(row, column, text, &style);
}

bool Sheet::WriteNumber(int row, int column, double value) {
    return PutNumber(row, column, value, nullptr);
}

bool Sheet::WriteNumber(int row, int column, double value, CellStyle style) {
    return PutNumber(row, column, value, &style);
}

bool Sheet::PutText(int row, int column, const QString& text, const CellStyle* style) {
    if (!Accept(row, column)) return false;
    lxw_format* format = FormatFor(row, style);
    // utf8 must outlive the library call, which receives only its data pointer.
    const QByteArray utf8 = text.toUtf8();
    // An empty string cell would be a blank; a blank keeps the row's font like the others.
    const lxw_error code =
        text.isEmpty() ? worksheet_write_blank(sheet_, row, column, format)
                       : worksheet_write_string(sheet_, row, column, utf8.constData(), format);
    if (code != LXW_NO_ERROR) {
        return book_->Fail(QStringLiteral("ячейка %1:%2: %3")
                               .arg(row + 1)
                               .arg(column + 1)
                               .arg(LibraryError(code)));
    }
    // The width is measured bold when the cell's own style is bold or, with no own style, when its
    // row's style is. It is recorded only after the library accepted the cell.
    const auto rowStyle = rowStyles_.find(row);
    Widen(column, text,
          style ? style->bold : (rowStyle != rowStyles_.end() && rowStyle->second.bold));
    return true;
}

bool Sheet::PutNumber(int row, int column, double value, const CellStyle* style) {
    if (!Accept(row, column)) return false;
    const lxw_error code =
        worksheet_write_number(sheet_, row, column, value, FormatFor(row, style));
    if (code != LXW_NO_ERROR) {
        return book_->Fail(QStringLiteral("ячейка %1:%2: %3")
                               .arg(row + 1)
                               .arg(column + 1)
                               .arg(LibraryError(code)));
    }
    const auto rowStyle = rowStyles_.find(row);
    // The width is measured on GeneralNumberText, the number as a general-format cell shows it,
    // not on the raw double.
    Widen(column, GeneralNumberText(value),
          style ? style->bold : (rowStyle != rowStyles_.end() && rowStyle->second.bold));
    return true;
}

bool Sheet::SetRowStyle(int row, CellStyle style) {
    // Passing column 0 only lets Accept check the row and the streaming order; in streaming mode
    // that also drops the stored styles of earlier rows.
    if (!Accept(row, 0)) return false;
    const lxw_error code = worksheet_set_row(sheet_, row, LXW_DEF_ROW_HEIGHT, book_->Format(style));
    if (code != LXW_NO_ERROR) {
        return book_->Fail(QStringLiteral("строка %1: %2").arg(row + 1).arg(LibraryError(code)));
    }
    // Stored only after the library call succeeds, so later unstyled cells and their widths follow
    // this row's style; a second call for the same row replaces the first.
    rowStyles_[row] = style;
    return true;
}

void Sheet::Activate() { worksheet_activate(sheet_); }

void Sheet::FitColumns(int firstColumn, int lastColumn) {
    // A negative start or a reversed range is ignored silently. Ranges are only kept here and take
    // effect in ApplyWidths during Save.
    if (firstColumn < 0 || lastColumn < firstColumn) return;
    fitted_.emplace_back(firstColumn, lastColumn);
}

double Sheet::FittedColumnWidth(int column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= widths_.size()) return 0;
    return widths_[column];
}

void Sheet::ApplyWidths() {
    // done keeps a column covered by two overlapping ranges from being set twice; columns past
    // widths_ or with width 0 keep the default.
    std::vector<bool> done(widths_.size(), false);
    for (const auto& [first, last] : fitted_) {
        for (int c = first; c <= last && static_cast<std::size_t>(c) < widths_.size(); ++c) {
            if (done[c] || widths_[c] <= 0) continue;
            done[c] = true;
            worksheet_set_column(sheet_, c, c, widths_[c], nullptr);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Workbook

Workbook::Workbook(const QString& path, Mode mode)
    : path_(path), tempPath_(TemporaryNameFor(path)), mode_(mode) {
    lxw_workbook_options options{};
    // constant_memory is the library's streaming option; zip64 stays off. The library gets the
    // temporary path in file-system encoding, so nothing is written at path_ before Save renames
    // over it.
    options.constant_memory = mode == Mode::Streaming ? LXW_TRUE : LXW_FALSE;
    options.use_zip64 = LXW_FALSE;
    const QByteArray temp = QFile::encodeName(tempPath_);
    book_ = workbook_new_opt(temp.constData(), &options);
    // With book_ null, every later Accept, AddSheet and Save fails with the recorded message.
    if (!book_) Fail(QStringLiteral("не удалось создать книгу (нет памяти)"));
}

Workbook::~Workbook() {
    // Never saved: drop the data (and the streaming mode's temporary files) without writing.
    if (book_) lxw_workbook_free(book_);
}

bool Workbook::Fail(const QString& message) {
    // Only the first message is kept; returning false lets callers end with return Fail(...).
    if (error_.isEmpty()) error_ = message;
    return false;
}

lxw_format* Workbook::Format(CellStyle style) {
    // The key masks the colour to its low 24 bits, so two colours that differ only in the top byte
    // share one format. The formats belong to the library workbook.
    const auto key = std::make_pair(style.fontColor & 0xFFFFFF, style.bold);
    if (const auto it = formats_.find(key); it != formats_.end()) return it->second;
    lxw_format* format = workbook_add_format(book_);
    if (!format) {
        Fail(QStringLiteral("не удалось создать формат ячеек (нет памяти)"));
        return nullptr;
    }
    const std::uint32_t rgb = RgbFromTColor(style.fontColor);
    // The library reads a colour of 0 as "none": black has a value of its own.
    format_set_font_color(format, rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb);
    if (style.bold) format_set_bold(format);
    formats_.emplace(key, format);
    return format;
}

Sheet* Workbook::AddSheet(const QString& name) {
    if (!book_) {
        Fail(QStringLiteral("книга уже сохранена или не создана"));
        return nullptr;
    }
    const QByteArray utf8 = name.toUtf8();
    // The name is checked beforehand only when one is given; an empty name lets the library choose
    // its default.
    if (!name.isEmpty()) {
        const lxw_error code = workbook_validate_sheet_name(book_, utf8.constData());
        if (code != LXW_NO_ERROR) {
            Fail(QStringLiteral("лист «%1»: %2").arg(name, LibraryError(code)));
            return nullptr;
        }
    }
    lxw_worksheet* sheet =
        workbook_add_worksheet(book_, name.isEmpty() ? nullptr : utf8.constData());
    if (!sheet) {
        Fail(QStringLiteral("не удалось добавить лист «%1»").arg(name));
        return nullptr;
    }
    // For an unnamed sheet the stored name is built from the count, so a third sheet added without
    // a name is "Sheet3".
    const QString shown = name.isEmpty() ? QStringLiteral("Sheet%1").arg(sheets_.size() + 1) : name;
    sheets_.push_back(std::unique_ptr<Sheet>(new Sheet(this, sheet, shown)));
    return sheets_.back().get();
}

Sheet* Workbook::SheetAt(int index) const {
    if (index < 0 || index >= SheetCount()) return nullptr;
    return sheets_[index].get();
}

bool Workbook::Save(QString* error) {
    // failed records the reason only if no error came first, and the message handed to the caller
    // always carries error_, the first error.
    auto failed = [&](const QString& reason) {
        Fail(reason);
        if (error) *error = QStringLiteral("Не удалось сохранить книгу %1: %2").arg(path_, error_);
        return false;
    };
    if (!book_) return failed(QStringLiteral("книга уже сохранена или не создана"));
    // After an earlier failure the library workbook is freed without writing, so no temporary file
    // is written and the target stays as it was.
    if (!error_.isEmpty()) {
        lxw_workbook_free(book_);
        book_ = nullptr;
        return failed(error_);
    }
    // A bad_alloc from the containers in AddSheet or ApplyWidths becomes a returned error. If it
    // comes before book_ is cleared, the destructor still frees the library workbook.
    try {
        // A workbook with no sheets gets one unnamed sheet before closing, so the file has a
        // worksheet.
        if (sheets_.empty()) AddSheet();
        for (const auto& sheet : sheets_) sheet->ApplyWidths();
        lxw_workbook* book = book_;
        book_ = nullptr;  // workbook_close frees it, whatever its outcome
        const lxw_error code = workbook_close(book);
        const QByteArray temp = QFile::encodeName(tempPath_);
        if (code != LXW_NO_ERROR) {
            // The temporary file is removed on both failure paths, so only a successful rename
            // leaves a file behind.
            std::remove(temp.constData());
            return failed(LibraryError(code));
        }
        // rename() replaces an existing file in one step.
        if (std::rename(temp.constData(), QFile::encodeName(path_).constData()) != 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            std::remove(temp.constData());
            return failed(reason);
        }
    } catch (const std::bad_alloc&) {
        return failed(QStringLiteral("недостаточно памяти"));
    }
    return true;
}

}  // namespace workbook
