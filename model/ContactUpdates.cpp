/*
 * Carries changed fields from a source contact to the other contacts with the same phone, with all
 * changes batched in one phone-keyed hash. CascadeUpdates and UpdateRecipients walk the lists of
 * the session and hand each list to UpdateFirstOfEach. It looks up each contact's phone in the
 * hash and calls CopyFields with that phone's mask. One scratch set of handled phones is reused
 * across all lists.
 */
#include "model/ContactUpdates.h"

#include <QSet>

#include "model/GroupWalk.h"
#include "model/TSession.h"

namespace model {

namespace {

// Assigns only when the value differs, so the result tells the caller whether this field changed.
template <class T>
bool Set(T& to, const T& from) {
    if (to == from) return false;
    to = from;
    return true;
}

// Applies the updates to the first contact of each phone in one list. `done` collects the
// phones handled in this list; it is emptied again before returning.
int UpdateFirstOfEach(const ContactList& list, const ContactUpdates& updates,
                      QSet<QString>& done) {
    int changed = 0;
    for (const auto& c : list) {
        if (!c) continue;
        const auto it = updates.constFind(c->Phon);
        // A phone already in done means an earlier contact in this list took the update; later
        // duplicates in the same list stay as they are.
        if (it == updates.cend() || done.contains(c->Phon)) continue;
        done.insert(c->Phon);
        // A null source is skipped and the source object itself is never written. The contact
        // counts only when at least one masked field actually differed.
        if (it->source && it->source != c.get() && CopyFields(*c, *it->source, it->fields))
            ++changed;
    }
    // Cleared so the next list starts afresh: the first contact of a phone is chosen per list, not
    // once per session.
    done.clear();
    return changed;
}

}  // namespace

bool CopyFields(TContact& to, const TContact& from, ContactFieldMask mask) {
    // Copying a contact onto itself changes nothing, so it reports no change.
    if (&to == &from) return false;
    bool changed = false;
    if (mask & kFieldFName) changed |= Set(to.FName, from.FName);
    if (mask & kFieldMName) changed |= Set(to.MName, from.MName);
    if (mask & kFieldLName) changed |= Set(to.LName, from.LName);
    if (mask & kFieldBDate) changed |= Set(to.BDate, from.BDate);
    if (mask & kFieldEMail) changed |= Set(to.EMail, from.EMail);
    if (mask & kFieldF1) changed |= Set(to.F1, from.F1);
    if (mask & kFieldF2) changed |= Set(to.F2, from.F2);
    if (mask & kFieldF3) changed |= Set(to.F3, from.F3);
    if (mask & kFieldInfo) changed |= Set(to.Info, from.Info);
    if (mask & kFieldStatus) changed |= Set(to.Status, from.Status);
    if (mask & kFieldStatus1) changed |= Set(to.Status1, from.Status1);
    if (mask & kFieldMCnt) changed |= Set(to.MCnt, from.MCnt);
    return changed;
}

int CascadeUpdates(TSession& session, const ContactUpdates& updates) {
    if (updates.isEmpty()) return 0;
    QSet<QString> done;
    int changed = 0;
    for (const auto& book : session.ABooks) {
        if (!book) continue;
        changed += UpdateFirstOfEach(book->Contacts, updates, done);
        // Returning true keeps the walk going through every group and subgroup of the book.
        ForEachGroup(book->Groups, [&](const TGroup& g) {
            changed += UpdateFirstOfEach(g.Contacts, updates, done);
            return true;
        });
    }
    return changed;
}

int UpdateRecipients(TSession& session, const ContactUpdates& updates) {
    if (updates.isEmpty()) return 0;
    QSet<QString> done;
    int changed = 0;
    for (const auto& mailing : session.Mailings)
        if (mailing) changed += UpdateFirstOfEach(mailing->Contacts, updates, done);
    return changed;
}

}  // namespace model
