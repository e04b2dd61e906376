#pragma once
// A window with progress panels of its own (a ui::ProgressHost), noting the caption of every
// panel it puts over itself, so a test can tell the window's panels from the main window's.
// Header only, for the GUI tests.
#include <QStringList>

namespace ui {
class ProgressPanel;
}

namespace testsupport {

template <class Window>
class WithPanelCaptions : public Window {
public:
    using Window::Window;
    ui::ProgressPanel* CreateProgressPanel(const QString& caption) override {
        panels << caption;
        return Window::CreateProgressPanel(caption);
    }
    QStringList panels;
};

}  // namespace testsupport
