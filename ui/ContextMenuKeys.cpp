/*
 * Turns keyboard requests for a context menu into the same customContextMenuRequested signal a
 * right click gives, and opens a tool button's menu from the keyboard. A view calls
 * TakeKeyboardContextMenu from its event handling, or RequestContextMenuAtCurrent on a key.
 * MenuKeys is an event filter owned by the button it watches.
 */
#include "ui/ContextMenuKeys.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QToolButton>

namespace ui {

bool IsContextMenuKey(const QKeyEvent* e) {
    // The keypad flag is dropped, so a menu key reported with it still matches.
    const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
    return (e->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (e->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

void RequestContextMenuAtCurrent(QAbstractItemView* view) {
    if (view->contextMenuPolicy() != Qt::CustomContextMenu) return;
    const QModelIndex current = view->currentIndex();
    QPoint at(2, 2);
    if (current.isValid()) {
        // Scrolling first brings the current row into view, so visualRect gives a point inside the
        // viewport.
        view->scrollTo(current);
        at = view->visualRect(current.siblingAtColumn(0)).center();
    }
    emit view->customContextMenuRequested(at);
}

bool TakeKeyboardContextMenu(QAbstractItemView* view, QEvent* e) {
    if (e->type() != QEvent::ContextMenu || view->contextMenuPolicy() != Qt::CustomContextMenu)
        return false;
    // A menu asked for by the mouse returns false and keeps its default handling.
    if (static_cast<QContextMenuEvent*>(e)->reason() != QContextMenuEvent::Keyboard) return false;
    e->accept();
    RequestContextMenuAtCurrent(view);
    return true;
}

namespace {

// Opens the menu of the button it watches on the keys of OpenMenuByKeyboard.
class MenuKeys : public QObject {
public:
    explicit MenuKeys(QToolButton* button) : QObject(button), button_(button) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        // Events of other objects, and of a button that has no menu or is disabled, are let
        // through.
        if (watched != button_ || !button_->menu() || !button_->isEnabled()) return false;
        bool opens = false;
        if (e->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(e);
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            opens = IsContextMenuKey(key) ||
                    (key->key() == Qt::Key_Down && modifiers == Qt::AltModifier) ||
                    (key->key() == Qt::Key_F4 && modifiers == Qt::NoModifier);
        } else if (e->type() == QEvent::ContextMenu) {
            opens = static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Keyboard;
        }
        if (!opens) return false;
        e->accept();
        button_->showMenu();
        return true;
    }

private:
    QToolButton* button_;
};

}  // namespace

void OpenMenuByKeyboard(QToolButton* button) {
    button->installEventFilter(new MenuKeys(button));
}

}  // namespace ui
