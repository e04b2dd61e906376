#pragma once
// Sending a mailing: a snapshot of everything the send needs is taken on the main thread when
// the user confirms (SendJob), a worker turns it into requests and message records
// (RunSend -> SendOutcome), and the main thread puts the outcome into the session
// (ApplySendOutcome). The worker never sees the live session: the recipients are copies.
//
// One request per send time: the recipients that go now in one request, then each group of
// scheduled recipients (descending send-time text) in one request each. A group with nobody
// to send to makes no request. The first failed request ends the send as failed; records of
// earlier requests of the same send stay, since the service has accepted and charged them.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "messaging/MessageList.h"
#include "model/DateTime.h"
#include "model/TMailing.h"
#include "model/TSMessage.h"
#include "service/ServiceCall.h"

class TSession;

namespace messaging {

// What a gateway centre reports for one group: the recorded lines "phone=value" with their
// insert records. ok = false: the send failed.
struct GatewayPart {
    bool ok = false;
    QStringList lines;
    QStringList textInserts;
};
// Hands one group to the active gateway centre (text, send time D, status S, the mailing, the
// recipients). Runs on the worker.
using GatewaySend = std::function<GatewayPart(const QString& text, const QString& D, int S,
                                              const TMailing& mailing, const ContactList& group)>;

using service::IsGatewayCentre;

struct SendJob {
    // Text, Sign, Filters and copies of every recipient; a copy whose phone is blacklisted
    // anywhere in the session carries Status1 = 1, so it leaves `to` and the inserts.
    TMailing mailing;
    // Non-empty: a send now to just these (copies), without conditions.
    ContactList only;
    bool conditionsOn = false;
    QString signBoxText;                // becomes the mailing's Sign when it had none
    QString c1;                         // decimal text of the editor's hidden numeric field
    service::VendorCredentials vendor;  // the vendor centre's pair, after the default-login rule
    QString hid;
    QString proxy;
    QString serviceBase;  // "http://host:port"; scripts are under it
    int centreId = 0;     // the active SMS centre's ID
    int delta = 0;        // hours local time is ahead of service time
    service::Post post;   // the transport; empty: every request fails
    GatewaySend gateway;  // empty: a gateway centre fails
};

struct SendOutcome {
    // -2 failure; otherwise the number of lines recorded by the requests of the send (0 when
    // nothing was sent).
    int Cnt = 0;
    bool requested = false;                           // at least one request went to the service
    std::vector<std::shared_ptr<TSMessage>> records;  // in the order they were made
    // The day list asked after a send now whose answer had no lines.
    bool dayListAsked = false;
    TDateTime day = 0;
    ParsedMessageList dayList;
    QString signBoxText;
    QString error;  // what failed, for logs and tests
};

// Takes the snapshot on the main thread: applies the default-login rule to the session, puts
// the text to send (TextToSend), the mailing's Sign and c1 aside (tmText, tmSign, tmc1) and
// copies the recipients.
// post and serviceBase stay for the caller to fill (the transport is not this library's).
SendJob TakeSendJob(TSession& session, const TMailing& mailing, bool conditionsOn,
                    const QString& signBoxText, const QString& c1);
// The same for a send now to one recipient of the mailing.
SendJob TakeSingleSendJob(TSession& session, const TMailing& mailing, const TContact& recipient,
                          const QString& signBoxText, const QString& c1);

// The worker. Any thread; touches nothing but the job.
SendOutcome RunSend(const SendJob& job);

// Main thread: the day list is merged, the records appended to SMessages, the mailing (when
// still in the session) takes the signature box text when it has no Sign and a request was
// made. The outcome code (outcome.Cnt) goes to the session's Cnt through the watched
// operation.
void ApplySendOutcome(TSession& session, TMailing* mailing, const SendOutcome& outcome);

// Recipients that a send reaches: those with a phone blacklisted nowhere in the session and,
// with conditions on, let through by the mailing's conditions.
int SendableRecipientCount(const TSession& session, const TMailing& mailing,
                           bool conditionsOn = false);

// The recorded values of the send's lines in the order of its requests (at most Cnt of
// them; none for a failed send): what the result box walks and counts.
QStringList OutcomeValues(const SendOutcome& outcome);
// Of those, the successes (IsFailedValue).
int OutcomeSuccesses(const SendOutcome& outcome);

}  // namespace messaging
