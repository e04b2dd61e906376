/*
 * Runs the gateway requests for one account through the caller's post. GatewaySend makes one
 * request per message, GatewayStatuses one per pending item and GatewayBalance a single one, each
 * building its text with the protocol helpers. Devino needs a session identifier first, taken from
 * the account or asked for once per call. MakeSendHook and MakeStatusHook capture the account and
 * post by value and adapt these calls to the job hooks.
 */
#include "messaging/gateways/Gateway.h"

#include "messaging/Inserts.h"
#include "messaging/gateways/GatewayProtocol.h"
#include "messaging/webcall/WebRequest.h"
#include "model/TMailing.h"
#include "model/TextRules.h"

namespace gateways {
namespace {

QString SessionFor(const GatewayAccount& a, const service::Post& post) {
    // Only Devino uses a session identifier, so other centres get an empty one. An empty stored
    // identifier costs one extra request before the first real one.
    if (a.centreId != kDevino) return {};
    return a.sessionId.isEmpty() ? GetSessionID(a, post) : a.sessionId;
}

service::CentreAccount AccountOf(const GatewayAccount& a) {
    return {a.centreId, a.login, a.password};
}

// The gateway's answer to `request` for the operation `code`; "" when none came.
QString Ask(const GatewayAccount& a, const service::Post& post, const QString& code,
            const QString& request) {
    // Only the answer text is kept; no answer arrives here as empty text, which SendAnswerValue
    // turns into "0" and GatewayStatuses skips.
    return post(service::ServiceCall::Gateway(AccountOf(a), code, request, a.proxy)).text;
}

}  // namespace

QString GetSessionID(const GatewayAccount& a, const service::Post& post) {
    // With no post, no request is made and the identifier is empty.
    if (!post) return {};
    return SessionIdFromAnswer(
        post(service::ServiceCall::Secure(AccountOf(a),
                                          QString::fromLatin1(webrequest::kDevinoSessionUrl),
                                          BuildSessionIdRequest(a.login, a.password), a.proxy))
            .text);
}

QList<GatewayMessage> MessagesFromLines(const QString& lines) {
    QList<GatewayMessage> out;
    for (const QString& line : text::SplitLines(lines)) {
        text::NameValue nv = text::SplitNameValue(line);
        // Lines with an empty name produce no message, so blank lines are dropped.
        if (nv.name.isEmpty()) continue;
        out.append({std::move(nv.name), std::move(nv.value)});
    }
    return out;
}

GatewaySendResult GatewaySend(const GatewayAccount& a, const QString& sign,
                              const QList<GatewayMessage>& messages, const service::Post& post) {
    GatewaySendResult r;
    // A centre that is not a gateway, or a missing post, gives the default result: Cnt -2 and no
    // lines.
    if (!IsGateway(a.centreId) || !post) return r;
    r.sessionId = SessionFor(a, post);
    const QString code = SendCode(a.centreId);
    for (const GatewayMessage& m : messages) {
        const QString answer = Ask(
            a, post, code,
            BuildSendRequest(a.centreId, a.login, a.password, r.sessionId, m.phone, m.text, sign));
        // Every message adds exactly one line, even when its send failed ("123=0"), so the lines
        // stay in step with the messages.
        r.lines << m.phone + u'=' + SendAnswerValue(a.centreId, answer);
    }
    // Because each message adds a line, Cnt is -2 only for an empty message list; otherwise it
    // equals the number of messages.
    r.Cnt = r.lines.isEmpty() ? -2 : static_cast<int>(r.lines.size());
    return r;
}

GatewayStatusResult GatewayStatuses(const GatewayAccount& a, const QString& pending,
                                    const service::Post& post) {
    GatewayStatusResult r;
    if (!IsGateway(a.centreId) || !post) return r;
    const QStringList items = text::SplitDelimited(pending, u';');
    bool asked = false;
    const QString code = StatusCode(a.centreId);
    for (const QString& item : items) {
        const qsizetype eq = item.indexOf(u'=');
        // Items without "=", or with an empty value, are skipped without a request. The session
        // identifier is asked for only once the first item worth asking appears, so such a list
        // makes no request at all.
        if (eq < 0) continue;
        const QString phone = item.left(eq);
        const QString value = item.mid(eq + 1);
        if (value.isEmpty()) continue;
        if (!asked) {
            r.sessionId = SessionFor(a, post);
            asked = true;
        }
        const QString answer =
            Ask(a, post, code,
                BuildStatusRequest(a.centreId, a.login, a.password, r.sessionId, phone, value));
        const QString status = answer.isEmpty() ? QString() : MapStatus(a.centreId, answer);
        if (status.isEmpty()) continue;  // no answer or an error code: the value stays as it is
        r.statuses.insert(value, status);
    }
    // Example: three items asked and every answer empty or an error gives ok false; a list with
    // nothing to ask gives ok true.
    r.ok = !asked || !r.statuses.isEmpty();
    return r;
}

GatewayBalanceResult GatewayBalance(const GatewayAccount& a, const service::Post& post) {
    GatewayBalanceResult r;
    // The checks run in order: a non-gateway centre gives -2, blank credentials leave outcome 0
    // and "--", and a missing post gives -3.
    if (!IsGateway(a.centreId)) {
        r.outcome = -2;
        return r;
    }
    if (text::Trim(a.login).isEmpty() || text::Trim(a.password).isEmpty()) return r;
    if (!post) {
        r.outcome = -3;
        return r;
    }
    // Devino asks for a fresh identifier before every balance request and ignores the account's
    // stored one.
    if (a.centreId == kDevino) r.sessionId = GetSessionID(a, post);
    const BalanceValue v = ReadBalanceAnswer(
        a.centreId, Ask(a, post, BalanceCode(a.centreId),
                        BuildBalanceRequest(a.centreId, a.login, a.password, r.sessionId)));
    r.outcome = v.outcome;
    // On any outcome other than 1 the balance stays "--".
    if (v.outcome == 1) r.balance = v.balance;
    return r;
}

messaging::GatewaySend MakeSendHook(GatewayAccount account, service::Post post) {
    // The D and S arguments are ignored. Recipients that are null, have Status1 1 or have a blank
    // phone are left out of both eligible and byPhone.
    return [account, post](const QString& text, const QString& /*D*/, int /*S*/,
                           const TMailing& mailing,
                           const ContactList& group) -> messaging::GatewayPart {
        ContactList eligible;
        QHash<QString, const TContact*> byPhone;
        for (const ContactPtr& c : group) {
            if (!c || c->Status1 == 1 || text::Trim(c->Phon).isEmpty()) continue;
            eligible.push_back(c);
            QString p = c->Phon;
            p.remove(u'+');
            // The key drops "+", and the first contact with a given phone wins, so duplicates all
            // resolve to that contact.
            if (!byPhone.contains(p)) byPhone.insert(p, c.get());
        }
        int smsCount = 0, smsSize = 0;
        const QString lines =
            messaging::GetMesWithInserts(text, &mailing, eligible, smsCount, smsSize);
        const GatewaySendResult sent =
            GatewaySend(account, mailing.Sign, MessagesFromLines(lines), post);
        messaging::GatewayPart part;
        // Failed sends still produce "0" lines, so ok means only that some line came back, not
        // that a message was accepted.
        part.ok = sent.Cnt > 0;
        part.lines = sent.lines;
        const messaging::InsertRecordMaker inserts(text);
        for (const QString& line : sent.lines)
            part.textInserts << inserts.For(byPhone.value(line.section(u'=', 0, 0), nullptr));
        return part;
    };
}

messaging::GatewayUpdate MakeStatusHook(GatewayAccount account, service::Post post) {
    return [account, post](const QString& collected) {
        // Only ok and statuses are passed on; the session identifier used is dropped.
        const GatewayStatusResult r = GatewayStatuses(account, collected, post);
        messaging::GatewayStatuses out;
        out.ok = r.ok;
        out.statuses = r.statuses;
        return out;
    };
}

}  // namespace gateways
