/*
 * Joins contacts and groups read from a source to a book's own lists. AddContacts and
 * AddImportedBook each build a set of the phones a target list already holds, then pass every
 * record through AddOne, which checks and extends that set, so a phone enters each list at most
 * once. AddImportedBook makes all the groups first, then sends each contact to its group's list or
 * the book's.
 */
#include "model/ImportedContacts.h"

#include <memory>

namespace model {

namespace {

// Adds one record to a list whose phones are in `held`.
bool AddOne(ContactList& destination, QSet<QString>& held, const TContact& record,
            const QSet<QString>& blacklisted) {
    // An empty phone skips the duplicate check and is not recorded, so records without a phone are
    // always added. Example: a list holding A, given records A, B, B and one without a phone,
    // gains B and the phoneless one and returns 2.
    if (!record.Phon.isEmpty()) {
        if (held.contains(record.Phon)) return false;
        held.insert(record.Phon);
    }
    auto c = std::make_shared<TContact>(record);
    c->Field_1 = false;
    if (c->Status1 != 1 && !c->Phon.isEmpty() && blacklisted.contains(c->Phon)) c->Status1 = 1;
    destination.push_back(std::move(c));
    return true;
}

QSet<QString> PhonesOf(const ContactList& list) {
    QSet<QString> phones;
    phones.reserve(static_cast<qsizetype>(list.size()));
    for (const auto& c : list)
        if (c) phones.insert(c->Phon);
    return phones;
}

}  // namespace

int AddContacts(ContactList& destination, const std::vector<TContact>& contacts,
                const QSet<QString>& blacklisted) {
    QSet<QString> held = PhonesOf(destination);
    destination.reserve(destination.size() + contacts.size());
    int added = 0;
    for (const TContact& record : contacts)
        if (AddOne(destination, held, record, blacklisted)) ++added;
    return added;
}

int AddImportedBook(TABook& book, const ImportedBook& imported, const QSet<QString>& blacklisted) {
    // The lists in the order of imported.groups: a group's parent is always made before it.
    std::vector<TGroup*> made;
    made.reserve(imported.groups.size());
    for (const ImportedGroup& g : imported.groups) {
        auto group = std::make_unique<TGroup>();
        group->Init();
        group->Name = g.Name;
        group->Info = g.Info;
        // A parent position that is negative, out of range or not yet made puts the group at the
        // top level of the book.
        const bool nested = g.parent >= 0 && static_cast<std::size_t>(g.parent) < made.size();
        GroupList& into = nested ? made[static_cast<std::size_t>(g.parent)]->SubGroups : book.Groups;
        // `made` keeps the raw pointer; moving the unique_ptr into its list does not move the
        // group, so the pointer stays valid for later subgroups and contacts.
        made.push_back(group.get());
        into.push_back(std::move(group));
    }
    // The groups are new and their lists empty, so each group's phone set starts empty.
    std::vector<QSet<QString>> held(made.size());
    QSet<QString> bookHeld = PhonesOf(book.Contacts);
    int added = 0;
    for (const ImportedContact& c : imported.contacts) {
        const bool inGroup = c.group >= 0 && static_cast<std::size_t>(c.group) < made.size();
        if (inGroup) {
            const auto i = static_cast<std::size_t>(c.group);
            if (AddOne(made[i]->Contacts, held[i], c.data, blacklisted)) ++added;
        } else if (AddOne(book.Contacts, bookHeld, c.data, blacklisted)) {
            ++added;
        }
    }
    return added;
}

}  // namespace model
