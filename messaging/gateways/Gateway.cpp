#include "messaging/gateways/Gateway.h"

#include "messaging/Inserts.h"
#include "messaging/gateways/GatewayProtocol.h"
#include "messaging/webcall/WebRequest.h"
#include "model/TMailing.h"
#include "model/TextRules.h"

namespace gateways {
namespace {

QString SessionFor(const GatewayAccount& a, const Transport& t) {
    if (a.centreId != kDevino) return {};
    return a.sessionId.isEmpty() ? GetSessionID(a, t) : a.sessionId;
}

}  // namespace

Transport LibraryTransport() {
    return Transport{[](const QString& request, const QString& proxy, const QString& code) {
                         return webrequest::SendRequestA(request, proxy, code);
                     },
                     [](const QString& url, const QString& request, const QString& proxy) {
                         return webrequest::SendRequestSSL(url, request, proxy);
                     }};
}

QString GetSessionID(const GatewayAccount& a, const Transport& t) {
    if (!t.sendSsl) return {};
    return SessionIdFromAnswer(t.sendSsl(QString::fromLatin1(webrequest::kDevinoSessionUrl),
                                         BuildSessionIdRequest(a.login, a.password), a.proxy));
}

QList<GatewayMessage> MessagesFromLines(const QString& lines) {
    QList<GatewayMessage> out;
    for (const QString& line : text::SplitLines(lines)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        out.append({line.left(eq), line.mid(eq + 1)});
    }
    return out;
}

GatewaySendResult GatewaySend(const GatewayAccount& a, const QString& sign,
                              const QList<GatewayMessage>& messages, const Transport& t) {
    GatewaySendResult r;
    if (!IsGateway(a.centreId) || !t.sendA) return r;
    r.sessionId = SessionFor(a, t);
    const QString code = SendCode(a.centreId);
    for (const GatewayMessage& m : messages) {
        const QString answer = t.sendA(
            BuildSendRequest(a.centreId, a.login, a.password, r.sessionId, m.phone, m.text, sign),
            a.proxy, code);
        r.lines << m.phone + u'=' + SendAnswerValue(a.centreId, answer);
    }
    r.Cnt = r.lines.isEmpty() ? -2 : static_cast<int>(r.lines.size());
    return r;
}

GatewayStatusResult GatewayStatuses(const GatewayAccount& a, const QString& pending,
                                    const Transport& t) {
    GatewayStatusResult r;
    if (!IsGateway(a.centreId) || !t.sendA) return r;
    const QStringList items = text::SplitDelimited(pending, u';');
    bool asked = false;
    const QString code = StatusCode(a.centreId);
    for (const QString& item : items) {
        const qsizetype eq = item.indexOf(u'=');
        if (eq < 0) continue;
        const QString phone = item.left(eq);
        const QString value = item.mid(eq + 1);
        if (value.isEmpty()) continue;
        if (!asked) {
            r.sessionId = SessionFor(a, t);
            asked = true;
        }
        const QString answer =
            t.sendA(BuildStatusRequest(a.centreId, a.login, a.password, r.sessionId, phone, value),
                    a.proxy, code);
        const QString status = answer.isEmpty() ? QString() : MapStatus(a.centreId, answer);
        if (status.isEmpty()) continue;  // no answer or an error code: the value stays as it is
        r.statuses.insert(value, status);
    }
    r.ok = !asked || !r.statuses.isEmpty();
    return r;
}

GatewayBalanceResult GatewayBalance(const GatewayAccount& a, const Transport& t) {
    GatewayBalanceResult r;
    if (!IsGateway(a.centreId)) {
        r.outcome = -2;
        return r;
    }
    if (text::Trim(a.login).isEmpty() || text::Trim(a.password).isEmpty()) return r;
    if (!t.sendA) {
        r.outcome = -3;
        return r;
    }
    if (a.centreId == kDevino) r.sessionId = GetSessionID(a, t);
    const BalanceValue v = ReadBalanceAnswer(
        a.centreId, t.sendA(BuildBalanceRequest(a.centreId, a.login, a.password, r.sessionId),
                            a.proxy, BalanceCode(a.centreId)));
    r.outcome = v.outcome;
    if (v.outcome == 1) r.balance = v.balance;
    return r;
}

messaging::GatewaySend MakeSendHook(GatewayAccount account, Transport transport) {
    return [account, transport](const QString& text, const QString& /*D*/, int /*S*/,
                                const TMailing& mailing,
                                const ContactList& group) -> messaging::GatewayPart {
        ContactList eligible;
        QHash<QString, const TContact*> byPhone;
        for (const ContactPtr& c : group) {
            if (!c || c->Status1 == 1 || text::Trim(c->Phon).isEmpty()) continue;
            eligible.push_back(c);
            QString p = c->Phon;
            p.remove(u'+');
            if (!byPhone.contains(p)) byPhone.insert(p, c.get());
        }
        int smsCount = 0, smsSize = 0;
        const QString lines =
            messaging::GetMesWithInserts(text, &mailing, eligible, smsCount, smsSize);
        const GatewaySendResult sent =
            GatewaySend(account, mailing.Sign, MessagesFromLines(lines), transport);
        messaging::GatewayPart part;
        part.ok = sent.Cnt > 0;
        part.lines = sent.lines;
        const messaging::InsertRecordMaker inserts(text);
        for (const QString& line : sent.lines)
            part.textInserts << inserts.For(byPhone.value(line.section(u'=', 0, 0), nullptr));
        return part;
    };
}

messaging::GatewayUpdate MakeStatusHook(GatewayAccount account, Transport transport) {
    return [account, transport](const QString& collected) {
        const GatewayStatusResult r = GatewayStatuses(account, collected, transport);
        messaging::GatewayStatuses out;
        out.ok = r.ok;
        out.statuses = r.statuses;
        return out;
    };
}

}  // namespace gateways
