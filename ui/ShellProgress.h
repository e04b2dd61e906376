#pragma once
// A progress panel for the lifetime of the object: created with the object and freed with it,
// so every way out of an operation removes it. The host is the shell (the main window) or a
// window with panels of its own; without a host nothing is shown.
// Main thread only.
#include <QString>

#include "ui/Shell.h"

namespace ui {

class ShellProgress {
public:
    ShellProgress(ProgressHost& host, const QString& caption) : ShellProgress(&host, caption) {}
    ShellProgress(ProgressHost* host, const QString& caption)
        : host_(host), panel_(host ? host->CreateProgressPanel(caption) : nullptr) {}
    ~ShellProgress() {
        if (host_) host_->FreeProgressPanel(panel_);
    }
    ShellProgress(const ShellProgress&) = delete;
    ShellProgress& operator=(const ShellProgress&) = delete;

private:
    ProgressHost* host_;
    ProgressPanel* panel_;
};

}  // namespace ui
