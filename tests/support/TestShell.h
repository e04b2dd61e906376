#pragma once
// The main window's services for tests and benchmarks that drive a page without the window:
// messages through the program's message box (answered by its test hooks), real progress
// panels over a plain window, and a record of what the page asked of the window. Options
// make it quiet or windowless where a test or benchmark needs that. Header-only, so a test
// links nothing besides the pages it drives.
#include <QList>
#include <QObject>
#include <QProgressBar>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "model/TSession.h"
#include "ui/MessageBox.h"
#include "ui/ProgressPanel.h"
#include "ui/Shell.h"

namespace testsupport {

struct TestShellOptions {
    // The window the panels and dialogs cover is resized to this; empty leaves it as made.
    QSize windowSize{};
    // Messages are noted and answered 0 without being shown.
    bool silentMessages = false;
    // No window: Window() is null, messages have no parent and no progress panel is made (its
    // caption is still noted).
    bool windowless = false;
};

class TestShell : public ui::Shell {
public:
    using Options = TestShellOptions;

    explicit TestShell(TSession& s, Options o = {}) : session(s), options_(o) {
        if (o.windowSize.isValid()) window.resize(o.windowSize);
    }
    int MMessageBox(int T, int BT, const QString& Txt) override {
        messages << Txt;
        if (options_.silentMessages) return 0;
        return ui::MessageBox::Show(Window(), Txt, T, BT);
    }
    ui::ProgressPanel* CreateProgressPanel(const QString& s) override {
        panels << s;
        ui::ProgressPanel* p = ui::CreateProgressPanel(session, Window(), s);
        if (p)
            QObject::connect(p->ProgressBar(), &QProgressBar::valueChanged,
                             [this](int v) { barValues << v; });
        return p;
    }
    void FreeProgressPanel(ui::ProgressPanel* p) override {
        if (!options_.windowless) ui::FreeProgressPanel(session, p);
    }
    void SetStatusText(const QString& s) override { status = s; }
    void OpenSection(int index) override { opened << index; }
    void RefreshBalance() override { ++balanceRefreshes; }
    ui::ShellEvents& Events() override { return events; }
    QWidget* Window() override { return options_.windowless ? nullptr : &window; }

    TSession& session;
    QWidget window;
    ui::ShellEvents events;
    QStringList messages;  // every message's text, in order
    QStringList panels;    // captions of the progress panels, in order
    QList<int> barValues;  // every value their bars took
    QList<int> opened;     // sections opened, by page index
    QString status;        // the status pane's last text
    int balanceRefreshes = 0;

private:
    Options options_;
};

}  // namespace testsupport
