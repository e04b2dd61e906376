/*
 * Lets screen readers toggle check boxes in item views flagged by ToggleChecksForAccessibility. An
 * accessibility factory has Qt build the stock interface of such a view and wraps it in a
 * CheckView, whose row cells come out wrapped as CheckCells. Almost every call passes through to a
 * stock interface that is looked up again by id on each use, so once Qt drops it the wrapper turns
 * invalid instead of using a freed pointer. A CheckCell adds a Toggle action that finds the cell's
 * model index and hands a Space key press to the view's delegate. CheckView registers and owns its
 * CheckCells and deletes them when it goes, or after a model change leaves a cell without its
 * stock cell.
 */
#include "ui/CheckCellAccessible.h"

#include <QAbstractItemDelegate>
#include <QAccessible>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QTreeWidget>

namespace ui {

namespace {

// Dynamic property set on the view; the factory only acts on views where it reads true.
constexpr char kTogglesChecks[] = "vestrelTogglesChecks";

// While the factory has the stock interface of a view made, it steps aside.
bool makingStock = false;

// The stock interface an item view got from Qt; found again by its id, so a cell the view's
// interface dropped (rows removed, the model reset) is never used after it is gone.
class StockRef {
public:
    // An id of 0 stands for no interface, and get() then always gives nullptr.
    explicit StockRef(QAccessibleInterface* iface)
        : iface_(iface), id_(iface ? QAccessible::uniqueId(iface) : 0) {}
    QAccessibleInterface* get() const {
        // Once the interface is deleted the registry no longer maps the id to this pointer, so
        // nullptr comes back rather than a freed pointer.
        return id_ && QAccessible::accessibleInterface(id_) == iface_ ? iface_ : nullptr;
    }
    QAccessible::Id id() const { return id_; }

private:
    QAccessibleInterface* iface_;
    QAccessible::Id id_;
};

// What a wrapper passes on to the stock interface as it is: place, texts, role and state.
class Forwarding : public QAccessibleInterface {
public:
    // view_ is a QPointer, so a destroyed view reads as null and isValid() turns false.
    Forwarding(QAbstractItemView* view, QAccessibleInterface* stock, QAccessible::Role role)
        : view_(view), stock_(stock), role_(role) {}

    QAccessibleInterface* Stock() const { return stock_.get(); }

    bool isValid() const override { return view_ && Stock() && Stock()->isValid(); }
    QWindow* window() const override { return Stock() ? Stock()->window() : nullptr; }
    QAccessibleInterface* parent() const override { return Stock() ? Stock()->parent() : nullptr; }
    QString text(QAccessible::Text t) const override {
        return Stock() ? Stock()->text(t) : QString();
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (Stock()) Stock()->setText(t, text);
    }
    QRect rect() const override { return Stock() ? Stock()->rect() : QRect(); }
    // The role it had while the stock one lived.
    QAccessible::Role role() const override { return Stock() ? Stock()->role() : role_; }

protected:
    QPointer<QAbstractItemView> view_;
    StockRef stock_;

private:
    QAccessible::Role role_;
};

// A cell of the view: the stock cell in everything but the Toggle action of a check box.
class CheckCell : public Forwarding,
                  public QAccessibleTableCellInterface,
                  public QAccessibleActionInterface {
public:
    // stock must be non-null here: its role is read now and kept for after it is gone.
    CheckCell(QAbstractItemView* view, QAccessibleInterface* stock)
        : Forwarding(view, stock, stock->role()) {}

    // A cell has no QObject and no children of its own; everything else comes from the stock cell.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // Without the stock cell the wrapper reports itself invalid rather than giving an empty state.
    QAccessible::State state() const override {
        QAccessible::State s;
        if (Stock())
            s = Stock()->state();
        else
            s.invalid = true;
        return s;
    }

    // The action interface is given even for cells without a check box, so their stock actions
    // still pass through; the table-cell part is offered only while the stock cell has one.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        if (t == QAccessible::TableCellInterface)
            return Cell() ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
        return nullptr;
    }

