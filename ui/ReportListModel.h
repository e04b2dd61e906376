#pragma once
// The rows behind a ReportList: a flat table of caption, sub-items, icon slot, check mark and
// attached object. Rows are plain structs, so adding 100 000 rows costs a few allocations
// each for the texts and nothing per row for icons (the icon list is shared).
// Main thread only.
#include <QAbstractItemModel>
#include <QStringList>

#include <memory>
#include <vector>

#include "ui/Attached.h"

namespace ui {

class IconList;

class ReportListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    struct Row {
        QString caption;
        QStringList subItems;
        int imageIndex = -1;
        bool checked = false;
        Attached data;
    };

    explicit ReportListModel(QObject* parent = nullptr);

    // --- rows ---
    int Count() const { return static_cast<int>(rows_.size()); }
    const Row& At(int i) const { return *rows_[static_cast<std::size_t>(i)]; }
    int Append(Row row);
    void Insert(int i, Row row);
    void Remove(int i);
    // Removes the given rows (any order, repeats and positions out of range ignored) in one
    // pass, telling the views once.
    void RemoveRows(QList<int> rows);
    void Clear();
    // Between BeginUpdate and EndUpdate, changes tell the views nothing; EndUpdate resets them
    // once (fast bulk loads). Calls nest.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updating_ > 0; }

    void SetCaption(int i, const QString& s);
    void SetSubItems(int i, const QStringList& s);
    void SetSubItem(int i, int k, const QString& s);  // grows the list with empty texts
    void SetImageIndex(int i, int slot);
    void SetChecked(int i, bool on);
    void SetData(int i, Attached data);

    // --- columns and look ---
    const QStringList& Columns() const { return columns_; }
    void SetColumns(const QStringList& captions);
    void SetColumnCaption(int c, const QString& s);
    void SetCheckBoxes(bool on);
    bool CheckBoxes() const { return checkBoxes_; }
    void SetImages(const IconList* images) { images_ = images; }

    // --- QAbstractItemModel ---
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

signals:
    // The user changed a row's check mark.
    void checkChanged(int row, bool checked);

private:
    void RowChanged(int i, int firstColumn, int lastColumn, const QList<int>& roles);
    // One allocation per row, so deleting a row moves pointers, not texts.
    std::vector<std::unique_ptr<Row>> rows_;
    QStringList columns_;
    const IconList* images_ = nullptr;
    bool checkBoxes_ = false;
    int updating_ = 0;
};

}  // namespace ui
