// Writing the session file: round trips (every field of the field table), sorting on write,
// snapshots, the code page rule, the file's permissions, failed writes (a full disk among
// them), the folder sync, and saves that are killed.
#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>

#include "model/Cp1251.h"
#include "model/DateTime.h"
#include "model/SessionSnapshot.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/model/FieldTableSupport.h"
#include "tests/unit/model/SessionTestSupport.h"

namespace {

using sessiontest::Folder;
using sessiontest::Loaded;

std::shared_ptr<TContact> Contact(const QString& phon, const QString& name = {}) {
    auto c = std::make_shared<TContact>();
    c->Phon = phon;
    c->FName = name;
    return c;
}

std::unique_ptr<TABook> Book(const QString& name, const QString& info = {}) {
    auto b = std::make_unique<TABook>();
    b->Name = name;
    b->Info = info;
    return b;
}

// Saves into the folder and loads the file back into a fresh session.
struct RoundTrip {
    // A fresh temporary folder per round trip, so tests never see each other's files.
    Folder folder;
    // Result of Save: 0 on success, -1 on failure as the failure tests show.
    int saved = 0;
    // The raw bytes as written, for checks on the mark, the line end and the reference file.
    QByteArray bytes;
    std::unique_ptr<Loaded> loaded;

    // The sessions folder must be set before Save, which writes the named file into it; the bytes
    // are read and a new session loads the file, so nothing of the saved object carries over.
    explicit RoundTrip(TSession& s) {
        s.SetSessionsFolder(folder.Root());
        saved = s.Save(QStringLiteral("last.vsx"));
        bytes = testsupport::ReadFile(folder.Path(QStringLiteral("last.vsx")));
        loaded = std::make_unique<Loaded>(folder.Path(QStringLiteral("last.vsx")));
    }
    // The session read back from the file, compared field by field with the one that was saved.
    TSession& Back() { return *loaded->session; }
};

// The values include markup characters, line breaks, tabs, Cyrillic, negative numbers and dates
// with times, so the writer's escaping and the reader's conversions are both exercised.
void FillEverything(TSession& s) {
    s.Date = datetime::EncodeDate(2014, 3, 5);
    s.Login = QStringLiteral("логин");
    s.Pswd = QStringLiteral("p&<>ss");
    s.PrgPswd = QStringLiteral("1секрет");
    s.EMail = QStringLiteral("a@b.ru");
    s.Status = -7;
    s.Treaty = QStringLiteral("Д-1");
    s.Proxy_Server = QStringLiteral("proxy");
    s.Proxy_Port = QStringLiteral("8080");
    s.Proxy_User = QStringLiteral("u");
    s.Proxy_Pass = QStringLiteral("p");
    s.Set1 = true;
    s.b_cloud_date = datetime::EncodeDate(2014, 2, 1);
    // 01.01.1900 is also what an empty date reads as, so this value compares equal after the round
    // trip however it is written.
    s.b_local_date = datetime::EncodeDate(1900, 1, 1);
    s.b_local_path = QStringLiteral("/home/user/backup");
    s.Smtp_Server = QStringLiteral("smtp.example.ru");
    s.Smtp_Port = 587;
    s.Smtp_Tls = 1;
    s.Smtp_User = QStringLiteral("robot");
    s.Smtp_Pass = QStringLiteral("p&<>ss пароль");
    // Lines split on \r\n, so the senders come back as two entries.
    s.Smtp_Senders.SetText(QStringLiteral("news@example.ru\r\ninfo@example.ru"));

    auto book = Book(QStringLiteral("Книга"), QStringLiteral("описание"));
    book->Status = 2;
    auto c = Contact(QStringLiteral("+79001112233"), QStringLiteral("Борис"));
    c->MName = QStringLiteral("Б.");
    c->LName = QStringLiteral("Бобров");
    c->BDate = datetime::EncodeDate(1985, 5, 12);
    c->EMail = QStringLiteral("b@b.ru");
    c->F1 = QStringLiteral("одна\r\nдве строки");
    c->F2 = QStringLiteral("\tтаб");
    c->F3 = datetime::EncodeDate(2015, 1, 1);
    c->Info = QStringLiteral("<b>&amp;</b>");
    c->Status = -1;
    c->Status1 = 1;
    c->MCnt = 9;
    auto group = std::make_unique<TGroup>();
    group->Name = QStringLiteral("Группа");
    // The group holds a separate object that carries only the book contact's phone.
    group->Contacts.push_back(Contact(c->Phon));
    auto sub = std::make_unique<TGroup>();
    sub->Name = QStringLiteral("Подгруппа");
    sub->Info = QStringLiteral("инфо");
    group->SubGroups.push_back(std::move(sub));
    book->Groups.push_back(std::move(group));
    book->Contacts.push_back(c);
    s.ABooks.push_back(std::move(book));

    auto m = std::make_unique<TMailing>();
    m->Name = QStringLiteral("Рассылка");
    m->Sign = QStringLiteral("SIGN");
    // The mailing date carries 10:00, yet the read-back check expects midnight: only the date part
    // is stored.
    m->Date = datetime::EncodeDate(2014, 3, 4) + datetime::EncodeTime(10, 0, 0);
    m->Text = QStringLiteral("%I, привет!");
    m->Text1 = QStringLiteral("тема");
    m->Status = 3;
    m->SEMail = QStringLiteral("from@b.ru");
    m->REMail = QStringLiteral("reply@b.ru");
    // The same contact object as the book's, so the recipient read back has the full contact's
    // fields, LName included.
    m->Contacts.push_back(c);
    s.Mailings.push_back(std::move(m));

    auto t = std::make_unique<TTemplate>();
    t->Name = QStringLiteral("Шаблон");
    t->Text = QStringLiteral("Текст");
    s.Templates.push_back(std::move(t));
    auto mac = std::make_unique<TMacros>();
    mac->Name = QStringLiteral("%M");
    mac->Value = QStringLiteral("значение");
    s.Macroses.push_back(std::move(mac));

    auto sm = std::make_unique<TSMessage>();
    sm->Date = datetime::EncodeDate(2014, 3, 3) + datetime::EncodeTime(18, 5, 7);
    sm->Text = QStringLiteral("письмо");
    sm->Sign = QStringLiteral("from@b.ru");
    sm->Contacts.Add(QStringLiteral("a@b.ru=1"));
    sm->Contacts.Add(QStringLiteral("c@b.ru=0"));
    sm->TextInserts.Add(QStringLiteral("x;y"));
    sm->Status = 2;
    sm->SMSC = 4;
    sm->c1 = QStringLiteral("15");
    s.SEmlMessages.push_back(std::move(sm));

    auto tk = std::make_unique<TTicket>();
    tk->ID = QStringLiteral("77");
    tk->Date_in = datetime::EncodeDate(2014, 3, 1) + datetime::EncodeTime(9, 1, 2);
    tk->Date_out = datetime::EncodeDate(2014, 3, 2);
    tk->Text_in = QStringLiteral("вопрос");
    tk->Text_out = QStringLiteral("ответ");
    tk->Status = 1;
    tk->Status_r = 2;
    s.Tickets.push_back(std::move(tk));

    auto inv = std::make_unique<TInvoice>();
    inv->No = QStringLiteral("12");
    inv->Date_in = datetime::EncodeDate(2014, 3, 1) + datetime::EncodeTime(12, 0, 0);
    inv->Text = QStringLiteral("счет");
    inv->Status = 2;
    inv->Summ = QStringLiteral("950");
    inv->SmsCnt = QStringLiteral("1000");
    inv->SmsPrice = QStringLiteral("0.95");
    s.Invoices.push_back(std::move(inv));

    for (int id : {2, 5}) {
        auto g = std::make_unique<TSMSCenter>();
        g->ID = id;
        g->Name = QStringLiteral("Шлюз %1").arg(id);
        g->Login = QStringLiteral("l");
        g->Paswd = QStringLiteral("p");
        g->Site = QStringLiteral("https://gw");
        g->ShortName = QStringLiteral("G");
        g->Signs.Add(QStringLiteral("SIGN"));
        s.SMSCs.push_back(std::move(g));
    }
    // The active gateway is the second one, ID 5; the file must restore it by that ID.
    s.ActiveSMSC = s.SMSCs[1].get();
}

TEST(SessionSave, everyStoredFieldComesBack) {
    TSession s;
    FillEverything(s);
    RoundTrip rt(s);
    ASSERT_EQ(rt.saved, 0);
    ASSERT_EQ(rt.loaded->result, 0) << rt.loaded->errors.join(u'\n').toStdString();
    const TSession& b = rt.Back();
    EXPECT_EQ(b.Date, s.Date);
    // A member pointer for each string field, so one loop compares them all between the saved
    // session and the one read back.
    for (auto f : {&TSession::Login, &TSession::Pswd, &TSession::PrgPswd, &TSession::EMail,
                   &TSession::Treaty, &TSession::Proxy_Server, &TSession::Proxy_Port,
                   &TSession::Proxy_User, &TSession::Proxy_Pass, &TSession::b_local_path,
                   &TSession::Smtp_Server, &TSession::Smtp_User, &TSession::Smtp_Pass})
        EXPECT_EQ(b.*f, s.*f);
    EXPECT_EQ(b.Smtp_Port, 587);
    EXPECT_EQ(b.Smtp_Tls, 1);
    EXPECT_EQ(b.Smtp_Senders.Lines(), (QStringList{"news@example.ru", "info@example.ru"}));
    EXPECT_EQ(b.Status, -7);
    EXPECT_TRUE(b.Set1);
    EXPECT_FALSE(b.Set2);
    EXPECT_EQ(b.b_cloud_date, s.b_cloud_date);
    EXPECT_EQ(b.b_local_date, s.b_local_date);

    const TContact& c = *s.ABooks[0]->Contacts[0];
    const TContact& r = *b.ABooks[0]->Contacts[0];
    for (auto f : {&TContact::Phon, &TContact::FName, &TContact::MName, &TContact::LName,
                   &TContact::EMail, &TContact::F1, &TContact::F2, &TContact::Info})
        EXPECT_EQ(r.*f, c.*f);
    EXPECT_EQ(r.BDate, c.BDate);
    EXPECT_EQ(r.F3, c.F3);
    EXPECT_EQ(r.Status, -1);
    EXPECT_EQ(r.Status1, 1);
    EXPECT_EQ(r.MCnt, 9);
    EXPECT_EQ(b.ABooks[0]->Status, 2);
    EXPECT_EQ(b.ABooks[0]->Groups[0]->SubGroups[0]->Info, "инфо");
    EXPECT_EQ(b.ABooks[0]->Groups[0]->Contacts[0]->Phon, c.Phon);

    const TMailing& m = *b.Mailings[0];
    EXPECT_EQ(m.Date, datetime::EncodeDate(2014, 3, 4));  // written as a date
    EXPECT_EQ(m.Text1, "тема");
    EXPECT_EQ(m.SEMail, "from@b.ru");
    EXPECT_EQ(m.REMail, "reply@b.ru");
    EXPECT_EQ(m.Status, 3);
    EXPECT_EQ(m.Contacts[0]->LName, "Бобров");

    EXPECT_EQ(b.Templates[0]->Text, "Текст");
    EXPECT_EQ(b.Macroses[0]->Value, "значение");
    const TSMessage& sm = *b.SEmlMessages[0];
    EXPECT_EQ(sm.Date, s.SEmlMessages[0]->Date);
    EXPECT_EQ(sm.Text, "письмо");
    EXPECT_EQ(sm.Contacts.Lines(), s.SEmlMessages[0]->Contacts.Lines());
    EXPECT_EQ(sm.TextInserts.Lines(), QStringList({"x;y"}));
    EXPECT_EQ(sm.SMSC, 4);
    EXPECT_EQ(sm.c1, "15");
    EXPECT_EQ(b.Tickets[0]->Date_in, s.Tickets[0]->Date_in);
    EXPECT_EQ(b.Tickets[0]->Status_r, 2);
    EXPECT_EQ(b.Invoices[0]->SmsPrice, "0.95");
    ASSERT_EQ(b.SMSCs.size(), 2u);
    EXPECT_EQ(b.SMSCs[1]->Signs.Lines(), QStringList({"SIGN"}));
    ASSERT_NE(b.ActiveSMSC, nullptr);
    // ID 5 proves the pointer was restored to the second gateway and not left on the first.
    EXPECT_EQ(b.ActiveSMSC->ID, 5);
}

// Every row of the field table: a field the writer or the reader misses fails here.
TEST(SessionSave, everyFieldOfTheTableComesBack) {
    // FillSession sets every field in the field table; AsReadBack gives what reading that session
    // should return, and Difference returns "" when the two agree.
    TSession s;
    fieldtest::FillSession(s);
    RoundTrip rt(s);
    ASSERT_EQ(rt.saved, 0);
    ASSERT_EQ(rt.loaded->result, 0) << rt.loaded->errors.join(u'\n').toStdString();
    EXPECT_EQ(fieldtest::Difference(*fieldtest::AsReadBack(s), rt.Back()), "");
    ASSERT_EQ(rt.Back().ABooks.size(), 2u);
    // Subgroups two levels down must come back too, not just top-level fields.
    EXPECT_FALSE(rt.Back().ABooks[0]->Groups[0]->SubGroups.empty());
}

// The file is the reference the writer produced before the field table (with the SMTP settings
// added since, empty): byte for byte.
TEST(SessionSave, bytesAreThoseOfTheReferenceFile) {
    // Read from the code-page reference file and saved again, the bytes must equal the stored
    // written file exactly, including order, escaping and line end.
    Loaded l(testsupport::DataFolder() + QStringLiteral("/session/full-session-cp1251.vsx"));
    ASSERT_EQ(l.result, 0);
    RoundTrip rt(*l.session);
    ASSERT_EQ(rt.saved, 0);
    EXPECT_EQ(rt.bytes, testsupport::ReadFile(testsupport::DataFolder() +
                                              QStringLiteral("/session/full-session-written.vsx")));
}

TEST(SessionSave, booksGroupsAndContactsAreWrittenDescendingWhileTheListsKeepTheirOrder) {
    TSession s;
    // Two books named "Б" test that equal names keep their list order when the books are sorted
    // for writing.
    for (const char* name : {"Б", "А", "В"}) s.ABooks.push_back(Book(QString::fromUtf8(name)));
    s.ABooks.push_back(Book(QStringLiteral("Б"), QStringLiteral("second")));
    for (const char* phon : {"+79000000002", "+79000000009", "+79000000001"})
        s.ABooks[0]->Contacts.push_back(Contact(QString::fromUtf8(phon)));
    for (const char* name : {"a", "c", "b"}) {
        s.ABooks[0]->Groups.push_back(std::make_unique<TGroup>());
        s.ABooks[0]->Groups.back()->Name = QString::fromUtf8(name);
    }
    for (const char* phon : {"+79000000005", "+79000000007"})
        s.ABooks[0]->Groups[0]->Contacts.push_back(Contact(QString::fromUtf8(phon)));
    // Books are written descending by name, contacts descending by phone, groups descending by
    // name; equal names keep their relative order.
    RoundTrip rt(s);
    ASSERT_EQ(rt.saved, 0);
    auto names = [](const TSession& x) {
        QStringList l;
        for (const auto& b : x.ABooks) l << b->Name + b->Info;
        return l;
    };
    EXPECT_EQ(names(rt.Back()), QStringList({"В", "Б", "Бsecond", "А"}));  // file order
    // Index 1 is book "Б", which holds the contacts, since "В" was written first.
    const TABook& b = *rt.Back().ABooks[1];
    EXPECT_EQ(b.Contacts[0]->Phon, "+79000000009");
    EXPECT_EQ(b.Contacts[2]->Phon, "+79000000001");
    EXPECT_EQ(b.Groups[0]->Name, "c");
    // Groups[2] is group "a"; its contacts come back sorted descending too, 7 before 5.
    EXPECT_EQ(b.Groups[2]->Contacts[0]->Phon, "+79000000007");
    // The window keeps positions into these lists: a save leaves them as they were.
    EXPECT_EQ(names(s), QStringList({"Б", "А", "В", "Бsecond"}));
    EXPECT_EQ(s.ABooks[0]->Contacts[0]->Phon, "+79000000002");
    EXPECT_EQ(s.ABooks[0]->Groups[0]->Name, "a");
    EXPECT_EQ(s.ABooks[0]->Groups[0]->Contacts[0]->Phon, "+79000000005");
}

TEST(SessionSave, snapshotIsADeepCopyOfTheStoredContent) {
    TSession s;
    fieldtest::FillSession(s);
    // The mailing's recipient becomes the same object as the book's first contact.
    s.Mailings[0]->Contacts[0] = s.ABooks[0]->Contacts[0];  // a recipient shared with a book
    s.ActiveSMSC = s.SMSCs[0].get();
    s.Cnt = 5;  // not stored
    // TakeSnapshot copies the stored content into a session of its own; Difference must find
    // nothing between them.
    const auto snapshot = sessionfile::TakeSnapshot(s);
    EXPECT_EQ(fieldtest::Difference(s, *snapshot), "");
    // The snapshot's active gateway points at its own copy, the first one, not at the live
    // session's.
    EXPECT_EQ(snapshot->ActiveSMSC, snapshot->SMSCs[0].get());
    // Cnt is not copied and stays at its default.
    EXPECT_EQ(snapshot->Cnt, 0);
    // Own objects: no contact, group or book of the snapshot is the live one.
    EXPECT_NE(snapshot->ABooks[0]->Contacts[0], s.ABooks[0]->Contacts[0]);
    // A recipient shared in the live session becomes two separate objects in the snapshot.
    EXPECT_NE(snapshot->Mailings[0]->Contacts[0], snapshot->ABooks[0]->Contacts[0]);
    EXPECT_NE(snapshot->ABooks[0]->Groups[0].get(), s.ABooks[0]->Groups[0].get());
    // Changes after the snapshot stay out of it.
    s.ABooks[0]->Contacts[0]->FName = QStringLiteral("changed");
    s.ABooks[0]->Groups[0]->SubGroups.clear();
    s.ABooks.pop_back();
    EXPECT_EQ(snapshot->ABooks.size(), 2u);
    EXPECT_NE(snapshot->ABooks[0]->Contacts[0]->FName, "changed");
    // The snapshot still has both subgroups the live group just lost.
    EXPECT_EQ(snapshot->ABooks[0]->Groups[0]->SubGroups.size(), 2u);
}

TEST(SessionSave, mailingRecipientsKeepTheirOrder) {
    TSession s;
    auto m = std::make_unique<TMailing>();
    // Recipients are saved in list order 1, 3, 2 and must not be sorted by phone.
    for (const char* phon : {"+79000000001", "+79000000003", "+79000000002"})
        m->Contacts.push_back(Contact(QString::fromUtf8(phon)));
    s.Mailings.push_back(std::move(m));
    RoundTrip rt(s);
    const auto& back = rt.Back().Mailings[0]->Contacts;
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1]->Phon, "+79000000003");
}

