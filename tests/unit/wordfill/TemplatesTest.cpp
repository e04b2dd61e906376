// The files the build lays into bin/Dll for documents: the four templates and auxfive.dll.
#include <pugixml.hpp>

#include <QFileInfo>
#include <QStringDecoder>

#include "tests/support/TestSupport.h"
#include "tests/unit/wordfill/WordFillLibrary.h"

namespace {

using wordfilltest::DllFile;

// The invoice placeholders must appear both in its Word form and in its HTML form. The act list
// below is shared the same way.
const QStringList kInvoicePlaceholders = {"[No]",     "[Date]",   "[ClientName]",
                                          "[Treaty]", "[SmsCnt]", "[Summ]",
                                          "[Price]",  "[Text]",   "[SSumm]"};
const QStringList kActPlaceholders = {
    "[N]",  "[ms]", "[sms_sent]",   "[c_name]",   "[c_n_treary]", "[inn]", "[ogrn]",
    "[a1]", "[a2]", "[date_start]", "[date_end]", "[phone]",      "[msp]"};

struct TemplateCase {
    const char* file;
    QStringList placeholders;
};

class WordTemplate : public ::testing::TestWithParam<TemplateCase> {};

// Each placeholder must sit whole inside one text element, so that any tool that replaces text
// element by element (and the word processor's own find) sees it.
TEST_P(WordTemplate, HoldsEveryPlaceholderWholeInOneTextElement) {
    // The template has a .dll name but is parsed as Word 2003 XML, and its root must be
    // w:wordDocument.
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_file(DllFile(GetParam().file).toUtf8().constData());
    ASSERT_TRUE(parsed) << parsed.description();
    ASSERT_STREQ(doc.document_element().name(), "w:wordDocument");
    QStringList texts;
    for (const pugi::xpath_node& t : doc.select_nodes("//w:t")) {
        texts << QString::fromUtf8(t.node().child_value());
    }
    // joined puts all text elements end to end. A placeholder split across runs shows up in joined
    // but in no single element.
    const QString joined = texts.join(QString());
    for (const QString& name : GetParam().placeholders) {
        const qsizetype whole = std::count_if(texts.begin(), texts.end(),
                                              [&](const QString& t) { return t.contains(name); });
        EXPECT_GE(whole, 1) << name.toStdString();
        // Counting only the elements that hold the name must match the count in joined. For
        // example, "[No" in one element and "]" in the next adds an occurrence to joined alone.
        EXPECT_EQ(texts.filter(name).join(QString()).count(name), joined.count(name))
            << name.toStdString() << " is split across runs somewhere";
    }
    // Every '[' needs a ']', which catches a placeholder cut off or left open anywhere in the
    // text.
    EXPECT_EQ(joined.count('['), joined.count(']'));
}

INSTANTIATE_TEST_SUITE_P(Dll, WordTemplate,
                         ::testing::Values(TemplateCase{"invdoc.dll", kInvoicePlaceholders},
                                           TemplateCase{"actdoc.dll", kActPlaceholders}),
                         [](const auto& i) { return std::string(i.param.file).substr(0, 6); });

class HtmlTemplate : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(HtmlTemplate, IsUtf8HtmlWithEveryPlaceholder) {
    const QByteArray bytes = testsupport::ReadFile(DllFile(GetParam().file));
    ASSERT_FALSE(bytes.isEmpty());
    // The decoder keeps an error flag, so a single invalid UTF-8 byte anywhere makes hasError
    // true.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString html = utf8.decode(bytes);
    EXPECT_FALSE(utf8.hasError());
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    for (const QString& name : GetParam().placeholders) {
        EXPECT_TRUE(html.contains(name)) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Dll, HtmlTemplate,
                         ::testing::Values(TemplateCase{"invhtml.dll", kInvoicePlaceholders},
                                           TemplateCase{"acthtml.dll", kActPlaceholders}),
                         [](const auto& i) { return std::string(i.param.file).substr(0, 7); });

// auxfive.dll is the folder's own description; it must name every file the folder holds.
TEST(DllFolder, AuxfiveDescribesEveryFileOfTheFolder) {
    const QString text = QString::fromUtf8(testsupport::ReadFile(DllFile("auxfive.dll")));
    // Ten names, including auxfive.dll itself.
    for (const char* name :
         {"webcall.dll", "webcallx.dll", "textseal.dll", "wordfill.dll", "invdoc.dll",
          "invhtml.dll", "auxfive.dll", "sumwords.dll", "actdoc.dll", "acthtml.dll"}) {
        EXPECT_TRUE(text.contains(name)) << name;
    }
}

}  // namespace
