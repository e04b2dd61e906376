// Filling the HTML invoice and act templates.
#include <QFile>
#include <QTemporaryDir>

#include "account/HtmlTemplate.h"
#include "model/TextRules.h"
#include "tests/support/TestSupport.h"

namespace {

struct TextCase {
    const char* name;
    QString html;
    QStringList pairs;
    QString out;
};

class FillHtmlText : public ::testing::TestWithParam<TextCase> {};

// Each case's lines go in as a LineList of name=value pairs. The result must equal the expected
// text exactly, so any unplanned replacement or escape shows up.
TEST_P(FillHtmlText, Replaces) {
    EXPECT_EQ(account::FillHtmlText(GetParam().html, LineList(GetParam().pairs)), GetParam().out);
}

// Replacement runs in list order over the text as it stands. With {"[A]=x[B]", "[B]=y"}, [A]
// becomes x[B] and then [B] becomes y, giving xy. In the reverse order [B] found nothing when its
// turn came, so x[B] stays. Values are HTML-escaped, and each of \r\n, \n and \r becomes one <br>.
// A line with no name before its '=' is skipped. The '=' after [A] in the template itself is kept.
INSTANTIATE_TEST_SUITE_P(
    Account, FillHtmlText,
    ::testing::Values(
        TextCase{"every_occurrence", "<td>[No]</td><p>[No]</p>", {"[No]=7"}, "<td>7</td><p>7</p>"},
        TextCase{"case_sensitive", "[No] [no] [NO]", {"[No]=7"}, "7 [no] [NO]"},
        TextCase{"list_order_value_holding_later_name", "[A]", {"[A]=x[B]", "[B]=y"}, "xy"},
        TextCase{"list_order_earlier_name_not_revisited", "[A]", {"[B]=y", "[A]=x[B]"}, "x[B]"},
        TextCase{"own_name_in_value_not_searched_again", "[A]", {"[A]=[A][A]"}, "[A][A]"},
        TextCase{"values_escaped",
                 "<b>[A]</b>",
                 {"[A]=<i>Б & \"В\" 'Г'</i>"},
                 "<b>&lt;i&gt;Б &amp; &quot;В&quot; &#39;Г&#39;&lt;/i&gt;</b>"},
        TextCase{"line_breaks_become_br", "[A]", {"[A]=1\r\n2\n3\r4"}, "1<br>2<br>3<br>4"},
        TextCase{"value_keeps_equals_signs", "[A]", {"[A]=a=b"}, "a=b"},
        TextCase{"unnamed_lines_skipped", "[A]=", {"junk", "=x", "[A]=y"}, "y="},
        TextCase{"unknown_name_changes_nothing", "[A]", {"[C]=x"}, "[A]"}),
    [](const auto& i) { return std::string(i.param.name); });

// Each test gets its own temporary folder, and SetUp stops the test if the folder could not be
// made. Dll gives the path of a template file in the Dll folder under the build's bin folder.
class FillHtmlTemplate : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    static QString Dll(const QString& name) { return testsupport::BinFolder() + "/Dll/" + name; }
    QTemporaryDir dir_;
};

// Both real templates are filled with realistic values, including Cyrillic text, guillemets and
// long amounts in words.
TEST_F(FillHtmlTemplate, FillsTheInvoiceAndActTemplates) {
    const LineList invoice({"[No]=1047", "[Date]=12.12.2026",
                            QString::fromUtf8("[ClientName]=ООО «Ромашка»"), "[Treaty]=К-15",
                            "[SmsCnt]=500", "[Summ]=200,00", "[Price]=0,4",
                            QString::fromUtf8("[Text]=СМС (500)"),
                            QString::fromUtf8("[SSumm]=Двести рублей 00 копеек")});
    const LineList act({QString::fromUtf8("[N]=315 от 31.03.2026"), "[ms]=1250,50",
                        "[sms_sent]=3126", QString::fromUtf8("[c_name]=ИП Щукин Э. Ю."),
                        "[c_n_treary]=К-15", "[inn]=771234567890", "[ogrn]=316774600123456",
                        QString::fromUtf8("[a1]=г. Москва"), QString::fromUtf8("[a2]=а/я 15"),
                        "[date_start]=2026-03-01", "[date_end]=2026-03-31",
                        "[phone]=+7 495 123-45-67",
                        QString::fromUtf8("[msp]=Одна тысяча двести пятьдесят рублей 50 копеек")});
    // Both runs write to the same doc.html, so each check reads only the output of the template
    // just filled.
    for (const auto& [file, pairs] : {std::pair{"invhtml.dll", invoice}, {"acthtml.dll", act}}) {
        const QString out = dir_.filePath("doc.html");
        QString error;
        // The error text is printed on failure so a broken template path is visible in the test
        // log.
        ASSERT_TRUE(account::FillHtmlTemplate(Dll(file), out, pairs, &error))
            << error.toStdString();
        const QString html = QString::fromUtf8(testsupport::ReadFile(out));
        for (int i = 0; i < pairs.Count(); ++i) {
            // Values are compared in escaped form because the filler escapes them. The absence of
            // each name shows every placeholder in the pair list was found in the template.
            EXPECT_TRUE(html.contains(pairs.ValueFromIndex(i).toHtmlEscaped())) << file << i;
            EXPECT_FALSE(html.contains(pairs.Name(i))) << file << i;
        }
    }
}

// The first output is over 3000 bytes and the second only a few. Comparing the whole file shows
// the second run truncates the old output rather than writing over its start.
TEST_F(FillHtmlTemplate, SecondRunOverwrites) {
    const QString templatePath = dir_.filePath("t.html"), out = dir_.filePath("o.html");
    QFile t(templatePath);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("<p>[A]</p>");
    t.close();
    ASSERT_TRUE(
        account::FillHtmlTemplate(templatePath, out, LineList({"[A]=" + QString(3000, 'x')})));
    ASSERT_TRUE(account::FillHtmlTemplate(templatePath, out, LineList({"[A]=Ю"})));
    // Ю is not ASCII, so the byte comparison also shows the output is written as UTF-8.
    EXPECT_EQ(testsupport::ReadFile(out), QString::fromUtf8("<p>Ю</p>").toUtf8());
}

// A missing template makes the call return false, puts the template's path in the error and
// creates no output file.
TEST_F(FillHtmlTemplate, FailuresAreReported) {
    QString error;
    EXPECT_FALSE(account::FillHtmlTemplate(dir_.filePath("missing.html"), dir_.filePath("o.html"),
                                           LineList({"[A]=1"}), &error));
    EXPECT_TRUE(error.contains("missing.html")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir_.filePath("o.html")));

    error.clear();
    // An existing template with an output folder that does not exist also fails, and this time the
    // error names the output path.
    EXPECT_FALSE(account::FillHtmlTemplate(Dll("invhtml.dll"), dir_.filePath("no/such/o.html"),
                                           LineList({"[A]=1"}), &error));
    EXPECT_TRUE(error.contains("no/such/o.html")) << error.toStdString();
}

}  // namespace
