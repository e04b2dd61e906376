#pragma once
// The address book or group a command of the contacts section acts on, and deleting one with
// what it takes along. Main thread (changes the live session).
#include <QString>

#include "contacts/EditForms.h"
#include "model/TABook.h"

class TSession;

namespace contacts {

// A book or a group of the contacts tree: the container of contacts a command acts on. At
// most one of the two is set; neither: nothing is selected (the root, or no node).
struct BookOrGroup {
    TABook* book = nullptr;
    TGroup* group = nullptr;

    explicit operator bool() const { return book || group; }
    // Its own contacts (not those of its groups); null when neither is set.
    ContactList* Contacts() const { return OwnerList(book, group); }
    // f(*book) or f(*group), for the functions that take either; only when set.
    template <class F>
    decltype(auto) Visit(F&& f) const {
        return book ? f(*book) : f(*group);
    }
};

// What a deletion changed, for the section to refresh.
struct Deletion {
    bool deleted = false;  // the book or group left the session
    int recipients = 0;    // recipients that left mailings
};

// Deletes the book (from ABooks) or the group (from its parent's list) with its groups and
// contacts. Every mailing first loses each recipient whose phone is the phone of a contact
// deleted with it, at any depth (letter case ignored), also when another book holds that phone
// as well; recipients with other phones stay. Nothing changes when the session does not hold
// it.
Deletion DeleteBookOrGroup(TSession& session, const BookOrGroup& target);

}  // namespace contacts
