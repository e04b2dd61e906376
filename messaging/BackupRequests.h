#pragma once
// The exchange of the contact backup with the vendor service: the upload and download
// requests, what their answers mean, and the two exchanges as worker steps.
//
// Builders and answer checks are pure; UploadBackup and DownloadBackup block for the length of
// the exchange and touch nothing but their job (run them on a worker). The job is made on the
// main thread with the vendor centre's own pair (VendorCredentials::Of: never a gateway's),
// the proxy text and the service's base address; the backup text to upload is made there too
// (backup::BuildBackupText), and a downloaded one is applied there (backup::RestoreBackup).
#include <QString>

#include "messaging/Send.h"
#include "service/ServiceCall.h"
#include "service/VendorCredentials.h"
#include "model/ContactBackup.h"

namespace messaging {

using service::VendorCredentials;

// "login=", "passwd=", "b=" + the backup text (model/ContactBackup.h).
QString BuildBackupUploadRequest(const VendorCredentials& vendor, const QString& backupText);
// "login=", "passwd=".
QString BuildBackupDownloadRequest(const VendorCredentials& vendor);

// The service took the upload: its answer is "1" (blanks and line breaks around ignored).
bool IsBackupUploadAccepted(const QString& answer);

struct BackupJob {
    VendorCredentials vendor;  // the vendor centre's pair
    QString proxy;        // TSession::GetProxyAsString()
    QString serviceBase;  // "http://host:port"; the scripts are under it
    service::Post post;   // the transport; empty: every request fails
};

// Uploads `backupText`. True only when the service answers "1". An empty text is never sent
// (it would replace the last backup with nothing): false at once.
bool UploadBackup(const BackupJob& job, const QString& backupText);

// Downloads the backup and reads it (backup::ReadBackupText). A failed request, an empty
// answer or a failure answer is an error ("no connection" or "no backup"), never an empty
// backup.
backup::ReadResult DownloadBackup(const BackupJob& job);

}  // namespace messaging
