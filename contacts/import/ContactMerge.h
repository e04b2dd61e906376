#pragma once
// The import of contact records into an address book's or a group's own contacts, and the
// spreadsheet import as one call (LoadFromExcel_V2) for callers that need no worker.
//
// Main thread: it changes the live session. Linear: one hash of the destination's phones,
// one pass over the records, then one pass over the session that carries the changes of all
// imported phones to their other copies and to the mailing recipients.
#include <QList>
#include <QStringList>

#include <vector>

#include "contacts/import/ImportRecords.h"
#include "model/TContact.h"

class TABook;
class TGroup;
class TSession;

namespace csvimport {

struct MergeResult {
    int added = 0;    // new contacts in the destination (a phone repeated in the file counts once)
    int updated = 0;  // contacts the destination held before whose data the import changed
};

// Imports `records` (in file order) into `destination`, the own Contacts list of a book or
// group of `session`:
// - a phone the destination holds (its first contact with that phone, or one this import
//   added for an earlier row) has the fields the record sets written into that contact; every
//   other field (e-mail, notes, extra fields, statuses, the blacklist flag) stays;
// - a new phone becomes a new contact at the end of the list. When the phone has a copy
//   elsewhere in the session's books and groups (the first found the way
//   TSession::GetContactBy looks), the new contact starts as that copy: names, dates, e-mail,
//   extra fields, notes; either way it is blacklisted when the phone is blacklisted anywhere
//   (model/Blacklist.h). Then the record's fields are written;
// - afterwards the fields each phone's records set are carried to the phone's other copies in
//   every book and group and to every mailing's recipient with that phone, once per phone
//   (model/ContactUpdates.h). Contacts the import does not name are never touched or removed.
MergeResult MergeRecords(TSession& session, ContactList& destination,
                         const std::vector<ImportRecord>& records);

// Reads `rows` with `choice` and merges them into the book's or group's own contacts: the
// import window's "Готово" in one call. Returns the number of contacts added; *result (when
// given) gets both counts. Main thread.
int LoadFromExcel_V2(TSession& session, TABook& book, const QList<QStringList>& rows,
                     const ImportChoice& choice, MergeResult* result = nullptr);
int LoadFromExcel_V2(TSession& session, TGroup& group, const QList<QStringList>& rows,
                     const ImportChoice& choice, MergeResult* result = nullptr);

}  // namespace csvimport
