// Reading the session file: the element tree, fields that must convert, partial objects,
// which failures show a message, sorting on read, progress texts and the file-picking rule.
#include <QDir>

#include "model/Cp1251.h"
#include "model/DateTime.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/model/SessionTestSupport.h"

namespace {

using sessiontest::ContactXml;
using sessiontest::Folder;
using sessiontest::Loaded;
using sessiontest::SessionXml;

TDateTime D(int y, int m, int d) { return datetime::EncodeDate(y, m, d); }

// The original program's own file (written by an independent encoder) and our reading of it.
TEST(SessionRead, readsEveryFieldOfAnOriginalFile) {
    // Loaded reads the file when it is built. As these tests use it, result is 0 when the file was
    // read and -1 when not, errors gathers the messages the read reported, and session holds what
    // was read.
    Loaded l(testsupport::DataFolder() + QStringLiteral("/session/full-session-cp1251.vsx"));
    // Joining the errors one per line makes a failed assertion print every message the read
    // reported, not just the first.
    ASSERT_EQ(l.result, 0) << l.errors.join(u'\n').toStdString();
    EXPECT_TRUE(l.errors.isEmpty());
    const TSession& s = *l.session;
    EXPECT_EQ(s.Date, D(2014, 3, 5));
    EXPECT_EQ(s.Login, "ivanov");
    EXPECT_EQ(s.Pswd, "секрет");
    EXPECT_EQ(s.PrgPswd, "1пароль");
    EXPECT_EQ(s.Ver, "1.07.7.3");  // the running program's, not the file's
    EXPECT_EQ(s.Status, 3);
    EXPECT_EQ(s.Treaty, "Д-17");
    EXPECT_EQ(s.Proxy_Server, "proxy.local");
    EXPECT_EQ(s.Proxy_Pass, "pass");
    EXPECT_TRUE(s.Set1);
    EXPECT_FALSE(s.Set2);
    EXPECT_EQ(s.b_cloud_date, D(2014, 2, 1));
    EXPECT_EQ(s.b_local_date, D(1900, 1, 1));  // empty reads as 01.01.1900
    EXPECT_EQ(s.b_local_path, "C:\\Backup");
    // A file from before the SMTP settings: none, and the file reads all the same.
    EXPECT_TRUE(s.Smtp_Server.isEmpty());
    // Missing SMTP elements leave the port and TLS mode at 0 without failing the load, unlike the
    // session fields in SessionMustBe, whose absence or bad text fails it.
    EXPECT_EQ(s.Smtp_Port, 0);
    EXPECT_EQ(s.Smtp_Tls, 0);
    EXPECT_TRUE(s.Smtp_Pass.isEmpty());
    EXPECT_TRUE(s.Smtp_Senders.Lines().isEmpty());

    // Each count is asserted before the indexed access that follows, so a short list stops the
    // test instead of reading past the end.
    ASSERT_EQ(s.ABooks.size(), 1u);
    const TABook& book = *s.ABooks[0];
    EXPECT_EQ(book.Name, "Клиенты");
    ASSERT_EQ(book.Contacts.size(), 1u);
    const TContact& c = *book.Contacts[0];
    EXPECT_EQ(c.FName, "Борис");  // "Б" came back from "ЬЬЬ"
    EXPECT_EQ(c.LName, "Бобров");
    EXPECT_EQ(c.BDate, D(1985, 5, 12));
    EXPECT_EQ(c.F3, D(2015, 1, 1));
    EXPECT_EQ(c.Info, "Любит <скидки> & акции");
    EXPECT_EQ(c.Status, -1);
    EXPECT_EQ(c.Status1, 1);
    EXPECT_EQ(c.MCnt, 4);
    EXPECT_EQ(c.EMail, "bobrov@example.ru");
    ASSERT_EQ(book.Groups.size(), 1u);
    // The group's contact list and its subgroup list are both read back from the book's group
    // element.
    EXPECT_EQ(book.Groups[0]->Contacts.size(), 1u);
    ASSERT_EQ(book.Groups[0]->SubGroups.size(), 1u);
    EXPECT_EQ(book.Groups[0]->SubGroups[0]->Info, "подгруппа");

    ASSERT_EQ(s.Mailings.size(), 1u);
    EXPECT_EQ(s.Mailings[0]->Date, D(2014, 3, 4));
    EXPECT_EQ(s.Mailings[0]->Status, 1);
    ASSERT_EQ(s.Mailings[0]->Contacts.size(), 1u);
    // A mailing recipient is a contact of its own with its own Status, separate from the book's
    // contact fields above.
    EXPECT_EQ(s.Mailings[0]->Contacts[0]->Status, 0);  // empty Status reads as 0

    ASSERT_EQ(s.SEmlMessages.size(), 1u);
    const TSMessage& m = *s.SEmlMessages[0];
    EXPECT_EQ(m.Text, "Новости");  // taken from Text1
    EXPECT_EQ(m.Date, D(2014, 3, 3) + datetime::EncodeTime(18, 5, 0));
    // A message's contacts are kept as name=value lines; Lines() returns them in file order.
    EXPECT_EQ(m.Contacts.Lines(), QStringList({"a@example.ru=1", "b@example.ru=0"}));
    EXPECT_EQ(m.c1, "7");

    // Tickets newest first, invoices by number descending (ordinal: "9" > "10").
    ASSERT_EQ(s.Tickets.size(), 2u);
    // Ticket "2" leading shows the read sorts tickets by date, newest first, whatever their order
    // in the file.
    EXPECT_EQ(s.Tickets[0]->ID, "2");
    ASSERT_EQ(s.Invoices.size(), 2u);
    // Compared as strings, "9" is greater than "10" because '9' > '1', so descending order puts
    // "9" first.
    EXPECT_EQ(s.Invoices[0]->No, "9");

    ASSERT_EQ(s.SMSCs.size(), 2u);
    EXPECT_EQ(s.SMSCs[0]->Signs.Lines(), QStringList({"SHOP", "INFO"}));
    // ActiveSMSC points into SMSCs, so it is checked for null before its ID is read.
    ASSERT_NE(s.ActiveSMSC, nullptr);
    EXPECT_EQ(s.ActiveSMSC->ID, 3);
}

TEST(SessionRead, plainAndEncodedFilesReadAlike) {
    Folder f;
    const QString xml = testsupport::ReadFile(testsupport::DataFolder() +
                                              QStringLiteral("/session/full-session.xml"));
    // The three bytes EF BB BF are the UTF-8 byte-order mark; with it in front, the plain XML is
    // read as UTF-8.
    Loaded plain(f.WriteBytes(QStringLiteral("plain.vsx"), xml.toUtf8().prepend("\xEF\xBB\xBF")));
    // WriteEncoded stores the same text in the session encoding, so both files carry identical
    // content in the two forms the reader accepts.
    Loaded encoded(f.WriteEncoded(QStringLiteral("enc.vsx"), xml));
    ASSERT_EQ(plain.result, 0);
    ASSERT_EQ(encoded.result, 0);
    EXPECT_EQ(plain.session->ABooks[0]->Contacts[0]->LName, "Бобров");
    EXPECT_EQ(encoded.session->ABooks[0]->Contacts[0]->LName, "Бобров");
    // The second gateway's ShortName sits far later in the file than the contact, so both reads
    // are compared past the books as well.
    EXPECT_EQ(plain.session->SMSCs[1]->ShortName, encoded.session->SMSCs[1]->ShortName);
}

// Plain XML without a byte-order mark: UTF-8 when it is valid multi-byte UTF-8, else the
// code page, so both a hand-made UTF-8 file and an old Windows-1251 one read their Cyrillic.
TEST(SessionRead, plainFileWithoutMarkReadsUtf8OrTheCodePage) {
    Folder f;
    const QString xml =
        SessionXml(QStringLiteral("<ABooks><ABook><Name>Книга Ёж</Name><Info/><Status>0</Status>"
                                  "<Contacts/><Groups/></ABook></ABooks>"));
    // The same XML as UTF-8 and as Windows-1251 bytes: "Ё" exists in both, so each form must give
    // the same name, and the code page is used only when the UTF-8 check fails.
    for (const QByteArray& bytes : {xml.toUtf8(), cp1251::Encode(xml)}) {
        Loaded l(f.WriteBytes(QStringLiteral("p.vsx"), bytes));
        ASSERT_EQ(l.result, 0);
        ASSERT_EQ(l.session->ABooks.size(), 1u);
        EXPECT_EQ(l.session->ABooks[0]->Name, "Книга Ёж");
    }
}

// The Login is replaced with text that starts with "E12". Inside an element that text leaves the
// file plain and the login whole; a file that begins with it is read differently, as the
// wrong_shift case shows.
TEST(SessionRead, plainFileContainingTheMarkerReadsUnchanged) {
    Folder f;
    Loaded l(f.WritePlain(QStringLiteral("p.vsx"),
                          SessionXml({}, {"<Login>user</Login>", "<Login>E12user</Login>"})));
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(l.session->Login, "E12user");
}

// Session-level fields that must convert: a message, result -1, what was read stays.
struct MustCase {
    // Name used as the suffix of the generated test name.
    const char* name;
    // Pairs for SessionXml: each first text in the template is replaced by the second, so an empty
    // second removes the element.
    QStringList replace;
};
class SessionMustBe : public ::testing::TestWithParam<MustCase> {};
TEST_P(SessionMustBe, failsTheLoadWithAMessage) {
    Folder f;
    const QString extra = QStringLiteral(
        "<ABooks><ABook><Name>A</Name><Info/><Status>0</Status>"
        "</ABook></ABooks>");
    // A book follows the broken field, so its absence after the load shows where reading stopped.
    Loaded l(f.WriteEncoded(QStringLiteral("s.vsx"), SessionXml(extra, GetParam().replace)));
    EXPECT_EQ(l.result, -1);
    EXPECT_EQ(l.errors.size(), 1);
    EXPECT_TRUE(l.session->ABooks.empty());  // reading stopped before the books
}
// The cases are an unparsable date, an empty Status, Set1 missing, Set2 holding a word, the
// impossible date 31.02 and a non-numeric ActiveSMSC.
INSTANTIATE_TEST_SUITE_P(
    Fields, SessionMustBe,
    ::testing::Values(
        MustCase{"date", {"<Date>05.03.2014</Date>", "<Date>5 марта</Date>"}},
        MustCase{"status", {"<Status>0</Status>", "<Status/>"}},
        MustCase{"set1_missing", {"<Set1>0</Set1>", ""}},
        MustCase{"set2_bad", {"<Set2>0</Set2>", "<Set2>да</Set2>"}},
        MustCase{"backup_date", {"<b_local_date>01.01.1900", "<b_local_date>31.02.2014"}},
        MustCase{"active_smsc", {"<ActiveSMSC>0</ActiveSMSC>", "<ActiveSMSC>x</ActiveSMSC>"}}),
    [](const auto& i) { return std::string(i.param.name); });

// Treaty is given the text T-1, and that value survives the failure at the missing Set1, so fields
// read before the failing one stay in the session.
TEST(SessionRead, missingSet1KeepsWhatWasReadBefore) {
    Folder f;
    Loaded l(f.WriteEncoded(
        QStringLiteral("s.vsx"),
        SessionXml({}, {"<Set1>0</Set1>", "", "<Treaty/>", "<Treaty>T-1</Treaty>"})));
    EXPECT_EQ(l.result, -1);
    EXPECT_EQ(l.session->Login, "user");
    EXPECT_EQ(l.session->Treaty, "T-1");
}

TEST(SessionRead, flagsConvertLikeTheProgram) {
    Folder f;
    // "-1", "True" and "5" read as true, "0" and "false" as false: numbers are true unless zero,
    // and the words are accepted in either case, while other text fails as in set2_bad.
    for (const auto& [text, value] :
         {std::pair{"-1", true}, {"0", false}, {"True", true}, {"false", false}, {"5", true}}) {
        Loaded l(f.WriteEncoded(
            QStringLiteral("s.vsx"),
            SessionXml({}, {"<Set2>0</Set2>", QStringLiteral("<Set2>%1</Set2>").arg(text)})));
        EXPECT_EQ(l.result, 0) << text;
        EXPECT_EQ(l.session->Set2, value) << text;
    }
}

// A Login holding escaped HTML is read as text, and the password is left empty rather than taken
// from the file.
TEST(SessionRead, loginHoldingAWebPageBringsNoPassword) {
    Folder f;
    Loaded l(f.WriteEncoded(QStringLiteral("s.vsx"),
                            SessionXml({}, {"<Login>user</Login>",
                                            "<Login>&lt;!DOCTYPE html&gt;&lt;html&gt;</Login>"})));
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(l.session->Login, "<!DOCTYPE html><html>");
    EXPECT_TRUE(l.session->Pswd.isEmpty());
}

// The first contact loses its MCnt element; the second is complete and read after the first one's
// failure.
TEST(SessionRead, contactWithoutMCntKeepsEarlierFieldsAndLosesEMail) {
    Folder f;
    const QString extra =
        QStringLiteral(
            "<ABooks><ABook><Name>A</Name><Info/><Status>0</Status><Contacts>%1%2"
            "</Contacts></ABook></ABooks>")
            .arg(ContactXml("+79000000001", {"<MCnt>2</MCnt>", ""}), ContactXml("+79000000002"));
    Loaded l(f.WriteEncoded(QStringLiteral("s.vsx"), SessionXml(extra)));
    ASSERT_EQ(l.result, 0);
    EXPECT_TRUE(l.errors.isEmpty());  // contact failures are silent
    const auto& contacts = l.session->ABooks[0]->Contacts;
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0]->Phon, "+79000000001");
    // Info comes before MCnt in the contact, so it is kept, while MCnt stays 0 and EMail, which
    // follows it, is not read.
    EXPECT_EQ(contacts[0]->Info, "i");
    EXPECT_EQ(contacts[0]->MCnt, 0);
    EXPECT_TRUE(contacts[0]->EMail.isEmpty());
    // The second contact reads in full, so a failed contact ends only that contact, not the book.
    EXPECT_EQ(contacts[1]->EMail, "a@b.ru");
}

