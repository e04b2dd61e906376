// The run of an e-mail mailing over a scripted transport: which recipients get a letter, what
// a refusal or a fatal failure does to the rest, the record the main thread keeps and the
// texts the boxes show. Also the settings as the session and the environment give them.
#include <QSet>

#include <atomic>

#include "account/email/EmailRun.h"
#include "account/email/SmtpSender.h"
#include "messaging/SendTexts.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/email/LetterParts.h"

namespace {

using namespace email;

// One letter as the transport received it: the envelope sender, the recipient and the raw message
// bytes.
struct Handed {
    QString from, to;
    QByteArray message;
};

// The results scripted for an address, one per letter to it; the last one repeats.
using Script = QHash<QString, std::vector<LetterResult>>;

// Answers each address with its scripted results (Sent when not scripted) and keeps every
// letter it was handed.
class ScriptedTransport : public LetterTransport {
public:
    ScriptedTransport(std::vector<Handed>* log, Script script)
        : log_(log), script_(std::move(script)) {}
    // Each letter is logged before its result is chosen, so refused letters appear in the log too.
    // An address's results are used up from the front until one remains, and that one then answers
    // every later letter. An unscripted address gets a default LetterResult, which the tests count
    // as Sent.
    LetterResult Send(const QString& from, const QString& to, const QByteArray& message) override {
        log_->push_back({from, to, message});
        auto it = script_.find(to);
        if (it == script_.end() || it->empty()) return {};
        const LetterResult r = it->front();
        if (it->size() > 1) it->erase(it->begin());
        return r;
    }

private:
    std::vector<Handed>* log_;
    Script script_;
};

class EmailRunTest : public ::testing::Test {
protected:
    // pauseMs 0 keeps the runs fast. The factory counts the transports it makes and gives each one
    // the shared log and its own copy of the script, so a second transport would start the script
    // from the beginning.
    EmailJob Job(std::vector<EmailRecipient> recipients, Script script = {}) {
        EmailJob job;
        job.settings.host = "smtp.example.ru";
        job.settings.password = "s3cret";
        job.sender = "shop@example.ru";
        job.senderName = QStringLiteral("ООО «Ромашка»");
        job.subject = QStringLiteral("Скидки");
        job.text = QStringLiteral("Текст письма");
        job.recipients = std::move(recipients);
        job.pauseMs = 0;
        job.transport = [this, script](const EmailJob&) -> std::unique_ptr<LetterTransport> {
            ++transportsMade;
            return std::make_unique<ScriptedTransport>(&handed, script);
        };
        return job;
    }
    QStringList HandedTo() const {
        QStringList to;
        for (const Handed& h : handed) to << h.to;
        return to;
    }
    std::vector<Handed> handed;
    int transportsMade = 0;
};

// A permanent refusal and a passing failure, shared by several tests; their codes and texts are
// the ones the tests compare.
const LetterResult kRejected{LetterStatus::Rejected, 550, "Сервер не принял адрес: 550 5.1.1 no"};
const LetterResult kBusy{LetterStatus::Failed, 451, "Сервер не принял адрес: 451 later"};

TEST_F(EmailRunTest, eachRecipientHisOwnResultAndTheRecordListsThemInOrder) {
    // Of seven recipients, the one with a blank address and the blacklisted one are skipped and
    // never handed. The malformed address counts as failed without being handed. The busy one is
    // handed twice because a Failed result is tried once more. That gives 2 sent and 3 failed, and
    // progress counts the five recipients that were not skipped.
    EmailJob job = Job({{"ann@example.ru", QStringLiteral("Анна Смирнова")},
                        {"", "No Address"},
                        {"not an address", "Bad"},
                        {"blocked@example.ru", "Blocked", true},
                        {"gone@example.ru", "Gone"},
                        {"busy@example.ru", "Busy"},
                        {"bob@example.ru", "Bob"}},
                       {{"gone@example.ru", {kRejected}}, {"busy@example.ru", {kBusy}}});
    std::vector<std::pair<int, int>> progress;
    job.progress = [&](int done, int total) { progress.emplace_back(done, total); };
    const EmailOutcome out = RunEmail(job);

    EXPECT_EQ(HandedTo(), (QStringList{"ann@example.ru", "gone@example.ru", "busy@example.ru",
                                       "busy@example.ru", "bob@example.ru"}));
    EXPECT_EQ(out.sent, 2);
    EXPECT_EQ(out.failed, 3);
    EXPECT_EQ(out.notSent, 0);
    EXPECT_EQ(out.skipped, 2);
    EXPECT_TRUE(out.fatal.isEmpty());
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));

    TSession session;
    // The record lists the recipients that were not skipped, in order. The two sent ones carry =2,
    // the refused one carries =5, and the malformed and busy ones carry =0.
    const TSMessage* record = ApplyEmailOutcome(session, job, out);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(session.SEmlMessages.size(), 1u);
    EXPECT_EQ(record->Contacts.Lines(),
              (QStringList{"ann@example.ru=2", "not an address=0", "gone@example.ru=5",
                           "busy@example.ru=0", "bob@example.ru=2"}));
    EXPECT_EQ(record->Sign, "shop@example.ru");
    EXPECT_EQ(record->Text, job.text);
    EXPECT_EQ(record->Date, out.date);
    EXPECT_EQ(record->Status, 0);

    // Each line of the box carries a prefix before '='. The test pins the count lines and the line
    // for the refused recipient. No "not sent" line appears when nothing was left unsent.
    const QString box = EmailOutcomeText(out);
    EXPECT_TRUE(box.startsWith(QStringLiteral("$0=Отправка сообщений выполнена:\n")));
    EXPECT_TRUE(box.contains(QStringLiteral("\n$000E9A0E=   успешных отправок: 2\n")));
    EXPECT_TRUE(box.contains(QStringLiteral("\n255=   ошибок отправки: 3")));
    EXPECT_TRUE(box.contains(QStringLiteral("\n255=gone@example.ru: Сервер не принял адрес: 550")));
    EXPECT_FALSE(box.contains(QStringLiteral("не отправлено")));
}

