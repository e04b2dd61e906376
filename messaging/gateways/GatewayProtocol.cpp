/*
 * Holds each gateway provider's wire format. It builds the request bodies for send, status,
 * balance and Devino's session identifier, supplies the operation codes, and reads each provider's
 * answer into a message value, a status code or a balance. IsErrorAnswer is the shared check:
 * failing send answers become "0", failing status answers give no status, failing balance answers
 * give -3. Every builder returns empty text for a centre that is not a gateway.
 */
#include "messaging/gateways/GatewayProtocol.h"

#include <QHash>

#include <cmath>

#include "messaging/VendorRequests.h"
#include "model/Numbers.h"
#include "model/TextRules.h"

namespace gateways {
namespace {

using messaging::JoinRequest;

QString Code(char kind, int centreId) {
    // The kind letter followed by the ID's digits, so 's' with ID 12 would give "s12"; any ID
    // IsGateway rejects gets an empty code.
    return IsGateway(centreId) ? QLatin1Char(kind) + QString::number(centreId) : QString();
}

// Status words and numbers of each provider -> status code. Keys of SMS Assistent are kept
// in lower case: its words are looked up ignoring letter case.
const QHash<QString, QString>& StatusMap(int centreId) {
    // These function-local statics are built once, on first use. A key missing from a map falls
    // back to "0" in MapStatus.
    static const QHash<QString, QString> assistent = {
        {"queued", "2"},   {"sent", "2"},    {"delivered", "1"}, {"expired", "6"},
        {"rejected", "5"}, {"unknown", "4"}, {"failed", "0"},
    };
    static const QHash<QString, QString> devino = {
        {"-2", "2"}, {"-1", "2"}, {"0", "1"},  {"46", "6"},
        {"42", "5"}, {"69", "5"}, {"99", "4"}, {"255", "-1"},
    };
    static const QHash<QString, QString> smsc = {
        {"-3", "0"}, {"-1", "2"}, {"0", "2"},  {"1", "1"},  {"2", "1"},  {"3", "6"},
        {"20", "0"}, {"22", "0"}, {"23", "5"}, {"24", "5"}, {"25", "0"},
    };
    static const QHash<QString, QString> none;
    switch (centreId) {
        case kSmsAssistent:
            return assistent;
        case kDevino:
            return devino;
        case kSmsc:
            return smsc;
    }
    return none;
}

}  // namespace

bool IsGateway(int id) { return id == kSmsAssistent || id == kDevino || id == kSmsc; }

namespace {

bool NegativeWholeNumber(const QString& text) {
    bool ok = false;
    // The text needs a leading '-' and must parse as a whole number below zero: "-5" passes, while
    // "-0" (it parses to 0) and "-1.5" (not whole) fail.
    return text.startsWith(u'-') && text.toLongLong(&ok) < 0 && ok;
}

// A number as the gateways write a balance: "." (or ",") as decimal point.
bool ReadNumber(const QString& text, double* out) {
    bool ok = false;
    *out = QString(text).replace(u',', u'.').toDouble(&ok);
    return ok && std::isfinite(*out);
}

}  // namespace

bool IsErrorAnswer(int centreId, const QString& answer) {
    const QString a = text::Trim(answer);
    // Devino answers and those of other centres are never errors here. SMSC counts an "ERROR"
    // prefix, or exactly two comma parts "0,-N": "0,-3" is an error, "0,5" is not.
    switch (centreId) {
        case kSmsAssistent:
            return NegativeWholeNumber(a);
        case kSmsc: {
            if (a.startsWith(QLatin1String("ERROR"))) return true;
            const QStringList parts = a.split(u',');
            return parts.size() == 2 && parts[0] == u"0" && NegativeWholeNumber(parts[1]);
        }
    }
    return false;
}

QString SendCode(int centreId) { return Code('s', centreId); }
QString StatusCode(int centreId) { return Code('u', centreId); }
QString BalanceCode(int centreId) { return Code('b', centreId); }

QString BuildSendRequest(int centreId, const QString& login, const QString& password,
                         const QString& sessionId, const QString& phone, const QString& text,
                         const QString& sign) {
    switch (centreId) {
        case kSmsAssistent:
            return JoinRequest({{QStringLiteral("user"), login},
                                {QStringLiteral("password"), password},
                                {QStringLiteral("recipient"), phone},
                                {QStringLiteral("message"), text},
                                {QStringLiteral("sender"), sign}});
        case kDevino:
            return JoinRequest({{QStringLiteral("sessionId"), sessionId},
                                {QStringLiteral("destinationAddress"), phone},
                                {QStringLiteral("data"), text},
                                {QStringLiteral("sourceAddress"), sign}});
        case kSmsc:
            return JoinRequest(
                {{QStringLiteral("login"), login},
                 {QStringLiteral("psw"), password},
                 {QStringLiteral("phones"), phone},
                 {QStringLiteral("mes"), text},
                 {QStringLiteral("sender"), sign + QStringLiteral("&fmt=1&cost=3")}});
    }
    return {};
}

QString SendAnswerValue(int centreId, const QString& answer) {
    // An error code is no message identifier: nothing went out, as when nothing answered.
    if (IsErrorAnswer(centreId, answer)) return QStringLiteral("0");
    // Example: a Devino answer ["123"] loses its quotes and brackets and gives "123". An answer
    // that ends up blank gives "0".
    QString v = answer;
    if (centreId == kDevino) {
        v.remove(u'"');
        v.remove(u'[');
        v.remove(u']');
        v = text::Trim(v);
    }
    return v.isEmpty() ? QStringLiteral("0") : v;
}

QString BuildStatusRequest(int centreId, const QString& login, const QString& password,
                           const QString& sessionId, const QString& phone,
                           const QString& storedValue) {
    switch (centreId) {
        case kSmsAssistent:
            // Status and balance bodies are plain concatenation, and their values are inserted as
            // they are.
            return QStringLiteral("user=") + login + QStringLiteral("&password=") + password +
                   QStringLiteral("&id=") + storedValue;
        case kDevino:
            return QStringLiteral("sessionId=") + sessionId + QStringLiteral("&messageId=") +
                   storedValue.section(u',', 0, 0);
        case kSmsc:
            return QStringLiteral("login=") + login + QStringLiteral("&psw=") + password +
                   QStringLiteral("&phone=") + phone + QStringLiteral("&id=") + storedValue +
                   QStringLiteral("&fmt=1");
    }
    return {};
}

QString MapStatus(int centreId, const QString& answer) {
    // An error gives empty text, which GatewayStatuses skips so that the stored value stays
    // unchanged.
    if (IsErrorAnswer(centreId, answer)) return {};
    QString key;
    switch (centreId) {
        case kSmsAssistent:
            // Trimming and lower case make "Delivered " find the key "delivered".
            key = text::Trim(answer).toLower();
            break;
        case kDevino: {
            // Example: {"a":7,"b":1} becomes {"a"=7 in its first comma field. The text after '='
            // is 7, and with quotes and braces stripped the key is "7", which is not in the map,
            // so the status is "0".
            const QString first = QString(answer).replace(u':', u'=').section(u',', 0, 0);
            const qsizetype eq = first.indexOf(u'=');
            // JSON answers carry quotes and braces around the value: not part of it.
            key = eq < 0 ? QString() : first.mid(eq + 1);
            key.remove(u'"');
            key.remove(u'{');
            key.remove(u'}');
            key = text::Trim(key);
            break;
        }
        case kSmsc:
            // The status is the first comma field: "1,0" gives the key "1".
            key = text::Trim(answer.section(u',', 0, 0));
            break;
        default:
            // Reached only for centres that are not gateways, since IsErrorAnswer is false for
            // them.
            return QStringLiteral("0");
    }
    return StatusMap(centreId).value(key, QStringLiteral("0"));
}

QString BuildBalanceRequest(int centreId, const QString& login, const QString& password,
                            const QString& sessionId) {
    switch (centreId) {
        case kSmsAssistent:
            return QStringLiteral("user=") + login + QStringLiteral("&password=") + password;
        case kDevino:
            return QStringLiteral("sessionId=") + sessionId;
        case kSmsc:
            return QStringLiteral("login=") + login + QStringLiteral("&psw=") + password;
    }
    return {};
}

BalanceValue ReadBalanceAnswer(int centreId, const QString& answer) {
    BalanceValue b;
    const QString a = text::Trim(answer);
    if (a.isEmpty()) {
        b.outcome = -3;
        return b;
    }
    // A refused login answers with an error code: a failed check, never a balance.
    if (IsErrorAnswer(centreId, a)) {
        b.outcome = -3;
        return b;
    }
    double v = 0;
    if (!ReadNumber(a, &v)) {
        b.outcome = -2;
        return b;
    }
    b.outcome = 1;
    // Devino's value is reformatted with two decimals. Other providers keep the trimmed answer
    // with '.' turned into ',': "12.5" shows as "12,5".
    if (centreId == kDevino)
        b.balance = numbers::DecimalText(v, 2);
    else
        b.balance = QString(a).replace(u'.', u',');  // as the gateway wrote it
    return b;
}

QString BuildSessionIdRequest(const QString& login, const QString& password) {
    // Devino's session request carries only the login and the password.
    return JoinRequest({{QStringLiteral("login"), login}, {QStringLiteral("password"), password}});
}

QString SessionIdFromAnswer(const QString& answer) {
    // Every quote is removed and the rest trimmed: "abc" in quotes followed by a newline gives
    // abc.
    return text::Trim(QString(answer).remove(u'"'));
}

}  // namespace gateways
