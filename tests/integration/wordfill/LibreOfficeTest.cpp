// The filled invoice and act opened by a real word processor: LibreOffice, headless, converts
// each document to plain text, which must show every value and no placeholder.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "tests/support/TestSupport.h"
#include "tests/unit/wordfill/WordFillLibrary.h"

namespace {

using wordfilltest::DllFile;

// One document to fill: the output's base name, the template library file, and its "[name]=value"
// pairs.
struct Document {
    const char* name;
    const char* templateFile;
    QStringList pairs;
};

TEST(LibreOffice, OpensFilledInvoiceAndActShowingEveryValue) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    // Skipped rather than failed on machines without LibreOffice.
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    wordfilltest::WordFillLibrary lib;
    ASSERT_EQ(lib.LoadError(), QString());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // A value with a line break: both lines must show.
    QStringList actPairs = wordfilltest::ActPairs().replaceInStrings(
        QRegularExpression("^\\[a2\\]=.*"), QString::fromUtf8("[a2]=а/я 15\vг. Москва"));
    // The act's [a2] value now holds a vertical tab, which the filler is to turn into a line
    // break.
    const Document documents[] = {{"invoice", "invdoc.dll", wordfilltest::InvoicePairs()},
                                  {"act", "actdoc.dll", actPairs}};
    QStringList outputs;
    for (const Document& d : documents) {
        const QString output = dir.filePath(QString(d.name) + ".doc");
        // Pairs are joined by CRLF, and nullopt from Execute means the document was written.
        ASSERT_EQ(lib.Execute(DllFile(d.templateFile), output, d.pairs.join("\r\n")), std::nullopt);
        outputs << output;
    }

    QProcess convert;
    convert.setProcessChannelMode(QProcess::MergedChannels);
    // The profile lives in the temporary folder, so the conversion does not use the user's own
    // LibreOffice settings.
    convert.start(soffice, QStringList{"-env:UserInstallation=" +
                                           QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                                       "--headless", "--norestore", "--convert-to",
                                       "txt:Text (encoded):UTF8", "--outdir", dir.filePath("txt")}
                               << outputs);
    // The limit is four minutes.
    ASSERT_TRUE(convert.waitForFinished(240000)) << "soffice did not finish";
    const QByteArray log = convert.readAll();
    ASSERT_EQ(convert.exitCode(), 0) << log.toStdString();

    for (const Document& d : documents) {
        const QString text = QString::fromUtf8(
            testsupport::ReadFile(dir.filePath(QString("txt/") + d.name + ".txt")));
        ASSERT_FALSE(text.isEmpty()) << d.name << ": " << log.toStdString();
        for (const QString& pair : d.pairs) {
            // The name is the text before the first '='. The value is split at the vertical tab
            // because each line must appear on its own in the text.
            const QString name = pair.section('=', 0, 0);
            for (const QString& line : pair.section('=', 1).split('\v')) {
                EXPECT_TRUE(text.contains(line)) << d.name << ": " << line.toStdString();
            }
            EXPECT_FALSE(text.contains(name)) << d.name << ": " << name.toStdString();
        }
        // No '[' anywhere also catches placeholders that no pair names.
        EXPECT_FALSE(text.contains('[')) << d.name << ":\n" << text.toStdString();
    }
}

}  // namespace
