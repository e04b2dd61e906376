// The send, poll and delete workers against the sandbox service as a separate process
// (bin/vestrel-sandbox on a free loopback port), through webcall.dll as the program uses it.
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <memory>

#include "messaging/MessageList.h"
#include "messaging/ScheduledDelete.h"
#include "messaging/Send.h"
#include "messaging/StatusPoll.h"
#include "messaging/VendorRequests.h"
#include "messaging/webcall/WebRequest.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VendorPair.h"

using namespace messaging;
using testsupport::Contact;

namespace {

// Each test starts its own sandbox process, builds a session with a book of three contacts and one
// mailing addressed to all of them, and gives every worker the Transport below, so the requests it
// posts can be checked in posted.
class Sending : public ::testing::Test {
protected:
    void SetUp() override {
        // PostCall finds its library under VESTREL_HOME (ServiceCallTest gets Failure::NoLibrary
        // when it points nowhere), so this must be set before any send or poll.
        qputenv("VESTREL_HOME", testsupport::BinFolder().toLocal8Bit());
        // If the sandbox does not report a loopback address, the test stops here with nothing
        // built.
        ASSERT_TRUE(Start());
        session.Login = "demo";
        session.Pswd = "demo";
        TABook* book = testsupport::AddBook(session, "Клиенты");
        book->Contacts = {Contact("+79001112233", {.LName = "Петрова", .FName = "Анна"}),
                          Contact("+79004445566", {.LName = "Сидоров", .FName = "Олег"}),
                          Contact("+79261234590", {.LName = "Иванов", .FName = "Пётр"})};
        // The second recipient is blacklisted through its copy in another book.
        testsupport::AddBook(session, "Прочие")->Contacts = {
            Contact("+79004445566", {.Status1 = 1})};
        session.Mailings.push_back(std::make_unique<TMailing>());
        mailing = session.Mailings.back().get();
        mailing->Sign = "Demo";
        mailing->Text = "%I, скидка 10%";
        // All three contacts of the first book are recipients, including the one whose copy in the
        // other book is blacklisted.
        mailing->Contacts = book->Contacts;
    }

    void TearDown() override {
        // Stop runs first; if a test already stopped the process, the reset pointer makes this
        // call return at once.
        Stop();
        service::SetServiceBaseUrl({});
        qunsetenv("VESTREL_HOME");
    }

    bool Start() {
        process = std::make_unique<QProcess>();
        process->start(testsupport::BinFolder() + "/vestrel-sandbox",
                       {"--port", "0", "--final-after", "2"});
        if (!process->waitForStarted(5000)) return false;
        QElapsedTimer t;
        t.start();
        while (!process->canReadLine() && t.elapsed() < 5000) process->waitForReadyRead(100);
        base = QString::fromUtf8(process->readLine()).trimmed();
        return base.startsWith("http://127.0.0.1:");
    }

    void Stop() {
        if (!process) return;
        process->terminate();
        process->waitForFinished(5000);
        process.reset();
    }

    // The program's transport, remembering every request.
    service::Post Transport() {
        // Each entry is the last path segment of the target, then '|', then the request body, for
        // example "vestrel_reg_1.07.7.php|login=demo...". The afterPost hook runs before the real
        // PostCall, so a hook that stops the sandbox makes that same post fail.
        return [this](const service::ServiceCall& call) {
            posted << call.Target().section(u'/', -1) + u'|' + call.Request();
            if (afterPost) afterPost();
            return service::PostCall(call);
        };
    }

    template <class Job>
    Job Wire(Job job) {
        // The job type must have post and serviceBase members. Wire reads base when it is called,
        // so a job wired after a restart uses the new port.
        job.post = Transport();
        job.serviceBase = base;
        return job;
    }

    // Goes straight through webrequest::SendRequest and not through Transport, so these checks add
    // nothing to posted.
    QString Ask(const char16_t* script, const QString& request) {
        return webrequest::SendRequest(service::ScriptUrl(base, QString::fromUtf16(script)),
                                       request, {});
    }

    // Takes the fifth colon-separated field of the register answer as the balance.
    QString Balance() {
        return Ask(service::script::kRegister, JoinRequest({{"hid", "12345-67890"},
                                                            {"login", "demo"},
                                                            {"passwd", "demo"},
                                                            {"ver", session.Ver}}))
            .section(u':', 4, 4);
    }

