/*
 * Turns an .xls or .xlsx file, or its bytes, into WorkbookContent, and turns stored numbers into
 * the texts a reader sees. The kind comes from the leading bytes. A zip signature counts as .xlsx
 * only when the package's layout reads, and a compound-document signature counts as .xls only when
 * a workbook stream is found in it. ReadWorkbook and ReadWorkbookBytes then pass the package or
 * the bytes to ReadXlsxPackage or ReadXlsBytes. NumberCell, NumberText and the two ShapeOf
 * functions decide from a cell's number format whether its value is a date, a time or a plain
 * number, and write its text.
 */
#include "account/workbook/WorkbookReader.h"

#include <QFile>

#include <cmath>
#include <cstdio>

#include "account/workbook/CompoundFile.h"
#include "account/workbook/ReaderParts.h"
#include "account/workbook/XlsxLayout.h"
#include "model/DateTime.h"

namespace workbook {

namespace {

// The first is a zip local file header; the second is an end-of-central-directory record, which is
// how an empty archive starts.
bool HasZipSignature(const QByteArray& head) {
    return head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06");
}

// 31.12.9999 as a day count: later serials are no date a spreadsheet shows.
constexpr double kLastDate = 2958465.0;

QString Named(const QString& path, const QString& reason) {
    return QStringLiteral("Файл «%1» не читается как книга Excel: %2").arg(path, reason);
}

}  // namespace

// Rows and cells outside what was read give an empty string, the same as an empty cell.
QString SheetContent::Text(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows.size())) return {};
    const auto& cells = rows[row];
    if (column < 0 || column >= static_cast<int>(cells.size())) return {};
    return cells[column].text;
}

QString NumberText(double value) {
    // -0 compares equal to 0 and so also gives "0".
    if (value == 0) return QStringLiteral("0");
    if (!std::isfinite(value)) return QStringLiteral("#NUM!");
    char buffer[40];
    // %.15G keeps 15 significant digits and drops trailing zeros, so 0.1+0.2 gives "0.3", which
    // the replace below turns into "0,3".
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    // "1.5E-07" -> "1,5E-7", "1E+20" -> "1E20"
    QString text = QString::fromLatin1(buffer);
    text.replace(u'.', u',');
    const qsizetype e = text.indexOf(u'E');
    if (e >= 0) {
        QString exponent = text.mid(e + 1);
        const bool negative = exponent.startsWith(u'-');
        // The sign is taken off and leading zeros are stripped, but one digit is always left, so
        // "E+00" becomes "E0".
        exponent.remove(0, exponent.startsWith(u'-') || exponent.startsWith(u'+') ? 1 : 0);
        while (exponent.size() > 1 && exponent.startsWith(u'0')) exponent.remove(0, 1);
        text = text.left(e + 1) + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    return text;
}

// Built-in format ids come without a format code in the file. These ranges are treated as dates or
// times, and every other id, 0 included, as General.
NumberShape ShapeOfBuiltinFormat(int id) {
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return NumberShape::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return NumberShape::Time;
    return NumberShape::General;
}

// Only the first section is scanned, skipping quoted text, escaped characters and bracketed parts;
// a d or y anywhere makes a date. Examples: "dd.mm.yyyy" is Date; "h:mm" and "mm:ss" are Time,
// because their m sits beside an hour or a second; "[h]:mm" is Time; "mm" alone is Date; "0.00" is
// General.
NumberShape ShapeOfFormatCode(std::string_view code) {
    bool date = false, time = false, month = false;
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            quoted = c != '"';
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            break;  // the first section decides
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // an escaped character, a space as wide as it, a fill character
        } else if (c == '[') {
            const std::size_t close = code.find(']', i);
            // An unclosed bracket ends the scan with what was found so far.
            if (close == std::string_view::npos) break;
            const std::string_view inside = code.substr(i + 1, close - i - 1);
            // Elapsed time: [h], [mm], [ss]; colours and locales ([Red], [$-419]) show nothing.
            if (!inside.empty() && (inside[0] == 'h' || inside[0] == 'H' || inside[0] == 's' ||
                                    inside[0] == 'S' || inside[0] == 'm' || inside[0] == 'M'))
                time = true;
            i = close;
        } else {
            // OR-ing with 0x20 lowercases ASCII letters, so "D" and "d" count alike.
            switch (c | 0x20) {
                case 'd':
                case 'y':
                    date = true;
                    break;
                case 'h':
                case 's':
                    time = true;
                    break;
                case 'm':
                    month = true;
                    break;
                default:
                    break;
            }
        }
    }
    // "m" is minutes next to hours or seconds, months otherwise.
    if (date || (month && !time)) return NumberShape::Date;
    return time ? NumberShape::Time : NumberShape::General;
}

