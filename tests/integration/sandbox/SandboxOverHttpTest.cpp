// The sandbox vendor service as a separate process (bin/vestrel-sandbox on a free loopback
// port), reached the way the program reaches the real service: request texts built by the
// vendor protocol, posted through webcall.dll loaded from the program folder.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>

#include "messaging/VendorAnswers.h"
#include "messaging/VendorRequests.h"
#include "messaging/webcall/WebRequest.h"
#include "model/DateTime.h"
#include "model/TMailing.h"
#include "model/TSession.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VendorPair.h"

using namespace messaging;

namespace {

const QString kHid = QStringLiteral("12345-67890");

// The third argument goes into Status1; the send test expects a contact with 1 there to be left
// out of the request.
ContactPtr Person(const QString& phone, const QString& first, int blacklisted = 0) {
    auto c = std::make_shared<TContact>();
    c->Phon = phone;
    c->FName = first;
    c->LName = QStringLiteral("Тестов");
    c->Status1 = blacklisted;
    return c;
}

// Status codes taken as final; the tests below read 1 as delivered and 0 as failed.
bool IsFinal(const QString& code) {
    return code == u"0" || code == u"1" || code == u"5" || code == u"6";
}

// Each test starts its own sandbox process and stops it in TearDown.
class SandboxProcess : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VESTREL_HOME", testsupport::BinFolder().toLocal8Bit());
        ASSERT_TRUE(Start({}));
        session_.Login = QStringLiteral("demo");
        session_.Pswd = QStringLiteral("demo");
        mailing_.Sign = QStringLiteral("Demo");
        mailing_.Text = QStringLiteral("Здравствуйте, %I! Скидка 50% \"сегодня\"");
        mailing_.Contacts = {Person(QStringLiteral("+79001112233"), QStringLiteral("Анна")),
                             Person(QStringLiteral("+79004445566"), QStringLiteral("Олег"), 1),
                             Person(QStringLiteral("+79261234590"), QStringLiteral("Д'Артаньян"))};
    }

    void TearDown() override {
        Stop();
        service::SetServiceBaseUrl({});
        qunsetenv("VESTREL_HOME");
    }

    // Port 0 lets the sandbox pick one; the first line it prints is taken as its base URL. Waits
    // up to 5 s for that line and fails on anything that is not a loopback http URL.
    bool Start(const QString& db, const QStringList& more = {}) {
        process_ = std::make_unique<QProcess>();
        QStringList args{QStringLiteral("--port"), QStringLiteral("0"),
                         QStringLiteral("--final-after"), QStringLiteral("3")};
        if (!db.isEmpty()) args << QStringLiteral("--db") << db;
        args << more;
        process_->start(testsupport::BinFolder() + QStringLiteral("/vestrel-sandbox"), args);
        if (!process_->waitForStarted(5000)) return false;
        QElapsedTimer t;
        t.start();
        while (!process_->canReadLine() && t.elapsed() < 5000) process_->waitForReadyRead(100);
        const QString url = QString::fromUtf8(process_->readLine()).trimmed();
        if (!url.startsWith(QStringLiteral("http://127.0.0.1:"))) return false;
        service::SetServiceBaseUrl(url);
        return true;
    }

    // Returns the exit code after SIGTERM, or -1 when no process runs or it did not exit normally;
    // the process is dropped either way, so Start can be called again.
    int Stop() {
        if (!process_) return -1;
        process_->terminate();  // SIGTERM
        process_->waitForFinished(5000);
        const int code = process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
        process_.reset();
        return code;
    }

    // Posts with an empty proxy string, so the request goes straight to the sandbox.
    QString Ask(const char16_t* script, const QString& request) {
        return webrequest::SendRequest(service::ServiceUrl(QString::fromUtf16(script)), request,
                                       QString());
    }

    // Returns a marker instead of posting when MakeSendRequest builds no request.
    QString Send(const ContactList& to, const QString& D, int S, SendRequestFields* f) {
        if (!MakeSendRequest(session_, kHid, mailing_, to, D, S, f))
            return QStringLiteral("<none>");
        return Ask(service::script::kSendSms, BuildSendRequest(*f));
    }

    QString Account() {
        return Ask(service::script::kRegister, JoinRequest({{"hid", kHid},
                                                            {"login", session_.Login},
                                                            {"passwd", session_.Pswd},
                                                            {"ver", session_.Ver}}));
    }

    // Polls the status script until every value is final; the final values by stored value.
    QHash<QString, QString> PollUntilFinal(const QStringList& stored) {
        // Each round asks for the statuses of all stored values and keeps those that turned final,
        // until every one is final or 20 s have passed. The answer is parsed using the first
        // character of the first stored value.
        QHash<QString, QString> final;
        QElapsedTimer t;
        t.start();
        while (final.size() < stored.size() && t.elapsed() < 20000) {
            const auto answer = ParseStatusAnswer(
                Ask(service::script::kCheckStatuses,
                    BuildStatusRequest(service::VendorCredentials::Of(session_), stored)),
                stored.first().left(1));
            for (auto it = answer.cbegin(); it != answer.cend(); ++it)
                if (IsFinal(it.value())) final.insert(it.key(), it.value());
            QThread::msleep(250);
        }
        return final;
    }

    // TDateTime counts days, so seconds are divided by 86400; 2 s adds about 0.0000231 of a day.
    static QString InSeconds(int seconds) {
        return datetime::DateTimeToText(datetime::Now() + seconds / 86400.0);
    }

    std::unique_ptr<QProcess> process_;
    TSession session_;
    TMailing mailing_;
};

}  // namespace

