/*
 * Builds the openers the main window hands to section pages. Each opener is a lambda that captures
 * the session and the shell by reference, so both must outlive the returned functions. The batch
 * command creates its ImportCommand once, parented to owner. Each run reads a file through that
 * command, opens the import window in batch mode and, from the rows and the chosen columns, opens
 * the batch window.
 */
#include "app/SectionWindows.h"

#include "account/forms/SmtpSettingsForm.h"
#include "contacts/forms/ImportCommand.h"
#include "contacts/forms/TExcelImportForm.h"
#include "contacts/forms/TIgnorListForm.h"
#include "messaging/BatchMailing.h"
#include "messaging/forms/TAddTemplateForm.h"
#include "messaging/forms/TBatchMailingForm.h"
#include "ui/Shell.h"
#include "ui/ShellProgress.h"

SettingsPage::Windows SettingsWindows(TSession& session, ui::Shell& shell) {
    return {
        .blacklist = [&session, &shell] { TIgnorListForm::Open(session, shell, shell.Window()); },
        .templateDialog =
            [&session, &shell](TTemplate* t) {
                // A stack dialog: exec blocks until the user closes it, and the form is destroyed
                // on return; the result is true only when the dialog was accepted.
                TAddTemplateForm form(session, shell, t, shell.Window());
                return form.exec() == QDialog::Accepted;
            },
    };
}

std::function<bool()> SmtpSettingsDialog(TSession& session, ui::Shell& shell) {
    return [&session, &shell] { return SmtpSettingsForm::Open(session, shell); };
}

std::function<void()> BatchMailingCommand(TSession& session, ui::Shell& shell, QObject* owner) {
    // Created once per BatchMailingCommand call and reused by every run of the returned function;
    // owner deletes it.
    auto* command = new contacts::ImportCommand(session, shell, owner);
    return [&session, &shell, command] {
        command->Run(QStringLiteral("пакетной рассылке"), [&session,
                                                            &shell](csvimport::CsvTable table) {
            TExcelImportForm form(session, shell, std::move(table), TExcelImportForm::kBatch,
                                  shell.Window());
            // form stays on this stack until exec returns, so the opener, which form keeps, can
            // use it as the batch window's parent.
            form.SetBatchOpener([&session, &shell, &form](
                                    const QList<QStringList>& rows,
                                    const TExcelImportForm::BatchChoice& choice) {
                QList<messaging::BatchPair> pairs;
                {
                    // The progress panel exists only inside this block, so it is gone before the
                    // batch window opens.
                    ui::ShellProgress panel(shell, QStringLiteral("Загрузка данных ..."));
                    pairs = messaging::ExtractBatchPairs(rows, choice.phoneColumn,
                                                         choice.textColumn, choice.rowOffset);
                }
                // When the chosen columns give no pairs, the opener returns false and the batch
                // window is not opened.
                if (pairs.isEmpty()) return false;
                TBatchMailingForm::Open(session, shell, std::move(pairs), &form);
                return true;
            });
            form.exec();
        });
    };
}