// From and Subject are encoded and decode back to the job's values. To carries the name when one
// is given and the bare address when the name is empty. Every letter gets its own Message-ID, so
// the set holds two.
TEST_F(EmailRunTest, eachLetterIsBuiltForItsRecipient) {
    EmailJob job = Job({{"ann@example.ru", QStringLiteral("Анна Смирнова")},
                        {"bob@example.ru", ""}});
    job.replyTo = "answers@example.ru";
    RunEmail(job);
    ASSERT_EQ(handed.size(), 2u);
    QSet<QByteArray> ids;
    for (const Handed& h : handed) {
        EXPECT_EQ(h.from, "shop@example.ru");
        const auto p = lettertest::Split(h.message);
        EXPECT_EQ(lettertest::Decoded(lettertest::Header(p, "From")),
                  QStringLiteral("ООО «Ромашка» <shop@example.ru>"));
        EXPECT_EQ(lettertest::Decoded(lettertest::Header(p, "Subject")), QStringLiteral("Скидки"));
        EXPECT_EQ(lettertest::Header(p, "Reply-To"), "<answers@example.ru>");
        ids.insert(lettertest::Header(p, "Message-ID"));
    }
    EXPECT_EQ(lettertest::Decoded(lettertest::Header(lettertest::Split(handed[0].message), "To")),
              QStringLiteral("Анна Смирнова <ann@example.ru>"));
    EXPECT_EQ(lettertest::Header(lettertest::Split(handed[1].message), "To"), "bob@example.ru");
    EXPECT_EQ(ids.size(), 2);
}

