#pragma once
// Support requests and sender signatures: the request texts, the answers, the list rows and
// the changes a confirmed request or signature makes to the session (main thread only).
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "model/DateTime.h"
#include "model/TTicket.h"
#include "service/VendorCredentials.h"

class TSession;

namespace account {

// --- the request list ---
// "Отправлен" (0), "В обработке" (1), "Закрыт" (2), empty for others.
QString TicketStatusText(int status);
// Icons 30, 50, 1 of those statuses; 31 for others.
int TicketStatusIcon(int status);

// --- a support request ---
// The four request types; a typed text that is none of them is the first.
QStringList TicketTypes();
QString TicketType(const QString& typed);
// The memo's text as it is kept: line breaks become single blanks and runs of blanks one.
QString CleanTicketText(const QString& text);
// "txt=" + type + ": " + text with "%" as "--", trimmed.
QString BuildSupportRequest(const QString& hid, const service::VendorCredentials& vendor,
                            const QString& type, const QString& text);
// "txt=Запрос на новую подпись: " + the trimmed signature.
QString BuildSignatureRequest(const QString& hid, const service::VendorCredentials& vendor,
                              const QString& sign);
// The request the service registered: a positive whole number (blanks around it allowed).
// Anything else ("", "0", "ERR", "-1") is a refusal.
std::optional<QString> TicketNumber(const QString& answer);
// The request just sent, status 0, unread, dated `now`, put at the front of the session's
// requests.
void AddSentTicket(TSession& session, const QString& id, const QString& textIn, TDateTime now);
// The support e-mail link: subject "Запрос - " + type + " :: " + title + " :: " + login, body
// "День добрый! " + text, each percent-encoded.
QString SupportMailLink(const QString& type, const QString& title, const QString& login,
                        const QString& text);

// --- signatures ---
// Only Latin letters, digits, "-" and blanks stay.
QString CleanSignature(const QString& typed);
// 11 digits starting with 7, 8 or 9: the phone-number warning (which does not block).
bool LooksLikePhone(const QString& sign);
// "sign=" + the trimmed signature.
QString BuildDeleteSignRequest(const QString& hid, const service::VendorCredentials& vendor,
                               const QString& sign);
// The service deleted it: the answer "1".
bool SignDeleted(const QString& answer);
// A gateway centre's own signature: added to the session's and the active centre's lists.
// False (nothing added) when the session has it already.
bool AddGatewaySignature(TSession& session, const QString& sign);
// Removes the signature with this text from the session's and the active centre's lists.
// False when the session did not have it.
bool RemoveGatewaySignature(TSession& session, const QString& sign);

}  // namespace account
