/*
 * Applies what the readers returned to the live session. vCard contacts go into a list the caller
 * names, checked against the session's blacklisted phones. A legacy import goes into a given book,
 * or into a new one made here. Its blacklist is then applied to the session.
 */
#include "contacts/ImportApply.h"

#include <memory>

#include "model/Blacklist.h"
#include "model/ImportedContacts.h"
#include "model/TSession.h"

namespace contacts {

int AddVCardContacts(TSession& session, ContactList& destination,
                     const std::vector<TContact>& contacts) {
    return model::AddContacts(destination, contacts, blacklist::BlacklistedPhones(session));
}

LegacyApplied ApplyLegacyImport(TSession& session, TABook* target,
                                const legacydb::LegacyImport& imported) {
    LegacyApplied result;
    QSet<QString> blacklisted = blacklist::BlacklistedPhones(session);
    blacklisted.unite(imported.blacklist);
    // A null target gets a fresh book pushed onto session.ABooks first, so the session owns it
    // before Init and the name are set; result.book then points into that vector's element.
    if (!target) {
        session.ABooks.push_back(std::make_unique<TABook>());
        target = session.ABooks.back().get();
        target->Init();
        target->Name = QString::fromUtf16(legacydb::kLegacyBookName);
    }
    result.book = target;
    result.added = model::AddImportedBook(*target, imported.book, blacklisted);
    // Runs after the book was added, so the contacts just added are among those SetBlacklisted
    // marks; with an empty database blacklist the call is skipped and result.blacklisted stays 0.
    if (!imported.blacklist.isEmpty())
        result.blacklisted = blacklist::SetBlacklisted(session, imported.blacklist, {});
    return result;
}

}  // namespace contacts
