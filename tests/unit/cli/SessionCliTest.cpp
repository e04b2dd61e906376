// The session commands of vestrel-cli: decode, encode, dump, resave and demo, run as the
// support staff run them.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "model/SessionFileText.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/model/FieldTableSupport.h"

namespace {

// exitCode stays -1 unless the process ended normally.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built vestrel-cli from the binary folder and waits up to two minutes. A crash is
// reported as exit code -1.
CliRun Cli(const QStringList& args) {
    QProcess p;
    p.start(testsupport::BinFolder() + QStringLiteral("/vestrel-cli"), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// The object `dump` prints; a load that fails still prints it, with exit status 1.
QJsonObject Dump(const QString& file, int exitCode = 0) {
    // Output that is not a JSON object gives an empty object, so the checks that follow fail
    // instead of crashing.
    const CliRun r = Cli({"dump", file});
    EXPECT_EQ(r.exitCode, exitCode) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out).object();
}

QString DataFile(const char* name) {
    return testsupport::DataFolder() + QStringLiteral("/session/") + QString::fromUtf8(name);
}

// Dates print as dd.MM.yyyy, date-times with seconds, flags as JSON booleans, and lists as arrays
// of objects.
TEST(SessionCli, dumpShowsEveryStoredField) {
    const QJsonObject d = Dump(DataFile("full-session-cp1251.vsx"));
    EXPECT_EQ(d["result"].toInt(), 0);
    EXPECT_TRUE(d["errors"].toArray().isEmpty());
    const QJsonObject s = d["session"].toObject();
    EXPECT_EQ(s["Date"].toString(), "05.03.2014");
    EXPECT_EQ(s["Pswd"].toString(), "секрет");
    EXPECT_EQ(s["Set1"].toBool(), true);
    EXPECT_EQ(s["ActiveSMSC"].toInt(), 3);
    EXPECT_EQ(s["b_local_date"].toString(), "01.01.1900");
    const QJsonObject contact =
        s["ABooks"].toArray()[0].toObject()["Contacts"].toArray()[0].toObject();
    EXPECT_EQ(contact["LName"].toString(), "Бобров");
    EXPECT_EQ(contact["BDate"].toString(), "12.05.1985");
    EXPECT_EQ(contact["Status"].toInt(), -1);
    EXPECT_EQ(contact["MCnt"].toInt(), 4);
    const QJsonObject message = s["SEmlMessages"].toArray()[0].toObject();
    EXPECT_EQ(message["Date"].toString(), "03.03.2014 18:05:00");
    EXPECT_EQ(message["Contacts"].toArray().size(), 2);
    EXPECT_EQ(s["Tickets"].toArray()[0].toObject()["ID"].toString(), "2");
    EXPECT_EQ(s["SMSCs"].toArray()[0].toObject()["Signs"].toArray()[1].toString(), "INFO");
}

// Even a failed load prints result -1, one error, and a session object.
TEST(SessionCli, dumpOfABadFileReportsTheFailure) {
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.vsx"));
    QFile f(bad);
    f.open(QIODevice::WriteOnly);
    f.write("E12 not a session");
    f.close();
    const QJsonObject d = Dump(bad, 1);
    EXPECT_EQ(d["result"].toInt(), -1);
    EXPECT_EQ(d["errors"].toArray().size(), 1);
    EXPECT_TRUE(d["session"].isObject());
}

// Compares one object of the dump with the field table: every row's element is a key of the
// object, holding the field's value. A field the dump leaves out fails here.
template <class T>
void ExpectDumped(const QJsonObject& json, const T& o, const std::string& path) {
    using fields::Kind;
    // Walks every row of T's field table. The JSON key is the row's ASCII name, and "at" builds a
    // path such as "Session/ABooks[0]/Contacts[1]" for failure messages.
    fields::ForEach<T>([&](const auto& row) {
        using Row = std::remove_cvref_t<decltype(row)>;
        const QString key = QString::fromLatin1(row.name.Ascii().data(),
                                                static_cast<qsizetype>(row.name.Ascii().size()));
        const std::string at = path + '/' + key.toStdString();
        if constexpr (Row::kind == Kind::Empty) {
            return;
        } else {
            ASSERT_TRUE(json.contains(key)) << "missing from the dump: " << at;
            const QJsonValue v = json[key];
            if constexpr (Row::kind == Kind::Text)
                EXPECT_EQ(v.toString(), o.*row.member) << at;
            else if constexpr (Row::kind == Kind::Int)
                EXPECT_EQ(v.toInt(-12345), o.*row.member) << at;
            else if constexpr (Row::kind == Kind::Flag)
                EXPECT_EQ(v.toBool(), o.*row.member) << at;
            else if constexpr (Row::kind == Kind::Date || Row::kind == Kind::DateTime)
                EXPECT_EQ(v.toString(), datetime::DateTimeToText(o.*row.member)) << at;
            else if constexpr (Row::kind == Kind::Lines)
                EXPECT_EQ(v.toVariant().toStringList(), (o.*row.member).Lines()) << at;
            else if constexpr (Row::kind == Kind::Ref)
                EXPECT_EQ(v.toInt(-12345), fields::RefId(row, o)) << at;
            else {
                const auto& list = o.*row.member;
                const QJsonArray items = v.toArray();
                // The sizes must match before the recursion indexes both lists. Each element is
                // held by pointer and compared object by object.
                ASSERT_EQ(static_cast<std::size_t>(items.size()), list.size()) << at;
                for (std::size_t i = 0; i < list.size(); ++i)
                    ExpectDumped(items[static_cast<qsizetype>(i)].toObject(), *list[i],
                                 at + '[' + std::to_string(i) + ']');
            }
        }
    });
}

// FillSession sets the fields, then the session is saved and loaded. The dump is compared with the
// loaded session, not the filled one, so this test checks only that the dump shows what was read.
TEST(SessionCli, dumpShowsEveryFieldOfTheTable) {
    QTemporaryDir dir;
    TSession written;
    fieldtest::FillSession(written);
    written.SetSessionsFolder(dir.path());
    ASSERT_EQ(written.Save(QStringLiteral("last.vsx")), 0);
    TSession read;  // what the dump is made from
    ASSERT_EQ(read.LoadFromXML(dir.filePath(QStringLiteral("last.vsx"))), 0);
    const QJsonObject d = Dump(dir.filePath(QStringLiteral("last.vsx")));
    ExpectDumped(d["session"].toObject(), read, "Session");
}

TEST(SessionCli, encodeWritesWhatDecodeReadsBack) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("enc.vsx"));
    const CliRun r = Cli({"encode", DataFile("full-session.xml"), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // encode writes exactly what EncodeXmlText makes of the XML text.
    EXPECT_EQ(testsupport::ReadFile(out),
              sessionfile::EncodeXmlText(
                  QString::fromUtf8(testsupport::ReadFile(DataFile("full-session.xml")))));
    const CliRun decoded = Cli({"decode", out});
    ASSERT_EQ(decoded.exitCode, 0);
    // The XML comes back, trimmed, its line breaks as the file's CR LF.
    QString expected =
        QString::fromUtf8(testsupport::ReadFile(DataFile("full-session.xml"))).trimmed();
    EXPECT_EQ(QString::fromUtf8(decoded.out), expected);
    // Encoding the XML fixture gives the same session as the Windows-1251 fixture.
    EXPECT_EQ(Dump(out)["session"].toObject(),
              Dump(DataFile("full-session-cp1251.vsx"))["session"].toObject());
}

// Input the program could not read as a session is refused: reason, exit 1, no file.
TEST(SessionCli, encodeRefusesWhatIsNotXml) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.xml"));
    const QString out = dir.filePath(QStringLiteral("out.vsx"));
    // Empty input, a lone UTF-8 BOM, plain text, unclosed tags and mismatched tags are each
    // refused.
    for (const QByteArray& text :
         {QByteArray(), QByteArray("\xEF\xBB\xBF"), QByteArray("just text"),
          QByteArray("<Structure><Session>"), QByteArray("<a></b>")}) {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        const CliRun r = Cli({"encode", in, out});
        EXPECT_NE(r.exitCode, 0) << text.toStdString();
        EXPECT_TRUE(r.err.contains("is not XML")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << text.toStdString();
    }
}

TEST(SessionCli, resaveRoundTrips) {
    QTemporaryDir dir;
    const QString once = dir.filePath(QStringLiteral("once.vsx"));
    const QString twice = dir.filePath(QStringLiteral("twice.vsx"));
    // A second resave must give the same bytes as the first, and the first must dump the same
    // session as the original.
    ASSERT_EQ(Cli({"resave", DataFile("full-session-cp1251.vsx"), once}).exitCode, 0);
    ASSERT_EQ(Cli({"resave", once, twice}).exitCode, 0);
    EXPECT_EQ(testsupport::ReadFile(once), testsupport::ReadFile(twice));
    QJsonObject original = Dump(DataFile("full-session-cp1251.vsx"))["session"].toObject();
    QJsonObject resaved = Dump(once)["session"].toObject();
    EXPECT_EQ(resaved, original);
}

// The demo file logs in as demo/demo and has at least 100 contacts, two mailings, two templates,
// and subgroups under the first book's first group.
TEST(SessionCli, demoIsARealisticSessionForTheSandboxAccount) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("last.vsx"));
    ASSERT_EQ(Cli({"demo", out}).exitCode, 0);
    const QJsonObject d = Dump(out);
    EXPECT_EQ(d["result"].toInt(), 0);
    const QJsonObject s = d["session"].toObject();
    EXPECT_EQ(s["Login"].toString(), "demo");
    EXPECT_EQ(s["Pswd"].toString(), "demo");
    int contacts = 0;
    for (const auto& b : s["ABooks"].toArray())
        contacts += b.toObject()["Contacts"].toArray().size();
    EXPECT_GE(contacts, 100);
    EXPECT_GE(s["Mailings"].toArray().size(), 2);
    EXPECT_GE(s["Templates"].toArray().size(), 2);
    EXPECT_FALSE(s["ABooks"]
                     .toArray()[0]
                     .toObject()["Groups"]
                     .toArray()[0]
                     .toObject()["SubGroups"]
                     .toArray()
                     .isEmpty());
    // An answered request reads "Закрыт", as the service reports it.
    for (const auto& t : s["Tickets"].toArray()) {
        const QJsonObject ticket = t.toObject();
        // A ticket with an answer text must have Status 2.
        if (!ticket["Text_out"].toString().isEmpty()) EXPECT_EQ(ticket["Status"].toInt(), 2);
    }
}

TEST(SessionCli, failuresExitNonZeroWithOneLine) {
    QTemporaryDir dir;
    // Missing inputs, a folder that does not exist, and dump with no file all must fail with a
    // nonzero exit and exactly one line on stderr.
    for (const QStringList& args :
         {QStringList{"decode", dir.filePath(QStringLiteral("missing.vsx"))},
          QStringList{"encode", dir.filePath(QStringLiteral("missing.xml")),
                      dir.filePath(QStringLiteral("o.vsx"))},
          QStringList{"resave", dir.filePath(QStringLiteral("missing.vsx")),
                      dir.filePath(QStringLiteral("o.vsx"))},
          QStringList{"demo", dir.filePath(QStringLiteral("no/such/folder/last.vsx"))},
          QStringList{"dump"}, QStringList{"dump", dir.filePath(QStringLiteral("missing.vsx"))}}) {
        const CliRun r = Cli(args);
        EXPECT_NE(r.exitCode, 0) << args.join(u' ').toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

}  // namespace
