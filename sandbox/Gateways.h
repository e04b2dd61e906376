#pragma once
// Look-alikes of the three SMS gateways the program can send through, answering in each
// provider's own format, so that demo mode and tests can use every centre. They live under
// their own paths of the sandbox service, apart from the vendor scripts:
//
//   SMS Assistent  BASE/sms-assistent/api/v1   send_sms/plain, statuses/plain, credits/plain
//   Devino         BASE/devino/rest            User/SessionId, Sms/Send, Sms/State, User/Balance
//   SMSC           BASE/smsc/sys               send.php, status.php, balance.php
//
// The program reaches them by setting VESTREL_SMSASSISTENT_URL, VESTREL_DEVINO_URL and
// VESTREL_SMSC_URL to these bases (GatewayBaseUrl).
//
// Accounts (demo credentials, one per gateway):
//   SMS Assistent  user "demo", password "demo", balance 250.00 (0.05 per SMS part)
//   Devino         login "demo", password "demo", balance 500.456 (0.35 per SMS part)
//   SMSC           login "demo", password "demo", balance 1000.50 (1.75 per SMS part)
// Kept in memory: balances and messages start afresh with each service.
//
// Delivery follows the vendor's model (WireText.h): the last two digits of the phone fix the
// final state, reached after VendorOptions::finalAfterMs; each provider names the states its
// own way (SMS Assistent words, Devino State numbers, SMSC status numbers).
//
// Thread-safe: every Handle() runs under one mutex.
#include <QHash>
#include <QString>

#include <mutex>
#include <optional>

#include "sandbox/Params.h"
#include "sandbox/Vendor.h"

class TSession;

namespace sandbox {

inline constexpr const char* kSmsAssistentPath = "/sms-assistent/api/v1";
inline constexpr const char* kDevinoPath = "/devino/rest";
inline constexpr const char* kSmscPath = "/smsc/sys";

// The base URL of a gateway's look-alike on a service at `serviceBase` ("http://127.0.0.1:P")
// for centre ID 1, 3 or 5; empty for any other ID.
QString GatewayBaseUrl(const QString& serviceBase, int centreId);

inline const QString kDemoGatewayLogin = QStringLiteral("demo");
inline const QString kDemoGatewayPassword = QStringLiteral("demo");

// Demo mode: points VESTREL_SMSASSISTENT_URL, VESTREL_DEVINO_URL and VESTREL_SMSC_URL at the
// look-alikes of the service at `serviceBase`, leaving alone a variable that is already set.
// Every gateway request reads the environment, so call it at start-up, before any request
// thread runs.
void UseGatewayLookalikes(const QString& serviceBase);
// Demo mode: the gateway centres (1, 3, 5) of `session` that have no login yet get the demo
// account, so that choosing one works at once. Returns how many were given one. Main thread.
int GiveDemoGatewayAccounts(TSession& session);

class Gateways {
public:
    struct Answer {
        int status = 200;  // HTTP status; Devino answers 401 to a bad session
        QString body;
    };

    explicit Gateways(VendorOptions options = {}, Clock clock = {});

    // The answer to a request for `path` (everything after the host, e.g.
    // "/smsc/sys/send.php"); nothing for a path no gateway has.
    std::optional<Answer> Handle(const QString& path, const Params& params);

    // A gateway account's balance (centre 1, 3 or 5), or -1 when there is none.
    double Balance(int centreId, const QString& login);

private:
    struct Account {
        QString password;
        double balance = 0;
        double price = 0;  // per SMS part
    };
    struct Message {
        int centre = 0;
        QString login;
        QString phone;
        qint64 sentAt = 0;
        QChar finalCode;
    };

    Account* Authenticate(int centre, const QString& login, const QString& password);
    // The account of a Devino session, or nullptr.
    Account* Session(const QString& sessionId, QString* login);
    // Charges `text` to `phone`: the new message's id, or an error: -1 bad phone, -2 funds.
    qint64 Send(int centre, const QString& login, Account& account, const QString& phone,
                const QString& text, int* parts);
    // The program's status code of a message now, or nothing for an unknown id / owner.
    std::optional<QChar> StatusOf(int centre, const QString& login, qint64 id);

    Answer SmsAssistent(const QString& op, const Params& p);
    Answer Devino(const QString& op, const Params& p);
    Answer Smsc(const QString& op, const Params& p);

    VendorOptions options_;
    Clock clock_;
    std::mutex mutex_;
    QHash<int, QHash<QString, Account>> accounts_;  // centre -> login -> account
    QHash<QString, QString> devinoSessions_;        // session id -> login
    QHash<qint64, Message> messages_;
    qint64 nextId_ = 2200001;
    int nextSession_ = 1;
};

}  // namespace sandbox
