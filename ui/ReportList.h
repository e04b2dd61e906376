#pragma once
// A list in report style: rows with a caption (first column), sub-items (further columns), an
// icon slot of il1, an optional check mark and one attached object; column captions; the
// list's tag; single or multiple selection of whole rows. Backed by ReportListModel, so
// 100 000 rows load in a fraction of a second. Main thread only.
//
//   auto& items = RzListView1->Items();
//   items.BeginUpdate();
//   ui::ListItem it = items.Add();
//   it.SetCaption(c->Phon);
//   it.AddSubItem(fullName);
//   it.SetImageIndex(ui::icons::Mobile);
//   it.SetData(c);                       // the TContact*, read back with it.Data().As<TContact>()
//   items.EndUpdate();
//
// A ListItem is a position in the list; after rows are inserted or deleted before it, take a
// new one from Items().
#include <QKeyEvent>
#include <QList>
#include <QStringList>
#include <QTreeView>

#include "ui/Attached.h"
#include "ui/ReportListModel.h"

namespace ui {

class ReportList;

class ListItem {
public:
    ListItem(ReportList* list, int index) : list_(list), index_(index) {}

    bool IsValid() const;
    int Index() const { return index_; }

    QString Caption() const;
    void SetCaption(const QString& s);
    const QStringList& SubItems() const;
    void SetSubItems(const QStringList& s);
    // Sub-item k (0 = second column); "" when the row has fewer.
    QString SubItem(int k) const;
    void SetSubItem(int k, const QString& s);
    void AddSubItem(const QString& s);
    int ImageIndex() const;
    void SetImageIndex(int slot);
    bool Checked() const;
    void SetChecked(bool on);
    Attached Data() const;
    void SetData(Attached data);
    bool Selected() const;
    void SetSelected(bool on);
    // Makes the row current (keyboard focus) and scrolls to it.
    void MakeVisible();

private:
    ReportListModel& Model() const;
    ReportList* list_;
    int index_;
};

// The rows of a list, as the original Items property.
class ListItems {
public:
    explicit ListItems(ReportList* list) : list_(list) {}

    int Count() const;
    ListItem operator[](int i) const { return ListItem(list_, i); }
    ListItem Item(int i) const { return ListItem(list_, i); }
    ListItem Add();
    // One call for a whole row.
    ListItem Add(const QString& caption, const QStringList& subItems, int imageIndex = -1,
                 Attached data = {});
    ListItem Insert(int i);
    void Delete(int i);
    // Deletes many rows at once (a filter): far faster than one Delete per row.
    void Delete(const QList<int>& rows);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    // Position of the first row whose caption equals s exactly (from `start`), or -1.
    int IndexOfCaption(const QString& s, int start = 0) const;
    // Position of the first row carrying the object, or -1.
    int IndexOfData(const void* object) const;

private:
    ReportList* list_;
};

class ReportList : public QTreeView {
    Q_OBJECT
public:
    explicit ReportList(QWidget* parent = nullptr);

    ListItems& Items() { return items_; }
    ReportListModel& Model() { return *model_; }
    const ReportListModel& Model() const { return *model_; }

    // --- columns ---
    // Adds a column titled `caption`; width in pixels (-1: the default width).
    int AddColumn(const QString& caption, int width = -1);
    int ColumnCount() const { return static_cast<int>(model_->Columns().size()); }
    QString ColumnCaption(int c) const;
    void SetColumnCaption(int c, const QString& caption);
    void SetShowColumnHeaders(bool on) { setHeaderHidden(!on); }

    // --- look and behaviour ---
    // Rows with check boxes; a screen reader's "Toggle" on a row turns its mark as the Space
    // key does (CheckCellAccessible.h).
    void SetCheckBoxes(bool on);
    bool CheckBoxes() const { return model_->CheckBoxes(); }
    void SetMultiSelect(bool on);
    bool MultiSelect() const;
    // Whole-row selection (the default) or the caption cell only.
    void SetRowSelect(bool on);
    int Tag() const { return tag_; }
    void SetTag(int t) { tag_ = t; }

    // --- selection ---
    // The first selected row, or -1.
    int ItemIndex() const;
    // Selects only row i (or nothing for -1), makes it current and scrolls to it.
    void SetItemIndex(int i);
    // The first selected row, or an invalid item.
    ListItem Selected();
    int SelCount() const;
    QList<int> SelectedIndexes() const;  // ascending
    void SelectAll() { QTreeView::selectAll(); }
    void ClearSelection() { clearSelection(); }

signals:
    // A left click on a row (after the selection changed).
    void itemClick(int row);
    void itemDblClick(int row);
    // The selection changed (by the user or by code).
    void selectionChange();
    // The user toggled a check mark.
    void checkStateChange(int row, bool checked);
    void columnClick(int column);
    // Every key pressed while the list has the focus, before the list handles it;
    // a handler that calls e->accept() keeps the list from handling the key (Space, Delete...).
    // With a custom context menu, the menu key and Shift+F10 ask for the menu at the current
    // row (customContextMenuRequested, viewport coordinates), as a right click on it does.
    void keyDown(QKeyEvent* e);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    ReportListModel* model_;
    ListItems items_;
    int tag_ = 0;
};

}  // namespace ui
