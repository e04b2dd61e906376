/*
 * Turns typed search text into a mode and key, tests rows against it, and steps through ascending
 * match positions from a current row; the sort helpers build a key per row, choose the direction
 * and relabel the column captions.
 */
#include "model/ListSearch.h"

#include <algorithm>

#include "model/StableSort.h"
#include "model/TextRules.h"

namespace listsearch {

SearchText ParseSearch(const QString& FS) {
    SearchText s;
    s.text = text::Trim(FS).toUpper();
    // Both tests run and Less is tested second, so "<5<" is a Less search.
    if (s.text.startsWith(u'>') || s.text.endsWith(u'<')) s.mode = SearchText::Greater;
    if (s.text.startsWith(u'<') || s.text.endsWith(u'>')) s.mode = SearchText::Less;
    if (s.mode != SearchText::Contains) {
        // Every ">" and "<" goes, not only the leading or trailing one, and the trim came first:
        // "> ab" leaves " AB".
        s.text.remove(u'>');
        s.text.remove(u'<');
    }
    return s;
}

bool RowMatches(const SearchText& s, const QString& caption, const QStringList& subItems) {
    switch (s.mode) {
        case SearchText::Contains:
            if (caption.contains(s.text)) return true;
            for (const QString& sub : subItems)
                if (sub.toUpper().contains(s.text)) return true;
            return false;
        case SearchText::Greater:
            if (caption > s.text) return true;
            for (const QString& sub : subItems)
                if (sub.toUpper() > s.text) return true;
            return false;
        case SearchText::Less:
            if (caption.toUpper() < s.text) return true;
            for (const QString& sub : subItems)
                if (sub.toUpper() < s.text) return true;
            return false;
    }
    return false;
}

int GetNearestIndex(const QList<int>& matches, int s) {
    if (matches.isEmpty()) return -1;
    // With matches at rows 2, 5 and 9: s = 5 gives index 2 (row 9); s = 9 finds nothing later and
    // wraps to 0.
    const auto it = std::upper_bound(matches.begin(), matches.end(), s);
    return it == matches.end() ? 0 : static_cast<int>(it - matches.begin());
}

int GetNearestIndex1(const QList<int>& matches, int s) {
    if (matches.isEmpty()) return -1;
    // lower_bound finds the first match at or after s and the one before it is taken: s = 5 gives
    // index 0 (row 2); s = 2 wraps to index 2 (row 9).
    const auto it = std::lower_bound(matches.begin(), matches.end(), s);
    return it == matches.begin() ? static_cast<int>(matches.size()) - 1
                                 : static_cast<int>(it - matches.begin()) - 1;
}

QString SortKey(int N, const QString& caption, const QString& subItem0, int imageIndex,
                const QString& subItem1) {
    switch (N) {
        case 0:
            return caption;
        case 1:
            return subItem0 + u'=' + QString::number(imageIndex);
        case 2:
            return subItem1;
        default:
            return {};
    }
}

std::vector<int> SortOrder(const QStringList& keys, bool* descending) {
    const bool down = keys.size() >= 2 && keys.first() <= keys.last();
    if (descending) *descending = down;
    return model::StableOrder(keys, down);
}

QStringList MarkSortedColumn(QStringList captions, int N) {
    for (qsizetype i = 0; i < captions.size(); ++i) {
        captions[i].remove(u'*');
        if (i == N) captions[i].prepend(u'*');
    }
    return captions;
}

}  // namespace listsearch