TEST_F(EmailRunTest, aFatalFailureEndsTheRunAndTheRestIsNotSent) {
    const LetterResult fatal{LetterStatus::Fatal, 535,
                             "SMTP-сервер smtp.example.ru:465 не принял имя пользователя или пароль"};
    EmailJob job = Job({{"ann@example.ru", ""}, {"bob@example.ru", ""}, {"cid@example.ru", ""}},
                       {{"bob@example.ru", {fatal}}});
    // The recipient whose letter met the fatal result counts as not sent, not as failed, together
    // with the one never tried. The record lists both with =0.
    const EmailOutcome out = RunEmail(job);
    EXPECT_EQ(HandedTo(), (QStringList{"ann@example.ru", "bob@example.ru"}));
    EXPECT_EQ(out.fatal, fatal.text);
    EXPECT_EQ(out.sent, 1);
    EXPECT_EQ(out.failed, 0);
    EXPECT_EQ(out.notSent, 2);
    const QStringList box = EmailOutcomeText(out).split(u'\n');
    EXPECT_EQ(box.value(0), QString::fromUtf16(messaging::kSendError));
    EXPECT_EQ(box.value(1), "0=" + fatal.text);
    EXPECT_TRUE(box.contains(QStringLiteral("0=   не отправлено: 2")));

    TSession session;
    const TSMessage* record = ApplyEmailOutcome(session, job, out);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Contacts.Lines(),
              (QStringList{"ann@example.ru=2", "bob@example.ru=0", "cid@example.ru=0"}));
}

TEST_F(EmailRunTest, aPassingFailureIsTriedOnceMoreARefusalIsNot) {
    const LetterResult fatal{LetterStatus::Fatal, 0, "Не удалось соединиться с SMTP-сервером"};
    EmailJob job = Job({{"later@example.ru", ""},
                        {"gone@example.ru", ""},
                        {"down@example.ru", ""},
                        {"bob@example.ru", ""}},
                       {{"later@example.ru", {kBusy, {}}},
                        {"gone@example.ru", {kRejected, {}}},
                        {"down@example.ru", {kBusy, fatal}}});
    // The first address succeeds on its second try. The refused one is not tried again. The third
    // gets the fatal result on its retry, which ends the run, so it and the fourth are not sent.
    const EmailOutcome out = RunEmail(job);
    // The second try of a letter whose connection broke cannot connect again: the run ends.
    EXPECT_EQ(HandedTo(), (QStringList{"later@example.ru", "later@example.ru", "gone@example.ru",
                                       "down@example.ru", "down@example.ru"}));
    ASSERT_EQ(out.recipients.size(), 4u);
    EXPECT_EQ(out.recipients[0].result, RecipientResult::Sent);
    EXPECT_EQ(out.recipients[1].result, RecipientResult::Rejected);
    EXPECT_EQ(out.recipients[2].result, RecipientResult::NotSent);
    EXPECT_EQ(out.fatal, fatal.text);
    EXPECT_EQ(out.sent, 1);
    EXPECT_EQ(out.failed, 1);
    EXPECT_EQ(out.notSent, 2);
}

TEST_F(EmailRunTest, aRunThatFailsBeforeItsFirstLetterRecordsNothing) {
    const LetterResult fatal{LetterStatus::Fatal, 0, "Сертификат SMTP-сервера не прошел проверку"};
    EmailJob job = Job({{"ann@example.ru", ""}, {"bob@example.ru", ""}},
                       {{"ann@example.ru", {fatal}}});
    // A fatal result on the very first letter leaves nothing sent. ApplyEmailOutcome then returns
    // null and adds no record.
    const EmailOutcome out = RunEmail(job);
    EXPECT_EQ(out.notSent, 2);
    TSession session;
    EXPECT_EQ(ApplyEmailOutcome(session, job, out), nullptr);
    EXPECT_TRUE(session.SEmlMessages.empty());
}

TEST_F(EmailRunTest, aJobWithoutServerOrWithABadSenderSendsNothing) {
    EmailJob job = Job({{"ann@example.ru", ""}});
    job.settings.host.clear();
    // Both problems are found before any transport is made: the run reports the problem as fatal,
    // counts every recipient as not sent, and the factory is never called.
    EmailOutcome out = RunEmail(job);
    EXPECT_EQ(out.fatal, QStringLiteral("Не задан SMTP-сервер"));
    EXPECT_EQ(out.notSent, 1);
    job = Job({{"ann@example.ru", ""}});
    job.sender = QStringLiteral("не задан");
    out = RunEmail(job);
    EXPECT_TRUE(out.fatal.startsWith(QStringLiteral("Неверный адрес отправителя «не задан»")));
    EXPECT_EQ(transportsMade, 0);
    EXPECT_TRUE(handed.empty());
}

