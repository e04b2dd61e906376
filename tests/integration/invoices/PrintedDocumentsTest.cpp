// An invoice and an act as the program prints them (placeholders, sumwords.dll, wordfill.dll
// and the templates of the build's Dll folder), read back by other programs: LibreOffice Writer
// converts both Word documents to text, xmllint parses both HTML pages.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "account/InvoiceDocuments.h"
#include "model/TSession.h"
#include "tests/support/SpreadsheetPeers.h"
#include "tests/support/TestSupport.h"

namespace {

// name picks both the template library (act or invoice) and the output file name; pairs are the
// placeholders filled into the template.
struct Printed {
    const char* name;
    LineList pairs;
    QStringList expected;  // what a reader must find in the document
};

class PrintedDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        // Points the program's home at the build's folder, where the libraries and templates are
        // looked up.
        qputenv("VESTREL_HOME", testsupport::BinFolder().toLocal8Bit());
        qputenv("VESTREL_NO_OPEN", "1");
        ASSERT_TRUE(dir.isValid());
        // The angle brackets and ampersand in the client name test the escaping of the HTML pages.
        s.ClientName = "ООО «Ромашка» <опт> & Co";
        s.Treaty = "Д-2026/15";
        s.inn = "7701234567";
        s.ogrn = "1027700132195";
        s.a1 = "125009, г. Москва, ул. Тверская, д. 1";
        s.a2 = "125009, г. Москва, а/я 15";
        s.phone = "+7 495 123-45-67";
        TInvoice inv;
        inv.No = "117";
        inv.Summ = "1250,5";
        inv.SmsCnt = "1316";
        inv.SmsPrice = "0,95";
        inv.Text = "СМС (1316)";
        // The invoice's expected words keep the double space before "рублей" exactly as the amount
        // converter writes it; 1250,5 yields 50 kopecks.
        datetime::TextToDate("05.03.2026", &inv.Date_in);
        // The act's number, SMS count, sum and period; its sum of 2969.70 is also spelled out in
        // words for the act.
        const TAct act{"315", "3126", "2969.70", "2026-02-01", "2026-02-28"};
        documents = {
            {"invoice",
             account::InvoicePlaceholders(s, inv, account::AmountInWords(inv.Summ)),
             {"117", "05.03.2026", "ООО «Ромашка» <опт> & Co", "Д-2026/15", "1316", "1250,5",
              "0,95", "СМС (1316)", "Одна тысяча двести пятьдесят  рублей 50 копеек"}},
            {"act",
             account::ActPlaceholders(s, act, "315 от 28.02.2026", account::AmountInWords(act.ms)),
             {"315 от 28.02.2026", "2969.70", "3126", "ООО «Ромашка» <опт> & Co", "Д-2026/15",
              "7701234567", "1027700132195", "125009, г. Москва, ул. Тверская, д. 1",
              "125009, г. Москва, а/я 15", "2026-02-01", "2026-02-28", "+7 495 123-45-67",
              "Две тысячи девятьсот шестьдесят девять  рублей 70 копеек"}}};
    }
    // Only the home variable is removed; VESTREL_NO_OPEN stays set for the rest of the process.
    void TearDown() override { qunsetenv("VESTREL_HOME"); }

    QTemporaryDir dir;
    TSession s;
    std::vector<Printed> documents;
};

TEST_F(PrintedDocuments, WordDocumentsOpenInLibreOfficeWithEveryValue) {
    if (testsupport::Soffice().isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QStringList files;
    for (const Printed& d : documents) {
        const account::DocumentResult r =
            account::WriteWordDocument(QString(d.name) == "act" ? "actdoc.dll" : "invdoc.dll",
                                       dir.filePath(QString(d.name) + ".doc"), d.pairs);
        ASSERT_TRUE(r.ok) << r.detail.toStdString();
        files << r.path;
    }
    QString log;
    // LibreOffice converts each .doc to UTF-8 text named after it, under the txt folder.
    ASSERT_TRUE(testsupport::ConvertToCsv(files, dir.filePath("txt"), dir.filePath("profile"), &log,
                                          "txt:Text (encoded):UTF8"))
        << log.toStdString();
    for (const Printed& d : documents) {
        const QString text = QString::fromUtf8(
            testsupport::ReadFile(dir.filePath(QString("txt/") + d.name + ".txt")));
        ASSERT_FALSE(text.isEmpty()) << d.name << ": " << log.toStdString();
        for (const QString& value : d.expected)
            EXPECT_TRUE(text.contains(value)) << d.name << ": " << value.toStdString();
        // A bracketed identifier left in the text would be a placeholder that filling did not
        // replace.
        EXPECT_FALSE(text.contains(QRegularExpression("\\[[A-Za-z_0-9]+\\]")))
            << d.name << ":\n"
            << text.toStdString();
    }
}

TEST_F(PrintedDocuments, HtmlPagesAreValidAndEscaped) {
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty()) GTEST_SKIP() << "xmllint is not installed";
    for (const Printed& d : documents) {
        const account::DocumentResult r =
            account::WriteHtmlDocument(QString(d.name) == "act" ? "acthtml.dll" : "invhtml.dll",
                                       dir.filePath(QString(d.name) + ".html"), d.pairs);
        ASSERT_TRUE(r.ok) << r.detail.toStdString();
        QProcess lint;
        // Merging the channels means any warning xmllint prints on either stream fails the
        // empty-output check.
        lint.setProcessChannelMode(QProcess::MergedChannels);
        lint.start(xmllint, {"--html", "--noout", r.path});
        ASSERT_TRUE(lint.waitForFinished(60000));
        EXPECT_EQ(lint.exitCode(), 0) << d.name;
        EXPECT_EQ(lint.readAll(), QByteArray()) << d.name;
        const QString html = QString::fromUtf8(testsupport::ReadFile(r.path));
        EXPECT_TRUE(html.contains("ООО «Ромашка» &lt;опт&gt; &amp; Co")) << d.name;
        EXPECT_FALSE(html.contains("<опт>")) << d.name;
        for (const QString& value : d.expected)
            EXPECT_TRUE(html.contains(value.toHtmlEscaped()))
                << d.name << ": " << value.toStdString();
    }
}

}  // namespace
