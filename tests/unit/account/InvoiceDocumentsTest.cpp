// Printed invoices and acts: the placeholder pairs, the safe file names, the amount in words
// and the two document writers over the libraries and templates of the build's Dll folder.
#include <QFile>
#include <QTemporaryDir>

#include "account/InvoiceDocuments.h"
#include "messaging/webcall/WebRequest.h"
#include "model/TSession.h"
#include "tests/support/TestSupport.h"

namespace {

// The fixture points VESTREL_HOME at the build's bin folder, so the document code finds the Dll
// folder's libraries and templates. It also sets VESTREL_NO_OPEN.
class Documents : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VESTREL_HOME", testsupport::BinFolder().toLocal8Bit());
        qputenv("VESTREL_NO_OPEN", "1");
        s.Login = "demo";
        s.Treaty = "Д-1";
        s.inn = "7701";
        // a1 holds a CRLF so the act test can see what becomes of a line break inside a value.
        s.a1 = "г. Москва,\r\nул. Тверская";
        inv.No = "117";
        inv.Summ = "20,5";
        inv.SmsCnt = "50";
        inv.SmsPrice = "0,41";
        datetime::TextToDate("05.03.2026", &inv.Date_in);
        // The TAct fields are number, SMS count, money sum, start date and end date, in that
        // order.
        act = TAct{"7", "1000", "950.50", "2026-02-01", "2026-02-28"};
    }
    // Tests that point VESTREL_HOME at a missing folder rely on this reset to leave later tests
    // unaffected.
    void TearDown() override { qunsetenv("VESTREL_HOME"); }

    TSession s;
    TInvoice inv;
    TAct act;
};

// The pairs come in a fixed order. [ClientName] falls back to the login "demo" while ClientName is
// empty. [Text] is the default service text. [SSumm] is the given words verbatim, double space
// included.
TEST_F(Documents, InvoicePairsInTheirOrder) {
    EXPECT_EQ(account::InvoicePlaceholders(s, inv, "Двадцать  рублей 50 копеек").Lines(),
              (QStringList{"[No]=117", "[Date]=05.03.2026", "[ClientName]=demo", "[Treaty]=Д-1",
                           "[SmsCnt]=50", "[Summ]=20,5", "[Price]=0,41",
                           "[Text]=Доступ к программному приложению (Сервису) по передаче данных "
                           "по каналам связи",
                           "[SSumm]=Двадцать  рублей 50 копеек"}));
    // The client's name when there is one; a price "0" prints the sum; small counts print 1.
    s.ClientName = "ООО <Ромашка> & Co";
    // A price of "0" makes [Price] print the sum, 20,5, instead.
    inv.SmsPrice = "0";
    inv.Text = "СМС (5)";
    const LineList pairs = account::InvoicePlaceholders(s, inv, "");
    // The name is not escaped here; escaping happens only when a template is filled.
    EXPECT_EQ(pairs.Value("[ClientName]"), "ООО <Ромашка> & Co");
    EXPECT_EQ(pairs.Value("[Price]"), "20,5");
    EXPECT_EQ(pairs.Value("[Text]"), "СМС (5)");

    // Counts above 10 print as they are, and 10 or less (even -4) print as 1. An empty or
    // non-numeric count prints as typed.
    struct {
        QString in, out;
    } const counts[] = {{"11", "11"}, {"10", "1"}, {"-4", "1"}, {"", ""}, {"много", "много"}};
    for (const auto& c : counts) EXPECT_EQ(account::PrintedSmsCount(c.in), c.out);

    TInvoice empty;
    // An invoice with no text gets the default text, the same one [Text] printed above.
    account::EnsureInvoiceText(empty);
    EXPECT_EQ(empty.Text, account::DefaultInvoiceText());
}

