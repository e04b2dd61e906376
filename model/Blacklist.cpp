#include "model/Blacklist.h"

#include "model/TSession.h"

namespace blacklist {

namespace {

// Calls visit(contact) for every contact and recipient until it returns true.
template <class Visit>
bool AnyContact(const ContactList& list, Visit& visit) {
    for (const auto& c : list)
        if (c && visit(*c)) return true;
    return false;
}

template <class Visit>
bool AnyInGroups(const GroupList& groups, Visit& visit) {
    for (const auto& g : groups) {
        if (!g) continue;
        if (AnyContact(g->Contacts, visit) || AnyInGroups(g->SubGroups, visit)) return true;
    }
    return false;
}

template <class Visit>
bool AnyInSession(const TSession& session, Visit& visit) {
    for (const auto& book : session.ABooks) {
        if (!book) continue;
        if (AnyContact(book->Contacts, visit) || AnyInGroups(book->Groups, visit)) return true;
    }
    for (const auto& m : session.Mailings)
        if (m && AnyContact(m->Contacts, visit)) return true;
    return false;
}

}  // namespace

bool IsBlacklistedAnywhere(const TSession& session, const QString& phon) {
    auto hit = [&](const TContact& c) { return c.Status1 == 1 && c.Phon == phon; };
    return AnyInSession(session, hit);
}

QSet<QString> BlacklistedPhones(const TSession& session) {
    QSet<QString> phones;
    auto collect = [&](const TContact& c) {
        if (c.Status1 == 1) phones.insert(c.Phon);
        return false;
    };
    AnyInSession(session, collect);
    return phones;
}

}  // namespace blacklist
