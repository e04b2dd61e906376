#pragma once
// The main window's services for tests and benchmarks that drive a page without the window:
// messages through the program's message box (answered by its test hooks), real progress
// panels over a plain window, and a record of what the page asked of the window. Header-only,
// so a test links nothing besides the pages it drives.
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

class TestShell : public ui::Shell {
public:
    // `windowSize` resizes the window the panels and dialogs cover; empty leaves it as created.
    explicit TestShell(TSession& s, QSize windowSize = {}) : session(s) {
        if (windowSize.isValid()) window.resize(windowSize);
    }
    int MMessageBox(int T, int BT, const QString& Txt) override {
        return ui::MessageBox::Show(&window, Txt, T, BT);
    }
    ui::ProgressPanel* CreateProgressPanel(const QString& s) override {
        panels << s;
        ui::ProgressPanel* p = ui::CreateProgressPanel(session, &window, s);
        QObject::connect(p->ProgressBar(), &QProgressBar::valueChanged,
                         [this](int v) { barValues << v; });
        return p;
    }
    void FreeProgressPanel(ui::ProgressPanel* p) override { ui::FreeProgressPanel(session, p); }
    void SetStatusText(const QString& s) override { status = s; }
    void OpenSection(int index) override { opened << index; }
    void RefreshBalance() override { ++balanceRefreshes; }
    ui::ShellEvents& Events() override { return events; }
    QWidget* Window() override { return &window; }

    TSession& session;
    QWidget window;
    ui::ShellEvents events;
    QStringList panels;    // captions of the progress panels, in order
    QList<int> barValues;  // every value their bars took
    QList<int> opened;     // sections opened, by page index
    QString status;        // the status pane's last text
    int balanceRefreshes = 0;
};

}  // namespace testsupport
