/*
 * Sets the tool tip and the status tip; the accessible name is also set unless the widget is a
 * button or label that already shows text.
 */
#include "ui/Hint.h"

#include <QAbstractButton>
#include <QLabel>

namespace ui {

void SetHint(QWidget* w, const QString& hint) {
    w->setToolTip(hint);
    w->setStatusTip(hint);
    bool captioned = false;
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        captioned = !button->text().isEmpty();
    else if (const auto* label = qobject_cast<const QLabel*>(w))
        captioned = !label->text().isEmpty();
    if (!captioned) w->setAccessibleName(hint);
}

}  // namespace ui
