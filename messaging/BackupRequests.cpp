#include "messaging/BackupRequests.h"

#include "messaging/VendorRequests.h"
#include "model/TextRules.h"

namespace messaging {

QString BuildBackupUploadRequest(const VendorCredentials& vendor, const QString& backupText) {
    return JoinRequest({{QStringLiteral("login"), vendor.Login()},
                        {QStringLiteral("passwd"), vendor.Passwd()},
                        {QStringLiteral("b"), backupText}});
}

QString BuildBackupDownloadRequest(const VendorCredentials& vendor) {
    return JoinRequest({{QStringLiteral("login"), vendor.Login()},
                        {QStringLiteral("passwd"), vendor.Passwd()}});
}

bool IsBackupUploadAccepted(const QString& answer) { return text::Trim(answer) == u"1"; }

bool UploadBackup(const BackupJob& job, const QString& backupText) {
    if (backupText.isEmpty() || !job.post) return false;
    const QString answer =
        job.post(ScriptUrl(job.serviceBase, QString::fromUtf16(script::kUploadData)),
                 BuildBackupUploadRequest(job.vendor, backupText), job.proxy);
    return IsBackupUploadAccepted(answer);
}

backup::ReadResult DownloadBackup(const BackupJob& job) {
    const QString answer =
        job.post ? job.post(ScriptUrl(job.serviceBase, QString::fromUtf16(script::kDownloadData)),
                            BuildBackupDownloadRequest(job.vendor), job.proxy)
                 : QString();
    if (text::Trim(answer).isEmpty()) {
        backup::ReadResult failed;
        failed.error = QStringLiteral("Нет ответа от сервиса");
        return failed;
    }
    return backup::ReadBackupText(answer);
}

}  // namespace messaging
