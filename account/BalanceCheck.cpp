/*
 * Runs the account check in three steps: TakeBalanceJob copies what the requests need out of the
 * session on the main thread, RunBalanceCheck makes the requests on any thread using only that
 * copy, and ApplyBalanceOutcome writes the answers back on the main thread. The outcome's "asked"
 * flags tell the apply step which parts were requested, so parts never asked leave the session as
 * it was. Ticket states are asked first; then either the gateway balance or the vendor account
 * answer, followed by invoices only when the account answer was fully read.
 */
#include "account/BalanceCheck.h"

#include "messaging/VendorRequests.h"
#include "messaging/gateways/GatewayProtocol.h"
#include "model/LineList.h"
#include "model/TSession.h"

namespace account {
namespace {

QString Ask(const BalanceJob& job, const char16_t* script,
            const service::VendorCredentials& credentials, const QString& request) {
    // Without a transport no request is made; the empty text parses as no answer (kNoAnswer for
    // the account, no ticket states).
    if (!job.post) return {};
    return job
        .post(
            service::ServiceCall::Vendor(job.serviceBase, script, credentials, request, job.proxy))
        .text;
}

}  // namespace

BalanceJob TakeBalanceJob(const TSession& s, const QString& hid) {
    BalanceJob job;
    const TSMSCenter* active = s.ActiveSMSC;
    // With no active centre the first listed one is checked; with no centres the ID is 0, the
    // vendor.
    if (!active && !s.SMSCs.empty()) active = s.SMSCs.front().get();
    job.centreId = active ? active->ID : 0;
    job.hid = hid;
    job.ver = s.Ver;
    // serviceBase and post are not set here and stay at their defaults.
    job.vendor = service::VendorCredentials::Of(s);
    if (gateways::IsGateway(job.centreId))
        job.gateway =
            gateways::GatewayAccount{job.centreId, s.Login, s.Pswd, s.ID, s.GetProxyAsString()};
    job.ticketIds = OpenTicketIds(s);
    job.proxy = s.GetProxyAsString();
    return job;
}

BalanceOutcome RunBalanceCheck(const BalanceJob& job, TDateTime now) {
    BalanceOutcome out;
    if (!job.ticketIds.isEmpty()) {
        out.ticketsAsked = true;
        out.tickets =
            ParseTicketAnswer(Ask(job, service::script::kCheckTickets, job.vendor,
                                  BuildTicketRequest(job.hid, job.vendor, job.ticketIds)));
    }
    if (gateways::IsGateway(job.centreId)) {
        out.gatewayAsked = true;
        // For a gateway the vendor account and invoices are never asked; the gateway's outcome
        // becomes the flag.
        out.gatewayBalance = gateways::GatewayBalance(job.gateway, job.post);
        out.flag = out.gatewayBalance.outcome;
        return out;
    }
    out.accountAsked = true;
    const QString answer = Ask(job, service::script::kRegister, job.vendor,
                               BuildAccountRequest(job.hid, job.vendor, job.ver));
    out.account = ParseAccountAnswer(answer);
    out.flag = out.account.outcome;
    // Invoices are asked only after a fully read account answer.
    if (out.flag != kCheckDone) return out;
    out.invoicesAsked = true;
    // The invoice request carries the pair the account answer returned, and the account answer
    // itself as "invoices".
    const service::VendorCredentials answered =
        job.vendor.AsAnswered(out.account.Login, out.account.Pswd);
    out.invoices = ParseInvoiceAnswer(Ask(job, service::script::kCheckInvoices, answered,
                                          BuildInvoiceRequest(job.hid, answered, answer)),
                                      now);
    // A broken invoice answer turns the whole check into kError even though the account data was
    // read.
    if (out.invoices.error) out.flag = kError;
    return out;
}

void ApplyBalanceOutcome(TSession& s, LineList& notices, const BalanceOutcome& o) {
    // Ticket states are applied first, even when the gateway part then returns with nothing done.
    if (o.ticketsAsked) ApplyTicketStates(s, o.tickets);
    if (o.gatewayAsked) {
        if (o.gatewayBalance.outcome == 0) return;  // blank credentials: nothing was asked
        s.Acts.Clear();
        s.Status = 0;
        if (!o.gatewayBalance.sessionId.isEmpty()) s.ID = o.gatewayBalance.sessionId;
        if (o.gatewayBalance.outcome == kCheckDone) {
            s.Balance = o.gatewayBalance.balance;
        } else if (o.gatewayBalance.outcome == kError) {
            s.Balance = QStringLiteral("0");
            s.Status = -1;
        }
        return;
    }
    if (!o.accountAsked) return;
    TSMSCenter* vendor = nullptr;
    // The vendor centre is looked up by ID 0 and may be absent, in which case only the session is
    // updated.
    const int i = s.IndexOfSMSc(0);
    if (i >= 0) vendor = s.SMSCs[static_cast<std::size_t>(i)].get();
    ApplyAccountData(s, vendor, notices, o.account);
    if (o.invoicesAsked) ApplyInvoiceAnswer(s, o.invoices);
}

}  // namespace account
