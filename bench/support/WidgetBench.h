#pragma once
// What the window benchmarks share: a shell without a main window, a full paint of a widget,
// and the best time of several runs. Header only; Qt Widgets.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <functional>

#include "ui/MessageBox.h"
#include "ui/Shell.h"

namespace benchsupport {

// No window, no progress panel, no status pane. A message box is shown as the program shows it
// (its answers can be set beforehand), or, when quiet, answered 0 without showing.
class BenchShell : public ui::Shell {
public:
    explicit BenchShell(bool quiet = false) : quiet_(quiet) {}
    int MMessageBox(int T, int BT, const QString& Txt) override {
        return quiet_ ? 0 : ui::MessageBox::Show(nullptr, Txt, T, BT);
    }
    ui::ProgressPanel* CreateProgressPanel(const QString&) override { return nullptr; }
    void FreeProgressPanel(ui::ProgressPanel*) override {}
    void SetStatusText(const QString&) override {}
    void OpenSection(int) override {}
    void RefreshBalance() override {}
    ui::ShellEvents& Events() override { return events; }
    QWidget* Window() override { return nullptr; }
    ui::ShellEvents events;

private:
    bool quiet_;
};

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