// Texts that an encoding of the file could damage come back exactly.
struct TextCase {
    // Name used as the suffix of the generated test name.
    const char* name;
    QString text;
    bool utf8;  // the file needs UTF-8 to hold it
};
class SessionText : public ::testing::TestWithParam<TextCase> {};
// The text goes into both FName and Info; the file must start with the UTF-8 mark exactly when
// utf8 is set, and line breaks inside texts must not break the file's single line.
TEST_P(SessionText, survivesSaveAndLoad) {
    TSession s;
    s.ABooks.push_back(Book(QStringLiteral("книга")));
    auto c = Contact(QStringLiteral("+79000000001"), GetParam().text);
    c->Info = GetParam().text;
    s.ABooks[0]->Contacts.push_back(c);
    RoundTrip rt(s);
    ASSERT_EQ(rt.saved, 0);
    ASSERT_EQ(rt.loaded->result, 0);
    EXPECT_EQ(rt.Back().ABooks[0]->Contacts[0]->FName, GetParam().text);
    EXPECT_EQ(rt.Back().ABooks[0]->Contacts[0]->Info, GetParam().text);
    EXPECT_EQ(rt.bytes.startsWith("\xEF\xBB\xBF"), GetParam().utf8);
    EXPECT_TRUE(rt.bytes.endsWith("\r\n"));
    EXPECT_EQ(rt.bytes.count('\n'), 1);  // one line
}
INSTANTIATE_TEST_SUITE_P(
    Texts, SessionText,
    ::testing::Values(TextCase{"be", "Бобров Борис", false},
                      TextCase{"soft_signs", "ЬЬЬ ЬБ ЬЬ", false},
                      TextCase{"marker_source", "I56 xI56I56", false},
                      TextCase{"line_breaks", "a\r\nb\nc\rd", false},
                      TextCase{"control_characters", QStringLiteral("a\x01\x04\x0E\x11z"), false},
                      TextCase{"markup", "<x> & </x> &amp; ]]>", false},
                      TextCase{"yo_and_numero", "Ёлкин №5", true},
                      TextCase{"euro_ukrainian", "€ їжак ґ", true},
                      TextCase{"emoji", "привет 😀🐀", true},
                      TextCase{"private_use_edge", QString(QChar(0xE000)) + QChar(0xE003), true}),
    [](const auto& i) { return std::string(i.param.name); });

