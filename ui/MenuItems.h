#pragma once
// Building menus the way every window does: items carry the component name as objectName; an
// item without an action is shown disabled (its feature is not there yet, or never was).
#include <QAction>
#include <QMenu>

#include <functional>

namespace ui {

// Adds an item to `menu`; `run` empty means the command is not available.
inline QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                        std::function<void()> run = {}) {
    QAction* action = menu->addAction(caption);
    if (name) action->setObjectName(QString::fromLatin1(name));
    if (run)
        QObject::connect(action, &QAction::triggered, menu, [run = std::move(run)] { run(); });
    else
        action->setEnabled(false);
    return action;
}

inline QMenu* AddSubmenu(QMenu* menu, const char* name, const QString& caption) {
    QMenu* sub = menu->addMenu(caption);
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}

// A popup menu owned by `owner`, named e.g. "PopupMenu5".
inline QMenu* MakePopupMenu(QWidget* owner, const char* name) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// An action owned by `owner` for a menu another window builds (see SectionPage::Offer).
inline QAction* MakeAction(QObject* owner, const char* name, const QString& caption,
                           std::function<void()> run = {}) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    if (run)
        QObject::connect(action, &QAction::triggered, owner, [run = std::move(run)] { run(); });
    else
        action->setEnabled(false);
    return action;
}

}  // namespace ui