    // The send's outcome code (what the watched operation puts into Cnt).
    int Send(bool conditionsOn) {
        const SendOutcome out =
            RunSend(Wire(TakeSendJob(session, *mailing, conditionsOn, "Demo", "0")));
        // ApplySendOutcome must come after RunSend, because only then do the session's records
        // (SMessages) change. In these tests Cnt is 2 on success and -2 when the service is gone.
        ApplySendOutcome(session, mailing, out);
        return out.Cnt;
    }

    // The poll's outcome code.
    int Poll() {
        // TDateTime counts in days, so the poll covers the time from yesterday to tomorrow.
        const TDateTime today = datetime::Date();
        const PollOutcome out =
            RunPoll(Wire(TakePollJob(session, today - 1, today + 1, datetime::Now())));
        ApplyPollOutcome(session, out);
        return out.Cnt;
    }

    // With a day as the unit, s seconds is s/86400 of a day; for example, 2 s adds about
    // 0.0000231.
    static QString InSeconds(int s) {
        return datetime::DateTimeToText(datetime::Now() + s / 86400.0);
    }

    std::unique_ptr<QProcess> process;
    QString base;
    TSession session;
    TMailing* mailing = nullptr;
    QStringList posted;
    // Empty unless a test sets it; Transport checks it before calling it.
    std::function<void()> afterPost;
};

}  // namespace

// Three recipients are reduced to two because the blacklisted copy is skipped. Phones are stored
// without the leading '+'.
TEST_F(Sending, SendNowSkipsTheBlacklistedCopyAndCharges) {
    ASSERT_EQ(Send(false), 2);
    ASSERT_EQ(session.SMessages.size(), 1u);
    const TSMessage& r = *session.SMessages[0];
    EXPECT_EQ(r.Contacts.Count(), 2);
    EXPECT_EQ(r.Contacts.Name(0), "79001112233");
    EXPECT_EQ(r.Contacts.Name(1), "79261234590");
    EXPECT_EQ(r.TextInserts.Lines(), QStringList({"%I~~Анна;;", "%I~~Пётр;;"}));
    ASSERT_EQ(posted.size(), 1);
    EXPECT_TRUE(posted[0].contains("\r\nto=79001112233;79261234590;\r\n"));
    EXPECT_EQ(Balance(), "998");
    // What the service took: the day list names the two phones and their personal texts.
    const QString day =
        Ask(service::script::kDayMessages,
            BuildDayListRequest(testsupport::VendorPair("demo", "demo"), std::floor(r.Date)));
    EXPECT_TRUE(day.contains("p=79001112233")) << day.toStdString();
    EXPECT_TRUE(day.contains("p=79261234590"));
    EXPECT_FALSE(day.contains("p=79004445566"));
    EXPECT_TRUE(day.contains("txt=Анна,++скидка++10%"));

    // Polling until every value is final; the number the sandbox always fails ends as "0".
    QElapsedTimer t;
    t.start();
    // A contact counts as final once its value is a single character, like the 1 and 0 expected
    // below.
    auto allFinal = [&] {
        for (int i = 0; i < r.Contacts.Count(); ++i)
            if (r.Contacts.ValueFromIndex(i).size() != 1) return false;
        return true;
    };
    // Bounded at 15 s. Each poll made while something is still open must return at least 1.
    while (!allFinal() && t.elapsed() < 15000) {
        ASSERT_GE(Poll(), 1);
        QThread::msleep(300);
    }
    EXPECT_EQ(r.Contacts.Lines(), QStringList({"79001112233=1", "79261234590=0"}));
    EXPECT_EQ(Poll(), 2);  // nothing left to ask
}

