#pragma once
// Opening a list's or a tree's context menu from the keyboard: the menu key and Shift+F10 ask
// for the menu of the current row, which then opens at that row as a right click there would.
// The menu key comes as a key press on some platforms and as a keyboard context-menu event
// (placed in the widget's coordinates, while a view's menu handlers take viewport
// coordinates) on others; both are taken. A button whose click runs a command and whose
// arrow opens a menu of further commands opens that menu from the keyboard too. Main thread
// only.
class QAbstractItemView;
class QEvent;
class QKeyEvent;
class QToolButton;

namespace ui {

// The menu key or Shift+F10.
bool IsContextMenuKey(const QKeyEvent* e);

// A view with a custom context menu: emits its customContextMenuRequested at the middle of
// the current row's first cell in viewport coordinates, or at the viewport's top left
// corner when no row is current.
void RequestContextMenuAtCurrent(QAbstractItemView* view);

// For a view's event(): a keyboard context-menu event of a view with a custom context menu
// becomes RequestContextMenuAtCurrent. Returns true when the event was taken.
bool TakeKeyboardContextMenu(QAbstractItemView* view, QEvent* e);

// A button with a menu behind its arrow (Space and Enter run its own command): the menu key,
// Shift+F10, Alt+Down and F4 open the menu under the button, as a click on the arrow does.
void OpenMenuByKeyboard(QToolButton* button);

}  // namespace ui
