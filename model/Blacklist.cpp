/*
 * Reads and sets the blacklist flag Status1 across every copy of a phone in the session. All
 * operations go through AnyCopy, which walks address-book contacts, then each book's groups at any
 * depth, then mailing recipients, and hands every non-null contact to a visitor that can stop the
 * walk by returning true. The lookup stops at the first hit, the set builder visits every copy,
 * and SetBlacklisted changes flags and counts only the copies whose flag actually changed.
 */
#include "model/Blacklist.h"

#include "model/GroupWalk.h"
#include "model/TSession.h"

namespace blacklist {

namespace {

// Calls visit(contact) for every copy: the contacts of every book and of its groups at any
// depth, then the recipients of every mailing, until visit returns true. True when stopped.
template <class Visit>
bool AnyCopy(const TSession& session, Visit&& visit) {
    auto anyIn = [&](const ContactList& list) {
        for (const auto& c : list)
            if (c && visit(*c)) return true;
        return false;
    };
    for (const auto& book : session.ABooks) {
        if (!book) continue;
        if (anyIn(book->Contacts)) return true;
        // The group callback returns false to stop at a hit, and a false result from ForEachGroup
        // is taken to mean the walk was stopped.
        if (!model::ForEachGroup(book->Groups, [&](const TGroup& g) { return !anyIn(g.Contacts); }))
            return true;
    }
    for (const auto& m : session.Mailings)
        if (m && anyIn(m->Contacts)) return true;
    return false;
}

}  // namespace

bool IsBlacklistedAnywhere(const TSession& session, const QString& phon) {
    // Phones are compared as exact strings, so "+79001234567" and "79001234567" count as different
    // phones.
    return AnyCopy(session, [&](const TContact& c) { return c.Status1 == 1 && c.Phon == phon; });
}

QSet<QString> BlacklistedPhones(const TSession& session) {
    QSet<QString> phones;
    AnyCopy(session, [&](const TContact& c) {
        if (c.Status1 == 1) phones.insert(c.Phon);
        // Returning false keeps the walk going, so the phones of every copy are collected.
        return false;
    });
    return phones;
}

int SetBlacklisted(TSession& session, const QSet<QString>& on, const QSet<QString>& off) {
    int changed = 0;
    AnyCopy(session, [&](TContact& c) {
        int flag = c.Status1;
        // `on` is tested first, so a phone in both sets ends up with flag 1.
        if (on.contains(c.Phon))
            flag = 1;
        else if (off.contains(c.Phon))
            flag = 0;
        // A copy that already has the target flag is not counted. For example, blacklisting a
        // phone with three copies, one of them already flagged, returns 2.
        if (flag != c.Status1) {
            c.Status1 = flag;
            ++changed;
        }
        return false;
    });
    return changed;
}

int SetBlacklisted(TSession& session, const QString& phon, bool on) {
    const QSet<QString> one{phon};
    const QSet<QString> none;
    // Wraps the single phone in a one-element set passed as `on` or `off`, with the other set
    // empty.
    return on ? SetBlacklisted(session, one, none) : SetBlacklisted(session, none, one);
}

}  // namespace blacklist