TEST_F(Sending, ScheduledSendGoesOutWhenDueAndPollingFollowsIt) {
    // The ds filter is set 2 s in the future. With conditions on, the send goes out as a scheduled
    // one, and status=1 is posted.
    mailing->Filters = LineList(QStringList{"ds=" + InSeconds(2)});
    ASSERT_EQ(Send(true), 2);
    ASSERT_EQ(session.SMessages.size(), 1u);
    TSMessage* scheduled = session.SMessages[0].get();
    EXPECT_EQ(scheduled->Status, 1);
    EXPECT_TRUE(posted[0].contains("\r\nstatus=1\r\n"));

    // Returns 2 without posting anything, because the send is not due yet.
    EXPECT_EQ(Poll(), 2);  // not due yet: nothing asked, nothing to check
    EXPECT_EQ(scheduled->Status, 1);
    // Sleeps until after the due time before polling again.
    QThread::msleep(3000);
    QElapsedTimer t;
    t.start();
    while (scheduled->Status == 1 && t.elapsed() < 10000) {
        ASSERT_GE(Poll(), 1);
        QThread::msleep(300);
    }
    // When the send becomes due, the scheduled record turns to status 2 with every contact at 2,
    // and a new record with status 0 is appended at index 1. The new record is then polled to its
    // final values.
    EXPECT_EQ(scheduled->Status, 2);
    EXPECT_EQ(scheduled->Contacts.Lines(), QStringList({"79001112233=2", "79261234590=2"}));
    ASSERT_EQ(session.SMessages.size(), 2u);
    const TSMessage& sent = *session.SMessages[1];
    EXPECT_EQ(sent.Status, 0);
    ASSERT_EQ(sent.Contacts.Count(), 2);
    EXPECT_EQ(sent.TextInserts.Count(), 2);
    t.restart();
    while (sent.Contacts.ValueFromIndex(0).size() != 1 && t.elapsed() < 15000) {
        Poll();
        QThread::msleep(300);
    }
    EXPECT_EQ(sent.Contacts.Lines(), QStringList({"79001112233=1", "79261234590=0"}));
}

TEST_F(Sending, DeletingTwoScheduledSendsOneRequest) {
    // The date is three days ahead, so the send stays scheduled while it is deleted.
    mailing->Filters = LineList(QStringList{"ds=" + datetime::DateToText(datetime::Date() + 3)});
    ASSERT_EQ(Send(true), 2);
    const TSMessage& r = *session.SMessages[0];
    // Each entry is a contact's value (sent as a schm_ids entry) followed by "=0". Both go out in
    // one request, joined with ';'.
    const QStringList list = {r.Contacts.ValueFromIndex(0) + "=0",
                              r.Contacts.ValueFromIndex(1) + "=0"};
    posted.clear();
    const int result = RunDelete(Wire(TakeDeleteJob(session, list)));
    ASSERT_EQ(posted.size(), 1);
    EXPECT_TRUE(posted[0].endsWith("\r\nschm_ids=" + r.Contacts.ValueFromIndex(0) + ";" +
                                   r.Contacts.ValueFromIndex(1) + ";"));
    ASSERT_EQ(result, -1);
    // Applying the delete removes both contacts from the record and returns 2.
    EXPECT_EQ(ApplyScheduledDelete(session, list), 2);
    EXPECT_EQ(session.SMessages[0]->Contacts.Count(), 0);
    // Already gone: a second delete fails.
    EXPECT_EQ(RunDelete(Wire(TakeDeleteJob(session, list))), -2);
}

TEST_F(Sending, ServiceGoneFailsAndRecordsNothing) {
    // With no service at all, the send returns -2 and no record is created.
    Stop();
    EXPECT_EQ(Send(false), -2);
    EXPECT_TRUE(session.SMessages.empty());

    // Stopped between the two scheduled groups of one send: the group the service took keeps
    // its record, the send is reported failed.
    ASSERT_TRUE(Start());
    posted.clear();
    mailing->Filters = LineList(QStringList{"ds=0"});
    // The blacklisted contact is removed, and the two remaining contacts get birthdates one day
    // apart. The comment above calls them the send's two scheduled groups.
    mailing->Contacts.erase(mailing->Contacts.begin() + 1);
    mailing->Contacts[0]->BDate = datetime::Date() + 5;
    mailing->Contacts[1]->BDate = datetime::Date() + 6;
    // Stops the sandbox on the second post. The hook runs before PostCall, so that post finds no
    // service.
    afterPost = [this] {
        if (posted.size() == 2) Stop();
    };
    EXPECT_EQ(Send(true), -2);
    ASSERT_EQ(posted.size(), 2) << posted.join("\n").toStdString();
    ASSERT_EQ(session.SMessages.size(), 1u);
    // Only the first group's record survives, with its single contact.
    EXPECT_EQ(session.SMessages[0]->Contacts.Count(), 1);
}