// A bad book Status costs one message but the load still returns 0; book A keeps Info, read before
// Status, and loses its contacts, while book B and the templates that follow are read.
TEST(SessionRead, badBookStatusShowsAMessageAndKeepsThePartialBook) {
    Folder f;
    const QString extra =
        QStringLiteral(
            "<ABooks><ABook><Name>A</Name><Info>x</Info><Status>bad</Status><Contacts>%1</Contacts>"
            "</ABook><ABook><Name>B</Name><Info/><Status>0</Status></ABook></ABooks>"
            "<Templates><Template><Name>T</Name><Text>t</Text></Template></Templates>")
            .arg(ContactXml("+79000000001"));
    Loaded l(f.WriteEncoded(QStringLiteral("s.vsx"), SessionXml(extra)));
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(l.errors.size(), 1);
    ASSERT_EQ(l.session->ABooks.size(), 2u);
    EXPECT_EQ(l.session->ABooks[0]->Info, "x");
    EXPECT_TRUE(l.session->ABooks[0]->Contacts.empty());
    EXPECT_EQ(l.session->Templates.size(), 1u);
}

TEST(SessionRead, silentFailuresKeepPartialObjects) {
    Folder f;
    // Each object here fails silently: a mailing date that is not a date, a ticket with an empty
    // Date_out, an invoice with an empty Status and a gateway whose ID is not a number.
    const QString extra = QStringLiteral(
        "<Mailings><Mailing><Name>M</Name><Sign>S</Sign><Date>никогда</Date><Text>t</Text>"
        "</Mailing></Mailings>"
        "<Tickets><Ticket><ID>7</ID><Date_in>01.01.2014</Date_in><Date_out/></Ticket></Tickets>"
        "<Invoices><Invoice><No>5</No><Date_in>01.01.2014</Date_in><Text>t</Text><Status/>"
        "</Invoice></Invoices><SMSCs><SMSC><ID>x</ID><Name>N</Name></SMSC></SMSCs>");
    Loaded l(f.WriteEncoded(QStringLiteral("s.vsx"),
                            SessionXml(extra, {"<ActiveSMSC>0", "<ActiveSMSC>-1"})));
    ASSERT_EQ(l.result, 0);
    EXPECT_TRUE(l.errors.isEmpty());
    EXPECT_EQ(l.session->Mailings[0]->Sign, "S");
    EXPECT_TRUE(l.session->Mailings[0]->Text.isEmpty());
    EXPECT_EQ(l.session->Tickets[0]->ID, "7");
    EXPECT_EQ(l.session->Invoices[0]->Text, "t");
    ASSERT_EQ(l.session->SMSCs.size(), 1u);
    EXPECT_TRUE(l.session->SMSCs[0]->Name.isEmpty());
    // ActiveSMSC -1 matches no gateway ID, so the first gateway becomes the active one.
    EXPECT_EQ(l.session->ActiveSMSC, l.session->SMSCs[0].get());
}

