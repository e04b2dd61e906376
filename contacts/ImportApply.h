#pragma once
// Putting what the vCard reader and the legacy database reader returned into the session: the
// small step that runs on the main thread once a worker has read the file into a value.
//
// Main thread (changes the live session). Every new contact goes through model::AddContacts,
// the one place where read contacts join a list.
#include <QSet>
#include <QString>

#include <vector>

#include "contacts/legacydb/LegacyImport.h"
#include "model/TContact.h"

class TABook;
class TSession;

namespace contacts {

// Adds the contacts read from a vCard file to `destination` (the own Contacts of a book or
// group of `session`): each whose phone the list does not hold yet, blacklisted when the phone
// is blacklisted anywhere in the session. Returns the number added.
int AddVCardContacts(TSession& session, ContactList& destination,
                     const std::vector<TContact>& contacts);

struct LegacyApplied {
    TABook* book = nullptr;  // the book the groups went into
    int added = 0;           // contacts added
    int blacklisted = 0;     // contacts the session held before that are now blacklisted
};

// Adds the groups and contacts of a Drobnik database to `target` (a book of `session`), or,
// when `target` is null, to a new book "Контакты из Программы Drobnik" appended to ABooks.
// A contact starts blacklisted when the database or the session lists its phone; then every
// copy of each BlackList phone in the session (books, groups and mailing recipients) is marked
// blacklisted, so that no copy of such a number is ever sent to.
LegacyApplied ApplyLegacyImport(TSession& session, TABook* target,
                                const legacydb::LegacyImport& imported);

}  // namespace contacts
