/*
 * Fills a phone hash from each book's own contacts and then its groups, keeping the first contact
 * seen for each phone.
 */
#include "messaging/ContactIndex.h"

#include "model/GroupWalk.h"
#include "model/TSession.h"

namespace messaging {

ContactIndex::ContactIndex(const TSession& session) {
    qsizetype total = 0;
    for (const auto& book : session.ABooks)
        if (book) total += book->getContactsCount();
    byPhone_.reserve(total);
    for (const auto& book : session.ABooks) {
        if (!book) continue;
        for (const auto& c : book->Contacts) Add(c.get());
        model::ForEachGroup(book->Groups, [&](const TGroup& g) {
            for (const auto& c : g.Contacts) Add(c.get());
        });
    }
}

void ContactIndex::Add(const TContact* c) {
    // An existing phone is never overwritten, so the contact met earlier in the walk wins.
    if (c && !byPhone_.contains(c->Phon)) byPhone_.insert(c->Phon, c);
}

}  // namespace messaging
