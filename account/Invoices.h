#pragma once
// The "Счета" section's rules: the invoice and act lists with their totals, the price of an
// SMS in the order form, the order and recall requests with their answers, and the maker's web
// pages of an invoice. Values in, values out; the session is touched only by the Apply-style
// functions, on the main thread.
#include <QList>
#include <QString>

#include <optional>
#include <vector>

#include "model/DateTime.h"
#include "model/LineList.h"
#include "model/Records.h"
#include "model/TInvoice.h"
#include "service/VendorCredentials.h"

class TSession;

namespace account {

// --- invoice list ---
// "Ожидает оплаты" (0), "Оплачен" (1), "Заказан" (2), "Отозван" (3); empty for others.
QString InvoiceStatusText(int status);
// The row icons 37, 36, 38, 39 of those statuses; 37 for others.
int InvoiceStatusIcon(int status);

struct InvoiceRow {
    QString caption;  // No + " от " + the date
    QString summ;
    QString status;
    int icon = 0;
    TInvoice* invoice = nullptr;  // the first invoice of that number
};
// One row per invoice number in the session's order; a later invoice of a number already
// listed gives that row its status.
std::vector<InvoiceRow> InvoiceRows(const TSession& session);
// The status the list shows for the invoice's number, and that the buttons acting on its row
// follow: that of the number's last invoice in the session's order.
int ListedStatus(const TSession& session, const TInvoice& invoice);
// "Оплата за " + Text, or + SmsCnt + " СМС" when Text is empty and SmsCnt is not "0".
QString InvoiceHint(const TInvoice& invoice);

// --- act list ---
struct ActRow {
    QString caption;  // No + " от " + date_end as DD.MM.YYYY
    QString ms;
    QString sms_sent;
    const TAct* act = nullptr;
};
// The acts in the session's order that pass the date filter: with both dates given (neither 0)
// only acts whose date_end lies between them inclusive, an act without a readable date_end
// failing; otherwise every act.
std::vector<ActRow> ActRows(const LineList& acts, TDateTime from, TDateTime to);
// "YYYY-MM-DD" -> "DD.MM.YYYY"; the text unchanged when it is not such a date.
QString ServiceDateText(const QString& ymd);

struct ActTotals {
    int count = 0;
    double sum = 0;  // of ms
    double sms = 0;  // of sms_sent
};
// Numbers written with "." or ","; an unreadable one counts 0.
ActTotals TotalsOf(const std::vector<ActRow>& rows);

// --- the order form ---
// The quantities offered and the one typed over an unreadable text.
QList<int> OrderQuantities();
inline constexpr int kDefaultQuantity = 50;
// The quantity as typed, or 50 for an empty text, a text that is not an integer or a number
// above 500000.
int OrderQuantity(const QString& typed);
// With a tariff above 0 no table; otherwise the three lines "threshold=kopecks" for 100, 20000
// and 40000 SMS.
LineList FallbackPriceTable(double tarif);
// The price of one SMS: the tariff when above 0; otherwise 1.95 unless the table, walked from
// its last line, has thresholds not below the quantity (each such line's price in roubles).
double PricePerSms(double tarif, const LineList& table, int quantity);
// quantity x price rounded to two decimals, halves to even.
double OrderSum(int quantity, double price);
// The price field: "0,4 руб.".
QString PriceText(double price);
// The sum panel: "50 * 0,4 = 20".
QString SumText(int quantity, double price);
inline constexpr double kMinimumOrder = 10;
// The e-mail field keeps only digits, lower-case Latin letters, "-", "_", "." and "@". The
// caret, given as a position in `typed`, is moved back over what was removed before it.
QString CleanEmail(const QString& typed, int* caret = nullptr);

// --- order and recall requests ---
// "hid", "login", "passwd", "summ" (with "." as decimal point), "smscnt", "email"; every double
// quote and apostrophe of the whole request becomes "`".
QString BuildOrderRequest(const QString& hid, const service::VendorCredentials& vendor, double sum,
                          const QString& smscnt, const QString& email);
// "hid", "login", "passwd", "num", "email".
QString BuildRecallRequest(const QString& hid, const service::VendorCredentials& vendor,
                           const QString& number, const QString& email);
// The number an order or recall answer gives: an integer of at least 1 (blanks around it
// allowed); nothing otherwise.
std::optional<int> PositiveNumber(const QString& answer);
// The invoice a successful order adds: status 2 "Заказан", dated `now`.
TInvoice OrderedInvoice(int number, int quantity, double sum, double price, TDateTime now);
// Puts it at the front of the session's invoices.
void AddOrderedInvoice(TSession& session, const TInvoice& invoice);
// The recalled invoice (found by number) takes status 3. False when none has that number.
bool MarkRecalled(TSession& session, const QString& number);
// "Очистить историю счетов".
void ClearInvoices(TSession& session);

// --- the maker's pages ---
// A value for an address or a mail link: UTF-8, every byte but letters, digits and "-._~"
// percent-encoded.
QString PercentEncoded(const QString& value);
// The maker's site: the vendor service's base when one is known (demo mode: the sandbox),
// otherwise the public site. No trailing "/".
QString MakerSite();
// Each value is percent-encoded, so a number cannot change the address it goes into.
QString PaymentUrl(const QString& site, const QString& number);
QString ContractUrl(const QString& site);
// "/download/Invoices/" + No + "_" + the date + ".pdf".
QString InvoicePdfUrl(const QString& site, const TInvoice& invoice);

}  // namespace account
