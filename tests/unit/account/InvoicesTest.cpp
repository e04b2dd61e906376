// The "Счета" section's rules: the lists and totals, the price of an SMS, the order and recall
// requests and answers, the maker's pages.
#include <memory>

#include "account/Invoices.h"
#include "model/TSession.h"
#include "service/VendorScripts.h"
#include "tests/support/TestSupport.h"

namespace {

// Every helper invoice is dated 05.03.2026, so row captions are predictable.
std::unique_ptr<TInvoice> Invoice(const QString& no, int status, const QString& summ = "100") {
    auto inv = std::make_unique<TInvoice>();
    inv->No = no;
    inv->Status = status;
    inv->Summ = summ;
    datetime::TextToDate("05.03.2026", &inv->Date_in);
    return inv;
}

// The act is stored under its number as the LineList name. Its start date is always 2026-01-01, so
// only the end date matters for captions and the filter.
void AddAct(LineList& acts, const QString& no, const QString& ms, const QString& sms,
            const QString& end) {
    acts.AddObject(no, std::make_shared<TAct>(TAct{no, sms, ms, "2026-01-01", end}));
}

// d starts at 0 so a text that does not parse gives the zero date.
TDateTime Day(const char* text) {
    TDateTime d = 0;
    datetime::TextToDate(QString::fromLatin1(text), &d);
    return d;
}

// Rows follow the order in which numbers first appear: 102, 101, 100. Number 102 keeps its first
// copy's sum 20 and object pointer but takes status 3 ("Отозван", icon 39) from the later copy.
// Status 0 reads "Ожидает оплаты" with icon 37.
TEST(InvoiceList, OneRowPerNumberWithTheLastStatus) {
    TSession s;
    s.Invoices.push_back(Invoice("102", 2, "20"));
    s.Invoices.push_back(Invoice("101", 0));
    s.Invoices.push_back(Invoice("102", 3));  // a later copy of 102 gives its status
    s.Invoices.push_back(Invoice("100", 7));
    const auto rows = account::InvoiceRows(s);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].caption, "102 от 05.03.2026");
    EXPECT_EQ(rows[0].summ, "20");
    EXPECT_EQ(rows[0].status, "Отозван");
    EXPECT_EQ(rows[0].icon, 39);
    EXPECT_EQ(rows[0].invoice, s.Invoices[0].get());
    EXPECT_EQ(rows[1].status, "Ожидает оплаты");
    EXPECT_EQ(rows[1].icon, 37);
    EXPECT_EQ(rows[2].status, "");  // an unknown status has no text

    // The hint uses the invoice text when there is one, and otherwise the SMS count.
    TInvoice hint;
    hint.SmsCnt = "500";
    EXPECT_EQ(account::InvoiceHint(hint), "Оплата за 500 СМС");
    hint.Text = "СМС (500)";
    EXPECT_EQ(account::InvoiceHint(hint), "Оплата за СМС (500)");
}

// The caption is the number and the end date as dd.MM.yyyy; an act with no end date gets "9 от ".
TEST(ActList, DateFilterAndTotals) {
    LineList acts;
    AddAct(acts, "7", "950.50", "1000", "2026-01-31");
    AddAct(acts, "8", "100,25", "105", "2026-02-28");
    AddAct(acts, "9", "abc", "7", "");  // no date: only listed without a filter

    // A zero start date turns the filter off, so all three acts are listed, even act 8 ending
    // after the end date.
    auto rows = account::ActRows(acts, 0, Day("01.02.2026"));  // one picker empty: all
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].caption, "7 от 31.01.2026");
    EXPECT_EQ(rows[2].caption, "9 от ");
    // The sums read both "950.50" and "100,25", and "abc" counts as 0: 950.50 + 100.25 = 1050.75.
    // SMS totals 1000 + 105 + 7 = 1112.
    const account::ActTotals all = account::TotalsOf(rows);
    EXPECT_EQ(all.count, 3);
    EXPECT_DOUBLE_EQ(all.sum, 1050.75);
    EXPECT_DOUBLE_EQ(all.sms, 1112);

    // The end date 27.02 plus 0.75 day still excludes act 8 of 28.02, because the time of day is
    // ignored. Act 7 on the start date 31.01 is included.
    rows = account::ActRows(acts, Day("31.01.2026"), Day("27.02.2026") + 0.75);
    ASSERT_EQ(rows.size(), 1u);  // both ends inclusive, the time of day ignored
    EXPECT_EQ(rows[0].act->No, "7");
    rows = account::ActRows(acts, Day("01.01.2026"), Day("28.02.2026"));
    EXPECT_EQ(rows.size(), 2u);
    // An empty row list totals zero acts.
    EXPECT_EQ(account::TotalsOf({}).count, 0);
}