TEST_F(SandboxProcess, SendNowSkipsTheBlacklistedAndStatusesBecomeFinal) {
    SendRequestFields f;
    const QString answer = Send(mailing_.Contacts, InSeconds(0), 0, &f);
    const QString wire = BuildSendRequest(f);
    // The contact flagged in Status1, +79004445566, is missing from the recipient list.
    EXPECT_TRUE(wire.contains(QStringLiteral("\r\nsmscnt=3\r\nto=79001112233;79261234590;\r\n")))
        << wire.toStdString();
    EXPECT_TRUE(
        wire.contains(QStringLiteral("\r\ntxt=Здравствуйте, /_I_/! Скидка 50++ "
                                     "`сегодня`\r\ntxt_inserts=/_I_/=Анна;Д`Артаньян;~")))
        << wire.toStdString();

    // The second argument matches the S passed to Send.
    const SendAnswer sent = ParseSendAnswer(answer, 0);
    ASSERT_TRUE(sent.ok) << answer.toStdString();
    ASSERT_EQ(sent.lines.size(), 2);
    EXPECT_EQ(sent.lines[0].name, QStringLiteral("79001112233"));
    EXPECT_EQ(sent.lines[1].name, QStringLiteral("79261234590"));
    QStringList stored;
    for (const AnswerItem& line : sent.lines) {
        // A value counts as accepted when it has at least three characters and its second
        // character is not '0'; the large send test uses the same rule.
        EXPECT_GE(line.value.size(), 3);
        EXPECT_NE(line.value.at(1), QLatin1Char('0'));
        stored << line.value;
    }
    const auto final = PollUntilFinal(stored);
    EXPECT_EQ(final.value(stored[0]), QStringLiteral("1"));  // delivered
    EXPECT_EQ(final.value(stored[1]), QStringLiteral("0"));  // this number always fails

    // Two recipients of one SMS each were charged; the day list shows the personal texts. The
    // service files the message under its Moscow date, which near midnight is not the local
    // one: the day list of the local send day covers it at any hour and in any zone.
    EXPECT_TRUE(Account().startsWith(QStringLiteral("KV1:demo:demo:1:998:0.95:Demo;VESTREL:")));
    const QString day =
        Ask(service::script::kDayMessages,
            BuildDayListRequest(service::VendorCredentials::Of(session_), datetime::Now()));
    // The day list answer begins with '1'.
    EXPECT_TRUE(day.startsWith(QLatin1Char('1')));
    // The stored text has the recipient's name in place of the insert.
    EXPECT_TRUE(day.contains(QStringLiteral("txt=Здравствуйте,++Анна!++Скидка++50%++`сегодня`~")))
        << day.toStdString();
}