// These names in this order are the act placeholders, the same names the act template test fills.
TEST_F(Documents, ActPairsKeepEachValueOnItsLine) {
    const LineList pairs = account::ActPlaceholders(s, act, "7 от 28.02.2026", "words");
    QStringList names;
    for (int i = 0; i < pairs.Count(); ++i) names << pairs.Name(i);
    EXPECT_EQ(names, (QStringList{"[N]", "[ms]", "[sms_sent]", "[c_name]", "[c_n_treary]", "[inn]",
                                  "[ogrn]", "[a1]", "[a2]", "[date_start]", "[date_end]", "[phone]",
                                  "[msp]"}));
    EXPECT_EQ(pairs.Value("[N]"), "7 от 28.02.2026");
    EXPECT_EQ(pairs.Value("[ms]"), "950.50");
    // The CRLF in a1 becomes U+2028, a single character, so the value stays on its own pair line
    // in the LineList.
    EXPECT_EQ(pairs.Value("[a1]"), QString("г. Москва,\u2028ул. Тверская"));
    EXPECT_EQ(pairs.Value("[msp]"), "words");
}

TEST(DocumentFileNames, StayOneComponent) {
    struct {
        QString in, out;
    } const cases[] = {{"117_05.03.2026", "117_05.03.2026"},
                       {"../x", "___x"},
                       {"..", "__"},
                       {".hidden", "_hidden"},
                       {"", "_"},
                       {"a\\b/c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
                       {"7 от 28.02.2026", "7 от 28.02.2026"},
                       {"x\ny\t. ", "x_y_"},
                       {QString(300, 'a'), QString(120, 'a')}};
    for (const auto& c : cases) EXPECT_EQ(account::SafeFileName(c.in), c.out) << c.in.toStdString();
    TInvoice inv;
    inv.No = "../../etc/x";
    // The number and date are joined with '_' before cleaning. Only the leading ".." and the
    // slashes change, and the inner ".." stays. Date_in left at its default 0 prints as
    // 30.12.1899.
    EXPECT_EQ(account::InvoiceDocumentName(inv), "___.._etc_x_30.12.1899");
}

// Sums are read with a comma or a point, and an empty sum counts as zero.
TEST_F(Documents, AmountInWordsFromSumwords) {
    EXPECT_EQ(account::AmountInWords("20,5"), "Двадцать  рублей 50 копеек");
    EXPECT_EQ(account::AmountInWords("950.50"), "Девятьсот пятьдесят  рублей 50 копеек");
    EXPECT_EQ(account::AmountInWords(""), "Ноль рублей 00 копеек");  // an empty sum is 0
    // With no library folder the call throws DllLoadingError instead of returning text.
    qputenv("VESTREL_HOME", "/nonexistent");
    EXPECT_THROW(account::AmountInWords("1"), webrequest::DllLoadingError);
}

TEST_F(Documents, WordAndHtmlWritersReportTheirErrors) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The client name holds <, & and > so the written files show whether values were escaped.
    s.ClientName = "<&Ромашка>";
    const LineList pairs = account::InvoicePlaceholders(s, inv, "Двадцать  рублей 50 копеек");

    account::DocumentResult word =
        account::WriteWordDocument("invdoc.dll", dir.filePath("117.doc"), pairs);
    EXPECT_TRUE(word.ok) << word.detail.toStdString();
    const QString doc = QString::fromUtf8(testsupport::ReadFile(dir.filePath("117.doc")));
    EXPECT_TRUE(doc.contains("&lt;&amp;Ромашка&gt;"));
    EXPECT_FALSE(doc.contains("[ClientName]"));

    account::DocumentResult html =
        account::WriteHtmlDocument("invhtml.dll", dir.filePath("117.html"), pairs);
    EXPECT_TRUE(html.ok) << html.detail.toStdString();
    EXPECT_TRUE(QString::fromUtf8(testsupport::ReadFile(dir.filePath("117.html")))
                    .contains("&lt;&amp;Ромашка&gt;"));

    // A missing template is a failure with its reason, for both writers.
    word = account::WriteWordDocument("nothing.dll", dir.filePath("x.doc"), pairs);
    EXPECT_FALSE(word.ok);
    EXPECT_FALSE(word.detail.isEmpty());
    html = account::WriteHtmlDocument("nothing.dll", dir.filePath("x.html"), pairs);
    EXPECT_FALSE(html.ok);
    EXPECT_FALSE(html.detail.isEmpty());

    // A missing library folder, unlike a missing template, makes the Word writer throw.
    qputenv("VESTREL_HOME", "/nonexistent");
    EXPECT_THROW(account::WriteWordDocument("invdoc.dll", dir.filePath("y.doc"), pairs),
                 webrequest::DllLoadingError);
}

}  // namespace