// Numbers below 0 or past 31.12.9999, and NaN, which fails both comparisons, stay numbers even
// under a date format. In the 1900 system serial 1 becomes day 2 and 59 becomes 60, the
// nonexistent 60 also gives 60, and from 61 on the serial is kept. A time-shaped value below 1
// shows only the time; larger ones show date and time. cell.number then holds the shifted day
// count.
Cell NumberCell(double value, NumberShape shape) {
    Cell cell;
    cell.number = value;
    if (shape == NumberShape::General || !(value >= 0 && value < kLastDate + 1)) {
        cell.kind = Cell::Kind::Number;
        cell.text = NumberText(value);
        return cell;
    }
    // Day counts of the 1900 system up to 28.02.1900 are one less than ours (that system
    // counts a 29 February 1900 that never was).
    double days = value < 61 ? value + 1 : value;
    if (value >= 60 && value < 61) days = 60 + (value - 60);
    cell.kind = Cell::Kind::Date;
    cell.number = days;
    cell.text = shape == NumberShape::Time && value < 1 ? datetime::TimeToText(days)
                                                        : datetime::DateTimeToText(days);
    return cell;
}

// Reasons from opening and reading are thrown away; only the kind is returned.
FileKind SniffBytes(const QByteArray& bytes) {
    if (HasZipSignature(bytes)) {
        QString ignored;
        const auto package = ZipPackage::OpenBytes(bytes, &ignored);
        XlsxLayout layout;
        return package && ReadXlsxLayout(*package, &layout, &ignored) ? FileKind::Xlsx
                                                                      : FileKind::NotWorkbook;
    }
    QByteArray stream;
    if (HasCompoundSignature(bytes) && ReadWorkbookStream(bytes, &stream)) return FileKind::Xls;
    return FileKind::NotWorkbook;
}

// peek reads the first 8 bytes without moving the position. The file is closed before ZipPackage
// reopens it by path, while a compound file is read whole from the open handle. *error is written
// only when the result is NotWorkbook.
FileKind SniffFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return FileKind::NotWorkbook;
    }
    const QByteArray head = file.peek(8);
    if (HasZipSignature(head)) {
        file.close();
        QString reason;
        const auto package = ZipPackage::OpenFile(path, &reason);
        XlsxLayout layout;
        if (package && ReadXlsxLayout(*package, &layout, &reason)) return FileKind::Xlsx;
        if (error) *error = reason;
        return FileKind::NotWorkbook;
    }
    if (HasCompoundSignature(head)) {
        QByteArray stream;
        if (ReadWorkbookStream(file.readAll(), &stream)) return FileKind::Xls;
        if (error) *error = QStringLiteral("в составном документе нет книги");
        return FileKind::NotWorkbook;
    }
    if (error) *error = QStringLiteral("содержимое файла не книга Excel");
    return FileKind::NotWorkbook;
}

// After sniffing, the package is opened a second time for reading. Every failure reason, the
// sniffing one included, is wrapped with the path by Named.
bool ReadWorkbook(const QString& path, const ReadLimits& limits, WorkbookContent* out,
                  QString* error) {
    QString reason;
    bool ok = false;
    switch (SniffFile(path, &reason)) {
        case FileKind::Xlsx: {
            const auto package = ZipPackage::OpenFile(path, &reason);
            ok = package && ReadXlsxPackage(*package, limits, out, &reason);
            break;
        }
        case FileKind::Xls: {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                reason = file.errorString();
                break;
            }
            ok = ReadXlsBytes(file.readAll(), limits, out, &reason);
            break;
        }
        case FileKind::NotWorkbook:
            break;
    }
    if (!ok && error) *error = Named(path, reason);
    return ok;
}

// Unlike ReadWorkbook, the reason comes back without the path. A buffer that is no workbook gets a
// generic reason, since SniffBytes keeps none.
bool ReadWorkbookBytes(const QByteArray& bytes, const ReadLimits& limits, WorkbookContent* out,
                       QString* error) {
    QString reason;
    bool ok = false;
    switch (SniffBytes(bytes)) {
        case FileKind::Xlsx: {
            const auto package = ZipPackage::OpenBytes(bytes, &reason);
            ok = package && ReadXlsxPackage(*package, limits, out, &reason);
            break;
        }
        case FileKind::Xls:
            ok = ReadXlsBytes(bytes, limits, out, &reason);
            break;
        case FileKind::NotWorkbook:
            reason = QStringLiteral("содержимое не книга Excel");
            break;
    }
    if (!ok && error) *error = reason;
    return ok;
}

}  // namespace workbook
