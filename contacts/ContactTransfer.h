#pragma once
// Copying, moving and deleting selected contacts of one book or group, as the contacts
// section does them. Linear in the sizes of the lists involved (hash look-ups instead of a
// search per contact). Main thread (changes the live session).
#include <QSet>
#include <QString>

#include <vector>

#include "model/TContact.h"

class TSession;

namespace contacts {

// Copies `rows` (contacts of `source`, in list order) into `destination`: each whose phone the
// destination does not hold yet becomes a new contact there with the phone, names, dates,
// e-mail, extra fields and description (Status, MCnt and the check mark start at zero;
// Status1 is 1 when the phone is in `blacklisted`, else 0). With `move` each copied contact
// then leaves `source`; a contact whose phone the destination already holds stays where it
// is. Returns the number copied; `moved` (when given) receives the contacts that left the
// source.
int CopyContacts(const std::vector<TContact*>& rows, ContactList& source, ContactList& destination,
                 bool move, const QSet<QString>& blacklisted,
                 std::vector<const TContact*>* moved = nullptr);

// Deletes the contacts with these phones from `owner` (the first with each phone) and, from
// every mailing of the session, the first recipient with each phone that left `owner` (a
// phone the owner does not hold leaves no mailing). Returns the number of contacts that left
// `owner`.
int DeleteContacts(TSession& session, ContactList& owner, const QStringList& phones);

}  // namespace contacts
