#pragma once
// Semicolon-separated text as spreadsheet programs save it (RFC 4180 with ";" between
// fields):
// - a field that starts with a double quote runs to the closing quote; inside it ";", line
//   breaks and tabs are plain text and two double quotes stand for one; text between the
//   closing quote and the next ";" or line end is kept as it is, and a quote that is never
//   closed runs to the end of the text;
// - a double quote inside an unquoted field is plain text;
// - records end at CR LF, LF or CR; a final line break adds no record; an empty line is a
//   record without fields, kept so that row numbers match the lines a user counts;
// - tabs, blanks and every other character are data: only ";" and line ends separate;
// - a record that ends with ";" has an empty last field.
//
// Any thread; the reader works on a view and copies every field it returns. Linear in the
// length of the text.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "model/TextFile.h"

namespace csvimport {

inline constexpr QChar kDelimiter = u';';

// Reads records one by one, for a preview that stops early or a full read.
class CsvReader {
public:
    // `text` must outlive the reader.
    explicit CsvReader(QStringView text) : text_(text) {}

    // The next record's fields into *fields (emptied first). False, with *fields untouched,
    // when the text is used up.
    bool Next(QStringList* fields);

    // How far the reader got, in UTF-16 units of the text.
    qsizetype Position() const { return pos_; }

private:
    QString Field();

    QStringView text_;
    qsizetype pos_ = 0;
};

// Up to `maxRows` records of `text` (every record when maxRows < 0).
QList<QStringList> ReadRows(QStringView text, qsizetype maxRows = -1);

// A file's records, as the import window and the batch mailing take them. A value: it moves
// from the worker that read it to the main thread.
struct CsvTable {
    QList<QStringList> rows;
    textfile::Encoding encoding = textfile::Encoding::Windows1251;
    // False when maxRows stopped the read before the end of the text.
    bool complete = true;
    // The number of columns to choose from: the field count of the widest row read.
    int Columns() const;
};

// The records of a file's bytes in their detected encoding (model/TextFile.h: a byte-order
// mark, else valid UTF-8, else Windows-1251). Up to `maxRows` records (all when < 0).
CsvTable ReadCsvBytes(const QByteArray& bytes, qsizetype maxRows = -1);

// The same for a file. False, with *error naming the file and the system's reason, when it
// cannot be read; an empty file is a table without rows. Any thread.
bool ReadCsvFile(const QString& path, CsvTable* out, QString* error, qsizetype maxRows = -1);

}  // namespace csvimport
