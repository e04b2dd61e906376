// Feeds arbitrary bytes, as the bytes of an import file, to the reader and checks what a
// reader must keep: a preview is the start of the full read, and the records written back as
// quoted fields read again as the same records. The records then go through the contact
// record builder and the batch pair extraction with columns taken from the input.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "contacts/import/CsvReader.h"
#include "contacts/import/ImportRecords.h"
#include "messaging/BatchMailing.h"

namespace {

// Every field quoted, quotes doubled, records joined by CR LF: reads back as `rows`.
QString Written(const QList<QStringList>& rows) {
    QString out;
    for (const QStringList& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0) out += u';';
            out += u'"' + QString(row[i]).replace(u'"', QStringLiteral("\"\"")) + u'"';
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const csvimport::CsvTable full = csvimport::ReadCsvBytes(bytes);
    if (!full.complete) __builtin_trap();

    const qsizetype k = size > 0 ? data[0] % 8 : 0;
    const csvimport::CsvTable preview = csvimport::ReadCsvBytes(bytes, k);
    if (preview.rows != full.rows.mid(0, k)) __builtin_trap();
    if (preview.complete != (full.rows.size() <= k)) __builtin_trap();

    if (csvimport::ReadRows(Written(full.rows)) != full.rows) __builtin_trap();

    const int columns = full.Columns() + 1;
    auto pick = [&](std::size_t at) { return size > at ? data[at] % (columns + 1) : 0; };
    csvimport::ImportChoice choice;
    choice.columns = {pick(1), pick(2), pick(3), pick(4), pick(5)};
    choice.nameMode = size > 6 ? (data[6] % 4 == 3 ? csvimport::kSurnameOnly : data[6] % 4) : 100;
    choice.rowOffset = size > 7 ? data[7] % 4 : 0;
    for (const csvimport::ImportRecord& r : csvimport::BuildRecords(full.rows, choice))
        if (r.Phon.isEmpty()) __builtin_trap();

    const QList<messaging::BatchPair> pairs =
        messaging::ExtractBatchPairs(full.rows, pick(1), pick(3), choice.rowOffset);
    const QString request = messaging::BuildBatchRequest("l", "p", "s", 1, pairs);
    if (request.count(u'\n') != 4 || request.count(u'\r') != 4) __builtin_trap();
    return 0;
}
