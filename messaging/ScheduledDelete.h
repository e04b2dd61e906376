#pragma once
// Deleting scheduled sends: the identifiers go to the service in one request on a worker;
// on success the main thread removes their lines from the message records.
#include <QString>
#include <QStringList>

#include "messaging/Send.h"
#include "service/VendorCredentials.h"

class TSession;

namespace messaging {

struct DeleteJob {
    QStringList ids;  // scheduled identifiers, in list order
    QString hid;
    service::VendorCredentials vendor;
    QString proxy;
    QString serviceBase;
    service::Post post;
};

// `deleteList`: lines "scheduled identifier=index of its record in SMessages". post and
// serviceBase stay for the caller to fill. Main thread.
DeleteJob TakeDeleteJob(const TSession& session, const QStringList& deleteList);

// The worker: -1 when the service answered exactly "1", else -2 (also for an empty list,
// which sends nothing).
int RunDelete(const DeleteJob& job);

// Main thread, after success: for every line of the delete list from the last, the line with
// that identifier (IndexOfValue) leaves its record, and its insert record with it. Returns how
// many lines went.
int ApplyScheduledDelete(TSession& session, const QStringList& deleteList);

}  // namespace messaging
