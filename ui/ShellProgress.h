#pragma once
// The shell's progress panel for the lifetime of the object: created with the object and freed
// with it, so every way out of an operation removes it. Without a shell nothing is shown.
// Main thread only.
#include <QString>

#include "ui/Shell.h"

namespace ui {

class ShellProgress {
public:
    ShellProgress(Shell& shell, const QString& caption) : ShellProgress(&shell, caption) {}
    ShellProgress(Shell* shell, const QString& caption)
        : shell_(shell), panel_(shell ? shell->CreateProgressPanel(caption) : nullptr) {}
    ~ShellProgress() {
        if (shell_) shell_->FreeProgressPanel(panel_);
    }
    ShellProgress(const ShellProgress&) = delete;
    ShellProgress& operator=(const ShellProgress&) = delete;

private:
    Shell* shell_;
    ProgressPanel* panel_;
};

}  // namespace ui
