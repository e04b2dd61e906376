#pragma once
// The one walk over groups and their subgroups of any depth: pre-order, with an explicit
// stack, so a deeply nested hierarchy read from a file cannot exhaust the call stack. Empty
// (null) entries are skipped.
#include <cstddef>
#include <utility>
#include <vector>

#include "model/TGroup.h"

namespace model {

// Calls visit(group) for every group in `groups` and below, until visit returns false.
// Returns false when stopped early.
template <class Visit>
bool ForEachGroup(const GroupList& groups, Visit&& visit) {
    std::vector<std::pair<const GroupList*, std::size_t>> stack{{&groups, 0}};
    while (!stack.empty()) {
        auto& [list, next] = stack.back();
        if (next == list->size()) {
            stack.pop_back();
            continue;
        }
        TGroup* g = (*list)[next++].get();
        if (!g) continue;
        if (!visit(*g)) return false;
        if (!g->SubGroups.empty()) stack.emplace_back(&g->SubGroups, 0);
    }
    return true;
}

}  // namespace model
