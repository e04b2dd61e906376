/*
 * Runs the cloud save and restore commands. Each asks for confirmation, builds a BackupJob from
 * the session's vendor credentials, proxy and service base, and starts its own WatchedOperation.
 * The done callbacks report the outcome in a message box. On a restore, the done callback also
 * adds the downloaded books to the session and then calls the caller's callback.
 */
#include "contacts/forms/BackupCommand.h"

#include "model/DateTime.h"
#include "model/TSession.h"
#include "ui/Shell.h"

namespace contacts {

BackupCommand::BackupCommand(TSession& session, ui::Shell& shell, QObject* parent)
    : QObject(parent),
      session_(session),
      shell_(shell),
      upload_(this, session, &shell, "BackupUploadTimer"),
      download_(this, session, &shell, "BackupDownloadTimer") {}

messaging::BackupJob BackupCommand::Job() const {
    messaging::BackupJob job;
    job.vendor = service::VendorCredentials::Of(session_);
    job.proxy = session_.GetProxyAsString();
    job.serviceBase = service::ServiceBaseUrl();
    // A transport set for tests takes precedence; otherwise the service's PostCall is wrapped.
    job.post = post_ ? post_ : service::Post(&service::PostCall);
    return job;
}

void BackupCommand::Save() {
    // Either operation running blocks both commands, so a save and a restore never overlap.
    if (Running()) return;
    if (shell_.MMessageBox(1, 1,
                           QStringLiteral("0=Вы действительно желаете сохранить контакты в "
                                          "\"облако\" ?\n0=(Предыдущая резервная копия контактов "
                                          "будет удалена)")) != 0)
        return;
    // The backup text is built here, before the worker starts, because it reads session_.ABooks.
    Upload upload{Job(), backup::BuildBackupText(session_.ABooks)};
    // Without a book there is nothing to keep, and an empty upload would replace the last
    // backup with nothing.
    if (upload.backup.books.empty()) {
        shell_.MMessageBox(2, 0, QString::fromUtf16(backup::kSaveFailed));
        return;
    }
    ui::Watch watch;
    watch.caption = QStringLiteral("Сохранение контактов ...");
    watch.status = watch.caption;
    watch.panelAtOnce = true;
    upload_.Start(
        watch, std::move(upload),
        [](const Upload& u) {
            // The worker returns the book totals together with the service's answer, so the done
            // handler can report without reading the session again.
            return Uploaded{messaging::UploadBackup(u.job, u.backup.text), u.backup.books};
        },
        {.done = [this](Uploaded u) {
            if (!u.accepted) {
                shell_.MMessageBox(2, 0, QString::fromUtf16(backup::kSaveFailed));
                return;
            }
            shell_.MMessageBox(0, 0, backup::SavedReport(u.books).join(u'\n'));
        }});
}

void BackupCommand::Restore(std::function<void()> restored) {
    if (Running()) return;
    if (shell_.MMessageBox(1, 1,
                           QStringLiteral("0=Вы действительно желаете восстановить контакты из "
                                          "\"облака\" ?\n0=(Восстановление возможно при наличии "
                                          "резервной копии контактов)")) != 0)
        return;
    // The callback is kept in a member until the download finishes; the done handler moves it out
    // and clears the member before any early return, so a failed restore drops it without calling
    // it.
    restored_ = std::move(restored);
    ui::Watch watch;
    watch.caption = QStringLiteral("Восстановление контактов ...");
    watch.status = watch.caption;
    watch.panelAtOnce = true;
    download_.Start(
        watch, Job(), [](const messaging::BackupJob& job) { return messaging::DownloadBackup(job); },
        {.done = [this](backup::ReadResult read) {
            auto restored = std::move(restored_);
            restored_ = nullptr;
            if (!read.ok) {
                shell_.MMessageBox(2, 0,
                                   QString::fromUtf16(backup::kRestoreFailed) +
                                       QStringLiteral("\n0=") + read.error);
                return;
            }
            // Books are added on the main thread in the done handler, stamped with the current
            // time, before the section's callback rebuilds its tree.
            const int added = backup::RestoreBackup(session_, read.books, datetime::Now());
            if (restored) restored();
            shell_.MMessageBox(0, 0, backup::RestoredReport(added));
        }});
}

}  // namespace contacts