// A message Date with no time part reads as that day at midnight rather than failing.
TEST(SessionRead, messageDateAtMidnightReadsAsMidnight) {
    Folder f;
    Loaded l(f.WriteEncoded(
        QStringLiteral("s.vsx"),
        SessionXml(QStringLiteral("<SEmlMessages><SMessage><Date>05.03.2014</Date><Text>a</Text>"
                                  "<Text1>a</Text1></SMessage></SEmlMessages>"))));
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(l.session->SEmlMessages[0]->Date, D(2014, 3, 5));
}

TEST(SessionRead, unknownActiveGatewayLeavesTheFirstActive) {
    Folder f;
    QString smscs = QStringLiteral("<SMSCs>");
    // Gateway IDs 0, 1, 3 and 5: gaps in the IDs, so a match is found by ID and not by position.
    for (int id : {0, 1, 3, 5})
        smscs += QStringLiteral("<SMSC><ID>%1</ID><Name>G%1</Name></SMSC>").arg(id);
    smscs += QStringLiteral("</SMSCs>");
    // Each pair is the ID written as ActiveSMSC and the ID expected back: 7 matches no gateway, so
    // the first one (ID 0) stays active, while 3 finds its own.
    for (const auto& [active, expected] : {std::pair{7, 0}, {3, 3}}) {
        Loaded l(f.WriteEncoded(
            QStringLiteral("s.vsx"),
            SessionXml(smscs, {"<ActiveSMSC>0", QStringLiteral("<ActiveSMSC>%1").arg(active)})));
        ASSERT_EQ(l.result, 0);
        ASSERT_NE(l.session->ActiveSMSC, nullptr);
        EXPECT_EQ(l.session->ActiveSMSC->ID, expected);
    }
}

