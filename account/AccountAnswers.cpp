/*
 * Builds the request texts sent to the vendor service and turns its answers into plain values:
 * account data, invoices and acts, support request states, the credentials check and change, and
 * the version check. Parsers only read text and return structs; the Apply functions are the only
 * ones here that write into a TSession, so the worker can parse and the main thread can apply.
 * Answers are split at ":" for the account and version answers, ";" for items and "~" for invoice
 * fields, and "++" in free text stands for a blank. It also holds the small rules of the balance
 * notice and the credential fields.
 */
#include "account/AccountAnswers.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "messaging/VendorRequests.h"
#include "model/LineList.h"
#include "model/Numbers.h"
#include "model/StableSort.h"
#include "model/TSession.h"
#include "model/TextRules.h"

namespace account {
namespace {

using messaging::JoinRequest;

// Takes the string by value so the caller's text is left alone. For example "B++C" becomes "B C".
QString Unblank(QString s) { return s.replace(QStringLiteral("++"), QStringLiteral(" ")); }

// A decimal text with "." (or ",") as decimal point.
bool ReadDecimal(const QString& text, double* out) {
    // Blank or all-whitespace text is rejected rather than read as 0, so callers can tell "no
    // value" from a real zero.
    QString t = text::Trim(text);
    if (t.isEmpty()) return false;
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Infinities and NaN count as unreadable, so later divisions and comparisons only ever see
    // finite numbers.
    if (!ok || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

}  // namespace

QString BuildAccountRequest(const QString& hid, const service::VendorCredentials& credentials,
                            const QString& ver) {
    return JoinRequest({{QStringLiteral("hid"), hid},
                        {QStringLiteral("login"), credentials.Login()},
                        {QStringLiteral("passwd"), credentials.Passwd()},
                        {QStringLiteral("ver"), ver}});
}

QString BuildInvoiceRequest(const QString& hid, const service::VendorCredentials& credentials,
                            const QString& accountAnswer) {
    return JoinRequest({{QStringLiteral("hid"), hid},
                        {QStringLiteral("login"), credentials.Login()},
                        {QStringLiteral("passwd"), credentials.Passwd()},
                        {QStringLiteral("invoices"), accountAnswer}});
}

QString OpenTicketIds(const TSession& session) {
    QString ids;
    for (const auto& t : session.Tickets)
        if (t && t->Status != 3) ids += t->ID + u';';
    return ids;
}

QString BuildTicketRequest(const QString& hid, const service::VendorCredentials& credentials,
                           const QString& ticketIds) {
    return JoinRequest({{QStringLiteral("hid"), hid},
                        {QStringLiteral("login"), credentials.Login()},
                        {QStringLiteral("passwd"), credentials.Passwd()},
                        {QStringLiteral("tickets"), ticketIds}});
}

QString BuildCheckClientRequest(const service::VendorCredentials& proposed) {
    // Unlike the other requests, this trims the pair, because it carries what the user typed
    // rather than a stored pair.
    return JoinRequest({{QStringLiteral("login"), text::Trim(proposed.Login())},
                        {QStringLiteral("passwd"), text::Trim(proposed.Passwd())}});
}

QString BuildChangeCredentialsRequest(const QString& hid,
                                      const service::VendorCredentials& credentials,
                                      const QString& nlogin, const QString& npasswd) {
    return JoinRequest({{QStringLiteral("hid"), hid},
                        {QStringLiteral("login"), credentials.Login()},
                        {QStringLiteral("passwd"), credentials.Passwd()},
                        {QStringLiteral("nlogin"), nlogin},
                        {QStringLiteral("npasswd"), npasswd}});
}

QString BuildLastVersionRequest(const service::VendorCredentials& credentials, const QString& ver) {
    return JoinRequest({{QStringLiteral("login"), credentials.Login()},
                        {QStringLiteral("passwd"), credentials.Passwd()},
                        {QStringLiteral("ver"), ver}});
}

AccountData ParseAccountAnswer(const QString& answer) {
    AccountData d;
    // An empty answer leaves every optional unset, so ApplyAccountData changes only the acts and
    // Status.
    if (answer.isEmpty()) return d;  // kNoAnswer
    const QStringList f = text::SplitDelimited(answer, u':');
    if (f.isEmpty() || f[0] != u"KV1") {
        d.outcome = kNoMarker;
        return d;
    }
    // The outcome stays kError through every early return below; only reaching the end sets
    // kCheckDone, so at least 11 fields are needed.
    d.outcome = kError;  // until every field is read
    auto has = [&f](int i) { return i < f.size(); };
    if (!has(1)) return d;
    d.Login = f[1];
    if (!has(2)) return d;
    d.Pswd = f[2];
    int status = 0;
    if (!has(3) || !numbers::TextToInt(f[3], &status)) return d;
    d.Status = status;
    // Field 6 (signatures) is read before fields 4 and 5, so an answer of six or more fields gives
    // Signs even if Balance or Tarif are not reached.
    if (!has(6)) return d;
    QStringList signs;
    // For example, field 6 "A;B++C;a; " gives "A" and "B C": "a" repeats "A" with letter case
    // ignored, and the blank item is dropped.
    for (const QString& item : text::SplitDelimited(f[6], u';')) {
        const QString s = Unblank(item);
        if (text::Trim(s).isEmpty()) continue;
        if (std::none_of(signs.cbegin(), signs.cend(),
                         [&s](const QString& x) { return x.compare(s, Qt::CaseInsensitive) == 0; }))
            signs << s;
    }
    d.Signs = signs;
    if (!has(4)) return d;
    // An empty balance field leaves Balance unset, so the session keeps its previous balance.
    if (!f[4].isEmpty()) d.Balance = f[4];
    if (!has(5)) return d;
    double tarif = 0;
    // An unreadable or empty tariff is stored as 0.0, not left unset, so the session's Tarif is
    // always overwritten once field 5 exists.
    d.Tarif = ReadDecimal(f[5], &tarif) ? tarif : 0.0;
    if (!has(7)) return d;
    d.Notice = text::Trim(Unblank(f[7]));
    if (!has(8)) return d;
    d.EMail = f[8];
    if (!has(9)) return d;
    d.ClientName = Unblank(f[9]);
    if (!has(10)) return d;
    d.Treaty = f[10];
    // Requisites: "name=value" items anywhere among the fields; the first of a name wins.
    Requisites r;
    struct Named {
        const char* name;
        QString Requisites::*field;
        bool blanks;
    };
    // Each entry names the prefix, the member to fill, and whether "++" is turned into blanks for
    // that value.
    static const Named named[] = {
        {"dir", &Requisites::head_name, true}, {"inn", &Requisites::inn, false},
        {"ogrn", &Requisites::ogrn, false},    {"a1", &Requisites::a1, true},
        {"a2", &Requisites::a2, true},         {"ph", &Requisites::phone, false},
    };
    for (const Named& n : named) {
        const QString prefix = QLatin1String(n.name) + u'=';
        // The search covers every field, including the positional ones, and the prefix match
        // ignores letter case. A name not found leaves its member empty.
        for (const QString& field : f)
            if (field.startsWith(prefix, Qt::CaseInsensitive)) {
                // The value is cut to its first 255 characters.
                const QString v = field.mid(prefix.size()).left(255);
                r.*n.field = n.blanks ? Unblank(v) : v;
                break;
            }
    }
    d.requisites = r;
    d.outcome = kCheckDone;
    return d;
}

void ApplyAccountData(TSession& s, TSMSCenter* centre, LineList& notices, const AccountData& d) {
    // These resets run whatever the outcome, even for an empty answer.
    s.Acts.Clear();
    s.Status = 0;
    if (d.Login) {
        s.Login = *d.Login;
        if (centre) centre->Login = *d.Login;
    }
    if (d.Pswd) {
        s.Pswd = *d.Pswd;
        if (centre) centre->Paswd = *d.Pswd;
    }
    if (d.Status) s.Status = *d.Status;
    if (d.Signs) {
        s.Signs.Clear();
        if (centre) centre->Signs.Clear();
        for (const QString& sign : *d.Signs) {
            // Signs already in the session list are skipped, so the centre gets the same list with
            // no repeats.
            if (s.Signs.IndexOf(sign) >= 0) continue;
            s.Signs.Add(sign);
            if (centre) centre->Signs.Add(sign);
        }
    }
    if (d.Balance) s.Balance = *d.Balance;
    if (d.Tarif) s.Tarif = *d.Tarif;
    // A notice that mentions the running version (s.Ver) is never shown.
    if (d.Notice && !d.Notice->isEmpty() && !d.Notice->contains(s.Ver)) {
        // A notice written without a colour code is shown navy, as the standard ones.
        const QString line =
            d.Notice->contains(u'=') ? *d.Notice : QStringLiteral("1=") + *d.Notice;
        bool present = false;
        for (int i = 0; i < notices.Count() && !present; ++i)
            present = notices[i] == line || notices[i] == *d.Notice;
        // With an empty list it becomes the first line; otherwise it goes in as the second line,
        // after the existing first one.
        if (!present) notices.Insert(std::min(1, notices.Count()), line);
    }
    if (d.EMail) s.EMail = *d.EMail;
    if (d.ClientName) s.ClientName = *d.ClientName;
    if (d.Treaty) s.Treaty = *d.Treaty;
    if (d.requisites) {
        s.head_name = d.requisites->head_name;
        s.inn = d.requisites->inn;
        s.ogrn = d.requisites->ogrn;
        s.a1 = d.requisites->a1;
        s.a2 = d.requisites->a2;
        s.phone = d.requisites->phone;
    }
    // Runs after the fields were copied, so on kError the fields that were read stay but Balance
    // and Status are forced to "0" and -1.
    if (d.outcome == kError) {
        s.Balance = QStringLiteral("0");
        s.Status = -1;
    }
}

InvoiceAnswer ParseInvoiceAnswer(const QString& answer, TDateTime now) {
    InvoiceAnswer out;
    const QStringList items = text::SplitDelimited(text::Trim(answer), u';');
    // A single item, including an empty answer, means no invoice list at all; `replace` stays
    // false and the session's invoices stay.
    if (items.size() <= 1) return out;
    out.replace = true;
    out.invoices.reserve(static_cast<std::size_t>(items.size()));
    // The last item is never read as an invoice or act.
    for (qsizetype k = 0; k + 1 < items.size(); ++k) {
        const QStringList f = text::SplitDelimited(items[k], u'~');
        if (f.size() < 2) continue;
        if (f[0] == u"!act") {
            // An act with a blank number is skipped without error.
            if (text::Trim(Unblank(f[1])).isEmpty()) continue;  // "++" is a blank too
            // An error return keeps `replace` true with the invoices read so far, unsorted, so
            // ApplyInvoiceAnswer still replaces the list with them.
            if (f.size() < 6) {
                out.error = true;
                return out;
            }
            // Item fields 1, 3, 2, 4, 5 go to TAct in that order.
            out.acts.push_back(TAct{f[1], f[3], f[2], f[4], f[5]});
            continue;
        }
        int status = 0;
        // Any non-act item needs six fields and an integer status in field 3; one bad item ends
        // the whole reading.
        if (f.size() < 6 || !numbers::TextToInt(f[3], &status)) {
            out.error = true;
            return out;
        }
        TInvoice inv;
        inv.No = f[0];
        const QStringList ymd = f[1].split(u'-');
        TDateTime date = 0;
        // A "Y-M-D" date is rebuilt as "D.M.Y" for TextToDate. Anything else, or a failed
        // conversion, dates the invoice `now`.
        inv.Date_in =
            ymd.size() == 3 && datetime::TextToDate(ymd[2] + u'.' + ymd[1] + u'.' + ymd[0], &date)
                ? date
                : now;
        // Summ is kept as text with a comma decimal point, while the numeric sum below reads the
        // raw field.
        inv.Summ = QString(f[2]).replace(u'.', u',');
        inv.Status = status;
        inv.Text = Unblank(f[4]);
        inv.SmsCnt = f[5];
        double summ = 0, count = 0;
        int whole = 0;
        const bool haveSumm = ReadDecimal(f[2], &summ);
        // For example, Summ "150.00" with SmsCnt "100" gives DecimalText(1.5). A whole count of 10
        // or less gives "0". A non-integer count such as "2,5" divides by 2.5, and a count of 0
        // gives "0".
        if (numbers::TextToInt(inv.SmsCnt, &whole))
            inv.SmsPrice = whole > 10 && haveSumm ? numbers::DecimalText(summ / whole) : QStringLiteral("0");
        else if (haveSumm && ReadDecimal(inv.SmsCnt, &count) && count != 0)
            inv.SmsPrice = numbers::DecimalText(summ / count);
        else
            inv.SmsPrice = QStringLiteral("0");
        out.invoices.push_back(std::move(inv));
    }
    // Sorted by invoice number as a key. Being stable, equal numbers keep their answer order.
    model::StableSortBy(
        out.invoices, [](const TInvoice& i) -> const QString& { return i.No; }, true);
    return out;
}

void ApplyInvoiceAnswer(TSession& s, const InvoiceAnswer& a) {
    if (a.replace) {
        // Invoices are copied into new heap objects, so the parsed answer can be dropped
        // afterwards.
        s.Invoices.clear();
        for (const TInvoice& inv : a.invoices)
            s.Invoices.push_back(std::make_unique<TInvoice>(inv));
        for (const TAct& act : a.acts)
            s.Acts.AddObject(act.No + u'=' + act.ms + u' ' + act.sms_sent,
                             std::make_shared<TAct>(act));
    }
    if (a.error) {
        s.Balance = QStringLiteral("0");
        s.Status = -1;
    }
}

QHash<QString, TicketState> ParseTicketAnswer(const QString& answer) {
    QHash<QString, TicketState> out;
    for (const QString& item : text::SplitDelimited(answer, u';')) {
        const qsizetype eq = item.indexOf(u'=');
        // Items without "=" or with an empty ID (eq 0) are skipped.
        if (eq <= 0) continue;
        const QString id = item.left(eq);
        const QString value = item.mid(eq + 1);
        // Only a leading ASCII digit 0-9 is accepted. A repeated ID is skipped, so its first item
        // wins.
        if (value.isEmpty() || !value[0].isDigit() || value[0].unicode() > '9' || out.contains(id))
            continue;
        QString textOut = value.mid(1);
        textOut.replace(QStringLiteral("++"), QStringLiteral(" "));
        textOut.replace(QStringLiteral("--"), QStringLiteral("%"));
        // For example, "12=2Done++now--" gives ID "12", status 2 and the text "Done now%".
        out.insert(id, TicketState{value[0].unicode() - '0', textOut});
    }
    return out;
}

int ApplyTicketStates(TSession& s, const QHash<QString, TicketState>& states) {
    int n = 0;
    // Tickets without an entry in the answer keep their state, and null entries are passed over.
    // The count is of tickets updated.
    for (auto& t : s.Tickets) {
        if (!t) continue;
        const auto it = states.constFind(t->ID);
        if (it == states.cend()) continue;
        t->Status = it->Status;
        t->Text_out = it->Text_out;
        ++n;
    }
    return n;
}

// Any answer but exactly "1", including an empty one, gives -2.
int CheckClientOutcome(const QString& answer) { return answer == u"1" ? -1 : -2; }

int ChangeCredentialsOutcome(const QString& answer) {
    if (answer == u"1") return 1;
    if (answer == u"0") return -1;
    return -2;
}

UpdateOffer ParseUpdateAnswer(const QString& answer) {
    QStringList items;
    for (const QString& item : text::SplitDelimited(answer, u':'))
        if (!item.isEmpty()) items << item;
    UpdateOffer offer;
    if (items.size() < 2 || items[0] != u"KV1") return offer;
    if (items[1] == u"0") {
        offer.kind = UpdateOffer::Current;
    } else {
        offer.kind = UpdateOffer::NewVersion;
        offer.version = items[1];
    }
    return offer;
}

BalanceNotice BalanceNoticeFor(const QString& balance) {
    BalanceNotice n;
    double v = 0;
    // Only the exact text "0" blocks sending. "0.00" reads as 0 and falls into the no-notice
    // branch.
    if (balance == u"0") {
        n.kind = BalanceNotice::Zero;
        n.colour = QStringLiteral("$000000FF");
        n.text = QStringLiteral("Ваш баланс равен 0, рекомендуем его пополнить");
        n.sendingAllowed = false;
    } else if (!ReadDecimal(balance, &v) || v <= 0) {
        // 0.00 is not the text "0" and not above 0: no notice at all.
    } else if (v < 10) {
        n.kind = BalanceNotice::Low;
        n.colour = QStringLiteral("$000080FF");
        n.text = QStringLiteral("Ваш баланс достаточно мал, рекомендуем его пополнить");
    } else {
        n.kind = BalanceNotice::Good;
        n.colour = QStringLiteral("$00008000");
        n.text = QStringLiteral(
            "Ваш баланс, данные о подписях, счетах и запросах службе поддержки обновлены");
    }
    return n;
}

QString BalanceText(const QString& balance, int centreId) {
    // Centre ID 0 (the vendor) counts in SMS; any other ID counts in roubles.
    return balance + (centreId != 0 ? QStringLiteral(" Руб.") : QStringLiteral(" СМС"));
}

CredentialsEdit AfterLoginEdit(CredentialsEdit state) {
    // Editing the login after the password moves the tag to 3 and enables the button. Any other
    // previous tag restarts at 1, disabled.
    if (state.tag == 2) return {3, true};
    return {1, false};
}

CredentialsEdit AfterPasswordEdit(CredentialsEdit state) {
    if (state.tag == 1) return {3, true};
    // Unless the login was edited first, the tag becomes 2 and the button keeps its state.
    return {2, state.buttonEnabled};
}

QString CutCredential(const QString& text) {
    const QString t = text::Trim(text);
    // A text within the limit is returned untrimmed. For example, "  abc  " stays as typed, while
    // a 12-character trimmed text is cut to 9.
    return t.size() > kCredentialLength ? t.left(kCredentialLength) : text;
}

bool CanRequestCredentialChange(const QString& login, const QString& password,
                                const QString& confirmation, const QString& currentLogin,
                                const QString& currentPassword) {
    // For example, if only the password changed and it matches the confirmation, this gives true;
    // an unchanged pair gives false.
    return !login.isEmpty() && !password.isEmpty() && !confirmation.isEmpty() &&
           password == confirmation && (login != currentLogin || password != currentPassword);
}

}  // namespace account
