// python-vobject as the other side of our vCard files: the cards it writes (escaped
// separators, folded lines, work numbers and e-mails) are read with every name and number, and
// it reads the cards we write back with every name, number and e-mail.
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "contacts/vcard/VCard.h"
#include "tests/support/TestSupport.h"

namespace {

// The system python3 when it imports vobject, or "".
QString PythonWithVobject() {
    // The interpreter path is fixed. An empty result makes the fixture skip every test.
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable()) return {};
    // QProcess::execute returns the exit code, and import vobject exits with 0 only when the
    // module loads.
    return QProcess::execute(python, {"-c", "import vobject"}) == 0 ? python : QString();
}

// Runs the peer script with `args`; its standard output, or a null array when it failed.
QByteArray RunPeer(const QStringList& args, std::string* log) {
    QProcess p;
    // VOBJECT_PEER is a macro that gives the peer script's path. It goes before the subcommand and
    // its arguments.
    p.start(PythonWithVobject(), QStringList{QStringLiteral(VOBJECT_PEER)} + args);
    // Gives up after 60 s, or when the process crashes or exits with a nonzero code. Its stderr
    // then goes into log and the result is an empty array.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *log = p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

struct PeerContact {
    QString family, given, additional, cell, work, email;
};

// What both sides must agree on, with the separators, escapes and lengths that matter.
std::vector<PeerContact> Contacts() {
    // The first four cards cover ';' and ',' inside names, an additional name long enough to be
    // folded, a backslash and apostrophe, a newline, and a card with no family name. The generated
    // numbers are padded to seven digits, so i = 5 gives "+79160000005".
    std::vector<PeerContact> list{
        {"Иванов", "Иван", "Иванович", "+7 (900) 123-45-67", "", "ivanov@example.ru"},
        {"Петров; Водкин", "Кузьма, младший",
         "Очень длинное отчество, которое перенесут на следующую строку, и не одну", "89001112233",
         "8 3952 123456", "k@work.example"},
        {"O'Brien \\ back", "Seán", "две\nстроки", "9005556677", "", ""},
        {"", "Только имя", "", "+79004443322", "", ""}};
    // 300 plain cards follow the hand-written ones, for 304 in all.
    for (int i = 0; i < 300; ++i)
        list.push_back({QStringLiteral("Фамилия%1").arg(i), QStringLiteral("Имя%1").arg(i),
                        QStringLiteral("Отчество%1").arg(i),
                        QStringLiteral("+7916%1").arg(i, 7, 10, QLatin1Char('0')), "", ""});
    return list;
}

class VobjectPeer : public ::testing::Test {
protected:
    void SetUp() override {
        if (PythonWithVobject().isEmpty()) GTEST_SKIP() << "python3-vobject is not installed";
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_F(VobjectPeer, itsCardsAreReadWithEveryNameAndNumber) {
    QJsonArray json;
    for (const PeerContact& c : Contacts())
        json.append(QJsonObject{{"family", c.family}, {"given", c.given},
                                {"additional", c.additional}, {"cell", c.cell},
                                {"work", c.work}, {"email", c.email}});
    QFile peerInput(dir.filePath("contacts.json"));
    ASSERT_TRUE(peerInput.open(QIODevice::WriteOnly));
    peerInput.write(QJsonDocument(json).toJson());
    peerInput.close();
    std::string log;
    // Writes peer.vcf from the JSON. Success is judged by an empty stderr log.
    RunPeer({"write", peerInput.fileName(), dir.filePath("peer.vcf")}, &log);
    ASSERT_TRUE(log.empty()) << log;

    const std::vector<TContact> read =
        vcard::ReadCards(testsupport::ReadFile(dir.filePath("peer.vcf")));
    const std::vector<PeerContact> written = Contacts();
    // Cards must come back in the same count and order, because they are compared by index.
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const PeerContact& w = written[i];
        EXPECT_EQ(read[i].Phon, TContact::ClearPhon(w.cell)) << i;
        EXPECT_EQ(read[i].LName, w.family) << i;
        EXPECT_EQ(read[i].FName, w.given) << i;
        // A work number comes back in the middle name: the additional name, then the cleaned work
        // number in parentheses. For example, "8 3952 123456" gives additional + "(" +
        // ClearPhon("8 3952 123456") + ")".
        const QString work = w.work.isEmpty() ? QString() : u'(' + TContact::ClearPhon(w.work) + u')';
        EXPECT_EQ(read[i].MName, w.additional + work) << i;
    }
}

TEST_F(VobjectPeer, readsOurCardsWithEveryNameNumberAndEmail) {
    std::vector<TContact> ours;
    // Only the cell number, the three names and the e-mail are set, so our cards carry no work
    // number.
    for (const PeerContact& c : Contacts()) {
        TContact t;
        t.Phon = TContact::ClearPhon(c.cell);
        t.LName = c.family;
        t.FName = c.given;
        t.MName = c.additional;
        t.EMail = c.email;
        ours.push_back(t);
    }
    QFile file(dir.filePath("ours.vcf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(vcard::WriteCards(ours));
    file.close();
    std::string log;
    const QByteArray out = RunPeer({"read", file.fileName()}, &log);
    // The read subcommand prints a JSON array of cards on stdout. Empty output means the peer
    // failed, and its stderr is shown.
    ASSERT_FALSE(out.isEmpty()) << log;
    const QJsonArray cards = QJsonDocument::fromJson(out).array();
    ASSERT_EQ(static_cast<std::size_t>(cards.size()), ours.size());
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const QJsonObject card = cards[i].toObject();
        const TContact& c = ours[static_cast<std::size_t>(i)];
        EXPECT_EQ(card["cell"].toString(), c.Phon) << i;
        EXPECT_EQ(card["family"].toString(), c.LName) << i;
        EXPECT_EQ(card["given"].toString(), c.FName) << i;
        EXPECT_EQ(card["additional"].toString(), c.MName) << i;
        EXPECT_EQ(card["email"].toString(), c.EMail) << i;
    }
}

}  // namespace
