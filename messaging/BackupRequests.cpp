#include "messaging/BackupRequests.h"

#include "messaging/VendorRequests.h"
#include "model/TextRules.h"

namespace messaging {

QString BuildBackupUploadRequest(const QString& login, const QString& passwd,
                                 const QString& backupText) {
    return JoinRequest({{QStringLiteral("login"), login},
                        {QStringLiteral("passwd"), passwd},
                        {QStringLiteral("b"), backupText}});
}

QString BuildBackupDownloadRequest(const QString& login, const QString& passwd) {
    return JoinRequest({{QStringLiteral("login"), login}, {QStringLiteral("passwd"), passwd}});
}

bool IsBackupUploadAccepted(const QString& answer) { return text::Trim(answer) == u"1"; }

bool UploadBackup(const BackupJob& job, const QString& backupText) {
    if (backupText.isEmpty() || !job.post) return false;
    const QString answer =
        job.post(ScriptUrl(job.serviceBase, QString::fromUtf16(script::kUploadData)),
                 BuildBackupUploadRequest(job.login, job.passwd, backupText), job.proxy);
    return IsBackupUploadAccepted(answer);
}

backup::ReadResult DownloadBackup(const BackupJob& job) {
    const QString answer =
        job.post ? job.post(ScriptUrl(job.serviceBase, QString::fromUtf16(script::kDownloadData)),
                            BuildBackupDownloadRequest(job.login, job.passwd), job.proxy)
                 : QString();
    if (text::Trim(answer).isEmpty()) {
        backup::ReadResult failed;
        failed.error = QStringLiteral("Нет ответа от сервиса");
        return failed;
    }
    return backup::ReadBackupText(answer);
}

}  // namespace messaging