// FillEverything's text fits the code page, so no UTF-8 mark is written, and the bytes decode to
// text that starts with "E12" and fits the code page entirely.
TEST(SessionSave, windows1251FileWhenTheCodePageHoldsEverything) {
    TSession s;
    FillEverything(s);
    RoundTrip rt(s);
    ASSERT_FALSE(rt.bytes.startsWith("\xEF\xBB\xBF"));
    // The bytes are the code page's: decoding them gives the E12 text back.
    const QString text = cp1251::Decode(rt.bytes);
    EXPECT_TRUE(text.startsWith(QLatin1String("E12")));
    EXPECT_TRUE(cp1251::CanEncode(text));
}

// The file holds passwords; its mode must be 0600 whatever the umask.
TEST(SessionSave, fileIsReadableByTheOwnerOnly) {
    TSession s;
    s.Pswd = QStringLiteral("secret");
    RoundTrip rt(s);
    ASSERT_EQ(rt.saved, 0);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(rt.folder.Path(QStringLiteral("last.vsx"))).constData(), &st),
              0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SessionSave, failedWriteShowsTheErrorAndKeepsTheOldFile) {
    Folder f;
    TSession s;
    QStringList errors;
    s.OnError = [&](const QString& e) { errors << e; };
    // The folder does not exist, so the write fails, Save returns -1 and OnError is called once.
    s.SetSessionsFolder(f.Path(QStringLiteral("missing/")));
    EXPECT_EQ(s.Save(QStringLiteral("last.vsx")), -1);
    EXPECT_EQ(errors.size(), 1);

    // A file that cannot be replaced: a folder of that name.
    QDir(f.Root()).mkdir(QStringLiteral("busy.vsx"));
    s.SetSessionsFolder(f.Root());
    // A folder named busy.vsx blocks the file from taking that name; the save fails with a second
    // message.
    EXPECT_EQ(s.Save(QStringLiteral("busy.vsx")), -1);
    EXPECT_EQ(errors.size(), 2);
}

