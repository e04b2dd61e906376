/*
 * Builds the destination list from the session's address books and finds an entry by the object it
 * points to. The entries hold raw pointers into the live books and groups.
 */
#include "contacts/import/ImportDestinations.h"

#include "model/GroupWalk.h"
#include "model/TSession.h"

namespace csvimport {

// A book entry has a null group, so it uses the book's own contact list.
ContactList& ImportDestination::Contacts() const { return group ? group->Contacts : book->Contacts; }

std::vector<ImportDestination> ImportDestinations(TSession& session) {
    std::vector<ImportDestination> list;
    for (const auto& book : session.ABooks) {
        if (!book) continue;
        list.push_back({book->Name, book.get(), nullptr});
        model::ForEachGroupPath(book->Groups, book->Name, QStringLiteral(" - "),
                                [&](TGroup& g, const QString& path) {
                                    list.push_back({path, book.get(), &g});
                                });
    }
    return list;
}

int IndexOfDestination(const std::vector<ImportDestination>& list, const TABook* book,
                       const TGroup* group) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // When a group is given, only the group pointer counts. Otherwise the entry must hold the
        // book and no group, so that book's groups never match.
        const bool match = group ? list[i].group == group
                                 : (book && list[i].book == book && !list[i].group);
        if (match) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace csvimport
