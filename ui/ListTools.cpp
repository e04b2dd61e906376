/*
 * This is the widget side of a report list's search, filter and sort. FindText and SortList read
 * and rebuild the rows of a ReportList's model, and leave matching and key ordering to listsearch.
 * SearchBar wires a line edit and four tool buttons to these. A search stores ascending match
 * positions in matches_ and sets searched_; Next and Previous walk those positions from the
 * current row, and the filter deletes every row outside them. Any reset, insert or remove in the
 * model clears both, so positions are only used against the rows they were found in.
 */
#include "ui/ListTools.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStyle>

#include "model/ListSearch.h"
#include "model/TextRules.h"
#include "ui/DelphiColor.h"
#include "ui/Hint.h"
#include "ui/IconList.h"
#include "ui/MessageBox.h"
#include "ui/ProgressPanel.h"
#include "ui/Shell.h"
#include "ui/ShellProgress.h"

namespace ui {

namespace {

// These are the filter button's hints, swapped by SetFilterLook as the button goes down and up.
const QString kFilterHint = QStringLiteral("Отфильтровать (наложить фильтр)");
const QString kUnfilterHint = QStringLiteral("Снять фильтр");
// The box's frame and text ($00BBGGRR): green while it holds text, navy while empty.
constexpr int kFilledColour = 0x00008000;
constexpr int kEmptyColour = 0x00800000;

}  // namespace

int FindText(ReportList* LV, QList<int>& tmFR, const QString& FS) {
    if (!LV) return 0;
    LV->ClearSelection();
    const ReportListModel& model = LV->Model();
    // The callback hands out pointers into the model's rows, so matching reads captions and
    // sub-items without copying them.
    tmFR =
        listsearch::FindMatches(listsearch::ParseSearch(FS), model.Count(),
                                [&](int i, const QString*& caption, const QStringList*& subItems) {
                                    const ReportListModel::Row& row = model.At(i);
                                    caption = &row.caption;
                                    subItems = &row.subItems;
                                });
    // With no match, the selection stays cleared and the focus stays where it was.
    if (!tmFR.isEmpty()) {
        LV->SetItemIndex(tmFR.first());
        LV->setFocus();
    }
    return static_cast<int>(tmFR.size());
}

int SortedColumn(const ReportList* LV) {
    for (int c = 0; c < LV->ColumnCount(); ++c)
        if (LV->ColumnCaption(c).contains(u'*')) return c;
    return -1;
}

void NumberRows(ReportList* LV) {
    if (!LV) return;
    ReportListModel& model = LV->Model();
    // Row i gets i + 1 as sub-item 1, so the first row shows 1.
    for (int i = 0; i < model.Count(); ++i) model.SetSubItem(i, 1, QString::number(i + 1));
}

int SortList(ReportList* LV, int N, const ListOptions& options, ProgressHost* host) {
    if (!LV || N < 0) return 0;
    ShellProgress progress(host, QStringLiteral("Сортировка списка ..."));
    ReportListModel& model = LV->Model();
    // Only a Column sub-item 1 is carried through the sort and used in the keys; RowNumber and
    // Dropped rows lose it here.
    const bool keepsSecond = options.subItem1 == ListOptions::SubItem1::Column;
    const int n = model.Count();

    // The rows as they are read: caption, object, sub-item 0, icon and maybe sub-item 1.
    std::vector<ReportListModel::Row> rows(static_cast<std::size_t>(n));
    QStringList keys;
    keys.reserve(n);
    for (int i = 0; i < n; ++i) {
        const ReportListModel::Row& from = model.At(i);
        ReportListModel::Row& row = rows[static_cast<std::size_t>(i)];
        row.caption = from.caption;
        row.data = from.data;
        row.imageIndex = from.imageIndex;
        // A row with three sub-items keeps two when sub-item 1 is a column, and one otherwise. A
        // row with none keeps none, and value() then gives empty strings for its key.
        const qsizetype kept = std::min<qsizetype>(from.subItems.size(), keepsSecond ? 2 : 1);
        row.subItems = from.subItems.mid(0, kept);
        const QString sub0 = from.subItems.value(0);
        const QString sub1 = keepsSecond ? from.subItems.value(1) : QString();
        keys << listsearch::SortKey(N, row.caption, sub0, row.imageIndex, sub1);
    }
    std::vector<int> order;
    // Column 2 with no sub-item 1 of its own keeps the rows in their current order; every other
    // case takes the order listsearch computes from the keys.
    if (N == 2 && !keepsSecond) {
        order.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
    } else {
        order = listsearch::SortOrder(keys);
    }

    // Between BeginUpdate and EndUpdate the rows are cleared and appended in the new order, the
    // sort mark moves to column N, and numbered rows get their numbers again because sub-item 1
    // was not kept.
    model.BeginUpdate();
    model.Clear();
    for (int i : order) model.Append(std::move(rows[static_cast<std::size_t>(i)]));
    model.SetColumns(listsearch::MarkSortedColumn(model.Columns(), N));
    if (options.subItem1 == ListOptions::SubItem1::RowNumber) NumberRows(LV);
    model.EndUpdate();
    return 0;
}

// --- SearchBar ---

SearchBar::SearchBar(ReportList* list, const SearchBarNames& names, const QString& placeholder,
                     Shell* shell, QWidget* parent)
    : QWidget(parent), list_(list), shell_(shell), progress_(shell) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    // The placeholder is the box's real initial text, not a hint, which is why a click in the box
    // clears it.
    edit_ = new QLineEdit(placeholder, this);
    edit_->setObjectName(QString::fromLatin1(names.edit));
    edit_->setAccessibleName(placeholder);
    edit_->setMinimumWidth(140);
    // The event filter sees the box's mouse presses, for BoxClick.
    edit_->installEventFilter(this);
    row->addWidget(edit_, 1);

