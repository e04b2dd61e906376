#pragma once
// The one sort of the program's lists and columns: by a key, ascending or descending, with
// equal keys keeping their order — the order the program's neighbour-swapping sorts leave,
// produced in O(n log n). Keys compare with operator<: texts ordinally, code unit by code unit
// (so dates written as text sort as text), numbers and date-times by value.
#include <QString>
#include <QStringList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace model {

// Sorts `list` in place by key(element); `key` may return a reference to avoid copies.
template <class List, class Key>
void StableSortBy(List& list, Key key, bool descending) {
    if (descending)
        std::stable_sort(list.begin(), list.end(),
                         [&](const auto& a, const auto& b) { return key(b) < key(a); });
    else
        std::stable_sort(list.begin(), list.end(),
                         [&](const auto& a, const auto& b) { return key(a) < key(b); });
}

// The positions of `keys` in that order: the new order of a list's rows sorted by a column.
inline std::vector<int> StableOrder(const QStringList& keys, bool descending) {
    std::vector<int> order(static_cast<std::size_t>(keys.size()));
    std::iota(order.begin(), order.end(), 0);
    StableSortBy(
        order, [&](int i) -> const QString& { return keys[i]; }, descending);
    return order;
}

}  // namespace model