// Each call adds a new book with n contacts; phones are zero-padded to seven digits so they
// differ.
void FillContacts(TSession& s, int n) {
    s.ABooks.push_back(Book(QStringLiteral("книга")));
    for (int i = 0; i < n; ++i) {
        auto c = Contact(QStringLiteral("+7900%1").arg(i, 7, 10, QLatin1Char('0')),
                         QStringLiteral("Имя %1").arg(i));
        c->LName = QStringLiteral("Фамилия");
        s.ABooks[0]->Contacts.push_back(c);
    }
}

// 20000 contacts make each save take long enough to be killed partway through.
TEST(SessionSave, killedSaveNeverLeavesAnUnreadableFile) {
    Folder f;
    TSession s;
    FillContacts(s, 20000);
    s.SetSessionsFolder(f.Root());
    ASSERT_EQ(s.Save(QStringLiteral("last.vsx")), 0);
    for (int round = 0; round < 8; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child only saves, over and over, until it is killed; it never returns into the
            // test.
            for (;;) s.Save(QStringLiteral("last.vsx"));
        }
        // The delay grows by 17 ms per round, from 30 ms to 149 ms, so kills land at different
        // points of a save.
        usleep(static_cast<useconds_t>(30000 + round * 17000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        // After every kill the file must load with all 20000 contacts: it is either the old
        // complete file or the new one, never a part.
        Loaded l(f.Path(QStringLiteral("last.vsx")));
        ASSERT_EQ(l.result, 0) << "round " << round;
        ASSERT_EQ(l.session->ABooks[0]->Contacts.size(), 20000u);
    }
}

// Within a private mount of a tiny tmpfs (a child process in its own user and mount namespace,
// so no privilege is needed where the system allows those): a save that finds the disk full
// says the system's reason and leaves the old file whole. Exit codes: 0 passed, 77 cannot
// mount here, other failed.
int FullDiskChild() {
    // Taken before unshare, because inside a new user namespace the ids read as unmapped until the
    // maps are written.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    // Root needs only a mount namespace; any other user also needs a user namespace to mount.
    if (unshare(CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER)) != 0) return 77;
    if (uid != 0) {
        auto put = [](const char* file, const QByteArray& text) {
            const int fd = open(file, O_WRONLY);
            const bool ok = fd >= 0 && write(fd, text.constData(), text.size()) == text.size();
            if (fd >= 0) close(fd);
            return ok;
        };
        // setgroups must be denied before gid_map can be written without privilege; each map makes
        // the caller root inside the namespace.
        if (!put("/proc/self/setgroups", "deny") ||
            !put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
            !put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return 77;
    }
    // Making every mount private keeps the tmpfs from showing up outside the child's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
    char dir[] = "/tmp/vestrel-full-XXXXXX";
    if (!mkdtemp(dir)) return 77;
    // 256 KiB holds a 100-contact session but not one with 20000 more contacts.
    if (mount("tmpfs", dir, "tmpfs", 0, "size=256k") != 0) return 77;

    TSession s;
    QStringList errors;
    s.OnError = [&](const QString& e) { errors << e; };
    s.SetSessionsFolder(QString::fromLocal8Bit(dir));
    FillContacts(s, 100);
    // The first save must fit and succeed, or the full-disk check below means nothing.
    if (s.Save(QStringLiteral("last.vsx")) != 0) return 2;
    const QString file = QString::fromLocal8Bit(dir) + QStringLiteral("/last.vsx");
    const QByteArray old = testsupport::ReadFile(file);
    FillContacts(s, 20000);  // a file far over the space left
    if (s.Save(QStringLiteral("last.vsx")) != -1) return 3;
    // Printed so the message appears in the test log whichever check fails.
    std::fprintf(stderr, "%s\n", qPrintable(errors.value(0)));
    if (errors.size() != 1 || !errors[0].contains(QLatin1String("No space left on device")) ||
        !errors[0].contains(file))
        return 4;
    // The old file must be unchanged byte for byte after the failed save.
    if (testsupport::ReadFile(file) != old) return 5;
    if (QDir(QString::fromLocal8Bit(dir)).entryList(QDir::Files).size() != 1)
        return 6;  // no leftovers
    Loaded l(file);
    // The old file still loads in full, with its 100 contacts.
    return l.result == 0 && l.session->ABooks[0]->Contacts.size() == 100u ? 0 : 7;
}

TEST(SessionSave, fullDiskSaysWhyAndKeepsTheOldFile) {
    // The namespace and mount changes happen in a child, so the test process keeps its own mounts.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without running the parent's exit handlers or test teardown.
    if (child == 0) _exit(FullDiskChild());
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // 77 means the system allows no private tmpfs mount here, so the test is skipped, not failed.
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private tmpfs mount possible here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The folder is synced once the new file is in place under its name.
QByteArray gExpectedBytes;
// Path the write must end up at, checked from inside the sync callback.
QString gExpectedPath;
int gSyncs = 0;
// Passed to WriteFile in place of the real sync; an empty return means the sync succeeded, as with
// SyncFolder.
QString RecordSync(const QString& folder) {
    ++gSyncs;
    EXPECT_EQ(folder, QFileInfo(gExpectedPath).absolutePath());
    // When the sync runs, the file under its final name must already hold the new bytes.
    EXPECT_EQ(testsupport::ReadFile(gExpectedPath), gExpectedBytes);  // renamed already
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);         // no temporary file left
    return {};
}

TEST(SessionSave, folderIsSyncedAfterTheRename) {
    Folder f;
    gExpectedPath = f.Path(QStringLiteral("last.vsx"));
    gExpectedBytes = "new bytes";
    f.WriteBytes(QStringLiteral("last.vsx"), "old bytes");
    QString error;
    // The old file holds different bytes, so reading the new bytes inside the callback shows the
    // rename came before the sync.
    ASSERT_TRUE(sessionfile::WriteFile(gExpectedPath, gExpectedBytes, &error, RecordSync));
    // The folder is synced exactly once per write.
    EXPECT_EQ(gSyncs, 1);
    // The real sync works on a folder and says why it cannot on a missing one.
    EXPECT_EQ(sessionfile::SyncFolder(f.Root()), "");
    EXPECT_FALSE(sessionfile::SyncFolder(f.Path(QStringLiteral("missing"))).isEmpty());
}

}  // namespace