    auto button = [&](const char* name, const QIcon& icon, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(icon);
        SetHint(b, hint);
        b->setAutoRaise(true);
        row->addWidget(b);
        return b;
    };
    const IconList& il1 = IconList::Shared();
    filter_ = button(names.filter, il1.Icon(icons::Filter), kFilterHint);
    // The filter button toggles, and FilterClick reads its checked state.
    filter_->setCheckable(true);
    find_ = button(names.find,
                   QIcon::fromTheme(QStringLiteral("edit-find"),
                                    style()->standardIcon(QStyle::SP_FileDialogContentsView)),
                   QStringLiteral("Найти"));
    next_ = button(names.next, style()->standardIcon(QStyle::SP_ArrowDown),
                   QStringLiteral("Следующее совпадение"));
    previous_ = button(names.previous, style()->standardIcon(QStyle::SP_ArrowUp),
                       QStringLiteral("Предыдущее совпадение"));
    // Next and previous stay off until a search finds something.
    DisableMatchButtons();

    connect(edit_, &QLineEdit::textChanged, this, [this] { BoxChange(); });
    connect(edit_, &QLineEdit::returnPressed, this, [this] { Find(); });
    connect(find_, &QToolButton::clicked, this, [this] { Find(); });
    connect(next_, &QToolButton::clicked, this, [this] { Next(); });
    connect(previous_, &QToolButton::clicked, this, [this] { Previous(); });
    connect(filter_, &QToolButton::clicked, this, [this] { FilterClick(); });

    // Positions of a search mean nothing once rows were added, removed or reordered: the
    // search is forgotten and the buttons that walk its matches go off.
    ReportListModel* model = &list_->Model();
    auto forget = [this] {
        matches_.clear();
        searched_ = false;
        DisableMatchButtons();
    };
    connect(model, &QAbstractItemModel::modelReset, this, forget);
    connect(model, &QAbstractItemModel::rowsInserted, this, forget);
    connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
}