TEST_F(SandboxProcess, ScheduledMessagesCanBeCheckedDeletedAndGoOutWhenDue) {
    SendRequestFields f;
    // One mailing goes out in 2 seconds, another two days ahead.
    const SendAnswer soon = ParseSendAnswer(Send(mailing_.Contacts, InSeconds(2), 1, &f), 1);
    ASSERT_TRUE(soon.ok);
    ASSERT_EQ(soon.lines.size(), 2);
    // A date without time is sent at 10:00 of that day.
    const QString later = datetime::DateToText(datetime::Now() + 2);
    const SendAnswer far = ParseSendAnswer(Send(mailing_.Contacts, later, 1, &f), 1);
    ASSERT_TRUE(far.ok);

    QStringList soonIds, farIds;
    for (const auto& l : soon.lines) soonIds << l.value;
    for (const auto& l : far.lines) farIds << l.value;
    // The far mailing has not gone out, so its check is not ok.
    EXPECT_FALSE(ParseScheduledAnswer(Ask(service::script::kCheckScheduled,
                                          BuildScheduledCheckRequest(
                                              service::VendorCredentials::Of(session_), farIds)))
                     .ok);

    const QString del = BuildDeleteRequest(kHid, service::VendorCredentials::Of(session_), farIds);
    // The identifiers are joined by ';' with a trailing ';'.
    EXPECT_TRUE(del.endsWith(QStringLiteral("\r\nschm_ids=") + farIds.join(';') + ";"));
    EXPECT_TRUE(ParseDeleteAnswer(Ask(service::script::kDeleteScheduled, del)));
    EXPECT_FALSE(ParseDeleteAnswer(Ask(service::script::kDeleteScheduled, del)));  // already gone

    // Sleeps past the 2-second schedule of the first mailing.
    QThread::msleep(2500);
    const ScheduledAnswer went = ParseScheduledAnswer(
        Ask(service::script::kCheckScheduled,
            BuildScheduledCheckRequest(service::VendorCredentials::Of(session_), soonIds)));
    ASSERT_TRUE(went.ok);
    // went.sent maps each scheduled identifier to the identifier of the message that went out.
    ASSERT_EQ(went.sent.size(), 2);
    // The program stores "0" + the new message identifier and polls those.
    QStringList stored;
    for (const QString& id : soonIds) stored << QStringLiteral("0") + went.sent.value(id);
    const auto final = PollUntilFinal(stored);
    // Both messages reached a final status.
    EXPECT_EQ(final.size(), 2);
    // Deleting what already went out fails.
    EXPECT_FALSE(ParseDeleteAnswer(
        Ask(service::script::kDeleteScheduled,
            BuildDeleteRequest(kHid, service::VendorCredentials::Of(session_), soonIds))));
}

// Each operation fails with the wrong password.
TEST_F(SandboxProcess, WrongCredentialsFailEveryOperation) {
    session_.Pswd = QStringLiteral("wrong");
    SendRequestFields f;
    EXPECT_FALSE(ParseSendAnswer(Send(mailing_.Contacts, InSeconds(0), 0, &f), 0).ok);
    // The account line still answers, with the wrong password echoed and zeros after it.
    EXPECT_TRUE(Account().startsWith(QStringLiteral("KV1:demo:wrong:0:0:")));
    EXPECT_EQ(
        Ask(service::script::kCheckClient, JoinRequest({{"login", "demo"}, {"passwd", "wrong"}})),
        QStringLiteral("0"));
    EXPECT_FALSE(ParseDeleteAnswer(
        Ask(service::script::kDeleteScheduled,
            BuildDeleteRequest(kHid, testsupport::VendorPair("demo", "wrong"), {"5100001"}))));
    // A script the sandbox does not have yields an empty answer.
    EXPECT_EQ(Ask(u"vestrel_no_such_script.php", QStringLiteral("a=1")), QString());
}

TEST_F(SandboxProcess, DatabaseFileKeepsTheAccountAcrossRestarts) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("sandbox.db"));
    // SIGTERM ends the default process with exit code 0.
    EXPECT_EQ(Stop(), 0);  // SIGTERM ends it cleanly
    ASSERT_TRUE(Start(db));
    SendRequestFields f;
    ASSERT_TRUE(ParseSendAnswer(Send(mailing_.Contacts, InSeconds(0), 0, &f), 0).ok);
    EXPECT_EQ(Stop(), 0);
    ASSERT_TRUE(Start(db));
    // After the restart the account line matches the one after a send in a fresh run, so the
    // charge was kept in the database file.
    EXPECT_TRUE(Account().startsWith(QStringLiteral("KV1:demo:demo:1:998:")));
}