TEST_F(EmailRunTest, cancellingStopsBeforeTheNextLetter) {
    EmailJob job = Job({{"ann@example.ru", ""}, {"bob@example.ru", ""}, {"cid@example.ru", ""}});
    std::atomic<bool> stop{false};
    job.cancelled = [&] { return stop.load(); };
    // Stop is raised from progress after the first letter, and cancelled is consulted before the
    // second one. Exactly one letter is handed and the other two count as not sent.
    job.progress = [&](int done, int) { stop = done == 1; };
    job.pauseMs = 50;
    const EmailOutcome out = RunEmail(job);
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(HandedTo(), QStringList{"ann@example.ru"});
    EXPECT_EQ(out.sent, 1);
    EXPECT_EQ(out.notSent, 2);
    EXPECT_TRUE(EmailOutcomeText(out).startsWith(QStringLiteral("$0=Отправка сообщений прервана:")));
}

TEST_F(EmailRunTest, theFailureListOfTheBoxStopsAtTen) {
    std::vector<EmailRecipient> many;
    for (int i = 0; i < 13; ++i) many.push_back({QStringLiteral("bad %1").arg(i), ""});
    // Thirteen malformed addresses all fail without being handed. The box lists ten of them and
    // ends with a line counting the other three.
    const QString box = EmailOutcomeText(RunEmail(Job(many)));
    EXPECT_EQ(box.count(QStringLiteral("\n255=bad ")), 10);
    EXPECT_TRUE(box.endsWith(QStringLiteral("\n255=и ещё 3")));
}

TEST(EmailTexts, theQuestionBeforeTheSend) {
    // The question shows the text and the recipient count, each line with its own prefix before
    // '='.
    EXPECT_EQ(EmailSendQuestion(QStringLiteral("Привет"), 3),
              QStringLiteral("0=Выполнить отправку сообщения?\n0=Текст:\n$000E9A0E=Привет\n"
                             "0=Условие:\n0=Количество адресатов: 3"));
}

TEST(WithoutSecret, thePasswordNeverShows) {
    // Every occurrence of the secret is replaced with ***, and an empty secret leaves the text as
    // it is.
    EXPECT_EQ(WithoutSecret("login pa55 failed for pa55", "pa55"), "login *** failed for ***");
    EXPECT_EQ(WithoutSecret("nothing", ""), "nothing");
}

// ---------------------------------------------------------------------------------------------
// Settings and the job

class EnvironmentGuard {
public:
    // Unsets the four variables on entry and on exit, so values from the surrounding environment
    // cannot reach these tests and the values the tests set do not outlast them.
    EnvironmentGuard() {
        for (const char* v : kNames) qunsetenv(v);
    }
    ~EnvironmentGuard() {
        for (const char* v : kNames) qunsetenv(v);
    }
    static constexpr const char* kNames[] = {"VESTREL_SMTP_HOST", "VESTREL_SMTP_PORT",
                                             "VESTREL_SMTP_PASSWORD", "VESTREL_SMTP_CAFILE"};
};

TEST(SmtpSettings, theSessionsValuesAndTheEnvironmentOverThem) {
    EnvironmentGuard env;
    TSession s;
    s.Smtp_Server = " mail.example.ru ";
    s.Smtp_Port = 0;
    s.Smtp_Tls = 1;
    s.Smtp_Pass = "stored";
    // Session values are trimmed. Port 0 with Smtp_Tls of 1 gives StartTls on 587, and the user
    // falls back to the sender address when none is stored.
    SmtpSettings a = EffectiveSettings(s);
    EXPECT_EQ(a.host, "mail.example.ru");
    EXPECT_EQ(a.EffectivePort(), 587);
    EXPECT_EQ(a.tls, TlsMode::StartTls);
    EXPECT_EQ(a.UserFor("shop@example.ru"), "shop@example.ru");
    EXPECT_EQ(a.password, "stored");

    qputenv("VESTREL_SMTP_HOST", "127.0.0.1");
    qputenv("VESTREL_SMTP_PORT", "2465");
    qputenv("VESTREL_SMTP_PASSWORD", "from-env");
    qputenv("VESTREL_SMTP_CAFILE", "/tmp/ca.pem");
    // The environment overrides the host, port, password and CA file. A port of 99999 is ignored,
    // so the port goes back to the 587 derived from the session.
    a = EffectiveSettings(s);
    EXPECT_EQ(a.host, "127.0.0.1");
    EXPECT_EQ(a.EffectivePort(), 2465);
    EXPECT_EQ(a.password, "from-env");
    EXPECT_EQ(a.caFile, "/tmp/ca.pem");
    qputenv("VESTREL_SMTP_PORT", "99999");
    EXPECT_EQ(EffectiveSettings(s).EffectivePort(), 587);

    SmtpSettings edited;
    edited.host = "smtp.other.ru";
    edited.port = 465;
    edited.user = "robot";
    edited.password = "new";
    // StoreSettings writes the edited values back; tls is left at its default here, which is
    // stored as Smtp_Tls 0.
    StoreSettings(s, edited);
    EXPECT_EQ(s.Smtp_Server, "smtp.other.ru");
    EXPECT_EQ(s.Smtp_Port, 465);
    EXPECT_EQ(s.Smtp_Tls, 0);
    EXPECT_EQ(s.Smtp_User, "robot");
    EXPECT_EQ(s.Smtp_Pass, "new");
}

