/*
 * Mostly value-in, value-out functions behind the invoice, act and order screens. They turn
 * session data into list rows and totals, price an order, build the order and recall requests and
 * form the maker's addresses. PricePerSms reads a "threshold=kopecks" table such as
 * FallbackPriceTable's, and OrderSum and SumText build on its price. Only AddOrderedInvoice,
 * MarkRecalled and ClearInvoices change the session.
 */
#include "account/Invoices.h"

#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>

#include "messaging/VendorRequests.h"
#include "model/Notices.h"
#include "model/Numbers.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "service/VendorScripts.h"

namespace account {
namespace {

using messaging::JoinRequest;

// "12,5" reads as 12.5; anything unreadable, NaN or infinite counts 0, so one bad act does not
// spoil a total.
double ReadNumber(const QString& text) {
    QString t = text::Trim(text);
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

}  // namespace

QString InvoiceStatusText(int status) {
    switch (status) {
        case 0:
            return QStringLiteral("Ожидает оплаты");
        case 1:
            return QStringLiteral("Оплачен");
        case 2:
            return QStringLiteral("Заказан");
        case 3:
            return QStringLiteral("Отозван");
        default:
            return {};
    }
}

int InvoiceStatusIcon(int status) {
    switch (status) {
        case 1:
            return 36;
        case 2:
            return 38;
        case 3:
            return 39;
        default:
            return 37;
    }
}

// For each number the row keeps the caption, sum and pointer of its first invoice, while every
// later invoice of that number overwrites status and icon. The row therefore ends with the last
// one's status, as ListedStatus reports. Null entries are skipped.
std::vector<InvoiceRow> InvoiceRows(const TSession& session) {
    std::vector<InvoiceRow> rows;
    for (const auto& inv : session.Invoices) {
        if (!inv) continue;
        auto same = std::find_if(rows.begin(), rows.end(),
                                 [&](const InvoiceRow& r) { return r.invoice->No == inv->No; });
        if (same != rows.end()) {
            same->status = InvoiceStatusText(inv->Status);
            same->icon = InvoiceStatusIcon(inv->Status);
            continue;
        }
        // The row only points into the invoice the session owns; ClearInvoices leaves such a
        // pointer dangling.
        rows.push_back(InvoiceRow{
            inv->No + QStringLiteral(" от ") + datetime::DateToText(inv->Date_in), inv->Summ,
            InvoiceStatusText(inv->Status), InvoiceStatusIcon(inv->Status), inv.get()});
    }
    return rows;
}

int ListedStatus(const TSession& session, const TInvoice& invoice) {
    // Starts from the invoice's own status, so a number absent from the session still has one; the
    // last match wins.
    int status = invoice.Status;
    for (const auto& inv : session.Invoices)
        if (inv && inv->No == invoice.No) status = inv->Status;
    return status;
}

QString InvoiceHint(const TInvoice& invoice) {
    if (!invoice.Text.isEmpty()) return QStringLiteral("Оплата за ") + invoice.Text;
    if (invoice.SmsCnt != u"0")
        return QStringLiteral("Оплата за ") + invoice.SmsCnt + QStringLiteral(" СМС");
    return QStringLiteral("Оплата за ");
}

QString ServiceDateText(const QString& ymd) {
    const QStringList p = ymd.split(u'-');
    // Only the part count and the year's length are checked, not the digits: "abcd-x-y" becomes
    // "y.x.abcd".
    if (p.size() != 3 || p[0].size() != 4) return ymd;
    return p[2] + u'.' + p[1] + u'.' + p[0];
}

std::vector<ActRow> ActRows(const LineList& acts, TDateTime from, TDateTime to) {
    // A 0 in either bound turns the filter off. Flooring the bounds and each act's date compares
    // whole days, so an act on the last day passes whatever time `to` carries.
    const bool filtered = from != 0 && to != 0;
    const double first = std::floor(from), last = std::floor(to);
    std::vector<ActRow> rows;
    for (int i = 0; i < acts.Count(); ++i) {
        const TAct* act = acts.Object<TAct>(i);
        if (!act) continue;
        const QString end = ServiceDateText(act->date_end);
        if (filtered) {
            TDateTime d = 0;
            if (!datetime::TextToDate(end, &d)) continue;
            d = std::floor(d);
            if (d < first || d > last) continue;
        }
        rows.push_back(ActRow{act->No + QStringLiteral(" от ") + end, act->ms, act->sms_sent, act});
    }
    return rows;
}

ActTotals TotalsOf(const std::vector<ActRow>& rows) {
    ActTotals t;
    for (const ActRow& r : rows) {
        ++t.count;
        t.sum += ReadNumber(r.ms);
        t.sms += ReadNumber(r.sms_sent);
    }
    return t;
}

QList<int> OrderQuantities() { return {10, 50, 100, 500, 1000, 2000, 4000, 7000, 10000}; }

int OrderQuantity(const QString& typed) {
    int q = 0;
    // Only the upper bound is checked: 0 or a negative number comes back as typed.
    if (!numbers::TextToInt(typed, &q) || q > 500000) return kDefaultQuantity;
    return q;
}

LineList FallbackPriceTable(double tarif) {
    if (tarif > 0) return {};
    // Larger orders are a little cheaper, down to 1.95 above the last threshold.
    return LineList(QStringList{QStringLiteral("100=200"), QStringLiteral("20000=198"),
                                QStringLiteral("40000=196")});
}

double PricePerSms(double tarif, const LineList& table, int quantity) {
    if (tarif > 0) return tarif;
    double price = 1.95;
    // Walks from the largest threshold down, taking each line whose threshold is at least the
    // quantity and stopping at the first one below it; this needs ascending thresholds. With the
    // fallback table, 50 passes all three lines and gets 2.00; 150 stops at 100 and gets 1.98;
    // 50000 stops at once and keeps 1.95. Unreadable lines are skipped, not treated as a stop.
    for (int i = table.Count() - 1; i >= 0; --i) {
        int threshold = 0, kopecks = 0;
        if (!numbers::TextToInt(table.Name(i), &threshold) ||
            !numbers::TextToInt(table.ValueFromIndex(i), &kopecks))
            continue;
        if (threshold < quantity) break;
        price = kopecks / 100.0;
    }
    return price;
}

double OrderSum(int quantity, double price) {
    // Scaled to kopecks before rounding: 50 x 1.98 gives 9900 kopecks, so 99.0.
    return static_cast<double>(numbers::RoundHalfEven(quantity * price * 100.0)) / 100.0;
}

QString PriceText(double price) { return numbers::DecimalText(price) + QStringLiteral(" руб."); }

QString SumText(int quantity, double price) {
    return QString::number(quantity) + QStringLiteral(" * ") + numbers::DecimalText(price) +
           QStringLiteral(" = ") + numbers::DecimalText(OrderSum(quantity, price));
}

QString CleanEmail(const QString& typed, int* caret) {
    QString out;
    int removedBefore = 0;
    for (int i = 0; i < typed.size(); ++i) {
        const QChar c = typed[i];
        const ushort u = c.unicode();
        // Upper-case letters are dropped, not lowered. Example: "Ab@c" with caret 2 loses "A"
        // before the caret, giving "b@c" and caret 1.
        const bool keep = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || u == '-' ||
                          u == '_' || u == '.' || u == '@';
        if (keep)
            out += c;
        else if (caret && i < *caret)
            ++removedBefore;
    }
    if (caret) *caret = std::max(0, *caret - removedBefore);
    return out;
}

QString BuildOrderRequest(const QString& hid, const service::VendorCredentials& vendor, double sum,
                          const QString& smscnt, const QString& email) {
    // QString::number ignores the locale, so the sum always has two decimals after a ".": 20 gives
    // "20.00".
    QString request = JoinRequest({{QStringLiteral("hid"), hid},
                                   {QStringLiteral("login"), vendor.Login()},
                                   {QStringLiteral("passwd"), vendor.Passwd()},
                                   {QStringLiteral("summ"), QString::number(sum, 'f', 2)},
                                   {QStringLiteral("smscnt"), smscnt},
                                   {QStringLiteral("email"), email}});
    // Done after joining, so quotes in login, password and e-mail become "`" as well.
    request.replace(u'"', u'`');
    request.replace(u'\'', u'`');
    return request;
}

QString BuildRecallRequest(const QString& hid, const service::VendorCredentials& vendor,
                           const QString& number, const QString& email) {
    // Only the e-mail is trimmed; the number is sent as given.
    return JoinRequest({{QStringLiteral("hid"), hid},
                        {QStringLiteral("login"), vendor.Login()},
                        {QStringLiteral("passwd"), vendor.Passwd()},
                        {QStringLiteral("num"), number},
                        {QStringLiteral("email"), text::Trim(email)}});
}

std::optional<int> PositiveNumber(const QString& answer) {
    int n = 0;
    if (!numbers::TextToInt(text::Trim(answer), &n) || n < 1) return std::nullopt;
    return n;
}

TInvoice OrderedInvoice(int number, int quantity, double sum, double price, TDateTime now) {
    TInvoice inv;
    inv.No = QString::number(number);
    inv.Text = QStringLiteral("СМС (") + QString::number(quantity) + u')';
    inv.Date_in = now;
    inv.Status = 2;
    inv.Summ = numbers::DecimalText(sum);
    inv.SmsCnt = QString::number(quantity);
    inv.SmsPrice = numbers::DecimalText(price);
    return inv;
}

void AddOrderedInvoice(TSession& session, const TInvoice& invoice) {
    // The invoice is copied into a new owned object at the front, so InvoiceRows lists it first.
    session.Invoices.insert(session.Invoices.begin(), std::make_unique<TInvoice>(invoice));
}

bool MarkRecalled(TSession& session, const QString& number) {
    bool found = false;
    // Every invoice with that number is marked, so ListedStatus reports 3 whichever of them is
    // last.
    for (auto& inv : session.Invoices)
        if (inv && inv->No == number) {
            inv->Status = 3;
            found = true;
        }
    return found;
}

void ClearInvoices(TSession& session) { session.Invoices.clear(); }

QString PercentEncoded(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString MakerSite() {
    QString base = service::ServiceBaseUrl();
    // Without a known base the public site is used over https; each trailing "/" is then stripped
    // so the paths below can start with one.
    if (base.isEmpty()) base = QStringLiteral("https://") + QString::fromUtf16(notices::kSite);
    while (base.endsWith(u'/')) base.chop(1);
    return base;
}

QString PaymentUrl(const QString& site, const QString& number) {
    return site + QStringLiteral("/payment/onpay/index4.php?num=") + PercentEncoded(number);
}

QString ContractUrl(const QString& site) {
    return site + QStringLiteral("/download/Korvana_treaty.doc");
}

QString InvoicePdfUrl(const QString& site, const TInvoice& invoice) {
    // Unlike InvoiceDocumentName, number and date are percent-encoded here rather than passed
    // through SafeFileName.
    return site + QStringLiteral("/download/Invoices/") + PercentEncoded(invoice.No) + u'_' +
           PercentEncoded(datetime::DateToText(invoice.Date_in)) + QStringLiteral(".pdf");
}

}  // namespace account
