#pragma once
// The list tools of every report-style list that shows contacts or messages: a search box
// with find, next-match and previous-match buttons, a filter that keeps only the matching
// rows, and sorting by a column. The rules (search modes ">5", "5<", "<5", plain text; sort
// direction and order) are model/ListSearch.h; this is the widget side. What differs between
// lists is given by their owners as ListOptions. Main thread only.
#include <QLineEdit>
#include <QList>
#include <QToolButton>
#include <QWidget>

#include <functional>

#include "ui/ReportList.h"

namespace ui {

class ProgressHost;
class Shell;

// What a list's rows are to the sort; the page or dialog that owns the list passes them.
struct ListOptions {
    // What sub-item 1 of a row holds.
    enum class SubItem1 {
        Column,     // a column of its own: moves with its row, column 2 sorts by it
        RowNumber,  // the row's 1-based position (no column; searches find it): numbered again
        Dropped,    // nothing a sort keeps: rows lose it, and column 2 keeps the order
    };
    SubItem1 subItem1 = SubItem1::Column;
};

// Searches LV for FS: clears the selection, puts the matching rows' positions (ascending) in
// tmFR and, when there is a match, selects the first one, makes it current and visible and
// gives the list the focus. Returns the number of matches.
int FindText(ReportList* LV, QList<int>& tmFR, const QString& FS);

// Sorts LV by column N (0 caption, 1 sub-item 0 and icon, 2 sub-item 1; nothing for N < 0):
// descending when the first row's key is not above the last row's, else ascending, equal keys
// in their order. Rows are rebuilt from caption, object, sub-item 0, icon and (when it is a
// column) sub-item 1; check marks and further sub-items are dropped. The sorted column's
// caption gets the "*" sort mark, the others lose theirs. Numbered rows are numbered again.
// With a host the progress panel "Сортировка списка ..." shows meanwhile. Returns 0.
int SortList(ReportList* LV, int N, const ListOptions& options, ProgressHost* progress = nullptr);

// The column whose caption carries the sort mark "*", or -1.
int SortedColumn(const ReportList* LV);

// Sets sub-item 1 of every row to its 1-based position (added when the row has one).
void NumberRows(ReportList* LV);

// The objectNames of a search row's controls.
struct SearchBarNames {
    const char* edit;      // "RzEdit3"
    const char* find;      // "RzBitBtn1"
    const char* next;      // "RzBitBtn5"
    const char* previous;  // "RzBitBtn4"
    const char* filter;    // "RzBitBtn2"
};

// The search row of a list: search box, filter toggle, find, next and previous match.
class SearchBar : public QWidget {
    Q_OBJECT
public:
    // `placeholder` is the box's initial text ("поиск контактов"). Messages and progress
    // panels go through `shell` (without one: the message box over this window, no panel).
    SearchBar(ReportList* list, const SearchBarNames& names, const QString& placeholder,
              Shell* shell, QWidget* parent = nullptr);

    // The progress panels of the filter go over this host's window instead of the shell's
    // (a modal window with panels of its own).
    void SetProgressHost(ProgressHost* host) { progress_ = host; }

    // What the filter keeps when the box is empty and the list has no valid search (none ran,
    // or rows were added, removed or reordered since): every row, or none.
    enum class UnsearchedFilter { KeepsEveryRow, KeepsNone };
    void SetUnsearchedFilter(UnsearchedFilter rule) { unsearched_ = rule; }

    QLineEdit* SearchBox() const { return edit_; }
    QToolButton* FindButton() const { return find_; }
    QToolButton* NextButton() const { return next_; }
    QToolButton* PreviousButton() const { return previous_; }
    QToolButton* FilterButton() const { return filter_; }
    ReportList* List() const { return list_; }

    // Filter off: refill the list (and sort it again when a column carries the sort mark),
    // under a progress panel with `caption`.
    void SetReload(std::function<void()> reload,
                   const QString& caption = QStringLiteral("Загрузка данных ...")) {
        reload_ = std::move(reload);
        reloadCaption_ = caption;
    }
    // After the filter went on or off (the page sets its row counter caption).
    void SetAfterFilter(std::function<void()> after) { afterFilter_ = std::move(after); }

    // The positions found by the last search of this list; empty once the list changed, and
    // the match buttons are disabled then (their positions would point at other rows).
    const QList<int>& Matches() const { return matches_; }
    bool FilterOn() const { return filter_->isChecked(); }

    // --- handlers ---
    // A click in the box empties it.
    void BoxClick();
    // Typing: window-coloured box, frame and text green with text, navy without.
    void BoxChange();
    // Find (also Enter in the box): with a non-empty trimmed text, searches, enables the match
    // buttons and colours the box light green, or disables them and colours it light red when
    // nothing matched, tells "Найдено записей: " + count and gives the list the focus.
    void Find();
    void Next();
    void Previous();
    // The filter button was pressed (its new state is FilterOn()). On: with text in the box a
    // new search (without its message), then every row outside the matches goes; with an
    // empty box the last valid search's matches stay, or, with none, what SetUnsearchedFilter
    // says. Off: the list is filled again (SetReload).
    void FilterClick();
    // Filter up without reloading (another book or group is shown): icon 59, its hint, match
    // buttons disabled, box background white.
    void ResetFilter();
    void DisableMatchButtons();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int Search();
    void ColourBox(const QColor& background, const QColor& text);
    void SetFilterLook(bool down);
    void GoTo(int matchIndex);
    int Message(const QString& text);

    ReportList* list_;
    Shell* shell_;
    ProgressHost* progress_;
    QLineEdit* edit_ = nullptr;
    QToolButton* filter_ = nullptr;
    QToolButton* find_ = nullptr;
    QToolButton* next_ = nullptr;
    QToolButton* previous_ = nullptr;
    QList<int> matches_;
    // matches_ come from a search of the list as it is now.
    bool searched_ = false;
    UnsearchedFilter unsearched_ = UnsearchedFilter::KeepsEveryRow;
    QColor background_;
    QColor text_;
    std::function<void()> reload_;
    QString reloadCaption_ = QStringLiteral("Загрузка данных ...");
    std::function<void()> afterFilter_;
};

}  // namespace ui
