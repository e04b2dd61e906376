#pragma once
// The rules of the list tools shared by every report-style list (contacts, reports, the
// recipient and blacklist dialogs): what a search text means and which rows it matches,
// match navigation, and the order and direction of a column sort. Values only; the widget
// side is ui/ListTools.
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace listsearch {

struct SearchText {
    enum Mode { Contains, Greater, Less };
    Mode mode = Contains;
    QString text;  // trimmed, upper case; without ">" and "<" in the comparison modes
};

// ">5" and "5<" search for greater texts, "<5" and "5>" for less (that test wins when both
// apply); anything else for rows containing the text.
SearchText ParseSearch(const QString& FS);

// Whether a row matches. Contains: the caption as stored contains the text, or an upper-cased
// sub-item does. Greater: the caption as stored is greater, or an upper-cased sub-item is.
// Less: the upper-cased caption is less, or an upper-cased sub-item is. Ordinal comparisons.
bool RowMatches(const SearchText& s, const QString& caption, const QStringList& subItems);

// Positions of the matching rows, ascending. rowAt(i, caption, subItems) points both at the
// texts of row i.
template <class RowAt>
QList<int> FindMatches(const SearchText& s, int rows, RowAt&& rowAt) {
    QList<int> found;
    const QString* caption = nullptr;
    const QStringList* subItems = nullptr;
    for (int i = 0; i < rows; ++i) {
        rowAt(i, caption, subItems);
        if (RowMatches(s, *caption, *subItems)) found.append(i);
    }
    return found;
}

// Next-match navigation: the index in `matches` (ascending rows) of the first match after row
// `s`, wrapping to the first; -1 when there are no matches.
int GetNearestIndex(const QList<int>& matches, int s);
// Previous-match navigation: the last match before row `s`, wrapping to the last.
int GetNearestIndex1(const QList<int>& matches, int s);

// The key a row is sorted by in column N: 0 the caption; 1 sub-item 0, "=" and the icon slot;
// 2 sub-item 1. Empty for other columns.
QString SortKey(int N, const QString& caption, const QString& subItem0, int imageIndex,
                const QString& subItem1);

// The sort of a column: descending when there are two rows or more and the first row's key is
// less than or equal to the last row's (so sorting twice reverses), else ascending. Equal keys
// keep their order. Returns the new order as old row positions.
std::vector<int> SortOrder(const QStringList& keys, bool* descending = nullptr);

// Column captions after sorting column N: every "*" removed, "*" in front of column N.
QStringList MarkSortedColumn(QStringList captions, int N);

}  // namespace listsearch
