/*
 * Turns the tables read from a legacy database into an address book's groups and contacts plus a
 * set of blacklisted phones. Group rows are first numbered by their parsed key, then each is
 * linked to the group its ParentRoot key names, with self-references and cycles cut to the top
 * level. The groups are written in pre-order, so each parent gets its output index before any
 * subgroup needs it. Customers are then attached by output index and flagged when their normalised
 * phone is blacklisted.
 */
#include "contacts/legacydb/LegacyImport.h"

#include <QHash>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "model/Numbers.h"
#include "model/TextRules.h"

namespace legacydb {

namespace {

// Trims first, so a key written with surrounding blanks matches the same key without them; nullopt
// for anything that does not parse as a 64-bit integer.
std::optional<std::int64_t> Key(const QString& text) {
    std::int64_t v = 0;
    if (!numbers::TextToInt64(text::Trim(text), &v)) return std::nullopt;
    return v;
}

}  // namespace

LegacyImport BuildLegacyImport(const LegacyTables& tables) {
    LegacyImport result;
    for (const QString& phone : tables.blacklist) {
        const QString p = TContact::ClearPhon(phone);
        // Phones that normalise to empty are left out, so an empty contact phone never matches the
        // set.
        if (!p.isEmpty()) result.blacklist.insert(p);
    }

    // Rows with a key, and the first row of each key.
    const std::size_t n = tables.groups.size();
    std::vector<std::int64_t> keys;
    std::vector<std::size_t> rowOf;  // group number -> row in tables.groups
    QHash<std::int64_t, int> byKey;  // key -> group number (the first row with it)
    for (std::size_t r = 0; r < n; ++r) {
        const auto key = Key(tables.groups[r].ID);
        if (!key) {
            ++result.skippedGroups;
            continue;
        }
        // A group number counts only the rows with a key, so it differs from the row index once a
        // row is skipped.
        const int number = static_cast<int>(keys.size());
        keys.push_back(*key);
        rowOf.push_back(r);
        // Rows that share a key each still make a group, but lookups by key always reach the first
        // of them.
        if (!byKey.contains(*key)) byKey.insert(*key, number);
    }
    const int count = static_cast<int>(keys.size());

    // Parents, with loops cut: a group whose chain of parents comes back to itself goes to the
    // top level (the one where the walk found the loop).
    std::vector<int> parent(static_cast<std::size_t>(count), -1);
    for (int g = 0; g < count; ++g) {
        const auto p = Key(tables.groups[rowOf[static_cast<std::size_t>(g)]].ParentRoot);
        if (!p) continue;
        const auto it = byKey.constFind(*p);
        // A key that names no group, or names this group itself, leaves the parent at -1 (top
        // level).
        if (it != byKey.cend() && it.value() != g) parent[static_cast<std::size_t>(g)] = it.value();
    }
    enum : char { kNew, kOnPath, kDone };
    std::vector<char> state(static_cast<std::size_t>(count), kNew);
    std::vector<int> path;
    // Example: 0's parent is 1, 1's is 2, 2's is 0. The walk from 0 marks 0, 1 and 2; 2's parent 0
    // is already on the path, so 2 becomes top level, giving 2 > 1 > 0. A walk stops at any group
    // marked done, so each group is on a path only once.
    for (int g = 0; g < count; ++g) {
        int at = g;
        while (at >= 0 && state[static_cast<std::size_t>(at)] == kNew) {
            state[static_cast<std::size_t>(at)] = kOnPath;
            path.push_back(at);
            const int up = parent[static_cast<std::size_t>(at)];
            if (up >= 0 && state[static_cast<std::size_t>(up)] == kOnPath)
                parent[static_cast<std::size_t>(at)] = -1;  // closes a loop
            at = parent[static_cast<std::size_t>(at)];
        }
        for (int done : path) state[static_cast<std::size_t>(done)] = kDone;
        path.clear();
    }

    // Pre-order: every parent before its subgroups, siblings in table order.
    std::vector<std::vector<int>> children(static_cast<std::size_t>(count));
    std::vector<int> tops;
    for (int g = 0; g < count; ++g) {
        const int p = parent[static_cast<std::size_t>(g)];
        (p >= 0 ? children[static_cast<std::size_t>(p)] : tops).push_back(g);
    }
    std::vector<int> position(static_cast<std::size_t>(count), -1);  // group number -> output
    std::vector<std::pair<const std::vector<int>*, std::size_t>> stack{{&tops, 0}};
    result.book.groups.reserve(static_cast<std::size_t>(count));
    // Each frame is a sibling list and the index of the next one to emit.
    while (!stack.empty()) {
        auto& [list, next] = stack.back();
        if (next == list->size()) {
            stack.pop_back();
            continue;
        }
        const int g = (*list)[next++];
        const auto& row = tables.groups[rowOf[static_cast<std::size_t>(g)]];
        const int p = parent[static_cast<std::size_t>(g)];
        position[static_cast<std::size_t>(g)] = static_cast<int>(result.book.groups.size());
        result.book.groups.push_back(
            {row.NameGroup, row.Description, p >= 0 ? position[static_cast<std::size_t>(p)] : -1});
        if (!children[static_cast<std::size_t>(g)].empty())
            stack.emplace_back(&children[static_cast<std::size_t>(g)], 0);
    }

    result.book.contacts.reserve(tables.customers.size());
    for (const auto& c : tables.customers) {
        const auto key = Key(c.IDGroup);
        // A customer is skipped when its IDGroup is not a number or names no group.
        const auto it = key ? byKey.constFind(*key) : byKey.cend();
        if (it == byKey.cend()) {
            ++result.skippedCustomers;
            continue;
        }
        model::ImportedContact contact;
        contact.group = position[static_cast<std::size_t>(it.value())];
        contact.data.Phon = TContact::ClearPhon(c.PhoneCust);
        contact.data.FName = c.NameCust;
        contact.data.LName = c.SurnameCust;
        contact.data.MName = c.Name2Cust;
        if (!contact.data.Phon.isEmpty() && result.blacklist.contains(contact.data.Phon))
            contact.data.Status1 = 1;
        result.book.contacts.push_back(std::move(contact));
    }
    return result;
}

LegacyRead ReadLegacyImport(const QString& path) {
    LegacyRead result;
    LegacyTables tables;
    // On failure, imported stays empty with zero skip counts.
    if (!ReadLegacyDatabase(path, &tables, &result.error)) return result;
    result.imported = BuildLegacyImport(tables);
    result.ok = true;
    return result;
}

}  // namespace legacydb