bool SearchBar::eventFilter(QObject* watched, QEvent* e) {
    if (watched == edit_ && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        BoxClick();
    // The base filter does not swallow the press, so the box still gets it.
    return QWidget::eventFilter(watched, e);
}

// Clearing emits textChanged, so BoxChange recolours the box at once.
void SearchBar::BoxClick() { edit_->clear(); }

void SearchBar::BoxChange() {
    const bool any = !text::Trim(edit_->text()).isEmpty();
    ColourBox(QColor(Qt::white), any ? FromTColor(kFilledColour) : FromTColor(kEmptyColour));
}

void SearchBar::ColourBox(const QColor& background, const QColor& text) {
    // The colours are kept so that Search and ResetFilter can reuse the last text colour.
    background_ = background;
    text_ = text;
    const QString sheet = QStringLiteral("QLineEdit { background-color: %1; color: %2; "
                                         "border: 1px solid %2; padding: 1px; }")
                              .arg(background.name(), text.name());
    // Setting a style sheet restyles the box even when it is the same: only a change does,
    // so a keystroke that keeps the colours costs nothing (typing stays quick).
    if (edit_->styleSheet() != sheet) edit_->setStyleSheet(sheet);
}

int SearchBar::Search() {
    const int count = FindText(list_, matches_, edit_->text());
    searched_ = true;
    // A search keeps the current text colour, falling back to the filled colour when none was set
    // yet; only the background shows whether anything matched.
    ColourBox(count > 0 ? FromTColor(0x00C6FFC6) : FromTColor(0x00D9D9FF),
              text_.isValid() ? text_ : FromTColor(kFilledColour));
    return count;
}

int SearchBar::Message(const QString& text) {
    return shell_ ? shell_->MMessageBox(0, 0, text) : MessageBox::Show(window(), text, 0, 0);
}

void SearchBar::Find() {
    // Blank text after trimming does nothing: no search, no message, and the buttons stay as they
    // were.
    if (text::Trim(edit_->text()).isEmpty()) return;
    const int count = Search();
    next_->setEnabled(count > 0);
    previous_->setEnabled(count > 0);
    Message(QStringLiteral("0=Найдено записей: ") + QString::number(count));
    list_->setFocus();
}

void SearchBar::GoTo(int matchIndex) {
    // Any position outside matches_ is ignored, including every position when the match list is
    // empty.
    if (matchIndex < 0 || matchIndex >= matches_.size()) return;
    list_->SetItemIndex(matches_[matchIndex]);
    list_->setFocus();
}

// Both Next and Previous start from the current row; which match is nearest is decided by
// listsearch.
void SearchBar::Next() { GoTo(listsearch::GetNearestIndex(matches_, list_->currentIndex().row())); }

void SearchBar::Previous() {
    GoTo(listsearch::GetNearestIndex1(matches_, list_->currentIndex().row()));
}

void SearchBar::DisableMatchButtons() {
    next_->setEnabled(false);
    previous_->setEnabled(false);
}

void SearchBar::SetFilterLook(bool down) {
    filter_->setIcon(IconList::Shared().Icon(down ? icons::FilterOff : icons::Filter));
    SetHint(filter_, down ? kUnfilterHint : kFilterHint);
}

// setChecked does not emit clicked, so FilterClick and its reload do not run here.
void SearchBar::ResetFilter() {
    filter_->setChecked(false);
    SetFilterLook(false);
    DisableMatchButtons();
    ColourBox(QColor(Qt::white), text_.isValid() ? text_ : FromTColor(kEmptyColour));
}

void SearchBar::FilterClick() {
    DisableMatchButtons();
    const bool down = filter_->isChecked();
    SetFilterLook(down);
    if (down) {
        ShellProgress progress(progress_, QStringLiteral("Фильтрация списка ..."));
        // A new search runs only with text in the box. Otherwise matches_ is used as it stands,
        // and it is cleared when no valid search exists.
        if (!text::Trim(edit_->text()).isEmpty()) Search();
        if (!searched_) matches_.clear();
        // Rows are deleted only when a search is valid or the rule keeps none; with no valid
        // search and KeepsEveryRow, the list stays whole.
        if (searched_ || unsearched_ == UnsearchedFilter::KeepsNone) {
            const QList<int> keep = matches_;
            QList<int> drop;
            drop.reserve(list_->Items().Count() - keep.size());
            // Because the matches are ascending, one pass splits the positions: with 5 rows and
            // matches 1 and 3, k steps past each match, so 0, 2 and 4 are dropped.
            qsizetype k = 0;
            for (int i = 0; i < list_->Items().Count(); ++i) {
                if (k < keep.size() && keep[k] == i)
                    ++k;
                else
                    drop.append(i);
            }
            // Repainting is held off while the rows are deleted.
            list_->setUpdatesEnabled(false);
            list_->Items().Delete(drop);
            list_->setUpdatesEnabled(true);
        }
    } else {
        // Turning the filter off refills the list through the owner's reload, under a panel with
        // its caption; with no reload set, nothing is refilled.
        ShellProgress progress(progress_, reloadCaption_);
        if (reload_) reload_();
    }
    // This runs after either direction, once the rows have changed.
    if (afterFilter_) afterFilter_();
}

}  // namespace ui
