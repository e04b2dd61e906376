/*
 * Gives three views of one ReportListModel. ListItem is a (list, row) pair whose accessors read
 * and write that row through the model; it stores no row data, so every call goes back to the
 * model at its index. ListItems is the row collection, with adding, inserting, deleting, searching
 * and update batching. ReportList is a QTreeView set up as a flat, non-editable report list whose
 * signals carry row numbers instead of model indexes.
 */
#include "ui/ReportList.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

#include "ui/CheckCellAccessible.h"
#include "ui/ContextMenuKeys.h"

namespace ui {

// --- ListItem ---

ReportListModel& ListItem::Model() const { return list_->Model(); }
// The other accessors pass index_ to the model as is. An item that may be -1 (Selected() with
// nothing selected) needs this check first.
bool ListItem::IsValid() const { return list_ && index_ >= 0 && index_ < Model().Count(); }
QString ListItem::Caption() const { return Model().At(index_).caption; }
void ListItem::SetCaption(const QString& s) { Model().SetCaption(index_, s); }
const QStringList& ListItem::SubItems() const { return Model().At(index_).subItems; }
void ListItem::SetSubItems(const QStringList& s) { Model().SetSubItems(index_, s); }
QString ListItem::SubItem(int k) const {
    const QStringList& sub = SubItems();
    // A position past the row's sub-items, or a negative one, gives an empty string.
    return k >= 0 && k < sub.size() ? sub[k] : QString();
}
void ListItem::SetSubItem(int k, const QString& s) { Model().SetSubItem(index_, k, s); }
void ListItem::AddSubItem(const QString& s) {
    // Writes at the current count, one past the last. With two sub-items the new one goes to k =
    // 2.
    Model().SetSubItem(index_, static_cast<int>(SubItems().size()), s);
}
int ListItem::ImageIndex() const { return Model().At(index_).imageIndex; }
void ListItem::SetImageIndex(int slot) { Model().SetImageIndex(index_, slot); }
bool ListItem::Checked() const { return Model().At(index_).checked; }
void ListItem::SetChecked(bool on) { Model().SetChecked(index_, on); }
Attached ListItem::Data() const { return Model().At(index_).data; }
void ListItem::SetData(Attached data) { Model().SetData(index_, data); }

bool ListItem::Selected() const {
    // Tested on the column-0 cell. In cell selection mode only that cell makes the row count as
    // selected.
    return list_->selectionModel()->isSelected(Model().index(index_, 0));
}

void ListItem::SetSelected(bool on) {
    // Rows widens the change to every column of the row. Other selected rows are not touched.
    list_->selectionModel()->select(Model().index(index_, 0), (on ? QItemSelectionModel::Select
                                                                  : QItemSelectionModel::Deselect) |
                                                                  QItemSelectionModel::Rows);
}

void ListItem::MakeVisible() {
    const QModelIndex i = Model().index(index_, 0);
    // NoUpdate moves the current index without changing the selection.
    list_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    list_->scrollTo(i);
}

// --- ListItems ---

int ListItems::Count() const { return list_->Model().Count(); }

// Append returns the new row's position, which becomes the item's index.
ListItem ListItems::Add() { return ListItem(list_, list_->Model().Append({})); }

ListItem ListItems::Add(const QString& caption, const QStringList& subItems, int imageIndex,
                        Attached data) {
    return ListItem(list_, list_->Model().Append({caption, subItems, imageIndex, false, data}));
}

ListItem ListItems::Insert(int i) {
    // Out-of-range positions are clamped: -5 inserts at 0, and anything past Count() appends.
    i = std::clamp(i, 0, Count());
    list_->Model().Insert(i, {});
    return ListItem(list_, i);
}

void ListItems::Delete(int i) { list_->Model().Remove(i); }
void ListItems::Delete(const QList<int>& rows) { list_->Model().RemoveRows(rows); }
void ListItems::Clear() { list_->Model().Clear(); }
void ListItems::BeginUpdate() { list_->Model().BeginUpdate(); }
void ListItems::EndUpdate() { list_->Model().EndUpdate(); }

int ListItems::IndexOfCaption(const QString& s, int start) const {
    const ReportListModel& m = list_->Model();
    // A negative start is treated as 0.
    for (int i = std::max(0, start); i < m.Count(); ++i)
        if (m.At(i).caption == s) return i;
    return -1;
}

int ListItems::IndexOfData(const void* object) const {
    const ReportListModel& m = list_->Model();
    // Linear scan from row 0. When one object is attached to several rows, the lowest row wins.
    for (int i = 0; i < m.Count(); ++i)
        if (m.At(i).data == object) return i;
    return -1;
}

// --- ReportList ---

ReportList::ReportList(QWidget* parent)
    : QTreeView(parent), model_(new ReportListModel(this)), items_(this) {
    // Must come before the selectionModel() connection below, since setModel gives the view a new
    // selection model.
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);  // rows are laid out without measuring each one
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows stay in model order, so the row numbers in signals match ListItems positions.
    setSortingEnabled(false);
    setIconSize(QSize(16, 16));
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    header()->setSectionResizeMode(QHeaderView::Interactive);

