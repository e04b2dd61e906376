// wordfill.dll called from outside the program: loaded by path, wide strings in and out.
#include <pugixml.hpp>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>

#include "tests/support/TestSupport.h"
#include "tests/unit/wordfill/WordFillLibrary.h"

namespace {

using wordfilltest::DllFile;
using wordfilltest::ParagraphTexts;

// The message that the tests below expect when the template cannot be read, the output cannot be
// written, or the two paths are the same.
const QString kCopyError = QStringLiteral("Ceating Doc Error");

class WordFill : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp stops the test, so no test calls the library when it or the
    // temporary folder is missing.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_EQ(lib_.LoadError(), QString());
    }
    QString Data(const QString& name) const {
        return testsupport::DataFolder() + "/wordfill/" + name;
    }
    // Output goes into the test's own temporary folder, which is removed together with the
    // fixture.
    QString Out(const QString& name = "out.doc") const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    wordfilltest::WordFillLibrary lib_;
};

TEST_F(WordFill, AboutNamesTheLibrary) { EXPECT_EQ(lib_.About(), "Word Support Dll v.1.0"); }

// --- replacing text -------------------------------------------------------------------------

struct FillCase {
    const char* name;
    const char* fixture;
    QString pairs;
    QStringList paragraphs;  // every paragraph of the result, in order
};

class Fills : public WordFill, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fills, ParagraphTexts) {
    const FillCase& c = GetParam();
    // nullopt means the library left the result slot as it was passed, which is success.
    EXPECT_EQ(lib_.Execute(Data(c.fixture), Out(), c.pairs), std::nullopt);
    QString error;
    EXPECT_EQ(ParagraphTexts(Out(), &error), c.paragraphs) << error.toStdString();
}

// Pairs are applied in order over the whole document. A value holding a later name is replaced
// again ("[A]=x[B]" then "[B]=y" gives "xy"), but no value is searched for its own or an earlier
// name. Vertical tab, U+2028 and form feed become line breaks, and a tab inside "[No\t]" stops it
// matching "[No]".
INSTANTIATE_TEST_SUITE_P(
    WordFill, Fills,
    ::testing::Values(
        FillCase{"name_not_in_template_changes_nothing", "simple.xml", "[C]=x", {"[A]", "[B]"}},
        FillCase{"pairs_in_order_value_holding_later_name",
                 "simple.xml",
                 "[A]=x[B]\r\n[B]=y",
                 {"xy", "y"}},
        FillCase{"pairs_in_order_earlier_name_not_revisited",
                 "simple.xml",
                 "[B]=y\r\n[A]=x[B]",
                 {"x[B]", "y"}},
        FillCase{"value_holding_its_own_name_is_not_searched_again",
                 "simple.xml",
                 "[A]=[A][A]",
                 {"[A][A]", "[B]"}},
        FillCase{"lf_and_cr_separate_pairs_too", "simple.xml", "[A]=1\n[B]=2\r", {"1", "2"}},
        FillCase{"value_keeps_further_equals_signs", "simple.xml", "[A]=a=b", {"a=b", "[B]"}},
        FillCase{"lines_without_name_are_skipped",
                 "simple.xml",
                 "junk\r\n=x\r\n\r\n[A]=y",
                 {"y", "[B]"}},
        FillCase{"empty_value_removes_placeholder", "simple.xml", "[A]=", {"", "[B]"}},
        FillCase{"names_are_case_sensitive", "simple.xml", "[a]=x", {"[A]", "[B]"}},
        FillCase{"cyrillic_and_text_outside_cp1251_kept",
                 "simple.xml",
                 QString::fromUtf8("[A]=Ёлкин Пётр — Zoë, 漢字 \xF0\x9F\x98\x80"),
                 {QString::fromUtf8("Ёлкин Пётр — Zoë, 漢字 \xF0\x9F\x98\x80"), "[B]"}},
        FillCase{"markup_characters_stay_text",
                 "simple.xml",
                 "[A]=<w:t>&amp; \"q\" 'a' </w:p>]]>",
                 {"<w:t>&amp; \"q\" 'a' </w:p>]]>", "[B]"}},
        FillCase{"breaks_and_tabs_in_values",
                 "simple.xml",
                 QString("[A]=one\vtwo") + QChar(0x2028) + "three\tfour\f",
                 {"one\ntwo\nthree\tfour\n", "[B]"}},
        FillCase{"control_characters_xml_cannot_hold_are_dropped",
                 "simple.xml",
                 QString("[A]=a") + QChar(1) + "b" + QChar(0x1F) + QChar(0xFFFF) + "c",
                 {"abc", "[B]"}},
        FillCase{"placeholders_split_across_runs",
                 "split-runs.xml",
                 QString::fromUtf8("[ClientName]=Иванов\r\n[No]=42"),
                 {QString::fromUtf8("Клиент: Иванов, спасибо"), "42", "[No\t]\n42",
                  QString::fromUtf8("Счёт 4242"), QString::fromUtf8("Ячейка Иванов")}}),
    [](const auto& i) { return std::string(i.param.name); });

