/*
 * Emulates the HTTP interfaces of three SMS providers in memory. Handle matches a request path
 * against each provider's base path and, under the mutex, calls that provider's handler with the
 * rest of the path. The handlers authenticate against accounts seeded by the constructor and
 * charge and record messages through Send. They answer status queries through StatusOf, whose
 * answer moves on with the injected clock. GatewayBaseUrl and UseGatewayLookalikes point the
 * program at these paths, and GiveDemoGatewayAccounts fills blank session logins with the demo
 * account.
 */
#include "sandbox/Gateways.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <cstdlib>

#include "model/TSession.h"
#include "model/TextRules.h"
#include "sandbox/WireText.h"

namespace sandbox {
namespace {

// Centre identifiers, compared with the ID of the session's SMS centres in
// GiveDemoGatewayAccounts.
constexpr int kAssistent = 1;
constexpr int kDevino = 3;
constexpr int kSmsc = 5;

// Fixed-point text: 250.0 gives 250.00, and with three decimals 500.456 stays 500.456.
QString Money(double v, int decimals = 2) { return QString::number(v, 'f', decimals); }

// Status words and numbers by the program's status code.
QString AssistentWord(QChar code) {
    switch (code.unicode()) {
        case '3':
            return QStringLiteral("Queued");
        case '2':
            return QStringLiteral("Sent");
        case '1':
            return QStringLiteral("Delivered");
        case '6':
            return QStringLiteral("Expired");
        case '5':
            return QStringLiteral("Rejected");
    }
    // Codes not listed above read as Failed.
    return QStringLiteral("Failed");
}

// The same codes as AssistentWord, in this provider's numbers; any other code gives the last
// value.
int DevinoState(QChar code) {
    switch (code.unicode()) {
        case '3':
            return -2;
        case '2':
            return -1;
        case '1':
            return 0;
        case '6':
            return 46;
        case '5':
            return 42;
    }
    return 10;  // undelivered
}

int SmscStatus(QChar code) {
    switch (code.unicode()) {
        case '3':
            return -1;
        case '2':
            return 0;
        case '1':
            return 1;
        case '6':
            return 3;
        case '5':
            return 23;
    }
    return 20;  // cannot be delivered
}

// The text is inserted as it stands, so it must hold no quote or backslash for the JSON to stay
// valid.
QString DevinoError(int code, const char* text) {
    return QStringLiteral("{\"Code\":%1,\"Desc\":\"%2\"}").arg(code).arg(QLatin1String(text));
}

}  // namespace

// Every trailing slash is removed before the provider's path is appended; an unknown centre gives
// an empty string.
QString GatewayBaseUrl(const QString& serviceBase, int centreId) {
    QString base = serviceBase;
    while (base.endsWith(u'/')) base.chop(1);
    switch (centreId) {
        case kAssistent:
            return base + QLatin1String(kSmsAssistentPath);
        case kDevino:
            return base + QLatin1String(kDevinoPath);
        case kSmsc:
            return base + QLatin1String(kSmscPath);
    }
    return {};
}

void UseGatewayLookalikes(const QString& serviceBase) {
    const struct {
        const char* variable;
        int centre;
    } gateways[] = {{"VESTREL_SMSASSISTENT_URL", kAssistent},
                    {"VESTREL_DEVINO_URL", kDevino},
                    {"VESTREL_SMSC_URL", kSmsc}};
    // setenv with overwrite 0 keeps any value already in the environment, so a URL set beforehand
    // wins over the lookalike.
    for (const auto& g : gateways)
        setenv(g.variable, GatewayBaseUrl(serviceBase, g.centre).toUtf8().constData(), 0);
}

int GiveDemoGatewayAccounts(TSession& session) {
    int given = 0;
    for (const auto& c : session.SMSCs) {
        // Null entries, other centres and centres with a non-blank login are left alone; a login
        // of only blanks counts as empty.
        if (!c || (c->ID != kAssistent && c->ID != kDevino && c->ID != kSmsc) ||
            !text::Trim(c->Login).isEmpty())
            continue;
        c->Login = kDemoGatewayLogin;
        c->Paswd = kDemoGatewayPassword;
        ++given;
    }
    return given;
}

Gateways::Gateways(VendorOptions options, Clock clock)
    : options_(std::move(options)), clock_(std::move(clock)) {
    // Without an injected clock, time is the wall clock in ms since the epoch. An injected clock
    // lets callers control when statuses change.
    if (!clock_) clock_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
    // Seeds one demo account per centre, each with a starting balance and a price per message
    // part.
    accounts_[kAssistent][kDemoGatewayLogin] = Account{kDemoGatewayPassword, 250.00, 0.05};
    accounts_[kDevino][kDemoGatewayLogin] = Account{kDemoGatewayPassword, 500.456, 0.35};
    accounts_[kSmsc][kDemoGatewayLogin] = Account{kDemoGatewayPassword, 1000.50, 1.75};
}

double Gateways::Balance(int centreId, const QString& login) {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.value(centreId).constFind(login);
    return it == accounts_.value(centreId).cend() ? -1 : it->balance;
}

std::optional<Gateways::Answer> Gateways::Handle(const QString& path, const Params& params) {
    struct Route {
        const char* base;
        Answer (Gateways::*handler)(const QString&, const Params&);
    };
    static const Route routes[] = {{kSmsAssistentPath, &Gateways::SmsAssistent},
                                   {kDevinoPath, &Gateways::Devino},
                                   {kSmscPath, &Gateways::Smsc}};
    for (const Route& r : routes) {
        // A path matches only with the slash after the base. For example, the base followed by
        // /credits/plain passes op credits/plain to the handler.
        const QString prefix = QLatin1String(r.base) + u'/';
        if (!path.startsWith(prefix)) continue;
        // The mutex is held only for the handler call, which reads and changes accounts, messages
        // and sessions.
        std::lock_guard lock(mutex_);
        Answer a = (this->*r.handler)(path.mid(prefix.size()), params);
        // A 404 from a handler means the operation is unknown, and the caller gets the same
        // nullopt as for an unmatched path.
        if (a.status == 404) return std::nullopt;
        return a;
    }
    return std::nullopt;
}

Gateways::Account* Gateways::Authenticate(int centre, const QString& login,
                                          const QString& password) {
    // operator[] adds an empty login table for an unknown centre, so the lookup then simply fails.
    auto& byLogin = accounts_[centre];
    const auto it = byLogin.find(login);
    if (it == byLogin.end() || it->password != password) return nullptr;
    return &it.value();
}

Gateways::Account* Gateways::Session(const QString& sessionId, QString* login) {
    const auto it = devinoSessions_.constFind(sessionId);
    // An empty session id is refused.
    if (sessionId.isEmpty() || it == devinoSessions_.cend()) return nullptr;
    *login = it.value();
    // login receives the session's login before the account is looked up.
    const auto acc = accounts_[kDevino].find(*login);
    return acc == accounts_[kDevino].end() ? nullptr : &acc.value();
}

qint64 Gateways::Send(int centre, const QString& login, Account& account, const QString& phone,
                      const QString& text, int* parts) {
    const QString clean = CleanPhone(phone);
    // Returns -1 for a phone that cleans to nothing or for a blank text; the -2 below means too
    // little money.
    if (clean.isEmpty() || text.trimmed().isEmpty()) return -1;
    *parts = SegmentCount(text);
    const double cost = account.price * *parts;
    // The 1e-9 slack absorbs double rounding: three parts at 0.05 cost 0.15000000000000002, which
    // must still pass against a balance of 0.15.
    if (account.balance + 1e-9 < cost) return -2;
    account.balance -= cost;
    const qint64 id = nextId_;
    // With nextId_ at 100 and three parts, this message takes 100, 101 and 102, and nextId_
    // becomes 103. Only 100 is recorded in messages_.
    nextId_ += *parts;  // one identifier per part, as the providers number them
    messages_.insert(id, Message{centre, login, clean, clock_(), FinalCodeFor(clean)});
    return id;
}

std::optional<QChar> Gateways::StatusOf(int centre, const QString& login, qint64 id) {
    const auto it = messages_.constFind(id);
    // A message sent by another centre or login is treated as missing.
    if (it == messages_.cend() || it->centre != centre || it->login != login) return std::nullopt;
    // The status comes from the message's final code and the ms elapsed since it was sent,
    // measured against the configured finalAfterMs.
    return StatusAt(it->finalCode, clock_() - it->sentAt, options_.finalAfterMs);
}

// SMS Assistent: plain answers; errors are negative numbers (-1 credentials, -2 funds,
// -3 recipient or text, -5 no such message).
Gateways::Answer Gateways::SmsAssistent(const QString& op, const Params& p) {
    const QString login = p.value(QStringLiteral("user"));
    // Credentials are checked before the operation is known; an unknown operation still gives 404.
    Account* account = Authenticate(kAssistent, login, p.value(QStringLiteral("password")));
    if (op == u"send_sms/plain") {
        if (!account) return {200, QStringLiteral("-1")};
        int parts = 0;
        const qint64 id = Send(kAssistent, login, *account, p.value(QStringLiteral("recipient")),
                               p.value(QStringLiteral("message")), &parts);
        if (id == -2) return {200, QStringLiteral("-2")};
        // Any other negative result from Send is answered as a recipient or text error.
        if (id < 0) return {200, QStringLiteral("-3")};
        return {200, QString::number(id)};
    }
    if (op == u"statuses/plain") {
        if (!account) return {200, QStringLiteral("-1")};
        // A non-numeric id reads as 0 through toLongLong.
        const auto code = StatusOf(kAssistent, login, p.value(QStringLiteral("id")).toLongLong());
        return {200, code ? AssistentWord(*code) : QStringLiteral("-5")};
    }
    if (op == u"credits/plain") {
        if (!account) return {200, QStringLiteral("-1")};
        return {200, Money(account->balance)};
    }
    return {404, {}};
}

// Devino's REST interface: JSON answers; a bad session or credentials get 401, a bad request
// 400, both with an error object.
Gateways::Answer Gateways::Devino(const QString& op, const Params& p) {
    if (op == u"User/SessionId") {
        const QString login = p.value(QStringLiteral("login"));
        if (!Authenticate(kDevino, login, p.value(QStringLiteral("password"))))
            return {401, DevinoError(1, "Invalid user login or password")};
        // The counter is padded to four digits, and the clock is written in hex, cut to its last
        // 12 digits and left-padded with zeros. Counter 7 and clock 255 give 0007 and
        // 0000000000ff.
        const QString id =
            QStringLiteral("5a1d0e3c-%1-4f00-9d5e-%2")
                .arg(nextSession_++, 4, 10, QLatin1Char('0'))
                .arg(QString::number(clock_(), 16).right(12).rightJustified(12, u'0'));
        devinoSessions_.insert(id, login);
        // The session id is answered as a JSON string.
        return {200, u'"' + id + u'"'};
    }
    QString login;
    // The session and its login are resolved once for all the remaining operations.
    Account* account = Session(p.value(QStringLiteral("sessionId")), &login);
    if (op == u"Sms/Send") {
        if (!account) return {401, DevinoError(2, "Invalid session")};
        int parts = 0;
        const qint64 id =
            Send(kDevino, login, *account, p.value(QStringLiteral("destinationAddress")),
                 p.value(QStringLiteral("data")), &parts);
        if (id == -2) return {400, DevinoError(5, "Not enough money")};
        if (id < 0) return {400, DevinoError(4, "Invalid destination address or data")};
        QStringList ids;
        // One quoted identifier per part: id 100 with two parts gives ["100","101"].
        for (int k = 0; k < parts; ++k) ids << u'"' + QString::number(id + k) + u'"';
        return {200, u'[' + ids.join(u',') + u']'};
    }
    if (op == u"Sms/State") {
        if (!account) return {401, DevinoError(2, "Invalid session")};
        const qint64 id = p.value(QStringLiteral("messageId")).toLongLong();
        const auto code = StatusOf(kDevino, login, id);
        if (!code) return {400, DevinoError(6, "Message not found")};
        // The time stamp is the current clock in UTC, not the sending time.
        const QString stamp = QDateTime::fromMSecsSinceEpoch(clock_(), Qt::UTC)
                                  .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        return {200, QStringLiteral("{\"State\":%1,\"TimeStampUtc\":\"%2\"}")
                         .arg(DevinoState(*code))
                         .arg(stamp)};
    }
    if (op == u"User/Balance") {
        if (!account) return {401, DevinoError(2, "Invalid session")};
        return {200, Money(account->balance, 3)};
    }
    return {404, {}};
}

// SMSC: fmt=1 answers are comma-separated numbers; errors "0,-N" (2 credentials, 3 funds,
// 7 phone); the plain balance answer names its error "ERROR = N (...)".
Gateways::Answer Gateways::Smsc(const QString& op, const Params& p) {
    const QString login = p.value(QStringLiteral("login"));
    Account* account = Authenticate(kSmsc, login, p.value(QStringLiteral("psw")));
    if (op == u"send.php") {
        if (!account) return {200, QStringLiteral("0,-2")};
        int parts = 0;
        const qint64 id = Send(kSmsc, login, *account, p.value(QStringLiteral("phones")),
                               p.value(QStringLiteral("mes")), &parts);
        if (id == -2) return {200, QStringLiteral("0,-3")};
        if (id < 0) return {200, QStringLiteral("0,-7")};
        QString a = QString::number(id) + u',' + QString::number(parts);
        // With cost=3, the answer also carries this message's cost and the balance after it. Two
        // parts at 1.75 from 1000.50 append 3.50 and 997.00.
        if (p.value(QStringLiteral("cost")) == u"3")
            a += u',' + Money(account->price * parts) + u',' + Money(account->balance);
        return {200, a};
    }
    if (op == u"status.php") {
        if (!account) return {200, QStringLiteral("0,-2")};
        // Only the first identifier of a comma-separated list is looked up: 17,18 asks for 17.
        const QString id = p.value(QStringLiteral("id")).section(u',', 0, 0);
        const auto code = StatusOf(kSmsc, login, id.toLongLong());
        if (!code) return {200, QStringLiteral("-3,0,0")};
        // The second field is the current clock in whole seconds.
        return {200, QStringLiteral("%1,%2,0").arg(SmscStatus(*code)).arg(clock_() / 1000)};
    }
    if (op == u"balance.php") {
        // A failed login gets this plain error text rather than the comma form.
        if (!account) return {200, QStringLiteral("ERROR = 2 (authorise error)")};
        return {200, Money(account->balance)};
    }
    return {404, {}};
}

}  // namespace sandbox
