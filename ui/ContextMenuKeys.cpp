#include "ui/ContextMenuKeys.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QKeyEvent>

namespace ui {

bool IsContextMenuKey(const QKeyEvent* e) {
    const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
    return (e->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (e->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

void RequestContextMenuAtCurrent(QAbstractItemView* view) {
    if (view->contextMenuPolicy() != Qt::CustomContextMenu) return;
    const QModelIndex current = view->currentIndex();
    QPoint at(2, 2);
    if (current.isValid()) {
        view->scrollTo(current);
        at = view->visualRect(current.siblingAtColumn(0)).center();
    }
    emit view->customContextMenuRequested(at);
}

bool TakeKeyboardContextMenu(QAbstractItemView* view, QEvent* e) {
    if (e->type() != QEvent::ContextMenu || view->contextMenuPolicy() != Qt::CustomContextMenu)
        return false;
    if (static_cast<QContextMenuEvent*>(e)->reason() != QContextMenuEvent::Keyboard) return false;
    e->accept();
    RequestContextMenuAtCurrent(view);
    return true;
}

}  // namespace ui