    // --- table cell ---
    bool isSelected() const override { return Cell() && Cell()->isSelected(); }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        return Cell() ? Cell()->columnHeaderCells() : QList<QAccessibleInterface*>();
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        return Cell() ? Cell()->rowHeaderCells() : QList<QAccessibleInterface*>();
    }
    int columnIndex() const override { return Cell() ? Cell()->columnIndex() : -1; }
    int rowIndex() const override { return Cell() ? Cell()->rowIndex() : -1; }
    int columnExtent() const override { return Cell() ? Cell()->columnExtent() : 1; }
    int rowExtent() const override { return Cell() ? Cell()->rowExtent() : 1; }
    QAccessibleInterface* table() const override { return Cell() ? Cell()->table() : nullptr; }

    // --- actions ---
    QStringList actionNames() const override {
        QStringList names = StockActions() ? StockActions()->actionNames() : QStringList();
        // Toggle is put first unless the stock names already hold it; doAction below then takes
        // that name for the mark, not for the stock row selection.
        if (Checkable() && !names.contains(toggleAction())) names.prepend(toggleAction());
        return names;
    }
    void doAction(const QString& name) override {
        // On a cell without a check box, Toggle goes on to the stock action.
        if (name == toggleAction() && Checkable()) {
            Toggle();
            return;
        }
        if (StockActions()) StockActions()->doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == toggleAction() && Checkable()) return {QStringLiteral("Space")};
        return StockActions() ? StockActions()->keyBindingsForAction(name) : QStringList();
    }

private:
    QAccessibleTableCellInterface* Cell() const {
        return Stock() ? Stock()->tableCellInterface() : nullptr;
    }
    QAccessibleActionInterface* StockActions() const {
        return Stock() ? Stock()->actionInterface() : nullptr;
    }

    // The item of the cell: a flat list counts rows as the model does; a tree counts the
    // rows it shows, top to bottom.
    QModelIndex Index() const {
        // A cell whose position the stock cell cannot report has no model item.
        if (!view_ || !view_->model() || !Cell()) return {};
        const int row = Cell()->rowIndex();
        const int column = Cell()->columnIndex();
        if (row < 0 || column < 0) return {};
        QAbstractItemModel* model = view_->model();
        const QModelIndex root = view_->rootIndex();
        auto* tree = qobject_cast<QTreeView*>(view_.data());
        // Only a QTreeWidget counts visible rows; any other view, a plain QTreeView included,
        // takes the row as a model row under the root index.
        if (!qobject_cast<QTreeWidget*>(view_.data()) || !tree)
            return model->index(row, column, root);
        // Starts at the first top-level item and skips hidden top-level rows before counting.
        QModelIndex at = model->index(0, 0, root);
        while (at.isValid() && tree->isRowHidden(at.row(), at.parent())) at = tree->indexBelow(at);
        // indexBelow walks into expanded children. Example: visible rows B and its child C; row 1
        // takes one step from B to C.
        for (int k = 0; k < row && at.isValid(); ++k) at = tree->indexBelow(at);
        // The row walk used column 0; the cell's own column is taken only at the end.
        return at.isValid() ? at.siblingAtColumn(column) : QModelIndex();
    }

    bool Checkable() const {
        const QModelIndex i = Index();
        // The flag alone is not enough: the item must also hold a check state to turn.
        return i.isValid() && (i.flags() & Qt::ItemIsUserCheckable) &&
               i.data(Qt::CheckStateRole).isValid();
    }

    // What the Space key does on the cell: the view's delegate turns the mark.
    void Toggle() {
        const QModelIndex i = Index();
        // A disabled view ignores keys, so the toggle does nothing either.
        if (!i.isValid() || !view_->isEnabled()) return;
        QAbstractItemDelegate* delegate = view_->itemDelegateForIndex(i);
        if (!delegate) return;
        QStyleOptionViewItem option;
        option.initFrom(view_);
        // The option carries the cell's place and the view's palette and state, as the delegate
        // gets them for a real key press.
        option.rect = view_->visualRect(i);
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        // The delegate decides from the event and writes the model itself, so the model signals
        // are the same as for a key pressed in the view.
        delegate->editorEvent(&space, view_->model(), option, i);
    }
};

