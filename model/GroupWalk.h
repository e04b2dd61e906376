#pragma once
// The one walk over groups and their subgroups of any depth: pre-order, with an explicit
// stack, so a deeply nested hierarchy read from a file cannot exhaust the call stack. Empty
// (null) entries are skipped.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <type_traits>
#include <vector>

#include "model/TGroup.h"

namespace model {

namespace walk {

// Calls f(g) and says whether the walk goes on: a visitor that returns nothing never stops it.
template <class F>
bool Visit(F& f, TGroup& g) {
    if constexpr (std::is_void_v<std::invoke_result_t<F&, TGroup&>>) {
        f(g);
        return true;
    } else {
        return static_cast<bool>(f(g));
    }
}

}  // namespace walk

// Calls enter(group) for every group in `groups` and below, and leave(group) once every group
// below it is done: enter(g), the whole of g's subgroups, leave(g) — the order of a recursion
// that works on the way down and on the way back (a path that grows and shrinks, a level
// crossed each way). Stops when enter returns false, calling no leave after that. Returns
// false when stopped early.
template <class Enter, class Leave>
bool ForEachGroup(const GroupList& groups, Enter&& enter, Leave&& leave) {
    struct Frame {
        const GroupList* list;
        std::size_t next;
        TGroup* owner;  // the group whose subgroups these are; null for `groups`
    };
    std::vector<Frame> stack{{&groups, 0, nullptr}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next == f.list->size()) {
            TGroup* done = f.owner;
            stack.pop_back();
            if (done) leave(*done);
            continue;
        }
        TGroup* g = (*f.list)[f.next++].get();
        if (!g) continue;
        if (!walk::Visit(enter, *g)) return false;
        if (g->SubGroups.empty())
            leave(*g);
        else
            stack.push_back({&g->SubGroups, 0, g});
    }
    return true;
}

// Calls visit(group) for every group in `groups` and below, until visit returns false.
// Returns false when stopped early.
template <class Visit>
bool ForEachGroup(const GroupList& groups, Visit&& visit) {
    return ForEachGroup(groups, visit, [](const TGroup&) {});
}

// The same walk naming each group by its path: visit(group, path), where path is the path of
// the group's parent (`head` for the groups of `groups`), `separator` and the group's name.
template <class Visit>
void ForEachGroupPath(const GroupList& groups, const QString& head, const QString& separator,
                      Visit&& visit) {
    QStringList paths{head};  // the paths of the open groups, below `head`
    ForEachGroup(
        groups,
        [&](TGroup& g) {
            paths << paths.last() + separator + g.Name;
            visit(g, paths.last());
        },
        [&](const TGroup&) { paths.removeLast(); });
}

}  // namespace model
