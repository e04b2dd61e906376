#pragma once
// Status polling of the records already held: due scheduled records are asked whether they
// went out, then every pending value of the period is asked for its status, and final
// statuses replace the values. A job copied from the session on the main thread, a worker
// that asks the service, and changes that the main thread applies.
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "messaging/Send.h"
#include "model/DateTime.h"
#include "model/TSMessage.h"

class TSession;

namespace messaging {

// Asks a gateway centre for the statuses of "phone=value;" pieces; value -> status code.
// ok = false: the request failed.
struct GatewayStatuses {
    bool ok = false;
    QHash<QString, QString> statuses;
};
using GatewayUpdate = std::function<GatewayStatuses(const QString& collected)>;

// A copy of one record of SMessages and where it was.
struct PolledRecord {
    int index = -1;
    const TSMessage* identity = nullptr;  // compared only, never read by the worker
    TSMessage record;
};

struct PollJob {
    // Status 1, Date passed, of the active centre when it is the vendor service: from the last
    // record to the first.
    std::vector<PolledRecord> scheduled;
    // Status 0, of the active centre, Date inside the window.
    std::vector<PolledRecord> pending;
    TDateTime windowStart = 0;  // exclusive: the report's start date - 1 day
    TDateTime windowEnd = 0;    // exclusive: its end date + 1 day
    int centreId = 0;
    service::VendorCredentials vendor;  // the vendor's scripts; a gateway has its own in `gateway`
    QString proxy;
    QString serviceBase;
    service::Post post;
    GatewayUpdate gateway;
};

struct PollOutcome {
    int Cnt = 0;  // 1 done, 2 nothing to check, -1 failure (nothing is changed then)
    // Changed records: their new Status and Contacts lines.
    struct Change {
        int index = -1;
        const TSMessage* identity = nullptr;
        int Status = 0;
        QStringList contacts;
    };
    std::vector<Change> changes;
    // Records made for scheduled records that went out, in the order they are appended.
    std::vector<std::shared_ptr<TSMessage>> added;
    QString error;
};

// Main thread: the records the poll needs, for the report period BeginDate .. EndDate (dates),
// with `now` deciding which scheduled records are due. post and serviceBase stay for the
// caller to fill.
PollJob TakePollJob(const TSession& session, TDateTime BeginDate, TDateTime EndDate, TDateTime now);

// The worker.
PollOutcome RunPoll(PollJob job);

// The rule of ApplyStatuses on one record: every line whose value the answer knows with a
// final status takes that status. Returns how many lines changed.
int ApplyStatuses(TSMessage& record, const QHash<QString, QString>& answer);

// Main thread: applies the changes (records found again by identity) and appends the new
// records. The outcome code (outcome.Cnt) goes to the session's Cnt through the watched
// operation.
void ApplyPollOutcome(TSession& session, const PollOutcome& outcome);

}  // namespace messaging
