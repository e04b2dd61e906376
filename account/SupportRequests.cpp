/*
 * Builds the support and signature requests for the vendor service, reads its answers and changes
 * the session's request and signature lists. Each request goes through JoinRequest with the hid,
 * login and passwd fields; support and signature requests share TicketRequest and differ only in
 * their txt. TicketNumber and SignDeleted decide whether an answer counts as success. Only
 * AddSentTicket, AddGatewaySignature and RemoveGatewaySignature change the session.
 */
#include "account/SupportRequests.h"

#include <QRegularExpression>

#include <algorithm>
#include <memory>

#include "account/Invoices.h"
#include "messaging/VendorRequests.h"
#include "model/Notices.h"
#include "model/TSession.h"
#include "model/TextRules.h"

namespace account {
namespace {

using messaging::JoinRequest;

QString TicketRequest(const QString& hid, const service::VendorCredentials& vendor,
                      const QString& txt) {
    return JoinRequest({{QStringLiteral("hid"), hid},
                        {QStringLiteral("login"), vendor.Login()},
                        {QStringLiteral("passwd"), vendor.Passwd()},
                        {QStringLiteral("txt"), txt}});
}

}  // namespace

QString TicketStatusText(int status) {
    switch (status) {
        case 0:
            return QStringLiteral("Отправлен");
        case 1:
            return QStringLiteral("В обработке");
        case 2:
            return QStringLiteral("Закрыт");
        default:
            return {};
    }
}

int TicketStatusIcon(int status) {
    switch (status) {
        case 0:
            return 30;
        case 1:
            return 50;
        case 2:
            return 1;
        default:
            return 31;
    }
}

QStringList TicketTypes() {
    return {QStringLiteral("Пожелание"), QStringLiteral("Описание ошибки"),
            QStringLiteral("Запрос на новую подпись"), QStringLiteral("Запрос службе поддержки")};
}

QString TicketType(const QString& typed) {
    const QStringList types = TicketTypes();
    return types.contains(typed) ? typed : types.first();
}

QString CleanTicketText(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\r\n]"));
    QString t = QString(text).replace(lineBreak, QStringLiteral(" "));
    while (t.contains(QStringLiteral("  "))) t.replace(QStringLiteral("  "), QStringLiteral(" "));
    return t;
}

QString BuildSupportRequest(const QString& hid, const service::VendorCredentials& vendor,
                            const QString& type, const QString& text) {
    // Only the body has "%" replaced and is trimmed; the type goes in as given.
    const QString body = text::Trim(QString(text).replace(u'%', QStringLiteral("--")));
    return TicketRequest(hid, vendor, type + QStringLiteral(": ") + body);
}

QString BuildSignatureRequest(const QString& hid, const service::VendorCredentials& vendor,
                              const QString& sign) {
    return TicketRequest(hid, vendor,
                         QStringLiteral("Запрос на новую подпись: ") + text::Trim(sign));
}

std::optional<QString> TicketNumber(const QString& answer) {
    const QString t = text::Trim(answer);
    // The "<= '9'" test keeps ASCII digits only, since isDigit also accepts digits of other
    // scripts; a sign or an inner blank fails as well.
    if (t.isEmpty() || !std::all_of(t.cbegin(), t.cend(),
                                    [](QChar c) { return c.isDigit() && c.unicode() <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const qulonglong n = t.toULongLong(&ok);
    // A number too large for qulonglong fails the conversion; printing it again drops leading
    // zeros, so "007" becomes "7".
    if (!ok || n == 0) return std::nullopt;
    return QString::number(n);
}

void AddSentTicket(TSession& session, const QString& id, const QString& textIn, TDateTime now) {
    auto t = std::make_unique<TTicket>();
    t->ID = id;
    t->Status = 0;
    t->Status_r = 0;
    t->Date_in = now;
    t->Text_in = textIn;
    // The new request goes to the front, and the session takes ownership of it.
    session.Tickets.insert(session.Tickets.begin(), std::move(t));
}

QString SupportMailLink(const QString& type, const QString& title, const QString& login,
                        const QString& text) {
    const QString subject = QStringLiteral("Запрос - ") + type + QStringLiteral(" :: ") + title +
                            QStringLiteral(" :: ") + login;
    // Only subject and body are encoded; the address and the "?Subject=" and "&Body=" separators
    // stay literal.
    return QStringLiteral("mailto:") + QString::fromUtf16(notices::kSupportEmail) +
           QStringLiteral("?Subject=") + PercentEncoded(subject) + QStringLiteral("&Body=") +
           PercentEncoded(QStringLiteral("День добрый! ") + text);
}

QString CleanSignature(const QString& typed) {
    QString out;
    for (const QChar c : typed) {
        const ushort u = c.unicode();
        // ASCII only, so Cyrillic letters and punctuation vanish; blanks are kept and not trimmed
        // here.
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            u == '-' || u == ' ')
            out += c;
    }
    return out;
}

bool LooksLikePhone(const QString& sign) {
    // Anchored at both ends, so blanks or a leading "+" prevent a match.
    static const QRegularExpression phone(QStringLiteral("^[789][0-9]{10}$"));
    return phone.match(sign).hasMatch();
}

QString BuildDeleteSignRequest(const QString& hid, const service::VendorCredentials& vendor,
                               const QString& sign) {
    return JoinRequest({{QStringLiteral("hid"), hid},
                        {QStringLiteral("login"), vendor.Login()},
                        {QStringLiteral("passwd"), vendor.Passwd()},
                        {QStringLiteral("sign"), text::Trim(sign)}});
}

// An exact comparison, so "1" with blanks or a line break around it is not a deletion.
bool SignDeleted(const QString& answer) { return answer == u"1"; }

bool AddGatewaySignature(TSession& session, const QString& sign) {
    // The active centre is checked on its own, so this call does not add the signature there
    // twice.
    if (session.Signs.IndexOf(sign) >= 0) return false;
    session.Signs.Add(sign);
    if (session.ActiveSMSC && session.ActiveSMSC->Signs.IndexOf(sign) < 0)
        session.ActiveSMSC->Signs.Add(sign);
    return true;
}

bool RemoveGatewaySignature(TSession& session, const QString& sign) {
    const int i = session.Signs.IndexOf(sign);
    if (i < 0) return false;
    // Removes one entry from each list; the active centre is touched only when the session had the
    // signature.
    session.Signs.Delete(i);
    if (session.ActiveSMSC) {
        const int j = session.ActiveSMSC->Signs.IndexOf(sign);
        if (j >= 0) session.ActiveSMSC->Signs.Delete(j);
    }
    return true;
}

}  // namespace account