    // Header clicks only emit columnClick. Any reordering is left to the handler.
    connect(header(), &QHeaderView::sectionClicked, this, &ReportList::columnClick);
    // Only the row of the clicked index is passed on, whichever column was hit.
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit itemClick(i.row()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit itemDblClick(i.row()); });
    // Forwarded as is. Model and list signals share the (row, checked) signature.
    connect(model_, &ReportListModel::checkChanged, this, &ReportList::checkStateChange);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit selectionChange(); });
    // A reset (Clear, EndUpdate) drops the selection without a selectionChanged signal.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { emit selectionChange(); });
}

void ReportList::SetCheckBoxes(bool on) {
    model_->SetCheckBoxes(on);
    // The accessibility toggle is set up only when check boxes are turned on.
    if (on) ToggleChecksForAccessibility(this);
}

int ReportList::AddColumn(const QString& caption, int width) {
    // Columns are replaced as a whole list. The new column is the last one, so its index is size -
    // 1.
    QStringList c = model_->Columns();
    c.append(caption);
    model_->SetColumns(c);
    const int column = static_cast<int>(c.size()) - 1;
    if (width >= 0) setColumnWidth(column, width);
    return column;
}

QString ReportList::ColumnCaption(int c) const {
    // An out-of-range column gives an empty caption.
    return c >= 0 && c < ColumnCount() ? model_->Columns()[c] : QString();
}

void ReportList::SetColumnCaption(int c, const QString& caption) {
    model_->SetColumnCaption(c, caption);
}

void ReportList::SetMultiSelect(bool on) {
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                        : QAbstractItemView::SingleSelection);
}

bool ReportList::MultiSelect() const {
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

void ReportList::SetRowSelect(bool on) {
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // The focus rectangle spans all columns only in row mode, matching the selection.
    setAllColumnsShowFocus(on);
}

int ReportList::ItemIndex() const {
    const QList<int> rows = SelectedIndexes();
    // With multi-select this is the lowest selected row, since SelectedIndexes sorts, not the row
    // selected first.
    return rows.isEmpty() ? -1 : rows.first();
}

void ReportList::SetItemIndex(int i) {
    // Any position outside 0..Count()-1 only clears the selection. The current index is left as it
    // was.
    if (i < 0 || i >= model_->Count()) {
        clearSelection();
        return;
    }
    const QModelIndex index = model_->index(i, 0);
    // ClearAndSelect with Rows drops every other selected row and selects all columns of this one.
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

ListItem ReportList::Selected() { return ListItem(this, ItemIndex()); }

int ReportList::SelCount() const { return static_cast<int>(SelectedIndexes().size()); }

QList<int> ReportList::SelectedIndexes() const {
    QList<int> rows;
    // A selection can hold several ranges covering the same rows (in cell mode, one per selected
    // cell span). Rows are gathered, then sorted and deduplicated.
    for (const QItemSelectionRange& r : selectionModel()->selection())
        for (int row = r.top(); row <= r.bottom(); ++row) rows.append(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void ReportList::keyPressEvent(QKeyEvent* e) {
    // Starts ignored, so a keyDown handler marks the key handled by accepting it, and only then is
    // the default handling skipped.
    e->ignore();
    emit keyDown(e);
    if (e->isAccepted()) return;
    // Context-menu keys are taken over only with a custom menu policy. Otherwise they fall through
    // to QTreeView.
    if (IsContextMenuKey(e) && contextMenuPolicy() == Qt::CustomContextMenu) {
        e->accept();
        RequestContextMenuAtCurrent(this);
        return;
    }
    QTreeView::keyPressEvent(e);
}

bool ReportList::event(QEvent* e) {
    // TakeKeyboardContextMenu sees the event first. When it returns true, QTreeView never gets the
    // event.
    return TakeKeyboardContextMenu(this, e) || QTreeView::event(e);
}

}  // namespace ui
