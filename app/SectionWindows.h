#pragma once
// The windows a section's page opens from another section. The section forms libraries never
// link each other, so such a page takes openers, and the main window gives it these.
#include <functional>

#include "account/forms/SettingsPage.h"

class QObject;

class TSession;

namespace ui {
class Shell;
}

// The settings page's blacklist window (contacts) and template dialog (messaging), modal over
// the shell's window.
SettingsPage::Windows SettingsWindows(TSession& session, ui::Shell& shell);

// The SMTP settings dialog (account) for the mailings page's e-mail editor, modal over the
// shell's window; true when the settings were stored.
std::function<bool()> SmtpSettingsDialog(TSession& session, ui::Shell& shell);

// "Пакетная рассылка" of the mailings page: the question, the file choice and the read
// (contacts::ImportCommand, owned by `owner`), the import window in batch mode and, for the
// pairs its columns give, the batch window over it.
std::function<void()> BatchMailingCommand(TSession& session, ui::Shell& shell, QObject* owner);
