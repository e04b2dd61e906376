/*
 * Deletes an address book or a group from the session after its contacts' phones have been taken
 * out of every mailing. The target is first confirmed to be held by the session, as a book in
 * ABooks or as a group in some parent list, so an unknown target changes nothing. The returned
 * Deletion reports whether it left and how many recipients went with it.
 */
#include "contacts/BookEdits.h"

#include <algorithm>

#include "model/MailingRecipients.h"
#include "model/TSession.h"

namespace contacts {

namespace {

// Erases the entry holding `object` from `list`; false when none does.
template <class List, class T>
bool EraseObject(List& list, const T* object) {
    const auto it = std::find_if(list.begin(), list.end(),
                                 [object](const auto& p) { return p.get() == object; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

int RemoveRecipients(TSession& session, const QString& phones) {
    int removed = 0;
    for (auto& m : session.Mailings)
        if (m) removed += model::RemoveContacts(*m, phones);
    return removed;
}

}  // namespace

Deletion DeleteBookOrGroup(TSession& session, const BookOrGroup& target) {
    Deletion d;
    if (target.book) {
        const bool held = std::any_of(session.ABooks.begin(), session.ABooks.end(),
                                      [&](const auto& b) { return b.get() == target.book; });
        // Checking membership first means a book the session does not hold never strips any
        // mailing.
        if (!held) return d;
        d.recipients = RemoveRecipients(session, target.book->getContactList(QString()));
        d.deleted = EraseObject(session.ABooks, target.book);
    } else if (target.group) {
        GroupList* siblings = ParentListOf(session, *target.group);
        if (!siblings) return d;
        // The recipients go before the group is erased, because erasing it can destroy the group
        // whose contact list is read here.
        d.recipients = RemoveRecipients(session, target.group->getContactList(QString()));
        d.deleted = EraseObject(*siblings, target.group);
    }
    return d;
}

}  // namespace contacts