// The split "[ClientName]" is replaced in its first, bold run. The run that held the rest of it is
// left with empty text, which gives the "" entry below.
TEST_F(WordFill, SplitPlaceholderTakesFormattingOfItsFirstRun) {
    ASSERT_EQ(lib_.Execute(Data("split-runs.xml"), Out(), QString::fromUtf8("[ClientName]=Иванов")),
              std::nullopt);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(Out().toUtf8().constData()));
    const pugi::xml_node first = doc.select_node("//w:p").node();
    QStringList runs;
    for (const pugi::xpath_node& t : first.select_nodes(".//w:t")) {
        // A run counts as bold when its w:rPr has a w:b child.
        const bool bold = t.node().parent().child("w:rPr").child("w:b");
        runs << QString::fromUtf8(t.node().child_value()) + (bold ? "|b" : "");
    }
    EXPECT_EQ(runs, QStringList({QString::fromUtf8("Клиент: "), QString::fromUtf8("Иванов|b"), "",
                                 ", " + QString::fromUtf8("спасибо")}));
}

TEST_F(WordFill, BreaksBecomeBreakElementsOfTheRun) {
    // "1\v2\t3" must become separate elements inside one run: text, break, text, tab, text.
    ASSERT_EQ(lib_.Execute(Data("simple.xml"), Out(), "[A]=1\v2\t3"), std::nullopt);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(Out().toUtf8().constData()));
    QStringList children;
    for (pugi::xml_node n : doc.select_node("//w:r").node().children()) children << n.name();
    EXPECT_EQ(children, QStringList({"w:t", "w:br", "w:t", "w:tab", "w:t"}));
}

// A template nesting a paragraph inside a text element must not upset the filling (the nested
// elements stay valid while the outer text is rewritten).
TEST_F(WordFill, ParagraphInsideTextElementStaysWellFormed) {
    EXPECT_EQ(lib_.Execute(Data("paragraph-inside-text.xml"), Out(), "[A]=1\r\n[B]=2"),
              std::nullopt);
    QString error;
    EXPECT_EQ(ParagraphTexts(Out(), &error), QStringList({"1  1", "2"})) << error.toStdString();
}

// --- the real templates with Cyrillic values --------------------------------------------------

struct TemplateCase {
    const char* name;
    const char* file;
    QStringList pairs;
};