// The view: the stock interface, except that its cells are CheckCells.
class CheckView : public Forwarding, public QAccessibleTableInterface {
public:
    CheckView(QAbstractItemView* view, QAccessibleInterface* stock)
        : Forwarding(view, stock, stock->role()) {}
    // Frees every registered cell first, then the stock interface, which nothing but this wrapper
    // uses once the factory has made it.
    ~CheckView() override {
        for (QAccessible::Id id : std::as_const(cellIds_))
            QAccessible::deleteAccessibleInterface(id);
        // If Qt already deleted the stock interface, its id is not deleted a second time.
        if (stock_.get()) QAccessible::deleteAccessibleInterface(stock_.id());
    }

    QObject* object() const override { return view_; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return Stock() ? Stock()->relations(match)
                       : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
    }
    QAccessibleInterface* focusChild() const override {
        // Children reached through the view come back wrapped, so a screen reader walking the view
        // meets CheckCells.
        return Stock() ? Wrap(Stock()->focusChild()) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        return Stock() ? Wrap(Stock()->childAt(x, y)) : nullptr;
    }
    QAccessibleInterface* child(int index) const override {
        return Stock() ? Wrap(Stock()->child(index)) : nullptr;
    }
    int childCount() const override { return Stock() ? Stock()->childCount() : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // The stock interface knows only its own cells, so a CheckCell is turned back into its
        // stock cell first.
        return Stock() ? Stock()->indexOfChild(Unwrap(child)) : -1;
    }
    QAccessible::State state() const override {
        return Stock() ? Stock()->state() : QAccessible::State();
    }
    QColor foregroundColor() const override {
        return Stock() ? Stock()->foregroundColor() : QColor();
    }
    QColor backgroundColor() const override {
        return Stock() ? Stock()->backgroundColor() : QColor();
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The wrapper answers the table interface itself so cellAt and selectedCells hand out
        // wrapped cells; any other interface is the stock one.
        if (t == QAccessible::TableInterface)
            return Table() ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
        return Stock() ? Stock()->interface_cast(t) : nullptr;
    }

    // --- table ---
    QAccessibleInterface* caption() const override {
        return Table() ? Table()->caption() : nullptr;
    }
    QAccessibleInterface* summary() const override {
        return Table() ? Table()->summary() : nullptr;
    }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return Table() ? Wrap(Table()->cellAt(row, column)) : nullptr;
    }
    int selectedCellCount() const override { return Table() ? Table()->selectedCellCount() : 0; }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        if (Table())
            for (QAccessibleInterface* c : Table()->selectedCells()) cells << Wrap(c);
        return cells;
    }
    QString columnDescription(int column) const override {
        return Table() ? Table()->columnDescription(column) : QString();
    }
    QString rowDescription(int row) const override {
        return Table() ? Table()->rowDescription(row) : QString();
    }
    int selectedColumnCount() const override {
        return Table() ? Table()->selectedColumnCount() : 0;
    }
    int selectedRowCount() const override { return Table() ? Table()->selectedRowCount() : 0; }
    int columnCount() const override { return Table() ? Table()->columnCount() : 0; }
    int rowCount() const override { return Table() ? Table()->rowCount() : 0; }
    QList<int> selectedColumns() const override {
        return Table() ? Table()->selectedColumns() : QList<int>();
    }
    QList<int> selectedRows() const override {
        return Table() ? Table()->selectedRows() : QList<int>();
    }
    bool isColumnSelected(int column) const override {
        return Table() && Table()->isColumnSelected(column);
    }
    bool isRowSelected(int row) const override { return Table() && Table()->isRowSelected(row); }
    bool selectRow(int row) override { return Table() && Table()->selectRow(row); }
    bool selectColumn(int column) override { return Table() && Table()->selectColumn(column); }
    bool unselectRow(int row) override { return Table() && Table()->unselectRow(row); }
    bool unselectColumn(int column) override { return Table() && Table()->unselectColumn(column); }
    // The stock interface moves or drops its cells; the cells it dropped go here too.
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        // The stock table updates first; any CheckCell whose stock cell it then deleted is dropped
        // with it.
        if (Table()) Table()->modelChange(event);
        for (auto it = cells_.begin(); it != cells_.end();) {
            if (it.value()->Stock()) {
                ++it;
                continue;
            }
            // take() removes the cell's id entry, and deleting by that id frees the cell.
            QAccessible::deleteAccessibleInterface(cellIds_.take(it.value()));
            it = cells_.erase(it);
        }
    }

