// Arbitrary bytes as the legacy program's database file, read with libmdb as the import does
// (a file on disk, in a child process per input) and turned into groups and contacts. Either
// the reader reports an error, or every contact refers to a group that was made and every
// parent comes before its subgroups. It shows that no file brings the program down. libFuzzer
// sees only the parent's coverage, a fault inside the child reads as a damaged file, and a
// child per input allows about 80 inputs a second; so the parent's reading of the child's
// answer has a target of its own (legacy_answer_fuzz).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include "contacts/legacydb/LegacyImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The file of the run, removed at its end.
    static const struct File {
        QString path = QDir::tempPath() + QStringLiteral("/legacy_mdb_fuzz-%1.mdb").arg(getpid());
        ~File() { QFile::remove(path); }
    } file;
    const QString& path = file.path;
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const legacydb::LegacyRead read = legacydb::ReadLegacyImport(path);
    if (!read.ok) {
        if (read.error.isEmpty()) __builtin_trap();
        return 0;
    }
    const auto& groups = read.imported.book.groups;
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i].parent >= static_cast<int>(i)) __builtin_trap();
    for (const auto& c : read.imported.book.contacts)
        if (c.group < 0 || c.group >= static_cast<int>(groups.size())) __builtin_trap();
    return 0;
}
