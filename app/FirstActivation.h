#pragma once
// Runs a window's "first activation" work exactly once: when the window is first activated,
// or, where nothing ever activates it (a bare X server, a kiosk session, the offscreen
// platform), shortly after it was first shown. The work runs from the event loop, never from
// inside the event that triggered it.
#include <QObject>

#include <functional>

class QWidget;

class FirstActivation : public QObject {
public:
    // Watches `window`; `work` runs once. The object is owned by the window.
    FirstActivation(QWidget* window, std::function<void()> work);

    bool Done() const { return done_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunOnce();
    std::function<void()> work_;
    bool done_ = false;
    bool scheduled_ = false;
};
