#pragma once
// Where an import can go: every address book and every group and subgroup, as the import
// window's destination list shows them. Main thread (the entries point into the live session;
// take them again after the hierarchy changes).
#include <QString>

#include <vector>

#include "model/TContact.h"

class TABook;
class TGroup;
class TSession;

namespace csvimport {

struct ImportDestination {
    QString text;            // the book's Name, or the path of names from the book, " - " between
    TABook* book = nullptr;  // the book itself, or the book that holds the group
    TGroup* group = nullptr; // null for a book
    ContactList& Contacts() const;
};

// For every address book its entry, followed by those of its groups at any depth, depth first
// in list order.
std::vector<ImportDestination> ImportDestinations(TSession& session);

// The position of the entry of `group` (when given) or else of `book`; -1 when neither has one.
// The window starts on the entry of what the contacts tree has selected, found by the object
// rather than by its name, so that a group named like part of another entry's text is not
// mistaken for it.
int IndexOfDestination(const std::vector<ImportDestination>& list, const TABook* book,
                       const TGroup* group);

}  // namespace csvimport
