/*
 * Gives widgets marked by MarkClickableForAccessibility an accessible interface with the role
 * Button. A factory, installed on the first call, returns that interface only for widgets that
 * carry the kClickable property and declines every other object, so other factories can answer for
 * it. The press action sends a synthetic left press and release to the widget, and these pass
 * through the same event filters as a real click.
 */
#include "ui/ClickableAccessible.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTextDocument>

namespace ui {

namespace {

constexpr char kClickable[] = "vestrelClickable";

class AccessibleClickable : public QAccessibleWidget {
public:
    explicit AccessibleClickable(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        // Only the name is replaced, and only when no accessible name was set explicitly.
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        if (const auto* label = qobject_cast<const QLabel*>(widget());
            label && !label->text().isEmpty()) {
            if (!Qt::mightBeRichText(label->text())) return label->text();
            // A rich-text label would have its markup read aloud, so its text is parsed as HTML
            // and returned as plain text.
            QTextDocument document;
            document.setHtml(label->text());
            return document.toPlainText();
        }
        return widget()->toolTip();
    }

    QStringList actionNames() const override {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (!widget()->isEnabled()) return;
        // Both events are placed at the widget's centre, inside its rectangle, so ClickWatcher
        // counts them as one click.
        const QPointF centre = QRectF(widget()->rect()).center();
        const QPointF global = widget()->mapToGlobal(centre);
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &release);
    }
};

// Factories installed last are asked first, so this one comes before the stock QLabel one.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType() || !object->property(kClickable).toBool())
        return nullptr;
    return new AccessibleClickable(static_cast<QWidget*>(object));
}

}  // namespace

void MarkClickableForAccessibility(QWidget* w) {
    // The function-local static runs the installation once, on the first call.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
    w->setProperty(kClickable, true);
    // A stock interface made earlier (e.g. by the state change of setEnabled) stays cached:
    // drop it so the next query makes a button.
    QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(w);
    if (existing && !dynamic_cast<AccessibleClickable*>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

bool IsClickable(const QWidget* w) { return w->property(kClickable).toBool(); }

}  // namespace ui