TEST(SessionRead, gatewayShortTextsLoseWhatTheCodePageCannotHold) {
    Folder f;
    const QString longName(300, u'я');
    Loaded l(f.WriteEncoded(
        QStringLiteral("s.vsx"),
        SessionXml(QStringLiteral("<SMSCs><SMSC><ID>1</ID><Name>%1</Name><Login>Ёж€😀</Login>"
                                  "<Site>сайт😀</Site></SMSC></SMSCs>")
                       .arg(longName))));
    ASSERT_EQ(l.result, 0);
    // A short text keeps at most 255 characters: the 300-letter name is cut to its first 255.
    EXPECT_EQ(l.session->SMSCs[0]->Name, longName.left(255));
    EXPECT_EQ(l.session->SMSCs[0]->Login, "Ёж€??");
    EXPECT_EQ(l.session->SMSCs[0]->Site, "сайт😀");  // a text, not a short text
}

TEST(SessionRead, ticketsAndInvoicesAreSortedStably) {
    Folder f;
    // Ticket b has the latest Date_in and must come first; a and c share a date and must keep
    // their file order.
    const QString extra = QStringLiteral(
        "<Tickets>"
        "<Ticket><ID>a</ID><Date_in>01.01.2014</Date_in><Date_out>01.01.2014</Date_out><Status>0</"
        "Status><Status_r>0</Status_r></Ticket>"
        "<Ticket><ID>b</ID><Date_in>02.01.2014 "
        "10:00:00</Date_in><Date_out>01.01.2014</Date_out><Status>0</Status><Status_r>0</"
        "Status_r></Ticket>"
        "<Ticket><ID>c</ID><Date_in>01.01.2014</Date_in><Date_out>01.01.2014</Date_out><Status>0</"
        "Status><Status_r>0</Status_r></Ticket>"
        "</Tickets><Invoices>"
        "<Invoice><No>2</No><Date_in>01.01.2014</Date_in><Text>first</Text><Status>0</Status></"
        "Invoice>"
        "<Invoice><No>10</No><Date_in>01.01.2014</Date_in><Status>0</Status></Invoice>"
        "<Invoice><No>2</No><Date_in>01.01.2014</Date_in><Text>second</Text><Status>0</Status></"
        "Invoice>"
        "</Invoices>");
    Loaded l(f.WriteEncoded(QStringLiteral("s.vsx"), SessionXml(extra)));
    ASSERT_EQ(l.result, 0);
    QStringList tickets, invoices;
    for (const auto& t : l.session->Tickets) tickets << t->ID;
    for (const auto& i : l.session->Invoices) invoices << i->No + i->Text;
    EXPECT_EQ(tickets, QStringList({"b", "a", "c"}));
    EXPECT_EQ(invoices, QStringList({"2first", "2second", "10"}));
}

