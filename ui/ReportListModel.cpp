/*
 * Keeps the rows of a flat report list and shows them to Qt views as a table: column 0 holds a
 * row's caption, icon and check mark, and column k+1 holds sub-item k. Each mutator edits rows_
 * and then notifies the views. While a BeginUpdate bracket is open it does not notify, because the
 * single reset from EndUpdate covers every change. The row setters send dataChanged only for the
 * cells and roles they touch. A user's click on a check box arrives through setData, which goes
 * through SetChecked and then emits checkChanged.
 */
#include "ui/ReportListModel.h"

#include <algorithm>

#include "ui/IconList.h"

namespace ui {

ReportListModel::ReportListModel(QObject* parent)
    : QAbstractItemModel(parent), images_(&IconList::Shared()) {}

int ReportListModel::Append(Row row) {
    Insert(Count(), std::move(row));
    return Count() - 1;
}

void ReportListModel::Insert(int i, Row row) {
    if (!updating_) beginInsertRows({}, i, i);
    // i must lie in 0..Count(), the range std::vector::insert accepts.
    rows_.insert(rows_.begin() + i, std::make_unique<Row>(std::move(row)));
    if (!updating_) endInsertRows();
}

void ReportListModel::Remove(int i) {
    // An out-of-range index is ignored and sends no notification.
    if (i < 0 || i >= Count()) return;
    if (!updating_) beginRemoveRows({}, i, i);
    rows_.erase(rows_.begin() + i);
    if (!updating_) endRemoveRows();
}

void ReportListModel::RemoveRows(QList<int> rows) {
    // Sorting and deduplicating lets one forward pass match the indices; e.g. {3, 1, 3, 9} becomes
    // {1, 3, 9}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty()) return;
    // The removed rows need not be contiguous, so the views get one reset instead of a removal per
    // range.
    if (!updating_) beginResetModel();
    std::size_t out = 0;
    qsizetype next = 0;
    // Compaction: each kept row moves down to position out. With five rows and {1, 3, 9}, row 0
    // stays, row 2 moves to 1 and row 4 moves to 2. The 9 never matches, so three rows remain.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        while (next < rows.size() && rows[next] < static_cast<int>(i)) ++next;
        if (next < rows.size() && rows[next] == static_cast<int>(i)) continue;
        if (out != i) rows_[out] = std::move(rows_[i]);
        ++out;
    }
    rows_.resize(out);
    if (!updating_) endResetModel();
}

void ReportListModel::Clear() {
    if (!updating_) beginResetModel();
    rows_.clear();
    // Also releases the vector's capacity, so clearing a long list frees its pointer storage.
    rows_.shrink_to_fit();
    if (!updating_) endResetModel();
}

void ReportListModel::BeginUpdate() {
    if (updating_++ == 0) beginResetModel();
}

void ReportListModel::EndUpdate() {
    // An unmatched EndUpdate is ignored. Only the last matching call ends the reset that the
    // outermost BeginUpdate began.
    if (updating_ > 0 && --updating_ == 0) endResetModel();
}

void ReportListModel::RowChanged(int i, int firstColumn, int lastColumn, const QList<int>& roles) {
    // Inside an update bracket the closing reset refreshes every cell, so per-cell signals are
    // skipped.
    if (updating_) return;
    emit dataChanged(index(i, firstColumn), index(i, lastColumn), roles);
}

void ReportListModel::SetCaption(int i, const QString& s) {
    rows_[static_cast<std::size_t>(i)]->caption = s;
    RowChanged(i, 0, 0, {Qt::DisplayRole});
}

void ReportListModel::SetSubItems(int i, const QStringList& s) {
    rows_[static_cast<std::size_t>(i)]->subItems = s;
    RowChanged(i, 1, std::max(1, columnCount() - 1), {Qt::DisplayRole});
}

void ReportListModel::SetSubItem(int i, int k, const QString& s) {
    if (k < 0) return;
    QStringList& sub = rows_[static_cast<std::size_t>(i)]->subItems;
    while (sub.size() <= k) sub.append(QString());
    sub[k] = s;
    // Sub-item k is column k+1. A sub-item beyond the visible columns is stored without notifying
    // the views.
    if (k + 1 < columnCount()) RowChanged(i, k + 1, k + 1, {Qt::DisplayRole});
}

void ReportListModel::SetImageIndex(int i, int slot) {
    rows_[static_cast<std::size_t>(i)]->imageIndex = slot;
    RowChanged(i, 0, 0, {Qt::DecorationRole});
}

void ReportListModel::SetChecked(int i, bool on) {
    rows_[static_cast<std::size_t>(i)]->checked = on;
    RowChanged(i, 0, 0, {Qt::CheckStateRole});
}

void ReportListModel::SetData(int i, Attached data) {
    // No role shows the attached object, so the views are not notified.
    rows_[static_cast<std::size_t>(i)]->data = data;
}

void ReportListModel::SetColumns(const QStringList& captions) {
    const int before = columnCount();
    // At least one column always exists. Going from 2 to 4 captions inserts columns 2..3, and
    // going from 3 captions to none removes columns 1..2.
    const int after = std::max(1, static_cast<int>(captions.size()));
    if (after > before) beginInsertColumns({}, before, after - 1);
    if (after < before) beginRemoveColumns({}, after, before - 1);
    columns_ = captions;
    if (after > before) endInsertColumns();
    if (after < before) endRemoveColumns();
    emit headerDataChanged(Qt::Horizontal, 0, after - 1);
}

void ReportListModel::SetColumnCaption(int c, const QString& s) {
    if (c < 0 || c >= columns_.size()) return;
    columns_[c] = s;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

void ReportListModel::SetCheckBoxes(bool on) {
    if (checkBoxes_ == on) return;
    // A reset is used because the check-state role and the flags change on every row at once.
    beginResetModel();
    checkBoxes_ = on;
    endResetModel();
}

QModelIndex ReportListModel::index(int row, int column, const QModelIndex& parent) const {
    // The model is flat: a valid parent, or a cell outside the current rows and columns, yields an
    // invalid index.
    if (parent.isValid() || row < 0 || row >= Count() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex ReportListModel::parent(const QModelIndex&) const { return {}; }

int ReportListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

int ReportListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(1, static_cast<int>(columns_.size()));
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count()) return {};
    const Row& r = At(index.row());
    const int c = index.column();
    switch (role) {
        case Qt::DisplayRole:
            if (c == 0) return r.caption;
            // A row with fewer sub-items than columns shows empty text in its remaining cells.
            return c - 1 < r.subItems.size() ? r.subItems[c - 1] : QString();
        case Qt::DecorationRole:
            if (c == 0 && images_ && r.imageIndex >= 0) return images_->Icon(r.imageIndex);
            return {};
        case Qt::CheckStateRole:
            if (c == 0 && checkBoxes_) return r.checked ? Qt::Checked : Qt::Unchecked;
            return {};
        default:
            return {};
    }
}

bool ReportListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole || !checkBoxes_)
        return false;
    const bool on = value.toInt() == Qt::Checked;
    // Returns true without a signal when the state already matches, so checkChanged fires only on
    // a real change, after SetChecked's dataChanged.
    if (At(index.row()).checked == on) return true;
    SetChecked(index.row(), on);
    emit checkChanged(index.row(), on);
    return true;
}

Qt::ItemFlags ReportListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (checkBoxes_ && index.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ReportListModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Sections without a caption get a null header, for example column 0 when the caption list is
    // empty.
    return section < columns_.size() ? columns_[section] : QVariant();
}

}  // namespace ui
