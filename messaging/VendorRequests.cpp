/*
 * Builds the vendor service's request texts. Every request goes through JoinRequest, and login and
 * passwd always come from the given credentials. MakeSendRequest works out the send fields from
 * the mailing, the recipients and the date, and ApplyDefaultLogin may fill the session's account
 * before the session overload takes its credentials.
 */
#include "messaging/VendorRequests.h"

#include "messaging/Inserts.h"
#include "messaging/Segments.h"
#include "messaging/Send.h"
#include "messaging/ServiceTime.h"
#include "model/TMailing.h"
#include "model/TSession.h"

namespace messaging {

QString JoinRequest(const QList<RequestParam>& params) {
    qsizetype size = 0;
    // The 3 extra characters cover "=" and the CR LF separator, so the text is allocated once.
    for (const RequestParam& p : params) size += p.name.size() + p.value.size() + 3;
    QString out;
    out.reserve(size);
    for (const RequestParam& p : params) {
        if (!out.isEmpty()) out += QStringLiteral("\r\n");
        out += p.name;
        out += u'=';
        // Only the value is scanned for line breaks; the name is taken as given.
        const qsizetype from = out.size();
        out += p.value;
        QChar* d = out.data();
        for (qsizetype i = from; i < out.size(); ++i)
            if (d[i] == u'\r' || d[i] == u'\n') d[i] = u' ';
    }
    return out;
}

QString BuildSendRequest(const SendRequestFields& f) {
    QString t = JoinRequest({{QStringLiteral("hid"), f.hid},
                             {QStringLiteral("login"), f.credentials.Login()},
                             {QStringLiteral("passwd"), f.credentials.Passwd()},
                             {QStringLiteral("date_send"), f.date_send},
                             {QStringLiteral("status"), QString::number(f.status)},
                             {QStringLiteral("sign"), f.sign},
                             {QStringLiteral("smscnt"), QString::number(f.smscnt)},
                             {QStringLiteral("to"), f.to},
                             {QStringLiteral("txt"), f.txt},
                             {QStringLiteral("txt_inserts"), f.txt_inserts}});
    // The replacement covers the whole text, including the login, the password and the message
    // text.
    t.replace(u'"', u'`').replace(u'\'', u'`');
    return t;
}

void ApplyDefaultLogin(TSession& session) {
    if (!session.Login.isEmpty()) return;
    // With no active centre, the vendor service is assumed and the default is applied.
    if (session.ActiveSMSC && IsGatewayCentre(session.ActiveSMSC->ID)) return;
    session.Login = QStringLiteral("defualt");
    session.Pswd = QStringLiteral("907153");
}

bool MakeSendRequest(const service::VendorCredentials& credentials, const QString& hid,
                     const TMailing& M, const ContactList& recipients, const QString& D, int S,
                     SendRequestFields* out, QString* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = QString::fromUtf8(reason);
        return false;
    };
    SendRequestFields f;
    f.date_send = DateSendText(D, S);
    // The date is checked first, so an unreadable date fails before the recipients are looked at.
    if (!IsSendableDate(f.date_send)) return fail("send time cannot be read");
    f.to = GetContactsFieldList(recipients, 0);
    if (f.to.isEmpty()) return fail("no recipient with a phone off the blacklist");
    f.hid = hid;
    f.credentials = credentials;
    f.status = S;
    f.sign = M.Sign;
    int segments = 0, size = 0;
    CalculateMesLength(M.Text, &M, segments, size);
    // Every recipient is counted, including blacklisted ones: 3 recipients with a 2-segment text
    // give smscnt 6.
    f.smscnt = static_cast<qint64>(recipients.size()) * segments;
    const VendorText vt = VendorTextAndInserts(M.Text, recipients);
    f.txt = vt.txt;
    f.txt_inserts = vt.txt_inserts;
    *out = f;
    return true;
}

bool MakeSendRequest(TSession& session, const QString& hid, const TMailing& M,
                     const ContactList& recipients, const QString& D, int S, SendRequestFields* out,
                     QString* why) {
    // The fields are built with empty credentials. The default login is applied only after a
    // successful build, so a failed build leaves the session untouched.
    if (!MakeSendRequest(service::VendorCredentials(), hid, M, recipients, D, S, out, why))
        return false;
    ApplyDefaultLogin(session);
    out->credentials = service::VendorCredentials::Of(session);
    return true;
}

QString BuildStatusRequest(const service::VendorCredentials& credentials,
                           const QStringList& storedValues) {
    if (storedValues.isEmpty()) return {};
    QString ids;
    // Values "0345" and "0346" give msg_ids "345;346;" and smsc_id "0".
    for (const QString& v : storedValues) ids += v.mid(1) + u';';
    return JoinRequest({{QStringLiteral("login"), credentials.Login()},
                        {QStringLiteral("passwd"), credentials.Passwd()},
                        {QStringLiteral("msg_ids"), ids},
                        {QStringLiteral("smsc_id"), storedValues.first().left(1)}});
}

QString BuildScheduledCheckRequest(const service::VendorCredentials& credentials,
                                   const QStringList& scheduledIds) {
    // Unlike the status and delete requests, this join has no trailing ";".
    return JoinRequest({{QStringLiteral("login"), credentials.Login()},
                        {QStringLiteral("passwd"), credentials.Passwd()},
                        {QStringLiteral("msg_ids"), scheduledIds.join(u';')}});
}

QString BuildDeleteRequest(const QString& hid, const service::VendorCredentials& credentials,
                           const QStringList& scheduledIds) {
    if (scheduledIds.isEmpty()) return {};
    QString ids;
    for (const QString& id : scheduledIds) ids += id + u';';
    return JoinRequest({{QStringLiteral("hid"), hid},
                        {QStringLiteral("login"), credentials.Login()},
                        {QStringLiteral("passwd"), credentials.Passwd()},
                        {QStringLiteral("schm_ids"), ids}});
}

QString BuildMessageListRequest(const service::VendorCredentials& credentials,
                                const MessagePeriod& period) {
    // The request days are one day wider than the period on each side, taken from MessagePeriod.
    return JoinRequest({{QStringLiteral("login"), credentials.Login()},
                        {QStringLiteral("passwd"), credentials.Passwd()},
                        {QStringLiteral("date_start"), ServiceDayText(period.RequestStart())},
                        {QStringLiteral("date_end"), ServiceDayText(period.RequestEnd())}});
}

QString BuildDayListRequest(const service::VendorCredentials& credentials, TDateTime sendDay) {
    // The day list is the message-list request for a one-day period.
    return BuildMessageListRequest(credentials, MessagePeriod::Day(sendDay));
}

}  // namespace messaging
