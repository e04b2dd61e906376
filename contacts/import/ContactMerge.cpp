/*
 * Merges imported records into one book's or group's contact list, keyed by phone. MergeRecords
 * indexes the destination's phones, then walks the records in order. A known phone gets the
 * record's fields written into it. A new phone becomes a contact seeded from the first copy
 * elsewhere in the session and from the blacklist. The per-phone field masks it collects are
 * passed once to CascadeUpdates and UpdateRecipients, and LoadInto joins BuildRecords to
 * MergeRecords for both LoadFromExcel_V2 overloads.
 */
#include "contacts/import/ContactMerge.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <optional>

#include "model/Blacklist.h"
#include "model/GroupWalk.h"
#include "model/TSession.h"

namespace csvimport {

namespace {

// What a record writes into a contact, as a contact to copy from.
TContact RecordFields(const ImportRecord& r) {
    // Only the name and date fields are filled here; the record's own field mask decides which of
    // them are actually written.
    TContact c;
    c.FName = r.FName;
    c.MName = r.MName;
    c.LName = r.LName;
    c.BDate = r.BDate;
    return c;
}

// The first copy of each phone in the session's books and groups, in the order
// TSession::GetContactBy looks: each book's own contacts, then its groups depth first.
QHash<QString, const TContact*> FirstCopies(const TSession& session) {
    QHash<QString, const TContact*> first;
    auto add = [&first](const ContactList& list) {
        for (const auto& c : list)
            if (c && !first.contains(c->Phon)) first.insert(c->Phon, c.get());
    };
    for (const auto& book : session.ABooks) {
        if (!book) continue;
        add(book->Contacts);
        model::ForEachGroup(book->Groups, [&](const TGroup& g) {
            add(g.Contacts);
            return true;
        });
    }
    return first;
}

// The fields a new contact takes from another copy of its phone.
constexpr model::ContactFieldMask kCopiedFromElsewhere =
    model::kFieldFName | model::kFieldMName | model::kFieldLName | model::kFieldBDate |
    model::kFieldEMail | model::kFieldF1 | model::kFieldF2 | model::kFieldF3 | model::kFieldInfo;

template <class Owner>
int LoadInto(TSession& session, Owner& owner, const QList<QStringList>& rows,
             const ImportChoice& choice, MergeResult* result) {
    const MergeResult r = MergeRecords(session, owner.Contacts, BuildRecords(rows, choice));
    // The counts are copied out only when the caller passed a pointer; the added count is returned
    // either way.
    if (result) *result = r;
    return r.added;
}

}  // namespace

MergeResult MergeRecords(TSession& session, ContactList& destination,
                         const std::vector<ImportRecord>& records) {
    MergeResult result;
    // With no records, both counts are zero and nothing is cascaded.
    if (records.empty()) return result;

    struct Entry {
        TContact* contact;
        bool added;    // made by this import
        bool changed;  // held before, and changed by this import
    };
    QHash<QString, Entry> index;
    index.reserve(static_cast<qsizetype>(destination.size() + records.size()));
    for (const auto& c : destination)
        if (c && !index.contains(c->Phon)) index.insert(c->Phon, Entry{c.get(), false, false});

    // Built on the first new phone: most re-imports add nothing.
    std::optional<QHash<QString, const TContact*>> elsewhere;
    QSet<QString> blacklisted;

    model::ContactUpdates updates;
    for (const ImportRecord& r : records) {
        if (r.Phon.isEmpty()) continue;
        const TContact fields = RecordFields(r);
        auto it = index.find(r.Phon);
        if (it == index.end()) {
            // The session walk and the blacklist lookup happen only once, on the first phone the
            // destination lacks.
            if (!elsewhere) {
                elsewhere = FirstCopies(session);
                blacklisted = blacklist::BlacklistedPhones(session);
            }
            auto c = std::make_shared<TContact>();
            c->Phon = r.Phon;
            // The seed order is the copy from elsewhere first, then the blacklist flag, then the
            // record's fields, so the record wins on any field it sets.
            if (const TContact* copy = elsewhere->value(r.Phon))
                model::CopyFields(*c, *copy, kCopiedFromElsewhere);
            c->Status1 = blacklisted.contains(r.Phon) ? 1 : 0;
            model::CopyFields(*c, fields, r.fields);
            it = index.insert(r.Phon, Entry{c.get(), true, false});
            destination.push_back(std::move(c));
            ++result.added;
        } else if (model::CopyFields(*it->contact, fields, r.fields) && !it->added &&
                   !it->changed) {
            // A phone is counted as updated once at most. Contacts this import added are never
            // counted, so an existing phone changed by three rows adds 1 to updated.
            it->changed = true;
            ++result.updated;
        }
        model::ContactUpdate& u = updates[r.Phon];
        u.source = it->contact;
        // The masks of every row with this phone are OR'd together, so the cascade carries every
        // field that any of those rows set.
        u.fields |= r.fields;
    }

    model::CascadeUpdates(session, updates);
    model::UpdateRecipients(session, updates);
    return result;
}

int LoadFromExcel_V2(TSession& session, TABook& book, const QList<QStringList>& rows,
                     const ImportChoice& choice, MergeResult* result) {
    return LoadInto(session, book, rows, choice, result);
}

int LoadFromExcel_V2(TSession& session, TGroup& group, const QList<QStringList>& rows,
                     const ImportChoice& choice, MergeResult* result) {
    return LoadInto(session, group, rows, choice, result);
}

}  // namespace csvimport
