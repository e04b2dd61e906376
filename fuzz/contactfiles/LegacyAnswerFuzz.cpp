// Arbitrary bytes as what the child process that reads a legacy database writes back (see
// contacts/legacydb/LegacyDatabase.cpp), read by the parent and turned into groups and
// contacts. libmdb itself runs in the child and is left to legacy_mdb_fuzz; this target needs no
// child per input. Either the answer gives the reason it cannot be used and no tables, or
// every group and customer row is accounted for, parents come before their subgroups and every
// contact refers to a group that was made.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "contacts/legacydb/LegacyImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    legacydb::LegacyTables tables;
    QString error;
    if (!legacydb::ReadChildAnswer(bytes, QStringLiteral("fuzz.mdb"), &tables, &error)) {
        if (error.isEmpty() || !tables.groups.empty() || !tables.customers.empty() ||
            !tables.blacklist.isEmpty())
            __builtin_trap();
        return 0;
    }
    const legacydb::LegacyImport imported = legacydb::BuildLegacyImport(tables);
    const auto& groups = imported.book.groups;
    const auto& contacts = imported.book.contacts;
    if (groups.size() + static_cast<std::size_t>(imported.skippedGroups) != tables.groups.size() ||
        contacts.size() + static_cast<std::size_t>(imported.skippedCustomers) !=
            tables.customers.size())
        __builtin_trap();
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i].parent >= static_cast<int>(i) || groups[i].parent < -1) __builtin_trap();
    for (const auto& c : contacts) {
        if (c.group < 0 || c.group >= static_cast<int>(groups.size())) __builtin_trap();
        if ((c.data.Status1 == 1) != imported.blacklist.contains(c.data.Phon)) __builtin_trap();
    }
    return 0;
}
