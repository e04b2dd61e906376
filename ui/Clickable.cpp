/*
 * Attaches event filters to widgets so that a plain widget reacts to clicks and to the pointer
 * entering or leaving it. Each watcher is a QObject child of its widget and is deleted with it.
 * OnClick also marks the widget as a button for screen readers.
 */
#include "ui/Clickable.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include "ui/ClickableAccessible.h"

namespace ui {

namespace {

class ClickWatcher : public QObject {
public:
    ClickWatcher(QWidget* w, std::function<void()> action)
        : QObject(w), action_(std::move(action)) {
        w->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = static_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
                // The press is only remembered and swallowed, so the widget never sees it; a
                // double click counts as one more press.
                pressed_ = true;
                return true;
            case QEvent::MouseButtonRelease: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() != Qt::LeftButton) break;
                // A click needs a press seen by this watcher and a release inside the widget's
                // rectangle, so pressing, dragging out and releasing elsewhere runs nothing.
                const bool click = pressed_ && w->rect().contains(mouse->position().toPoint());
                pressed_ = false;
                // The release is swallowed even on a disabled widget, but the action runs only on
                // an enabled one.
                if (click && w->isEnabled()) action_();
                return true;
            }
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
    bool pressed_ = false;
};

class HoverWatcher : public QObject {
public:
    HoverWatcher(QWidget* w, std::function<void(bool)> hover)
        : QObject(w), hover_(std::move(hover)) {
        w->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Enter) hover_(true);
        if (event->type() == QEvent::Leave) hover_(false);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> hover_;
};

}  // namespace

void OnClick(QWidget* w, std::function<void()> action) {
    if (!w) return;
    new ClickWatcher(w, std::move(action));
    MarkClickableForAccessibility(w);  // a button to screen readers
}

void OnHover(QWidget* w, std::function<void(bool)> hover) {
    if (w) new HoverWatcher(w, std::move(hover));
}

}  // namespace ui
