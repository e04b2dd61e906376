#pragma once
// What the tables of a Drobnik database become: its groups and subgroups new groups of the
// target address book, its customers their contacts, its blacklist a set of phones to mark.
//
// A pure function over the value ReadLegacyDatabase returns: any thread (the import window
// runs it on the same worker). The main thread then applies the result to the session
// (contacts/ImportApply.h), so a database that cannot be read changes nothing.
#include <QSet>
#include <QString>

#include "contacts/legacydb/LegacyDatabase.h"
#include "model/ImportedContacts.h"

namespace legacydb {

// The name of the address book made when no book is chosen as the target.
inline constexpr const char16_t* kLegacyBookName = u"Контакты из Программы Drobnik";

struct LegacyImport {
    // The groups (in `book.groups`, parents before their subgroups) and the customers as
    // contacts of those groups. The book's own Name and Info are not used.
    model::ImportedBook book;
    // The BlackList numbers, normalised with TContact::ClearPhon (those that do not normalise
    // are left out).
    QSet<QString> blacklist;
    int skippedGroups = 0;     // group rows without a numeric ID: nothing can refer to them
    int skippedCustomers = 0;  // customer rows whose IDGroup names no group of the database
};

// Groups: one per row of tGroupCustomer with a numeric ID, named NameGroup with Description as
// its Info. A group goes under the group whose ID its ParentRoot names, wherever that row
// stands in the table (a child may come before its parent); a ParentRoot that is empty (NULL),
// not a number, names no group, names the group itself or would close a loop puts it at the
// top level. When several rows share an ID, the first is the one others refer to. Siblings
// keep the table's order.
// Customers: each one whose IDGroup names a group becomes a contact of that group: Phon is
// PhoneCust normalised with TContact::ClearPhon (empty when it does not normalise), FName
// NameCust, LName SurnameCust, MName Name2Cust; Status1 is 1 when the phone is in the
// blacklist.
LegacyImport BuildLegacyImport(const LegacyTables& tables);

// The worker's step of the import: ReadLegacyDatabase, then BuildLegacyImport. When the file
// cannot be read, ok is false with the reason for the user, and there is nothing to apply.
struct LegacyRead {
    bool ok = false;
    QString error;
    LegacyImport imported;
};
LegacyRead ReadLegacyImport(const QString& path);

}  // namespace legacydb