private:
    QAccessibleTableInterface* Table() const {
        return Stock() ? Stock()->tableInterface() : nullptr;
    }

    // Cells of rows get a CheckCell (made once per stock cell); header cells stay stock.
    QAccessibleInterface* Wrap(QAccessibleInterface* stockCell) const {
        if (!stockCell) return nullptr;
        const QAccessible::Role r = stockCell->role();
        // Headers and anything else that is not a row cell are handed back unwrapped.
        if (r != QAccessible::Cell && r != QAccessible::TreeItem && r != QAccessible::ListItem)
            return stockCell;
        // A wrapper is reused only while its stock cell is still alive at that address.
        if (CheckCell* known = cells_.value(stockCell); known && known->Stock() == stockCell)
            return known;
        // A new stock cell can take the address of a deleted one; the stale wrapper is freed
        // before a new one is made.
        if (CheckCell* stale = cells_.take(stockCell))
            QAccessible::deleteAccessibleInterface(cellIds_.take(stale));
        auto* cell = new CheckCell(view_, stockCell);
        cells_.insert(stockCell, cell);
        // Registering gives the cell an id that ~CheckView and modelChange delete it by.
        cellIds_.insert(cell, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    static const QAccessibleInterface* Unwrap(const QAccessibleInterface* iface) {
        if (const auto* cell = dynamic_cast<const CheckCell*>(iface)) return cell->Stock();
        return iface;
    }

    // mutable because Wrap runs inside const overrides; keyed both ways so lookup by stock cell
    // and deletion by id stay in step.
    mutable QHash<QAccessibleInterface*, CheckCell*> cells_;
    mutable QHash<CheckCell*, QAccessible::Id> cellIds_;
};

// Factories installed last are asked first, so this one comes before the stock item views.
// It has the stock interface made (stepping aside meanwhile) and wraps it; the wrapper then
// takes the view's place among the interfaces, and the stock one serves it alone.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    // The nested query below would reach this factory first again; the flag makes it step aside so
    // the stock factories answer.
    if (makingStock || !object || !object->property(kTogglesChecks).toBool()) return nullptr;
    auto* view = qobject_cast<QAbstractItemView*>(object);
    if (!view) return nullptr;
    makingStock = true;
    QAccessibleInterface* stock = QAccessible::queryAccessibleInterface(object);
    makingStock = false;
    // CheckView reads the stock role in its constructor, so it is never made without a stock
    // interface.
    return stock ? new CheckView(view, stock) : nullptr;
}

}  // namespace

void ToggleChecksForAccessibility(QAbstractItemView* view) {
    // The factory is installed once, on the first call, whichever view it comes for.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
    // A view already flagged is left as it is, so repeated calls do nothing.
    if (view->property(kTogglesChecks).toBool()) return;
    view->setProperty(kTogglesChecks, true);
    // A stock interface made earlier stays cached: drop it so the next query wraps a new one.
    QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(view);
    // A cached CheckView is kept; only a stock interface made before the flag is deleted.
    if (existing && !dynamic_cast<CheckView*>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

}  // namespace ui
