/*
 * Copies, moves and deletes contacts using hash sets of phones, so each operation makes one pass
 * over each list involved. CopyContacts gathers the destination's phones and adds to that set as
 * it copies, which also skips a repeated phone within `rows`. The moved originals leave the source
 * only after every copy is made. DeleteContacts removes contacts from the owner, then from each
 * mailing the first recipient for each phone that actually left.
 */
#include "contacts/ContactTransfer.h"

#include <QStringList>

#include <algorithm>
#include <unordered_set>

#include "model/TMailing.h"
#include "model/TSession.h"

namespace contacts {

namespace {

// Removes from `list` the first entry for each phone of `phones`, in one pass.
int RemoveFirstOfEach(ContactList& list, QSet<QString> phones) {
    if (phones.isEmpty()) return 0;
    const std::size_t before = list.size();
    // QSet::remove is true only the first time a phone is met, so later duplicates stay; for
    // phones {A}, the list A,B,A becomes B,A.
    std::erase_if(list, [&](const ContactPtr& c) { return c && phones.remove(c->Phon); });
    return static_cast<int>(before - list.size());
}

}  // namespace

int CopyContacts(const std::vector<TContact*>& rows, ContactList& source, ContactList& destination,
                 bool move, const QSet<QString>& blacklisted, std::vector<const TContact*>* moved) {
    QSet<QString> held;
    held.reserve(static_cast<qsizetype>(destination.size() + rows.size()));
    for (const auto& c : destination)
        if (c) held.insert(c->Phon);
    std::unordered_set<const TContact*> leaving;
    int count = 0;
    for (TContact* from : rows) {
        if (!from || held.contains(from->Phon)) continue;
        auto c = std::make_shared<TContact>();
        c->Phon = from->Phon;
        c->FName = from->FName;
        c->LName = from->LName;
        c->MName = from->MName;
        c->BDate = from->BDate;
        c->EMail = from->EMail;
        c->F1 = from->F1;
        c->F2 = from->F2;
        c->F3 = from->F3;
        c->Info = from->Info;
        c->Status1 = blacklisted.contains(from->Phon) ? 1 : 0;
        held.insert(c->Phon);
        destination.push_back(std::move(c));
        ++count;
        if (move) {
            leaving.insert(from);
            if (moved) moved->push_back(from);
        }
    }
    // Erasing after the loop keeps the `rows` pointers into the source usable while the copies are
    // made.
    if (!leaving.empty())
        std::erase_if(source, [&](const ContactPtr& c) { return leaving.count(c.get()) > 0; });
    return count;
}

int DeleteContacts(TSession& session, ContactList& owner, const QStringList& phones) {
    QSet<QString> wanted(phones.begin(), phones.end());
    QSet<QString> removed;
    std::erase_if(owner, [&](const ContactPtr& c) {
        // A phone is removed from `wanted` at its first match, so a second contact with the same
        // phone stays in the owner.
        if (!c || !wanted.remove(c->Phon)) return false;
        removed.insert(c->Phon);
        return true;
    });
    for (auto& mailing : session.Mailings)
        if (mailing) RemoveFirstOfEach(mailing->Contacts, removed);
    return static_cast<int>(removed.size());
}

}  // namespace contacts