TEST_F(SandboxProcess, BackupTravelsThroughCallWebRequest) {
    const QString backup =
        QStringLiteral("*a~Клиенты~;c~79001234567~Петров~Пётр~~1980-02-01~VIP клиент~");
    QString result;
    // CallWebRequest returns 0 and puts the service's answer into result.
    EXPECT_EQ(webrequest::CallWebRequest(
                  QString(), JoinRequest({{"login", "demo"}, {"passwd", "demo"}, {"b", backup}}),
                  result, service::ServiceUrl(QString::fromUtf16(service::script::kUploadData))),
              0);
    EXPECT_EQ(result, QStringLiteral("1"));
    EXPECT_EQ(webrequest::CallWebRequest(
                  QString(), JoinRequest({{"login", "demo"}, {"passwd", "demo"}}), result,
                  service::ServiceUrl(QString::fromUtf16(service::script::kDownloadData))),
              0);
    // The backup comes back with its space written as "++".
    EXPECT_EQ(result,
              QStringLiteral("*a~Клиенты~;c~79001234567~Петров~Пётр~~1980-02-01~VIP++клиент~"));
    // A service that is gone: the failure answer "-1".
    const QString url = service::ServiceUrl(QString::fromUtf16(service::script::kDownloadData));
    Stop();
    EXPECT_EQ(webrequest::CallWebRequest(QString(), QStringLiteral("login=demo"), result, url), -1);
    EXPECT_EQ(result, QStringLiteral("-1"));
}

// A mailing to 100 000 recipients is one form body of several megabytes posted through
// webcall.dll; the service takes it whole and answers for every recipient.
TEST_F(SandboxProcess, SendToAHundredThousandRecipientsIsTakenWhole) {
    constexpr int kRecipients = 100000;
    Stop();
    // Restarted with --pay-after 1, so the invoice below counts as paid a second after it is made.
    ASSERT_TRUE(Start({}, {QStringLiteral("--pay-after"), QStringLiteral("1")}));
    // Enough credits for everybody: an invoice that counts as paid a second after it is made.
    const QString invoice =
        Ask(service::script::kSendInvoice, JoinRequest({{"hid", kHid},
                                                        {"login", session_.Login},
                                                        {"passwd", session_.Pswd},
                                                        {"summ", "95000"},
                                                        {"smscnt", QString::number(kRecipients)},
                                                        {"email", "shop@example.ru"}}));
    // The invoice answer is a positive number.
    ASSERT_GT(invoice.toLongLong(), 0) << invoice.toStdString();
    QElapsedTimer paid;
    paid.start();
    // Waits up to 10 s for the account line to show the paid credits.
    while (!Account().startsWith(QStringLiteral("KV1:demo:demo:1:101000:")) &&
           paid.elapsed() < 10000)
        QThread::msleep(200);
    ASSERT_TRUE(Account().startsWith(QStringLiteral("KV1:demo:demo:1:101000:")));

    mailing_.Text = QStringLiteral("%I, скидка 10% до конца недели");
    mailing_.Contacts.clear();
    // Phones are "+7900" plus i padded to seven digits; i = 99999 gives "+79000099999", the last
    // name checked below without its '+'.
    for (int i = 0; i < kRecipients; ++i)
        mailing_.Contacts.push_back(
            Person(QStringLiteral("+7900%1").arg(i, 7, 10, QLatin1Char('0')),
                   i % 2 ? QStringLiteral("Анна") : QStringLiteral("Олег")));
    SendRequestFields f;
    QElapsedTimer took;
    took.start();
    const QString answer = Send(mailing_.Contacts, InSeconds(0), 0, &f);
    const qint64 ms = took.elapsed();
    const SendAnswer sent = ParseSendAnswer(answer, 0);
    ASSERT_TRUE(sent.ok) << answer.left(200).toStdString();
    // One answer line per recipient.
    ASSERT_EQ(sent.lines.size(), kRecipients);
    int accepted = 0;
    for (const AnswerItem& line : sent.lines)
        if (line.value.size() >= 3 && line.value.at(1) != QLatin1Char('0')) ++accepted;
    EXPECT_EQ(accepted, kRecipients);
    EXPECT_EQ(sent.lines.last().name, QStringLiteral("79000099999"));
    // The account line shows what is left after 100 000 single-SMS recipients.
    EXPECT_TRUE(Account().startsWith(QStringLiteral("KV1:demo:demo:1:1000:")));
    // Prints the request size and time for information only; no limit is checked on them.
    std::printf("send to %d recipients: request of %lld bytes answered in %lld ms\n", kRecipients,
                static_cast<long long>(BuildSendRequest(f).toUtf8().size()),
                static_cast<long long>(ms));
}
