/*
 * Splits semicolon-separated text into records. CsvReader keeps one position in a view: Next calls
 * Field once per field and then steps over one line end, and ReadInto calls Next until the row
 * limit or the end of the text. ReadCsvBytes decodes the bytes with textfile::DecodeDetected
 * before reading, and ReadCsvFile hands it a file's whole contents.
 */
#include "contacts/import/CsvReader.h"

#include <QFile>

#include <algorithm>

namespace csvimport {

namespace {

bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// Reads up to maxRows records (all when < 0) into *rows; true when the text was used up.
bool ReadInto(QStringView text, qsizetype maxRows, QList<QStringList>* rows) {
    CsvReader reader(text);
    QStringList fields;
    while ((maxRows < 0 || rows->size() < maxRows) && reader.Next(&fields))
        rows->append(std::move(fields));
    // Completeness comes from the position, not the row count. With maxRows 2 and the text
    // "a\nb\n", the second Next ends at position 4, which is the text's size, so the read counts
    // as complete even though the limit was reached.
    return reader.Position() >= text.size();
}

}  // namespace

QString CsvReader::Field() {
    const qsizetype n = text_.size();
    // A quote is special only as a field's first character. Each pass appends the text up to the
    // next quote and turns a doubled quote into one, so "a""b" gives a"b.
    if (pos_ < n && text_[pos_] == u'"') {
        QString f;
        ++pos_;
        for (;;) {
            const qsizetype q = text_.indexOf(u'"', pos_);
            if (q < 0) {  // never closed: the rest of the text
                f += text_.mid(pos_);
                pos_ = n;
                return f;
            }
            f += text_.mid(pos_, q - pos_);
            if (q + 1 < n && text_[q + 1] == u'"') {
                f += u'"';
                pos_ = q + 2;
                continue;
            }
            pos_ = q + 1;
            break;
        }
        // Text between the closing quote and the separator is appended as it stands, so "ab"c
        // gives abc.
        const qsizetype from = pos_;
        while (pos_ < n && text_[pos_] != kDelimiter && !IsLineEnd(text_[pos_])) ++pos_;
        f += text_.mid(from, pos_ - from);
        return f;
    }
    const qsizetype from = pos_;
    while (pos_ < n && text_[pos_] != kDelimiter && !IsLineEnd(text_[pos_])) ++pos_;
    return text_.mid(from, pos_ - from).toString();
}

bool CsvReader::Next(QStringList* fields) {
    const qsizetype n = text_.size();
    if (pos_ >= n) return false;
    fields->clear();
    // A line end at the very start is an empty line, which gives a record with no fields rather
    // than one empty field.
    if (!IsLineEnd(text_[pos_])) {
        for (;;) {
            fields->append(Field());
            if (pos_ < n && text_[pos_] == kDelimiter) {
                ++pos_;
                continue;
            }
            break;
        }
    }
    if (pos_ < n) {  // at a line end
        // CR LF is stepped over as one line end, and a lone CR or LF is stepped over as one line
        // end too.
        if (text_[pos_] == u'\r' && pos_ + 1 < n && text_[pos_ + 1] == u'\n') ++pos_;
        ++pos_;
    }
    return true;
}

QList<QStringList> ReadRows(QStringView text, qsizetype maxRows) {
    QList<QStringList> rows;
    ReadInto(text, maxRows, &rows);
    return rows;
}

int CsvTable::Columns() const {
    qsizetype widest = 0;
    for (const QStringList& row : rows) widest = std::max(widest, row.size());
    return static_cast<int>(widest);
}

CsvTable ReadCsvBytes(const QByteArray& bytes, qsizetype maxRows) {
    CsvTable table;
    const QString text = textfile::DecodeDetected(bytes, &table.encoding);
    table.complete = ReadInto(text, maxRows, &table.rows);
    return table;
}

bool ReadCsvFile(const QString& path, CsvTable* out, QString* error, qsizetype maxRows) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Не удалось открыть файл «%1»: %2").arg(path, f.errorString());
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        *error = QStringLiteral("Не удалось прочитать файл «%1»: %2").arg(path, f.errorString());
        return false;
    }
    *out = ReadCsvBytes(bytes, maxRows);
    return true;
}

}  // namespace csvimport
