#pragma once
// Sending, status and balance requests to an SMS gateway, for worker threads: a value of the
// account in, a value out, no session access. The main thread records what comes back
// (message records, statuses, TSession.ID, the balance).
//
// Requests are gateway calls (service::ServiceCall::Gateway with the operation code, Secure for
// Devino's session identifier) posted through the post the caller hands (service::PostCall,
// which goes through webcallx; a fake in tests).
// Thread-safe: every call works on its arguments only.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "messaging/Send.h"
#include "messaging/StatusPoll.h"

namespace gateways {

// A gateway account as the job was made: the centre's ID, its credentials and the proxy text.
struct GatewayAccount {
    int centreId = 0;
    QString login;
    QString password;
    QString sessionId;  // Devino: TSession.ID; asked for first when empty
    QString proxy;      // TSession::GetProxyAsString()
};

// Devino's session identifier (GetSessionID); empty on any failure.
QString GetSessionID(const GatewayAccount& account, const service::Post& post);

// One recipient's SMS: phone without "+", the text with its inserts resolved.
struct GatewayMessage {
    QString phone;
    QString text;
};
// The lines of GetMesWithInserts ("phone=text" each) as messages; blank lines skipped.
QList<GatewayMessage> MessagesFromLines(const QString& lines);

struct GatewaySendResult {
    int Cnt = -2;       // the number of lines, or -2 when there is none
    QStringList lines;  // "phone=value", one per message in order; "0" when no answer came
    QString sessionId;  // Devino: the identifier used
};
// SendSMS: one request per message, with the mailing's signature `sign`.
GatewaySendResult GatewaySend(const GatewayAccount& account, const QString& sign,
                              const QList<GatewayMessage>& messages, const service::Post& post);

struct GatewayStatusResult {
    bool ok = false;                   // at least one answer came back (or nothing to ask)
    QHash<QString, QString> statuses;  // stored value -> status code
    QString sessionId;
};
// UpdateStatuses: `pending` holds items "phone=value", each ended by ";".
GatewayStatusResult GatewayStatuses(const GatewayAccount& account, const QString& pending,
                                    const service::Post& post);

struct GatewayBalanceResult {
    // 1 done, -3 no answer or a refusal (wrong login or password), -2 an answer that is no
    // number; 0 when the login or password is blank
    // (no request is made, the balance shows "--" and no outcome follows).
    int outcome = 0;
    QString balance = QStringLiteral("--");
    QString sessionId;  // Devino: asked for before every balance request
};
GatewayBalanceResult GatewayBalance(const GatewayAccount& account, const service::Post& post);

// The hooks the send and status jobs call on their worker. The send hook resolves each
// recipient's text (GetMesWithInserts), skips recipients without a phone or on the blacklist,
// and returns the lines with their insert records.
messaging::GatewaySend MakeSendHook(GatewayAccount account, service::Post post);
messaging::GatewayUpdate MakeStatusHook(GatewayAccount account, service::Post post);

}  // namespace gateways
