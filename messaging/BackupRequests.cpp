/*
 * Builds the vendor-service requests that upload and download the contact backup and runs each
 * exchange through the job's post function. An upload succeeds only on an OK answer whose trimmed
 * text is "1"; a download hands any non-blank answer to backup::ReadBackupText and turns a blank
 * one into an error result.
 */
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
    // Neither an empty text nor a missing transport reaches the service: both return false before
    // any request is built.
    if (backupText.isEmpty() || !job.post) return false;
    const service::Answer answer = job.post(service::ServiceCall::Vendor(
        job.serviceBase, service::script::kUploadData, job.vendor,
        BuildBackupUploadRequest(job.vendor, backupText), job.proxy));
    return answer.Ok() && IsBackupUploadAccepted(answer.text);
}

backup::ReadResult DownloadBackup(const BackupJob& job) {
    // Without a transport the answer is the empty string, so it takes the blank-answer error below
    // instead of being read as a backup.
    const QString answer =
        job.post ? job.post(service::ServiceCall::Vendor(
                                job.serviceBase, service::script::kDownloadData, job.vendor,
                                BuildBackupDownloadRequest(job.vendor), job.proxy))
                       .text
                 : QString();
    if (text::Trim(answer).isEmpty()) {
        backup::ReadResult failed;
        failed.error = QStringLiteral("Нет ответа от сервиса");
        return failed;
    }
    return backup::ReadBackupText(answer);
}

}  // namespace messaging
