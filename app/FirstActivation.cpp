/*
 * Installs an event filter on the window and schedules the work once through a queued call, either
 * on the first activation or after a short delay following Show.
 */
#include "app/FirstActivation.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
// How long a shown window waits for its activation before acting without it.
constexpr int kShownFallbackMs = 300;
}  // namespace

FirstActivation::FirstActivation(QWidget* window, std::function<void()> work)
    : QObject(window), work_(std::move(work)) {
    window->installEventFilter(this);
}

bool FirstActivation::eventFilter(QObject* watched, QEvent* event) {
    if (!done_ && !scheduled_) {
        if (event->type() == QEvent::WindowActivate) {
            scheduled_ = true;
            // The zero-delay timer defers the work until after the activation event has been
            // handled.
            QTimer::singleShot(0, this, [this] { RunOnce(); });
        } else if (event->type() == QEvent::Show) {
            // If the window was activated within the delay, scheduled_ is already true and this
            // timer does nothing.
            QTimer::singleShot(kShownFallbackMs, this, [this] {
                if (!scheduled_) RunOnce();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void FirstActivation::RunOnce() {
    if (done_) return;
    done_ = true;
    // Setting scheduled_ too means any fallback timer still pending returns without acting.
    scheduled_ = true;
    work_();
}