class FillsTemplate : public WordFill, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(FillsTemplate, EveryValueShownNoPlaceholderLeft) {
    const TemplateCase& c = GetParam();
    // Lines are joined with CRLF and end with a CRLF, as a caller would send them.
    EXPECT_EQ(lib_.Execute(DllFile(c.file), Out(), c.pairs.join("\r\n") + "\r\n"), std::nullopt);
    QString error;
    const QString text = ParagraphTexts(Out(), &error).join('\n');
    ASSERT_FALSE(text.isEmpty()) << error.toStdString();
    for (const QString& pair : c.pairs) {
        // section splits at the first '=', so a value keeps any later '=' signs.
        const QString name = pair.section('=', 0, 0), value = pair.section('=', 1);
        EXPECT_TRUE(text.contains(value)) << value.toStdString();
        EXPECT_FALSE(text.contains(name)) << name.toStdString();
    }
    // No '[' may remain, so any placeholder left unfilled anywhere fails the test.
    EXPECT_FALSE(text.contains('[')) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    WordFill, FillsTemplate,
    ::testing::Values(TemplateCase{"invoice", "invdoc.dll", wordfilltest::InvoicePairs()},
                      TemplateCase{"act", "actdoc.dll", wordfilltest::ActPairs()}),
    [](const auto& i) { return std::string(i.param.name); });

// --- copying ---------------------------------------------------------------------------------

TEST_F(WordFill, EmptyPairsLeaveTheTemplateByteForByte) {
    for (const char* name : {"invdoc.dll", "actdoc.dll"}) {
        const QByteArray template_ = testsupport::ReadFile(DllFile(name));
        // More than three 2048-byte blocks, so the copy must join blocks without losing or
        // repeating bytes.
        ASSERT_GT(template_.size(), 3 * 2048) << name;  // several copy blocks
        EXPECT_EQ(lib_.Execute(DllFile(name), Out(), ""), std::nullopt) << name;
        EXPECT_EQ(testsupport::ReadFile(Out()), template_) << name;
    }
}

TEST_F(WordFill, SecondRunOverwritesTheOutput) {
    // The first output is far longer than the second. Unless the second run truncates the file,
    // leftover bytes from the first would remain and break the parse.
    const QString longValue(5000, u'Ж');
    ASSERT_EQ(lib_.Execute(Data("simple.xml"), Out(), "[A]=" + longValue), std::nullopt);
    ASSERT_EQ(lib_.Execute(Data("simple.xml"), Out(), "[B]=short"), std::nullopt);
    EXPECT_EQ(ParagraphTexts(Out()), QStringList({"[A]", "short"}));
}

TEST_F(WordFill, MissingTemplateIsACopyError) {
    EXPECT_EQ(lib_.Execute(dir_.filePath("missing.xml"), Out(), "[A]=x"), kCopyError);
    // A failed copy must not leave an output file behind.
    EXPECT_FALSE(QFileInfo::exists(Out()));
}

class UnwritableOutput : public WordFill, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnwritableOutput, IsACopyError) {
    QString output = QString::fromUtf8(GetParam());
    // The "%TMP%" case is then the temporary folder itself, which is not a file that can be
    // written.
    output.replace("%TMP%", dir_.path());
    EXPECT_EQ(lib_.Execute(Data("simple.xml"), output, "[A]=x"), kCopyError);
}

INSTANTIATE_TEST_SUITE_P(WordFill, UnwritableOutput,
                         ::testing::Values("%TMP%/no/such/folder/out.doc",  // folder missing
                                           "%TMP%",                         // a folder
                                           "/dev/full"));                   // writes fail

TEST_F(WordFill, TemplateIsNeverCopiedOntoItself) {
    const QString path = Out("self.xml");
    ASSERT_TRUE(QFile::copy(Data("simple.xml"), path));
    // The template is left exactly as it was, so nothing was written over it.
    EXPECT_EQ(lib_.Execute(path, path, "[A]=x"), kCopyError);
    EXPECT_EQ(testsupport::ReadFile(path), testsupport::ReadFile(Data("simple.xml")));
}

TEST_F(WordFill, NonXmlTemplateIsCopiedExactlyAndReported) {
    QByteArray bytes(5000, '\0');
    // The 5000 random bytes are different on every run.
    for (char& b : bytes) b = char(QRandomGenerator::global()->bounded(256));
    bytes[0] = '\xD0';  // never a well-formed XML start
    const QString path = Out("binary.doc");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const std::optional<QString> result = lib_.Execute(path, Out(), "[A]=x");
    ASSERT_TRUE(result.has_value());
    // A template that is not XML gives a message other than the copy error, naming the output
    // path. The output still holds an exact copy of the input.
    EXPECT_NE(*result, kCopyError);
    EXPECT_TRUE(result->contains(Out())) << result->toStdString();
    EXPECT_EQ(testsupport::ReadFile(Out()), bytes);
}

