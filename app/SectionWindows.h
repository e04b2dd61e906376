#pragma once
// The windows a section's page opens from another section. The section forms libraries never
// link each other, so such a page takes openers, and the main window gives it these.
#include "account/forms/SettingsPage.h"

class TSession;

namespace ui {
class Shell;
}

// The settings page's blacklist window (contacts) and template dialog (messaging), modal over
// the shell's window.
SettingsPage::Windows SettingsWindows(TSession& session, ui::Shell& shell);