TEST(SessionRead, progressTextsAndTicks) {
    Folder f;
    QString contacts;
    // Phones are padded with zeros to seven digits, so each of the 61 contacts has its own phone.
    for (int i = 0; i < 61; ++i)
        contacts += ContactXml(QStringLiteral("+7900%1").arg(i, 7, 10, QLatin1Char('0')));
    const QString extra =
        QStringLiteral(
            "<ABooks><ABook><Name>A</Name><Info/><Status>0</Status><Contacts>%1</Contacts>"
            "</ABook><ABook><Name>B</Name><Info/><Status>0</Status></ABook></ABooks>"
            "<Templates><Template><Name>T</Name></Template></Templates>"
            "<Macroses><Macros><Name>M</Name></Macros></Macroses>"
            "<SMSCs><SMSC><ID>1</ID></SMSC></SMSCs>")
            .arg(contacts);
    Loaded l(f.WriteEncoded(QStringLiteral("s.vsx"), SessionXml(extra)));
    ASSERT_EQ(l.result, 0);
    // Each text shows the item's index against the last index: two books give 0 / 1 and 1 / 1, a
    // single template or gateway gives 0 / 0, and the macro gets no text.
    EXPECT_EQ(l.progress, QStringList({"Информация о СМС-центрах (0 / 0)", "Адресные книги (0 / 1)",
                                       "Адресные книги (1 / 1)", "Шаблоны (0 / 0)"}));
    EXPECT_EQ(l.ticks, 3);  // contacts 0, 30 and 60
}