TEST_F(WordFill, BackslashSeparatorsAreAccepted) {
    QString templatePath = Data("simple.xml"), output = Out();
    // Backslash paths must name the same files, which the forward-slash read below confirms.
    templatePath.replace('/', '\\');
    output.replace('/', '\\');
    EXPECT_EQ(lib_.Execute(templatePath, output, "[A]=x"), std::nullopt);
    EXPECT_EQ(ParagraphTexts(Out()), QStringList({"x", "[B]"}));
}

// --- showing the document --------------------------------------------------------------------

// Puts a fake xdg-open first on the PATH and lets the library open documents.
class Opening : public WordFill {
protected:
    void SetUp() override {
        WordFill::SetUp();
        // Both variables are saved here and put back in TearDown, because the tests below change
        // them.
        savedPath_ = qgetenv("PATH");
        savedNoOpen_ = qgetenv("VESTREL_NO_OPEN");
        ASSERT_TRUE(QDir(dir_.path()).mkdir("bin"));
        qunsetenv("VESTREL_NO_OPEN");
    }
    void TearDown() override {
        qputenv("PATH", savedPath_);
        qputenv("VESTREL_NO_OPEN", savedNoOpen_);
    }
    void InstallFakeOpener() {
        QFile script(dir_.filePath("bin/xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes its first argument to a .tmp file and renames it to .opened, so
        // WaitForOpened never reads a half-written file.
        script.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.opened\"\n");
        script.close();
        // Owner-only permissions, with the execute bit so the shell can run the script.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray WaitForOpened() const {
        QElapsedTimer timer;
        timer.start();
        const QString marker = dir_.filePath("bin/xdg-open.opened");
        while (!QFileInfo::exists(marker) && timer.elapsed() < 10000) QThread::msleep(20);
        return testsupport::ReadFile(marker);
    }
    QByteArray savedPath_, savedNoOpen_;
};

TEST_F(Opening, FilledDocumentIsOpenedWithTheDesktopApplication) {
    InstallFakeOpener();
    // The fake folder comes first in PATH. /usr/bin and /bin stay so that the script's sh, printf
    // and mv can be found.
    qputenv("PATH", (dir_.filePath("bin") + ":/usr/bin:/bin").toUtf8());
    EXPECT_EQ(lib_.Execute(Data("simple.xml"), Out(), "[A]=x"), std::nullopt);
    EXPECT_EQ(WaitForOpened(), Out().toUtf8());
}

TEST_F(Opening, NoOpenVariableKeepsTheDocumentClosed) {
    InstallFakeOpener();
    qputenv("PATH", (dir_.filePath("bin") + ":/usr/bin:/bin").toUtf8());
    // With the variable set to 1, the 300 ms pause below gives an opener that was wrongly started
    // time to leave its marker.
    qputenv("VESTREL_NO_OPEN", "1");
    EXPECT_EQ(lib_.Execute(Data("simple.xml"), Out(), "[A]=x"), std::nullopt);
    QThread::msleep(300);
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("bin/xdg-open.opened")));
}

TEST_F(Opening, MissingOpenerIsReportedAfterTheDocumentIsSaved) {
    // PATH holds only the empty bin folder, so no opener can be found. The result names xdg-open,
    // yet the document is still filled and saved.
    qputenv("PATH", dir_.filePath("bin").toUtf8());
    const std::optional<QString> result = lib_.Execute(Data("simple.xml"), Out(), "[A]=x");
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->contains("xdg-open")) << result->toStdString();
    EXPECT_EQ(ParagraphTexts(Out()), QStringList({"x", "[B]"}));
}

}  // namespace
