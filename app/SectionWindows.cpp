#include "app/SectionWindows.h"

#include "contacts/forms/TIgnorListForm.h"
#include "messaging/forms/TAddTemplateForm.h"
#include "ui/Shell.h"

SettingsPage::Windows SettingsWindows(TSession& session, ui::Shell& shell) {
    return {
        .blacklist = [&session, &shell] { TIgnorListForm::Open(session, shell, shell.Window()); },
        .templateDialog =
            [&session, &shell](TTemplate* t) {
                TAddTemplateForm form(session, shell, t, shell.Window());
                return form.exec() == QDialog::Accepted;
            },
    };
}
