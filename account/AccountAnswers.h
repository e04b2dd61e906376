#pragma once
// The account side of the vendor service: request texts and answer parsers of the account
// check (account data, invoices and acts, support request states), the credentials check and
// change, the version check, and the small rules of the balance display and the credential
// fields. Parsers take any text and return values; the Apply functions put a parsed value
// into the session and run on the main thread only. Workers never touch the session.
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "model/DateTime.h"
#include "model/Records.h"
#include "model/TInvoice.h"
#include "service/VendorCredentials.h"

class LineList;
class TSession;
class TSMSCenter;

namespace account {

// The balance result flag of the account check: 0 while it runs (and when a gateway centre
// without credentials leaves nothing), then one of these.
inline constexpr int kCheckDone = 1;
inline constexpr int kNoAnswer = -1;  // the vendor service gave no answer
inline constexpr int kError = -2;     // a missing or unreadable field, any other error
inline constexpr int kNoMarker = -3;  // the answer lacks "KV1", or a gateway gave no answer

// --- requests (lines joined with CR LF) ---
QString BuildAccountRequest(const QString& hid, const service::VendorCredentials& credentials,
                            const QString& ver);
// "invoices=" carries the whole account answer as it was received.
QString BuildInvoiceRequest(const QString& hid, const service::VendorCredentials& credentials,
                            const QString& accountAnswer);
// The IDs of the support requests whose Status is not 3, each followed by ";".
QString OpenTicketIds(const TSession& session);
QString BuildTicketRequest(const QString& hid, const service::VendorCredentials& credentials,
                           const QString& ticketIds);
// The pair proposed for "Сменить пользователя" (service::VendorCredentials::Proposed).
QString BuildCheckClientRequest(const service::VendorCredentials& proposed);
// The vendor's current pair, then the new one the user typed.
QString BuildChangeCredentialsRequest(const QString& hid,
                                      const service::VendorCredentials& credentials,
                                      const QString& nlogin, const QString& npasswd);
QString BuildLastVersionRequest(const service::VendorCredentials& credentials, const QString& ver);

// --- account answer ---
// The client's requisites, taken from the "name=value" fields of the answer.
struct Requisites {
    QString head_name;  // "dir"
    QString inn;
    QString ogrn;
    QString a1;
    QString a2;
    QString phone;  // "ph"
};

// What the account answer gave, field by field in the order they are taken (1, 2, 3, 6, 4, 5,
// 7, 8, 9, 10, then the requisites). A field not reached (the answer ended or an earlier field
// was unreadable) stays empty; `outcome` says how the reading ended.
struct AccountData {
    int outcome = kNoAnswer;
    std::optional<QString> Login;
    std::optional<QString> Pswd;
    std::optional<int> Status;
    std::optional<QStringList> Signs;  // non-blank, without repeats (letter case ignored)
    std::optional<QString> Balance;    // only when field 4 is not empty
    std::optional<double> Tarif;       // 0 when the field is empty or unreadable
    std::optional<QString> Notice;     // "++" as blanks, trimmed; may be empty
    std::optional<QString> EMail;
    std::optional<QString> ClientName;
    std::optional<QString> Treaty;
    std::optional<Requisites> requisites;
};

// Empty answer: kNoAnswer. Field 0 other than "KV1": kNoMarker, nothing taken. A field
// missing or a status that is not an integer: kError with the fields taken before it.
AccountData ParseAccountAnswer(const QString& answer);

// Puts the account data into the session: the acts are emptied and Status set to 0 first
// (whatever the outcome), then every field that was taken; Login, Pswd and Signs go to
// `centre` too (the vendor centre; may be null). The notice is inserted as the second line of
// `notices` when it is not empty, not yet there and does not contain the program's version.
// On kError Balance becomes "0" and Status -1.
void ApplyAccountData(TSession& session, TSMSCenter* centre, LineList& notices,
                      const AccountData& data);

// --- invoices and acts ---
struct InvoiceAnswer {
    // The answer had more than one item: the session's invoices are replaced by `invoices`.
    // Otherwise they stay as they were.
    bool replace = false;
    std::vector<TInvoice> invoices;  // sorted by No, descending (ordinal), unless `error`
    std::vector<TAct> acts;
    bool error = false;  // an item with fewer than six fields ended the reading
};
// `now` is the date given to an invoice whose date cannot be read.
InvoiceAnswer ParseInvoiceAnswer(const QString& answer, TDateTime now);
// Replaces the invoices (when `replace`) and adds the acts as "No=ms sms_sent" lines with the
// act attached. On `error` Balance becomes "0" and Status -1.
void ApplyInvoiceAnswer(TSession& session, const InvoiceAnswer& answer);

// --- support requests ---
struct TicketState {
    int Status = 0;
    QString Text_out;
};
// Request ID -> state. The first character of a value is the status digit, the rest the
// answer text with "++" for a blank and "--" for "%". Items whose value does not start with
// a digit are left out; the first item of an ID wins.
QHash<QString, TicketState> ParseTicketAnswer(const QString& answer);
// Every request of the session whose ID the answer names takes its state. Returns how many.
int ApplyTicketStates(TSession& session, const QHash<QString, TicketState>& states);

// --- credentials check and change ---
// "vestrel_chk_client": -1 when the answer is exactly "1" (the user exists), else -2.
int CheckClientOutcome(const QString& answer);
// "vestrel_add_new_lap": 1 changed ("1"), -1 refused ("0"), -2 anything else.
int ChangeCredentialsOutcome(const QString& answer);

// --- version check ---
struct UpdateOffer {
    enum Kind { Nothing, Current, NewVersion } kind = Nothing;
    QString version;  // the offered version for NewVersion
};
// Items at ":" and at blanks and control characters; at least two items, the first "KV1":
// the second "0" is Current, any other is a NewVersion. Anything else is Nothing.
UpdateOffer ParseUpdateAnswer(const QString& answer);

// --- balance display ---
struct BalanceNotice {
    enum Kind { None, Zero, Low, Good } kind = None;
    QString colour;  // "$000000FF" red, "$000080FF" orange, "$00008000" green; empty for None
    QString text;    // the information line's notice; empty for None
    bool sendingAllowed = true;  // false only for Zero
};
// Exactly "0": Zero. Read as a number ("." or "," as decimal point): above 0 and below 10
// Low, 10 or more Good; anything else (0.00 included) None.
BalanceNotice BalanceNoticeFor(const QString& balance);
// The header's balance: " Руб." after it for a gateway centre, " СМС" for the vendor (ID 0).
QString BalanceText(const QString& balance, int centreId);

// --- credential fields ---
// The "Сменить пользователя" button's tag: 1 login edited, 2 password edited, 3 both.
struct CredentialsEdit {
    int tag = 0;
    bool buttonEnabled = false;
};
// A change of the login: tag 2 -> 3 and enabled; otherwise 1 and disabled.
CredentialsEdit AfterLoginEdit(CredentialsEdit state);
// A change of the password: tag 1 -> 3 and enabled; otherwise 2, the button as it was.
CredentialsEdit AfterPasswordEdit(CredentialsEdit state);

// The credentials dialog keeps at most this many characters of a login or password.
inline constexpr int kCredentialLength = 9;
// The field text after a change: longer than 9 characters after trimming, the first 9 of the
// trimmed text; otherwise the text unchanged.
QString CutCredential(const QString& text);
// "Отправить запрос" is enabled when login, password and confirmation are not empty, the
// password equals the confirmation and login or password differ from the current ones.
bool CanRequestCredentialChange(const QString& login, const QString& password,
                                const QString& confirmation, const QString& currentLogin,
                                const QString& currentPassword);


}  // namespace account
