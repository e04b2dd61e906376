#pragma once
// What the window benchmarks share besides the test shell (tests/support/TestShell.h): a full
// paint of a widget, and the best time of several runs. Header only; Qt Widgets.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace benchsupport {

// Renders the whole widget once, as a paint of the screen does, then lets queued work run.
inline void Paint(QWidget& w) {
    QImage frame(w.size(), QImage::Format_ARGB32_Premultiplied);
    w.render(&frame);
    QCoreApplication::processEvents();
}

// The shortest of `repeats` runs, in seconds; `prepare` (optional) runs untimed before each.
inline double Best(int repeats, const std::function<void()>& prepare,
                   const std::function<void()>& run) {
    double best = 1e9;
    for (int r = 0; r < repeats; ++r) {
        if (prepare) prepare();
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

}  // namespace benchsupport