TEST(SmtpSettings, problemsAndSenders) {
    SmtpSettings s;
    // An empty host gives the "no server" message, a host containing '/' is refused, and a plain
    // host name passes.
    EXPECT_EQ(SettingsProblem(s), QStringLiteral("Не задан SMTP-сервер"));
    s.host = "mail.example.ru/evil";
    EXPECT_FALSE(SettingsProblem(s).isEmpty());
    s.host = "mail.example.ru";
    EXPECT_TRUE(SettingsProblem(s).isEmpty());

    TSession session;
    session.EMail = " shop@example.ru ";
    session.Smtp_Senders.SetText("news@example.ru\r\n\r\nSHOP@example.ru\r\n info@example.ru");
    // The session's own address comes first, trimmed. List lines are trimmed, blank ones dropped,
    // and a line repeating an earlier address in another case is left out.
    EXPECT_EQ(SenderAddresses(session),
              (QStringList{"shop@example.ru", "news@example.ru", "info@example.ru"}));
}

TEST(TakeEmailJob, takesTheMailingTheSettingsAndMarksBlacklistedPhones) {
    EnvironmentGuard env;
    TSession s;
    s.ClientName = QStringLiteral("ООО «Ромашка»");
    s.Smtp_Server = "mail.example.ru";
    TABook* book = testsupport::AddBook(s, "Book");
    // The blacklist mark lives on another copy of the phone.
    book->Contacts.push_back(testsupport::Contact("+79000000002", {.Status1 = 1}));
    TMailing m;
    m.SEMail = " shop@example.ru ";
    m.REMail = "not valid";
    m.Text1 = QStringLiteral("Тема");
    m.Text = QStringLiteral("Текст");
    m.Contacts.push_back(testsupport::Contact(
        "+79000000001", {.LName = QStringLiteral("Петров"), .FName = QStringLiteral("Иван"),
                         .EMail = " ivan@example.ru "}));
    m.Contacts.push_back(testsupport::Contact("+79000000002", {.EMail = "b@example.ru"}));
    // The job takes the sender trimmed, drops the invalid reply-to, uses Text1 as the subject,
    // trims recipient addresses and builds the name as first name then last name. The blacklist
    // mark is found through the book's contact with the same phone. The text is also copied into
    // s.tmText.
    const EmailJob job = TakeEmailJob(s, m);
    EXPECT_EQ(job.settings.host, "mail.example.ru");
    EXPECT_EQ(job.sender, "shop@example.ru");
    EXPECT_EQ(job.senderName, QStringLiteral("ООО «Ромашка»"));
    EXPECT_TRUE(job.replyTo.isEmpty());
    EXPECT_EQ(job.subject, QStringLiteral("Тема"));
    ASSERT_EQ(job.recipients.size(), 2u);
    EXPECT_EQ(job.recipients[0].address, "ivan@example.ru");
    EXPECT_EQ(job.recipients[0].name, QStringLiteral("Иван Петров"));
    EXPECT_FALSE(job.recipients[0].blacklisted);
    EXPECT_TRUE(job.recipients[1].blacklisted);
    EXPECT_EQ(s.tmText, QStringLiteral("Текст"));
}

}  // namespace
