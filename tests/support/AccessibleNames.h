#pragma once
// The check every window test makes for screen readers: the shown controls a user can reach
// (by keyboard or click focus, a hint, a pointing hand) that have no accessible name. Widgets
// inside item views (their editors and viewports) are named by the view. Qt Widgets; header
// only, for the GUI tests.
#include <QAbstractItemView>
#include <QAccessible>
#include <QStringList>
#include <QWidget>

namespace testsupport {

inline QStringList Nameless(QWidget& window) {
    QStringList out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        const bool reachable = (w->focusPolicy() & (Qt::TabFocus | Qt::ClickFocus)) ||
                               !w->toolTip().isEmpty() ||
                               w->cursor().shape() == Qt::PointingHandCursor;
        if (!reachable || qobject_cast<QAbstractItemView*>(w->parentWidget())) continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        if (iface && iface->text(QAccessible::Name).trimmed().isEmpty())
            out << w->objectName() + QLatin1Char(' ') + w->metaObject()->className();
    }
    return out;
}

}  // namespace testsupport
