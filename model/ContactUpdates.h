#pragma once
// Carrying changed contact data to the other copies of the same phones, for many phones at
// once: the copies in every address book, group and subgroup, and the recipients of every
// mailing. One pass over the session with hash look-ups, however many phones changed, instead
// of one walk per phone. Only the fields named for each phone are written, so what the change
// did not touch (e-mail, notes, extra fields, the blacklist flag...) stays as each copy has it.
//
// Main thread (changes the live session).
#include <QHash>
#include <QString>

#include "model/TContact.h"

class TSession;

namespace model {

// The data fields of a contact, as bits of a mask. The phone is the key and never copied;
// the check mark (Field_1) is a view state and never copied.
enum ContactField : unsigned {
    kFieldFName = 1u << 0,
    kFieldMName = 1u << 1,
    kFieldLName = 1u << 2,
    kFieldBDate = 1u << 3,
    kFieldEMail = 1u << 4,
    kFieldF1 = 1u << 5,
    kFieldF2 = 1u << 6,
    kFieldF3 = 1u << 7,
    kFieldInfo = 1u << 8,
    kFieldStatus = 1u << 9,
    kFieldStatus1 = 1u << 10,
    kFieldMCnt = 1u << 11,
};
using ContactFieldMask = unsigned;

// Copies the fields of `mask` from `from` into `to`. Returns true when any of them changed.
bool CopyFields(TContact& to, const TContact& from, ContactFieldMask mask);

// What changed for one phone: the contact that now holds the data and which fields to carry.
// `source` is not owned; it must stay alive while the update runs.
struct ContactUpdate {
    const TContact* source = nullptr;
    ContactFieldMask fields = 0;
};
// Keyed by phone (compared exactly).
using ContactUpdates = QHash<QString, ContactUpdate>;

// In every own list of every address book and of all its groups and subgroups, the first
// contact with each phone of `updates` takes that phone's fields from its source (the source
// itself is left alone; later contacts with the same phone in the same list are not touched,
// as a single contact's cascade does). Returns the number of contacts that changed.
int CascadeUpdates(TSession& session, const ContactUpdates& updates);

// In every mailing, the first recipient with each phone of `updates` takes that phone's fields
// from its source (a recipient that is the source object itself is left alone). Returns the
// number of recipients that changed.
int UpdateRecipients(TSession& session, const ContactUpdates& updates);

}  // namespace model