struct PriceCase {
    const char* name;
    double tarif;
    QString typed;
    QString price;
    QString sum;
};

class OrderPrice : public ::testing::TestWithParam<PriceCase> {};

// The typed quantity falls back to 50 for letters, an empty field or more than 500000. A tariff of
// 0 takes the price from the fallback table for that quantity.
TEST_P(OrderPrice, PriceFieldAndSumPanel) {
    const PriceCase& c = GetParam();
    const int q = account::OrderQuantity(c.typed);
    const double price = account::PricePerSms(c.tarif, account::FallbackPriceTable(c.tarif), q);
    EXPECT_EQ(account::PriceText(price), c.price);
    EXPECT_EQ(account::SumText(q, price), c.sum);
}

// A nonzero tariff is the price at any quantity. With no tariff, 100 gives 2, 101 gives 1,98,
// 40000 gives 1,96 and 40001 gives 1,95. The price 0,125 prints as 0,13, but the sum 1 × 0,125
// prints as 0,12, the half kopeck going to the even figure. Texts use a comma and drop trailing
// zeros.
INSTANTIATE_TEST_SUITE_P(
    Invoices, OrderPrice,
    ::testing::Values(PriceCase{"tariff", 0.4, "50", "0,4 руб.", "50 * 0,4 = 20"},
                      PriceCase{"below_ten_roubles", 0.4, "10", "0,4 руб.", "10 * 0,4 = 4"},
                      PriceCase{"half_kopeck_to_even", 0.125, "1", "0,13 руб.", "1 * 0,13 = 0,12"},
                      PriceCase{"no_tariff_small", 0, "100", "2 руб.", "100 * 2 = 200"},
                      PriceCase{"no_tariff_middle", 0, "101", "1,98 руб.", "101 * 1,98 = 199,98"},
                      PriceCase{"no_tariff_large", 0, "40000", "1,96 руб.", "40000 * 1,96 = 78400"},
                      PriceCase{"no_tariff_largest", 0, "40001", "1,95 руб.",
                                "40001 * 1,95 = 78001,95"},
                      PriceCase{"letters", 0.4, "abc", "0,4 руб.", "50 * 0,4 = 20"},
                      PriceCase{"empty", 0.4, "", "0,4 руб.", "50 * 0,4 = 20"},
                      PriceCase{"too_many", 0.4, "500001", "0,4 руб.", "50 * 0,4 = 20"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(OrderForm, MinimumSumAndEmailField) {
    // 10 × 0.4 = 4 falls below the minimum, and 25 × 0.4 = 10 reaches it.
    EXPECT_LT(account::OrderSum(10, 0.4), account::kMinimumOrder);
    EXPECT_GE(account::OrderSum(25, 0.4), account::kMinimumOrder);

    int caret = 9;  // after "Ivan.Иван"
    EXPECT_EQ(account::CleanEmail("Ivan.Иван@Mail.ru", &caret), "van.@ail.ru");
    EXPECT_EQ(caret, 4);
    // Digits, '-' and '_' are also kept, while spaces, '!' and '#' are dropped.
    EXPECT_EQ(account::CleanEmail("a-b_c.1@x.y !#"), "a-b_c.1@x.y");
}

// Lines are joined with CRLF. In the order request the password's and email's quote marks become
// backquotes, and the sum gets a point and two decimals. The recall request keeps the apostrophe
// and trims the email.
TEST(OrderRequests, LinesQuotesAndAnswers) {
    TSession s;
    s.Login = "demo";
    s.Pswd = "de'mo";
    const auto vendor = service::VendorCredentials::Of(s);
    EXPECT_EQ(account::BuildOrderRequest("1-2", vendor, 20, "50", "a\"b@x.ru"),
              "hid=1-2\r\nlogin=demo\r\npasswd=de`mo\r\nsumm=20.00\r\nsmscnt=50\r\nemail=a`b@x.ru");
    EXPECT_EQ(account::BuildRecallRequest("1-2", vendor, "101", " a@b.ru "),
              "hid=1-2\r\nlogin=demo\r\npasswd=de'mo\r\nnum=101\r\nemail=a@b.ru");

    // Only a whole answer, after trimming spaces and line breaks, that reads as an integer above
    // zero gives a number.
    struct {
        QString answer;
        std::optional<int> number;
    } const answers[] = {{"17", 17},           {" 17\r\n", 17},      {"0", std::nullopt},
                         {"", std::nullopt},   {"-3", std::nullopt}, {"ERR", std::nullopt},
                         {"17a", std::nullopt}};
    for (const auto& a : answers)
        EXPECT_EQ(account::PositiveNumber(a.answer), a.number) << a.answer.toStdString();
}

// The arguments are number, SMS count, sum, price and date. The new invoice is inserted before the
// existing ones with status 2 and the text "СМС (50)".
TEST(OrderedInvoice, ListedFirstAndRecalledByNumber) {
    TSession s;
    s.Invoices.push_back(Invoice("100", 1));
    const TInvoice inv = account::OrderedInvoice(117, 50, 20, 0.4, Day("06.03.2026"));
    account::AddOrderedInvoice(s, inv);
    ASSERT_EQ(s.Invoices.size(), 2u);
    EXPECT_EQ(s.Invoices[0]->No, "117");
    EXPECT_EQ(s.Invoices[0]->Status, 2);
    EXPECT_EQ(s.Invoices[0]->Text, "СМС (50)");
    EXPECT_EQ(s.Invoices[0]->Summ, "20");
    EXPECT_EQ(s.Invoices[0]->SmsCnt, "50");
    EXPECT_EQ(s.Invoices[0]->SmsPrice, "0,4");

    // Only the invoice with the matching number changes to status 3; an unknown number returns
    // false.
    EXPECT_TRUE(account::MarkRecalled(s, "117"));
    EXPECT_EQ(s.Invoices[0]->Status, 3);
    EXPECT_EQ(s.Invoices[1]->Status, 1);
    EXPECT_FALSE(account::MarkRecalled(s, "999"));
    account::ClearInvoices(s);
    EXPECT_TRUE(s.Invoices.empty());
}

// The invoice number is percent-encoded, so its '/', '&', '=', space and '#' cannot change the
// path or the query. The PDF name is the number and the date joined with '_'.
TEST(MakerPages, ValuesAreEncoded) {
    TInvoice inv;
    inv.No = "../12&x=1 #";
    datetime::TextToDate("05.03.2026", &inv.Date_in);
    EXPECT_EQ(account::PaymentUrl("http://h", inv.No),
              "http://h/payment/onpay/index4.php?num=..%2F12%26x%3D1%20%23");
    EXPECT_EQ(account::InvoicePdfUrl("http://h", inv),
              "http://h/download/Invoices/..%2F12%26x%3D1%20%23_05.03.2026.pdf");
    EXPECT_EQ(account::ContractUrl("http://h"), "http://h/download/Korvana_treaty.doc");

    // The maker's site is the service base URL without its trailing slash. The empty URL
    // afterwards resets the setting for other tests.
    service::SetServiceBaseUrl("http://127.0.0.1:5/");
    EXPECT_EQ(account::MakerSite(), "http://127.0.0.1:5");
    service::SetServiceBaseUrl({});
}

}  // namespace
