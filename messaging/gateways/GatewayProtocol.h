#pragma once
// The three SMS gateways' request texts and answers: SMS Assistent (centre ID 1), Devino
// Telecom (ID 3) and SMSC (ID 5). Requests are "name=value" lines joined with CR LF, handed
// to webcallx's SendRequestA with an operation code; some lines carry several parameters
// joined with "&" (the library splits them). Pure functions; any text in, a value out.
#include <QString>

namespace gateways {

inline constexpr int kSmsAssistent = 1;
inline constexpr int kDevino = 3;
inline constexpr int kSmsc = 5;

// 1, 3 and 5 are gateways; 0 is the vendor service, anything else no centre of ours.
bool IsGateway(int centreId);

// "s" + ID (send), "u" + ID (statuses), "b" + ID (balance).
QString SendCode(int centreId);
QString StatusCode(int centreId);
QString BalanceCode(int centreId);

// One SMS to one phone (without "+"). Devino sends with its session identifier instead of
// the login and password. Empty for a centre that is not a gateway.
QString BuildSendRequest(int centreId, const QString& login, const QString& password,
                         const QString& sessionId, const QString& phone, const QString& text,
                         const QString& sign);
// The value recorded for a recipient: Devino's answer without double quotes, "[" and "]",
// trimmed (["123456"] -> 123456); the others' answers as they came; an empty answer or an
// error code (IsErrorAnswer) "0".
QString SendAnswerValue(int centreId, const QString& answer);

// The status of one recorded value (phone without "+" for SMSC). Devino asks for the first
// part of the value split at "," (a long message has one identifier per part).
QString BuildStatusRequest(int centreId, const QString& login, const QString& password,
                           const QString& sessionId, const QString& phone,
                           const QString& storedValue);
// A gateway's own error code where a status or a balance was asked (a refused login or
// password, an unknown message): SMS Assistent answers a negative whole number ("-1"), SMSC
// "0,-N" to its fmt=1 requests and "ERROR = N (...)" to the balance. Devino's errors come as
// failed exchanges (no answer).
bool IsErrorAnswer(int centreId, const QString& answer);

// Provider answer -> one-character status code (DeliveryStatus.h); "0" for anything the map
// does not know, "" for an error answer (no status: the stored value stays).
//   SMS Assistent: the whole answer, trimmed, as a status word (letter case ignored).
//   Devino: ":" read as "=", split at ","; the value of the first part (State:46,... -> 46).
//   SMSC: the first comma-separated number of the answer (its fmt=1 answers are
//   "status,time,error"; a bare status reads the same).
QString MapStatus(int centreId, const QString& answer);

QString BuildBalanceRequest(int centreId, const QString& login, const QString& password,
                            const QString& sessionId);
// The balance answer as the program shows it.
struct BalanceValue {
    int outcome = 0;  // 1 read, -3 no answer or an error answer (a refused login), -2 no number
    QString balance;  // "." written "," (Devino's rounded to two decimals); empty unless read
};
BalanceValue ReadBalanceAnswer(int centreId, const QString& answer);

// Devino's session identifier: request lines for SendRequestSSL and the answer without double
// quotes, trimmed.
QString BuildSessionIdRequest(const QString& login, const QString& password);
QString SessionIdFromAnswer(const QString& answer);
// The path under Devino's REST base that SendRequestSSL is given.
inline constexpr const char* kDevinoSessionPath = "/User/SessionId";

}  // namespace gateways