// Files that are not session files: result -1 with a message, never a crash.
struct BadCase {
    // Name used as the suffix of the generated test name.
    const char* name;
    QByteArray bytes;
};
class BadFile : public ::testing::TestWithParam<BadCase> {};
// Each input must give -1 and exactly one message that is not empty.
TEST_P(BadFile, failsWithAMessage) {
    Folder f;
    Loaded l(f.WriteBytes(QStringLiteral("bad.vsx"), GetParam().bytes));
    EXPECT_EQ(l.result, -1);
    EXPECT_EQ(l.errors.size(), 1);
    EXPECT_FALSE(l.errors.value(0).isEmpty());
}
// The inputs are an empty file, random bytes, an encoded session cut at 200 bytes, a plain one cut
// at 300, well-formed XML without a session, "E12" in front of plain XML, and a UTF-16 byte-order
// mark followed by bytes that are not valid text.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BadFile,
    ::testing::Values(BadCase{"empty", ""}, BadCase{"garbage", "\x01\x02\xFFgarbage<<>>"},
                      BadCase{"truncated", sessionfile::EncodeXmlText(SessionXml()).left(200)},
                      BadCase{"truncated_plain", SessionXml().toUtf8().left(300)},
                      BadCase{"no_session", sessionfile::EncodeXmlText(
                                                QStringLiteral("<Structure><X/></Structure>"))},
                      BadCase{"wrong_shift", "E12" + SessionXml().toLatin1()},
                      BadCase{"utf16_garbage", QByteArray("\xFF\xFE\x00\xD8<\x00", 6)}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(SessionRead, missingFileFailsWithAMessage) {
    Folder f;
    // Path only names the file; nothing was written, so the read fails on opening.
    Loaded l(f.Path(QStringLiteral("none.vsx")));
    EXPECT_EQ(l.result, -1);
    EXPECT_EQ(l.errors.size(), 1);
}

// Load picks a file by name: last.vsx beats backup.vsx, and zz.txt, though greater by name, is
// passed over because it is not a .vsx file.
TEST(SessionLoad, picksTheGreatestVsxFile) {
    Folder f;
    f.WriteEncoded(QStringLiteral("backup.vsx"), SessionXml({}, {"<Login>user", "<Login>backup"}));
    f.WriteEncoded(QStringLiteral("last.vsx"), SessionXml({}, {"<Login>user", "<Login>last"}));
    f.WriteEncoded(QStringLiteral("zz.txt"), SessionXml({}, {"<Login>user", "<Login>txt"}));
    f.WriteEncoded(QStringLiteral("last.VSX"), SessionXml({}, {"<Login>user", "<Login>upper"}));
    Loaded l;
    // Load takes the folder and a number; with 0 it reads the chosen file and returns 0.
    EXPECT_EQ(l.session->Load(f.Root(), 0), 0);
    EXPECT_EQ(l.session->Login, "last");
    // A later z.vsx is greater than last.vsx by name, so a fresh session now loads it.
    f.WriteEncoded(QStringLiteral("z.vsx"), SessionXml({}, {"<Login>user", "<Login>z"}));
    Loaded z;
    EXPECT_EQ(z.session->Load(f.Root(), 0), 0);
    EXPECT_EQ(z.session->Login, "z");
}

TEST(SessionLoad, noFileOrNoFolderGivesAnEmptySession) {
    Folder f;
    bool finished = false;
    Loaded l;
    l.session->OnLoadFinished = [&] { finished = true; };
    // An empty folder is not an error: Load returns 0 and still calls OnLoadFinished.
    EXPECT_EQ(l.session->Load(f.Root(), 0), 0);
    EXPECT_TRUE(finished);
    // A folder that does not exist also gives 0, an empty session and no message.
    EXPECT_EQ(l.session->Load(f.Path(QStringLiteral("Data/Sessions/")), 0), 0);
    EXPECT_TRUE(l.session->ABooks.empty());
    EXPECT_TRUE(l.errors.isEmpty());
    f.WriteEncoded(QStringLiteral("last.vsx"), SessionXml());
    EXPECT_EQ(l.session->Load(f.Root(), 1), -1);  // only 0 reads
    EXPECT_EQ(l.session->Login, "");
}

}  // namespace
