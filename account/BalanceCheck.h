#pragma once
// The balance and account check of the active SMS centre as three steps: a job taken from the
// session on the main thread, a worker that makes the requests and returns what came back,
// and the main thread applying it. A result the window no longer waits for (the check gave up)
// is simply not applied, so the session keeps its previous account data.
//
// Order of the requests: the support request states first (whatever the centre); then, for the
// vendor service, the account answer and the invoices and acts; for a gateway, its balance
// (Devino asks for a new session identifier first).
//
// Requests to the vendor service always carry the vendor centre's (ID 0) own login and
// password, also while a gateway is active: a gateway's password never goes to the vendor.
#include <QHash>
#include <QString>

#include "account/AccountAnswers.h"
#include "messaging/Send.h"
#include "messaging/gateways/Gateway.h"

class LineList;
class TSession;

namespace account {

struct BalanceJob {
    int centreId = 0;  // the active centre's ID
    QString hid;
    QString ver;
    service::VendorCredentials vendor;  // the vendor centre's pair
    QString ticketIds;                  // OpenTicketIds(); empty: no ticket request
    gateways::GatewayAccount gateway;   // the active gateway's account (gateway centres only)
    QString proxy;
    QString serviceBase;
    service::Post post;  // the vendor service's and the gateways' transport
};

struct BalanceOutcome {
    // The balance result flag: 1 done, -1 the vendor gave no answer, -3 no marker or no
    // gateway answer, -2 an error; 0 when a gateway centre has a blank login or password.
    int flag = 0;
    bool ticketsAsked = false;
    QHash<QString, TicketState> tickets;
    bool accountAsked = false;
    AccountData account;
    bool invoicesAsked = false;
    InvoiceAnswer invoices;
    bool gatewayAsked = false;
    gateways::GatewayBalanceResult gatewayBalance;
};

// Main thread. The active centre is the first of SMSCs when none is active.
BalanceJob TakeBalanceJob(const TSession& session, const QString& hid);

// The worker: any thread, touches nothing but the job. `now` dates an invoice whose date
// cannot be read.
BalanceOutcome RunBalanceCheck(const BalanceJob& job, TDateTime now);

// Main thread: ticket states, then (unless a gateway lacked credentials) the acts emptied,
// Status 0, and the account data, invoices and acts, or the gateway's balance and Devino's
// session identifier. Failures set Balance "0" and Status -1 as the account answer's do.
void ApplyBalanceOutcome(TSession& session, LineList& notices, const BalanceOutcome& outcome);

}  // namespace account
