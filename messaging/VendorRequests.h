#pragma once
// Request texts of the vendor SMS service: lines "name=value" joined with CR LF, posted by
// the web request library to the service's script. Pure builders, shared by the program, the
// sandbox service's tests and vestrel-cli.
#include <QList>
#include <QString>
#include <QStringList>

#include "messaging/MessagePeriod.h"
#include "model/DateTime.h"
#include "model/TContact.h"
#include "service/VendorCredentials.h"
#include "service/VendorScripts.h"

class TSession;
class TMailing;

namespace messaging {

struct RequestParam {
    QString name;
    QString value;
};

// The request text: "name=value" lines joined with CR LF (no line break after the last).
// A value never spans lines: a CR or LF inside a value becomes a blank, so no value can add a
// parameter of its own.
QString JoinRequest(const QList<RequestParam>& params);

// The ten lines of a send request, in wire order (login and passwd from `credentials`).
struct SendRequestFields {
    QString hid;
    service::VendorCredentials credentials;
    QString date_send;  // service form, "2014-03-05 4:05:00"
    int status = 0;     // 0 send now, 1 scheduled
    QString sign;
    qint64 smscnt = 0;
    QString to;
    QString txt;
    QString txt_inserts;
};
// The send request text; every double quote and apostrophe becomes a backquote.
QString BuildSendRequest(const SendRequestFields& f);

// The login the service takes when the user has none: "defualt" / "907153". When the vendor
// service is active and the session's Login is empty both are put into the session (and stay
// there). A gateway's account is never filled in with the vendor's default.
void ApplyDefaultLogin(TSession& session);

// Everything a send of `recipients` of mailing M at date text D with status S needs, worked
// out as the send does it: default login, date_send, smscnt = recipients x segments of the
// mailing's text (blacklisted ones counted), to / txt / txt_inserts over the eligible ones.
// Returns false (and no request is to be made) when date_send comes out shorter than 18
// characters or when no recipient has a phone and is off the blacklist; *why says which.
bool MakeSendRequest(TSession& session, const QString& hid, const TMailing& M,
                     const ContactList& recipients, const QString& D, int S, SendRequestFields* out,
                     QString* why = nullptr);
// The same with given credentials (already after the default-login rule), for a send worker
// that holds a snapshot instead of the session.
bool MakeSendRequest(const service::VendorCredentials& credentials, const QString& hid,
                     const TMailing& M, const ContactList& recipients, const QString& D, int S,
                     SendRequestFields* out, QString* why = nullptr);

// Status check: msg_ids = each stored value without its first character, followed by ";";
// smsc_id = the first character of the first value. Empty when there is no value.
QString BuildStatusRequest(const service::VendorCredentials& credentials,
                           const QStringList& storedValues);
// Scheduled check: the scheduled identifiers joined with ";" (no trailing ";").
QString BuildScheduledCheckRequest(const service::VendorCredentials& credentials,
                                   const QStringList& scheduledIds);
// Delete scheduled messages: each identifier followed by ";". Empty (no request) when the list
// is empty.
QString BuildDeleteRequest(const QString& hid, const service::VendorCredentials& credentials,
                           const QStringList& scheduledIds);
// The message list of a period, for the day list ("vestrel_get_msg_srv.php"), the report
// ("vestrel_get_msg_srv_1.php") and the e-mail report: date_start = the first day - 1,
// date_end = the last day + 1, each YYYY-MM-DD. The answer holds what the service filed under
// those (Moscow) dates; keep what belongs to the period (KeepInPeriod).
QString BuildMessageListRequest(const service::VendorCredentials& credentials,
                                const MessagePeriod& period);
// The day list asked after a send now whose answer had no lines: the message list of the send
// day, so the day before and after it are asked too.
QString BuildDayListRequest(const service::VendorCredentials& credentials, TDateTime sendDay);

}  // namespace messaging
