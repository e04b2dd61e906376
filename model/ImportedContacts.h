#pragma once
// Contacts, groups and books as an outside source gives them (a vCard file, the legacy
// program's database, a backup text), before they become part of the session.
//
// The readers produce these values on a worker: plain data, nothing shared with the live
// session. The main thread then hands them to AddContacts / AddImportedBook, the one place
// where what was read joins a book's or group's own lists (a phone a list already holds is not
// added a second time). Both take the set of blacklisted phones (blacklist::BlacklistedPhones,
// taken on the main thread) so that a new copy of a blacklisted phone starts blacklisted.
#include <QSet>
#include <QString>

#include <vector>

#include "model/TABook.h"
#include "model/TContact.h"

namespace model {

// A group read from a source. `parent` is the position of its parent group in the same
// ImportedBook::groups, always smaller than the group's own position (parents come first);
// -1 puts it at the top level of the book.
struct ImportedGroup {
    QString Name;
    QString Info;
    int parent = -1;
};

// A contact read from a source, with the position of its group in ImportedBook::groups, or -1
// for the book's own contacts. `data` carries the fields the source gives: phone (normalised or
// empty), names, birth date, e-mail, notes, and Status1 = 1 when the source marks the phone
// blacklisted; the counters and the check mark stay 0.
struct ImportedContact {
    TContact data;
    int group = -1;
};

// A book read from a source: its name and description as the source has them, its groups in
// an order where every parent comes before its subgroups (siblings in source order), and its
// contacts in source order.
struct ImportedBook {
    QString Name;
    QString Info;
    std::vector<ImportedGroup> groups;
    std::vector<ImportedContact> contacts;
};

// Appends to `destination` (a book's or group's own Contacts) a new contact for each of
// `contacts` whose phone the list does not hold yet (a phone repeated among `contacts` counts
// once: the first wins). Contacts without a phone are always added: they are no key. A new
// contact is a copy of the record with Status1 = 1 when the record says so or its phone is in
// `blacklisted`. Returns the number added. Main thread when `destination` is in the session.
int AddContacts(ContactList& destination, const std::vector<TContact>& contacts,
                const QSet<QString>& blacklisted);

// Makes the groups of `imported` (new objects, appended after the book's existing groups, each
// subgroup under the group made for its parent) and adds its contacts to the book's own list
// or to their groups' lists as AddContacts does. The book's name and description are left as
// they are. Returns the number of contacts added. Main thread when `book` is in the session.
int AddImportedBook(TABook& book, const ImportedBook& imported, const QSet<QString>& blacklisted);

}  // namespace model
