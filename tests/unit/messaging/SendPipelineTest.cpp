// The sending pipeline on the model: conditions and send-time groups, the message texts, the
// send worker against a scripted transport, applying its outcome, the message list, status
// polling, deleting scheduled sends and the one-operation guard.
#include <QHash>
#include <QList>

#include "messaging/Conditions.h"
#include "messaging/MessageList.h"
#include "messaging/MessagePeriod.h"
#include "messaging/ScheduledDelete.h"
#include "messaging/Send.h"
#include "messaging/SendTexts.h"
#include "messaging/StatusPoll.h"
#include "messaging/VendorConfig.h"
#include "messaging/VendorRequests.h"
#include "model/TSession.h"
#include "service/SendGuard.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

using namespace messaging;
using testsupport::Contact;
using testsupport::ContactFields;

namespace {

// Wraps a plain list so the cases can write conditions as QStringList literals.
LineList Lines(const QStringList& l) { return LineList(l); }

// Returns midnight of the date; the tests add fractions of a day for a time, e.g. + 0.5 is noon.
TDateTime Day(int y, int m, int d) { return datetime::EncodeDate(y, m, d); }

// A transport that answers from a script of answers per script name and remembers what was
// posted, in order.
struct FakeService {
    // Each call to a script takes the next answer from the front of its queue; an empty or missing
    // queue gives an empty answer, which the tests use as a failed connection.
    QHash<QString, QStringList> answers;    // script -> answers, taken in turn
    QList<QPair<QString, QString>> posted;  // script, request
    // The callable captures this, so the FakeService must outlive every job that holds it; the
    // fixtures keep it as a member for that reason.
    service::Post post() {
        return [this](const service::ServiceCall& call) {
            // Keys by the last '/'-separated segment of the target, so answers match the script
            // constants whatever base URL the job uses.
            const QString script = call.Target().section(u'/', -1);
            posted.append({script, call.Request()});
            QStringList& queue = answers[script];
            return service::Answer::Text(queue.isEmpty() ? QString() : queue.takeFirst());
        };
    }
    // Splits the i-th posted request at CRLF and returns the text after "name="; the "<absent>"
    // marker lets a missing parameter be told apart from one posted empty, such as sign="" below.
    QString Field(int i, const QString& name) const {
        for (const QString& line : posted[i].second.split(QStringLiteral("\r\n")))
            if (line.startsWith(name + u'=')) return line.mid(name.size() + 1);
        return QStringLiteral("<absent>");
    }
};

// The key under which the send script's answers are queued and its requests recorded.
const QString kSend = QString::fromUtf16(service::script::kSendSms);

}  // namespace

TEST(SendConditions, MatchCountsTheDateLineAndEveryNameConditionThatHolds) {
    const ContactPtr c =
        Contact("+79000000001", {.LName = "Петрова", .FName = "Анна", .MName = "Ивановна"});
    const struct {
        QStringList conditions;
        bool matches;
    } cases[] = {
        {{"ds=2"}, true},
        {{"ds=2", "ln=петр"}, true},  // letter case ignored
        {{"ds=2", "ln=Сидор"}, false},
        {{"ds=0", "fn=АНН", "mn=ивАн"}, true},
        {{"ds=0", "fn=Анна", "mn=Петр"}, false},
        {{"ln=Петрова"}, false},   // the date line is always counted
        {{}, false},               // no lines: nobody
        {{"ds=2", "ln="}, false},  // a blank condition never holds
    };
    // Each case is checked through both overloads, a line list and the same lines joined with
    // CRLF, so the two must agree.
    for (const auto& k : cases) {
        EXPECT_EQ(ContactMatchesConditions(*c, Lines(k.conditions)), k.matches)
            << k.conditions.join('|').toStdString();
        EXPECT_EQ(ContactMatchesConditions(*c, k.conditions.join("\r\n")), k.matches);
    }
    // An explicit date in the line is returned unchanged, time included.
    EXPECT_EQ(GetConditionDate(*c, "05.03.2014 09:05:00"), "05.03.2014 09:05:00");
    c->BDate = Day(1980, 2, 1) + 0.5;  // a time of day is not part of the send date
    EXPECT_EQ(GetConditionDate(*c, "0"), "01.02.1980");
}

TEST(SendConditions, SplitIntoNowAndDatedGroupsInDescendingTextOrder) {
    const ContactList all = {
        Contact("+79000000001", {.LName = "Иванов", .BDate = Day(2030, 3, 10)}),
        Contact("+79000000002", {.LName = "Петров", .BDate = Day(2030, 4, 5)}),
        Contact("+79000000003", {.LName = "Иванова", .BDate = Day(2030, 3, 10)}),
        Contact("+79000000004", {.LName = "Сидоров", .BDate = Day(2030, 4, 5)}),
    };
    // Reduces each contact to the last digit of its phone and joins them, so both membership and
    // order are checked.
    auto phones = [](const ContactList& l) {
        QStringList p;
        for (const auto& c : l) p << c->Phon.right(1);
        return p.join(',');
    };

    // The third argument switches conditions off, so every contact goes into the now group
    // regardless of the lines.
    RecipientSplit s = SplitRecipients(all, Lines({"ds=2", "ln=иван"}), false);
    EXPECT_EQ(phones(s.now), "1,2,3,4");  // conditions off: everybody now
    // With conditions on, only the surnames containing "иван" (Иванов, Иванова) go now, and "ds=2"
    // leaves the dated groups empty.
    s = SplitRecipients(all, Lines({"ds=2", "ln=иван"}), true);
    EXPECT_EQ(phones(s.now), "1,3");
    EXPECT_TRUE(s.dated.empty());

    // Keys compared as texts: "10.03.2030" sorts after "05.04.2030" though it is earlier.
    s = SplitRecipients(all, Lines({"ds=0"}), true);
    EXPECT_TRUE(s.now.empty());
    ASSERT_EQ(s.dated.size(), 2u);
    EXPECT_EQ(s.dated[0].first, "10.03.2030");
    EXPECT_EQ(phones(s.dated[0].second), "1,3");
    EXPECT_EQ(s.dated[1].first, "05.04.2030");
    EXPECT_EQ(phones(s.dated[1].second), "2,4");

    // An explicit date makes a single dated group keyed by that text, and "ов" occurs in all four
    // surnames, so every contact is in it.
    s = SplitRecipients(all, Lines({"ds=05.03.2030 09:05:00", "ln=ов"}), true);
    ASSERT_EQ(s.dated.size(), 1u);
    EXPECT_EQ(s.dated[0].first, "05.03.2030 09:05:00");
    EXPECT_EQ(phones(s.dated[0].second), "1,2,3,4");
}

TEST(SendTexts, ConditionTextQuestionAndOutcome) {
    const struct {
        QStringList filters;
        QString text;
    } cases[] = {
        {{}, "0=Условие:\n$000E9A0E=\tДата отправки: сейчас\n"},
        {{"ds=2"}, "0=Условие:\n$000E9A0E=\tДата отправки: сейчас\n"},
        {{"ds=0", "ln=Ив", "fn=Ан", "mn=Пе"},
         "0=Условие:\n$000E9A0E=\tДата отправки: как в контактах\n"
         "$000E9A0E=\tИмя содержит \"Ан\"\n$000E9A0E=\tФамилия содержит \"Ив\"\n"
         "$000E9A0E=\tОтчество содержит \"Пе\"\n"},
        {{"ds=05.03.2014 09:05:00"},
         "0=Условие:\n$000E9A0E=\tДата отправки: 05.03.2014 09:05:00\n"},
    };
    // The empty filter list and "ds=2" give the same text; name conditions appear as first name,
    // surname, patronymic whatever their order in the filters.
    for (const auto& k : cases) EXPECT_EQ(ConditionText(Lines(k.filters)), k.text);

    // The last line is the product of the length in SMS and the recipient count: 2 × 3 = 6.
    EXPECT_EQ(SendQuestion("Привет", "C\n", 2, 3),
              "0=Выполнить отправку сообщения?\n0=Текст:\n$000E9A0E=Привет\nC\n"
              "0=Длина текста в СМС: 2\n0=Количество адресатов: 3\n255=Количество СМС: 6");
    EXPECT_EQ(SingleRecipientQuestion("+79000000001", "Анна, привет", 1),
              "0=Выполнить отправку сообщения адресату: +79000000001?\n0=Текст:\n"
              "$000E9A0E=Анна, привет\n0=Длина текста в СМС: 1\n255=Количество СМС: 1");
    EXPECT_EQ(OutcomeText(5, 3, 2),
              "$0=Отправка сообщений выполнена:\n"
              "$000E9A0E=   успешных отправок (запланированных): 3\n"
              "255=   ошибок отправки: 2\n0=   протарифицированно СМС: 6.\n"
              "0=Подробнее об отправке в разделе \"Отчеты\"");
    // One entry "date=phone" gives the singular question showing that date and phone.
    EXPECT_EQ(DeleteScheduledQuestion({"05.03.2014=+79000000001"}),
              "0=Вы действительно желаете удалить запланированную отправку: \n"
              "$000E9A0E=05.03.2014 для +79000000001 ?");
    // With more than one entry, only the first is shown, followed by the total count.
    EXPECT_EQ(DeleteScheduledQuestion({"05.03.2014=+79000000001", "x=y"}),
              "0=Вы действительно желаете удалить запланированные отправки: \n"
              "$000E9A0E=05.03.2014 для +79000000001 ...\n$000E9A0E=(всего 2) ?");
}

// Line values after '=': "0", "1512", "", "05100001" and "3" count; "00" and "20" fail on their
// second character, so seven lines give 5.
TEST(SendTexts, SecondCharacterZeroIsAFailureAndOnlyTheFirstCntLinesCount) {
    TSMessage r;
    for (const char* v : {"0", "00", "1512", "20", "", "05100001", "3"})
        r.Contacts.Add(QStringLiteral("7900=") + v);
    EXPECT_EQ(CountSuccesses(r, 7), 5);  // all but "00" and "20"
    // Only the first two lines are looked at: "0" counts and "00" fails, giving 1.
    EXPECT_EQ(CountSuccesses(r, 2), 1);
    // A count above the number of lines stops at the last line, giving the same 5 as a count of 7.
    EXPECT_EQ(CountSuccesses(r, 99), 5);
}

class SendWorker : public ::testing::Test {
protected:
    // Two books: the mailing's contacts live in the first, and the second holds only a blacklisted
    // copy of +79000000002, so SendableRecipientCount must find blacklisting by phone across
    // books.
    void SetUp() override {
        session.Login = "demo";
        session.Pswd = "demo";
        TABook* book = testsupport::AddBook(session, "Клиенты");
        TABook* other = testsupport::AddBook(session, "Чёрные");
        book->Contacts = {
            Contact("+79000000001",
                    {.LName = "Иванов", .FName = "Анна", .BDate = Day(2030, 3, 10)}),
            Contact("+79000000002", {.LName = "Петров", .FName = "Олег", .BDate = Day(2030, 4, 5)}),
            Contact("+79000000003",
                    {.LName = "Иванова", .FName = "Вера", .BDate = Day(2030, 3, 10)})};
        // The second recipient is blacklisted through its copy in another book only.
        other->Contacts = {Contact("+79000000002", {.Status1 = 1})};
        // The session owns the mailing; the raw pointer stays valid as long as that unique_ptr is
        // kept.
        session.Mailings.push_back(std::make_unique<TMailing>());
        mailing = session.Mailings.back().get();
        mailing->Text = "%I, скидка 10%";
        // The mailing shares the book's contact pointers, so editing mailing->Contacts edits the
        // live contacts, which the copy check below relies on.
        mailing->Contacts = book->Contacts;
    }

    // Gives every job the fake transport and a fixed base URL; the fake keys by the last path
    // segment, so the base only has to form a valid target.
    SendOutcome Run(SendJob job) {
        job.post = service.post();
        job.serviceBase = "http://127.0.0.1:1";
        return RunSend(job);
    }

    TSession session;
    TMailing* mailing = nullptr;
    FakeService service;
};

TEST_F(SendWorker, SendNowLeavesTheBlacklistedOutAndRecordsTheAnswer) {
    // Three contacts minus the one blacklisted in the other book.
    EXPECT_EQ(SendableRecipientCount(session, *mailing), 2);
    // Taking the job records the mailing text and the last argument in the session's tm fields
    // before anything is sent.
    SendJob job = TakeSendJob(session, *mailing, false, "Shop", "7");
    EXPECT_EQ(session.tmText, mailing->Text);
    EXPECT_EQ(session.tmc1, "7");
    // The job holds copies: later edits of the live contacts change nothing in flight.
    mailing->Contacts[0]->FName = "Changed";
    // One answer item per recipient that is actually sent.
    service.answers[kSend] = {"79000000001=1510001;79000000003=10;"};
    const SendOutcome out = Run(std::move(job));

    ASSERT_EQ(service.posted.size(), 1);
    // Phones go without '+', each followed by ';', and the blacklisted second contact is left out.
    EXPECT_EQ(service.Field(0, "to"), "79000000001;79000000003;");
    EXPECT_EQ(service.Field(0, "smscnt"), "3");  // every recipient of the list is counted
    EXPECT_EQ(service.Field(0, "status"), "0");
    // The mailing has no signature, so sign is posted empty; the signature box text is stored on
    // the mailing only when the outcome is applied.
    EXPECT_EQ(service.Field(0, "sign"), "");
    // The first names are from the job's copies: "Анна", not the "Changed" edit made after the job
    // was taken.
    EXPECT_EQ(service.Field(0, "txt_inserts"), "/_I_/=Анна;Вера;~");
    EXPECT_EQ(out.Cnt, 2);
    ASSERT_EQ(out.records.size(), 1u);
    const TSMessage& r = *out.records[0];
    // The value "10" is recorded as "0", while "1510001" is kept as the answer gave it.
    EXPECT_EQ(r.Contacts.Lines(), QStringList({"79000000001=1510001", "79000000003=0"}));
    // One insert line per recipient, in recipient order.
    EXPECT_EQ(r.TextInserts.Lines(), QStringList({"%I~~Анна;;", "%I~~Вера;;"}));
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.c1, "7");

    session.Cnt = 9;
    ApplySendOutcome(session, mailing, out);
    EXPECT_EQ(session.Cnt, 9);  // the outcome code reaches Cnt through the watched operation
    // A send with records adds them to the session's message list.
    ASSERT_EQ(session.SMessages.size(), 1u);
    EXPECT_EQ(mailing->Sign, "Shop");     // the signature box text, as the mailing had none
    EXPECT_EQ(OutcomeSuccesses(out), 2);  // a value "0" alone counts as sent
}

// "как в контактах": one scheduled request per birth date, "10.03.2030" (recipients 1 and 3)
// before "05.04.2030" (recipient 2). A date whose recipients are all blacklisted makes no
// request and neither fails the send nor counts in its outcome.
TEST_F(SendWorker, ContactDatesGoAsScheduledGroupsOneRequestEach) {
    // Each case sets which phones are blacklisted, the queued answers and what the requests and
    // outcome must show.
    const struct {
        const char* name;
        QStringList blacklisted;
        QStringList answers;  // in the order the requests go
        QStringList days;     // date_send of each request made
        int Cnt;
        QStringList values;  // what the result box walks
        int successes;
    } cases[] = {
        {"everybody goes",
         {},
         {"79000000001=s1;79000000003=00;", "79000000002=s2;"},
         {"2030-03-10", "2030-04-05"},
         3,
         {"s1", "00", "s2"},
         2},
        {"the later date all blacklisted",
         {"+79000000002"},
         {"79000000001=s1;79000000003=s3;"},
         {"2030-03-10"},
         2,
         {"s1", "s3"},
         2},
        {"the first date all blacklisted",
         {"+79000000001", "+79000000003"},
         {"79000000002=s2;"},
         {"2030-04-05"},
         1,
         {"s2"},
         1},
        {"nobody to send to", {"+79000000001", "+79000000002", "+79000000003"}, {}, {}, 0, {}, 0},
    };
    // "ds=0" schedules each contact on its own birth date, giving the two date groups of the
    // fixture.
    mailing->Sign = "Shop";
    mailing->Filters = Lines({"ds=0"});
    for (const auto& k : cases) {
        // ABooks[1] is the blacklist book from SetUp; it is rebuilt per case so earlier blacklists
        // do not carry over.
        session.ABooks[1]->Contacts.clear();
        for (const QString& phone : k.blacklisted)
            session.ABooks[1]->Contacts.push_back(Contact(phone, {.Status1 = 1}));
        // Cleared so Field(i, ...) indexes the requests of this case only.
        service.posted.clear();
        service.answers[kSend] = k.answers;
        const SendOutcome out = Run(TakeSendJob(session, *mailing, true, "Other", ""));
        ASSERT_EQ(service.posted.size(), k.days.size()) << k.name;
        for (int i = 0; i < k.days.size(); ++i) {
            // Every scheduled group is posted with status 1.
            EXPECT_EQ(service.Field(i, "status"), "1") << k.name;
            // Only the date part is checked; date_send is the ISO date followed by a space and a
            // time.
            EXPECT_TRUE(service.Field(i, "date_send").startsWith(k.days[i] + u' ')) << k.name;
        }
        // Cnt counts the answer items of every request: in the first case s1, 00 and s2 make 3,
        // while the "00" item makes only 2 successes.
        EXPECT_EQ(out.Cnt, k.Cnt) << k.name;
        EXPECT_EQ(out.records.size(), static_cast<std::size_t>(k.days.size())) << k.name;
        EXPECT_EQ(OutcomeValues(out), k.values) << k.name;
        EXPECT_EQ(OutcomeSuccesses(out), k.successes) << k.name;
    }
    // A default outcome has no records and so no values.
    const SendOutcome none;
    EXPECT_TRUE(OutcomeValues(none).isEmpty());
}

// A send now whose recipients are all blacklisted asks nothing and reports nothing sent.
TEST_F(SendWorker, NobodySendableNowMakesNoRequest) {
    // Together with the fixture's copy of +79000000002, all three phoned contacts are now
    // blacklisted.
    for (const char* phone : {"+79000000001", "+79000000003"})
        session.ABooks[1]->Contacts.push_back(Contact(phone, {.Status1 = 1}));
    // A contact without a phone is added as well; it cannot be sent to either.
    mailing->Contacts = {mailing->Contacts[0], mailing->Contacts[1], mailing->Contacts[2],
                         Contact("", {.LName = "Без телефона"})};
    const SendOutcome out = Run(TakeSendJob(session, *mailing, false, "Shop", ""));
    EXPECT_TRUE(service.posted.isEmpty());
    EXPECT_EQ(out.Cnt, 0);
    // Applying an outcome with no records adds nothing to the session.
    ApplySendOutcome(session, mailing, out);
    EXPECT_TRUE(session.SMessages.empty());
}

// The vendor's signature from another account sends its test text; the mailing keeps its own.
TEST_F(SendWorker, VendorSignatureSendsTheTestTextAndKeepsTheMailingsOwn) {
    // Kept to check afterwards that sending never rewrites the mailing's own text.
    const QString own = mailing->Text;
    mailing->Sign = "VESTREL";
    const QString test = QString::fromUtf16(kVendorTestText);
    const struct {
        QString login;
        QString sent;
    } cases[] = {{"demo", test}, {QString::fromUtf16(kVendorOwnLogin), "/_I_/, скидка 10++"}};
    for (const auto& k : cases) {
        session.Login = k.login;
        service.posted.clear();
        service.answers[kSend] = {"79000000001=1510001;79000000003=1510003;"};
        const SendOutcome out = Run(TakeSendJob(session, *mailing, false, "", ""));
        ASSERT_EQ(service.posted.size(), 1);
        EXPECT_EQ(service.Field(0, "txt"), k.sent);
        // The session's tm text records what was sent, not the mailing text.
        EXPECT_EQ(session.tmText, k.login == "demo" ? test : own);
        ASSERT_EQ(out.records.size(), 1u);
        EXPECT_EQ(out.records[0]->Text, session.tmText);
        EXPECT_EQ(mailing->Text, own);
    }
}

TEST_F(SendWorker, FailuresRecordNothing) {
    const struct {
        const char* name;
        QStringList answers;
        int centre;
    } cases[] = {
        {"no connection", {}, 0},
        {"answer without items", {"ERROR"}, 0},
        {"gateway without a hook", {}, 3},
    };
    for (const auto& k : cases) {
        service.answers[kSend] = k.answers;
        SendJob job = TakeSendJob(session, *mailing, false, "Shop", "");
        // Centre 3 is set with no gateway hook on the job, which must also fail.
        job.centreId = k.centre;
        const SendOutcome out = Run(std::move(job));
        EXPECT_EQ(out.Cnt, -2) << k.name;
        EXPECT_TRUE(out.records.empty()) << k.name;
        ApplySendOutcome(session, mailing, out);
        EXPECT_TRUE(session.SMessages.empty()) << k.name;
    }
}

TEST_F(SendWorker, NobodyMatchingSendsNothingAndSingleRecipientGoesAlone) {
    // No surname contains "Никто", so with conditions on nobody matches.
    mailing->Filters = Lines({"ds=2", "ln=Никто"});
    // The sign box is empty here too, so the mailing's blank signature cannot be filled by this
    // send.
    SendOutcome out = Run(TakeSendJob(session, *mailing, true, "", ""));
    EXPECT_EQ(out.Cnt, 0);
    EXPECT_TRUE(service.posted.isEmpty());
    ApplySendOutcome(session, mailing, out);
    EXPECT_TRUE(mailing->Sign.isEmpty());  // no request, no signature taken

    service.answers[kSend] = {"79000000003=1510003;"};
    // The single-recipient job posts just that contact, with smscnt counted for one recipient.
    out = Run(TakeSingleSendJob(session, *mailing, *mailing->Contacts[2], "Shop", ""));
    ASSERT_EQ(service.posted.size(), 1);
    EXPECT_EQ(service.Field(0, "to"), "79000000003;");
    EXPECT_EQ(service.Field(0, "smscnt"), "1");
    EXPECT_EQ(out.Cnt, 1);
}

TEST_F(SendWorker, AnAnswerWithoutLinesAsksTheDayList) {
    const QString day = QString::fromUtf16(service::script::kDayMessages);
    // The only item has no name, so the answer yields no recipient lines.
    service.answers[kSend] = {"=1;"};
    // The day-list answer, in the message-list format parsed below.
    service.answers[day] = {"1txt=Hi~ds=2030-03-10++10:15~sg=Shop~p=79000000001~s=1;"};
    const SendOutcome out = Run(TakeSendJob(session, *mailing, false, "Shop", ""));
    EXPECT_EQ(out.Cnt, 0);
    EXPECT_TRUE(out.records.empty());
    // The second request goes to the day-list script, and the parsed list travels in the outcome
    // for the main thread to merge.
    ASSERT_EQ(service.posted.size(), 2);
    EXPECT_EQ(service.posted[1].first, day);
    EXPECT_TRUE(out.dayListAsked);
    EXPECT_EQ(out.dayList.messages.size(), 1u);
}

// A gateway centre is active: the session's pair is the gateway's account. The vendor's
// scripts still get the vendor centre's own pair, the gateway sends every recipient at once
// (its window offers no conditions), and the vendor is never asked about its records.
class GatewayActive : public SendWorker {
protected:
    // After LoadSMSCs, IndexOfSMSc(0) finds the vendor centre and IndexOfSMSc(5) the gateway; the
    // session's pair is written into the gateway so the two stay equal.
    void SetUp() override {
        SendWorker::SetUp();
        session.LoadSMSCs();
        TSMSCenter* vendor = session.SMSCs[static_cast<std::size_t>(session.IndexOfSMSc(0))].get();
        vendor->Login = "vend";
        vendor->Paswd = "vpw";
        session.ActiveSMSC = session.SMSCs[static_cast<std::size_t>(session.IndexOfSMSc(5))].get();
        session.Login = session.ActiveSMSC->Login = "gw";
        session.Pswd = session.ActiveSMSC->Paswd = "gwsecret";
    }
    // Records marked with centre 5, as sends through the gateway leave them.
    TSMessage* Add(TDateTime d, int status, const QString& line) {
        session.SMessages.push_back(std::make_unique<TSMessage>());
        TSMessage* r = session.SMessages.back().get();
        r->Date = d;
        r->Status = status;
        r->SMSC = 5;
        r->Contacts.Add(line);
        return r;
    }
};

TEST_F(GatewayActive, ConditionsAreNotAppliedAndEveryoneGoesNowAsSent) {
    mailing->Filters = Lines({"ds=0", "ln=Иванов"});
    int groups = 0;
    QList<int> statuses;
    SendJob job = TakeSendJob(session, *mailing, true, "Shop", "");
    // The hook is called once per group with that group's status; it answers one "phone=1" line
    // and one insert per contact.
    job.gateway = [&](const QString&, const QString&, int S, const TMailing&,
                      const ContactList& group) {
        ++groups;
        statuses << S;
        GatewayPart part;
        part.ok = true;
        for (const ContactPtr& c : group) part.lines << c->Phon.mid(1) + "=1";
        part.textInserts = QStringList(part.lines.size(), "ins");
        return part;
    };
    const SendOutcome out = Run(std::move(job));
    EXPECT_EQ(groups, 1);
    // A single group with status 0: the dated filter is not applied under a gateway.
    EXPECT_EQ(statuses, QList<int>({0}));
    ASSERT_EQ(out.records.size(), 1u);
    EXPECT_EQ(out.records[0]->Status, 0);
    EXPECT_EQ(out.records[0]->Contacts.Count(), 3);  // the surname condition is not applied
    // Nothing is posted to the vendor's scripts.
    EXPECT_TRUE(service.posted.isEmpty());
}

TEST_F(GatewayActive, VendorScriptsGetTheVendorCentresPair) {
    // The scheduled page's delete and a send made while the vendor was active elsewhere.
    service.answers[QString::fromUtf16(service::script::kDeleteScheduled)] = {"1"};
    DeleteJob del = TakeDeleteJob(session, {"s1=0"});
    del.post = service.post();
    // An answer of exactly "1" gives -1 here, while a failed delete gives -2, as ScheduledDelete
    // shows.
    EXPECT_EQ(RunDelete(del), -1);
    ASSERT_EQ(service.posted.size(), 1);
    EXPECT_EQ(service.Field(0, "login"), "vend");
    EXPECT_EQ(service.Field(0, "passwd"), "vpw");
}

TEST_F(GatewayActive, ItsRecordsAreNeverAskedOfTheVendor) {
    const TDateTime day = Day(2030, 3, 10);
    // A scheduled record's value is not part of what the gateway hook is given.
    Add(day + 0.1, 1, "79000000001=s1");  // as an older send through the gateway left it
    Add(day + 0.1, 0, "79000000002=g2");
    // Arguments are the period's first and last day and the current time, noon of that day.
    PollJob job = TakePollJob(session, day, day, day + 0.5);
    job.post = service.post();
    QStringList asked;
    job.gateway = [&](const QString& collected) {
        asked << collected;
        // Reports g2 with status "1"; the outcome code becomes 1.
        return GatewayStatuses{true, {{"g2", "1"}}};
    };
    const PollOutcome out = RunPoll(std::move(job));
    EXPECT_EQ(out.Cnt, 1);
    EXPECT_TRUE(service.posted.isEmpty());
    // The hook gets the status-0 record's lines as "phone=value;" text.
    EXPECT_EQ(asked, QStringList({"79000000002=g2;"}));
}

TEST(MessageList, ServiceTimesMoveByDeltaAcrossMidnight) {
    const struct {
        const char* ds;
        int delta;
        TDateTime expected;
    } cases[] = {
        {"2014-03-05++10:15", 0, Day(2014, 3, 5) + datetime::EncodeTime(10, 15, 0)},
        {"2014-03-05++22:30:59", 5, Day(2014, 3, 6) + datetime::EncodeTime(3, 30, 0)},
        {"2014-03-01++01:00", -3, Day(2014, 2, 28) + datetime::EncodeTime(22, 0, 0)},
        {"", 0, Day(2013, 1, 1)},
        {"2014-13-05++10:15", 0, Day(2013, 1, 1)},
        {"garbage text here", 0, Day(2013, 1, 1)},
    };
    // "++" separates date and time and delta is added in hours; seconds are dropped (22:30:59 + 5
    // h gives 03:30:00 next day), and unreadable text gives 1 Jan 2013.
    for (const auto& k : cases)
        EXPECT_DOUBLE_EQ(ServiceTimeToLocal(k.ds, k.delta), k.expected) << k.ds;
}

TEST(MessageList, ParseGroupsRecipientsAndMergeReplacesThePeriod) {
    // A list whose first character is "0" is not loaded.
    EXPECT_FALSE(ParseMessageList("0txt=a", 0).loaded);
    // After the leading flag, items are ';'-separated and fields '~'-separated; "++" reads as a
    // space, and items sharing text, date and signature join one message.
    const ParsedMessageList p = ParseMessageList(
        "1txt=Hi++all~ds=2030-03-10++10:15~sg=My++Shop~p=79000000001~s=1;"
        "txt=Hi++all~ds=2030-03-10++10:15~sg=My++Shop~p=79000000002~s=0;"
        "stat=MTS~st=Доставлено++всё~nst=1~cnt=2~cnt_sms=4;"
        "txt=Other~ds=2030-03-10++11:00~p=79000000003~s=5;",
        0);
    ASSERT_TRUE(p.loaded && p.hasRecords);
    ASSERT_EQ(p.messages.size(), 2u);
    EXPECT_EQ(p.messages[0]->Text, "Hi all");
    EXPECT_EQ(p.messages[0]->Sign, "My Shop");
    EXPECT_EQ(p.messages[0]->Contacts.Lines(), QStringList({"79000000001=1", "79000000002=0"}));
    ASSERT_EQ(p.stats.size(), 1u);
    EXPECT_EQ(p.stats[0].OpStat, "Доставлено всё");

    TSession s;
    // Each record's Text is status × 10 + centre, so the surviving records can be read back from
    // their texts.
    auto add = [&](TDateTime d, int status, int smsc) {
        s.SMessages.push_back(std::make_unique<TSMessage>());
        s.SMessages.back()->Date = d;
        s.SMessages.back()->Status = status;
        s.SMessages.back()->SMSC = smsc;
        s.SMessages.back()->Text = QString::number(status * 10 + smsc);
    };
    add(Day(2030, 3, 10) + 0.2, 0, 0);  // replaced
    add(Day(2030, 3, 10) + 0.3, 1, 0);  // scheduled: stays
    add(Day(2030, 3, 10) + 0.4, 0, 3);  // another centre: stays
    add(Day(2030, 3, 11) + 0.1, 0, 0);  // outside the period: stays
    // Sent records of centre 0 inside the period are replaced by the parsed messages, which are
    // appended after the records that stay.
    MergeMessageList(s, p, Day(2030, 3, 10), Day(2030, 3, 10), 0);
    QStringList texts;
    for (const auto& r : s.SMessages) texts << r->Text;
    EXPECT_EQ(texts, QStringList({"10", "3", "0", "Hi all", "Other"}));
    ASSERT_EQ(s.Stat.Count(), 1);
    // The stat entry is keyed by operator and nst joined with '-'.
    EXPECT_EQ(s.Stat[0], "MTS-1");
    EXPECT_EQ(s.Stat.Object<TStat>(0)->Cnt_SMS, "4");
}

// A list is asked a day wider on each side (the service files by Moscow dates): loading a
// period, the same one again or its neighbour never holds a message twice, whether the list
// comes with a report or after a send.
TEST(MessageList, LoadingPeriodsInTurnNeverHoldsAMessageTwice) {
    // The service's messages: two recipients on each day from the 9th to the 12th at 10:15.
    auto answer = [](TDateTime first, TDateTime last) {
        // Builds the service's answer for a request widened by one day on each side, as
        // BuildMessageListRequest asks.
        QString a = QStringLiteral("1");
        for (int day = 9; day <= 12; ++day) {
            const TDateTime when = Day(2030, 3, day);
            if (when < first - 1 || when > last + 1) continue;
            for (int p = 1; p <= 2; ++p)
                a += QStringLiteral("txt=Day~ds=2030-03-%1++10:15~p=7900000000%2~s=1;")
                         .arg(day, 2, 10, QLatin1Char('0'))
                         .arg(p);
        }
        return ParseMessageList(a, 0);
    };
    // Counts recipient lines dated on that day, whatever record holds them.
    auto onDay = [](const TSession& s, int day) {
        int n = 0;
        for (const auto& r : s.SMessages)
            if (MessagePeriod::Day(Day(2030, 3, day)).Contains(r->Date)) n += r->Contacts.Count();
        return n;
    };
    TSession s;
    // A send of today (the 11th) recorded from its answer: message identifiers.
    s.SMessages.push_back(std::make_unique<TSMessage>());
    s.SMessages.back()->Date = Day(2030, 3, 11) + 0.4;
    s.SMessages.back()->Contacts.Add("79000000001=1510001");
    s.SMessages.back()->Contacts.Add("79000000002=1510002");

    const struct {
        int first, last;
        int counts[4];  // recipient lines held on the 9th .. 12th afterwards
    } loads[] = {
        {10, 10, {0, 2, 2, 0}},  // "вчера": today's send stays as it was
        {10, 10, {0, 2, 2, 0}},  // the same again
        {11, 11, {0, 2, 2, 0}},  // "сегодня": the send's lines give way to the service's
        {11, 11, {0, 2, 2, 0}}, {9, 10, {2, 2, 2, 0}}, {12, 12, {2, 2, 2, 2}},
    };
    for (const auto& k : loads) {
        MergeMessageList(s, answer(Day(2030, 3, k.first), Day(2030, 3, k.last)),
                         Day(2030, 3, k.first), Day(2030, 3, k.last), 0);
        for (int day = 9; day <= 12; ++day)
            EXPECT_EQ(onDay(s, day), k.counts[day - 9])
                << "after loading " << k.first << ".." << k.last << ", day " << day;
    }

    // After a send now whose answer had no lines: the day list of the send day.
    SendOutcome sent;
    sent.Cnt = 0;
    sent.dayListAsked = true;
    // The day whose list was asked after the send; the mailing may be null when only a day list is
    // applied.
    sent.day = Day(2030, 3, 11);
    sent.dayList = answer(sent.day, sent.day);
    ApplySendOutcome(s, nullptr, sent);
    for (int day = 9; day <= 12; ++day) EXPECT_EQ(onDay(s, day), 2) << "day " << day;
}

class Polling : public ::testing::Test {
protected:
    // Adds a record with one "ins" insert per contact line, so inserts can be checked against
    // lines.
    TSMessage* Add(TDateTime d, int status, const QStringList& lines) {
        session.SMessages.push_back(std::make_unique<TSMessage>());
        TSMessage* r = session.SMessages.back().get();
        r->Date = d;
        r->Status = status;
        r->Text = "Hi";
        r->Contacts = Lines(lines);
        r->TextInserts = Lines(QStringList(lines.size(), "ins"));
        return r;
    }
    // Polls the 10th with the current time at noon, so records after noon are not yet due.
    PollOutcome Run() {
        PollJob job =
            TakePollJob(session, Day(2030, 3, 10), Day(2030, 3, 10), Day(2030, 3, 10) + 0.5);
        job.post = service.post();
        return RunPoll(std::move(job));
    }
    TSession session;
    FakeService service;
};

TEST_F(Polling, DueScheduledRecordsGoOutAndFinalStatusesReplaceValues) {
    TSMessage* sent =
        Add(Day(2030, 3, 10) + 0.1, 0, {"79000000001=A11", "79000000002=A12", "79000000003=1"});
    // Scheduled and due: status 1 and dated before noon.
    TSMessage* due = Add(Day(2030, 3, 10) + 0.2, 1, {"79000000004=s4", "79000000005=s5"});
    // Scheduled after noon, so it is not due.
    TSMessage* later = Add(Day(2030, 3, 10) + 0.9, 1, {"79000000006=s6"});
    // The scheduled check reports that s4 went out under identifier 77.
    service.answers[QString::fromUtf16(service::script::kCheckScheduled)] = {"s4=77;"};
    service.answers[QString::fromUtf16(service::script::kCheckStatuses)] = {"11=1;12=3;77=5;"};
    const PollOutcome out = Run();

    ASSERT_EQ(service.posted.size(), 2);  // the record not yet due is not asked
    // The scheduled check joins the due record's values with ';' and no trailing separator.
    EXPECT_EQ(service.Field(0, "msg_ids"), "s4;s5");
    // Every identifier goes without its first character under the first value's smsc_id.
    EXPECT_EQ(service.Field(1, "msg_ids"), "11;12;77;");
    // The value "1" of the third line is not asked.
    EXPECT_EQ(service.Field(1, "smsc_id"), "A");
    EXPECT_EQ(out.Cnt, 1);
    // Nothing has changed in the session before the main thread applies the outcome.
    EXPECT_EQ(due->Status, 1);
    session.Cnt = 9;
    ApplyPollOutcome(session, out);
    EXPECT_EQ(session.Cnt, 9);  // the outcome code reaches Cnt through the watched operation
    // "A11", reported as "1", takes that status, while "A12", reported as "3", keeps its
    // identifier.
    EXPECT_EQ(sent->Contacts.Lines(),
              QStringList({"79000000001=1", "79000000002=A12", "79000000003=1"}));
    EXPECT_EQ(due->Status, 2);
    // The due record becomes status 2; s4 is marked "2" and s5, absent from the answer, "0".
    EXPECT_EQ(due->Contacts.Lines(), QStringList({"79000000004=2", "79000000005=0"}));
    EXPECT_EQ(later->Status, 1);
    ASSERT_EQ(session.SMessages.size(), 4u);
    const TSMessage& fresh = *session.SMessages.back();
    EXPECT_EQ(fresh.Status, 0);
    EXPECT_EQ(fresh.Contacts.Lines(), QStringList({"79000000004=077"}));  // "5" is not its key
    // The new record for the send that went out copies the due record's inserts.
    EXPECT_EQ(fresh.TextInserts.Count(), 2);
}

TEST_F(Polling, NothingToCheckAndFailures) {
    Add(Day(2030, 3, 10) + 0.1, 0, {"79000000001=1", "79000000002=0"});
    // With only the values "1" and "0" there is nothing to ask: no request, and Cnt 2.
    EXPECT_EQ(Run().Cnt, 2);
    EXPECT_TRUE(service.posted.isEmpty());

    TSMessage* r = Add(Day(2030, 3, 10) + 0.1, 0, {"79000000003=A13"});
    const PollOutcome failed = Run();  // no answer
    // An empty answer gives Cnt -1 and no changes, so applying it leaves the value as it was.
    EXPECT_EQ(failed.Cnt, -1);
    EXPECT_TRUE(failed.changes.empty());
    ApplyPollOutcome(session, failed);
    EXPECT_EQ(r->Contacts[0], "79000000003=A13");
}

TEST(ScheduledDelete, BothIdentifiersInOneRequestThenTheirLinesGo) {
    TSession s;
    s.Login = "demo";
    s.Pswd = "demo";
    s.SMessages.push_back(std::make_unique<TSMessage>());
    s.SMessages[0]->Status = 1;
    s.SMessages[0]->Contacts = Lines({"79000000001=s1", "79000000002=s2", "79000000003=s3"});
    s.SMessages[0]->TextInserts = Lines({"i1", "i2", "i3"});
    const QStringList list = {"s1=0", "s3=0"};
    FakeService service;
    DeleteJob job = TakeDeleteJob(s, list);
    job.post = service.post();
    // The same job is run twice: answer "0" fails with -2, then "1" succeeds with -1.
    service.answers[QString::fromUtf16(service::script::kDeleteScheduled)] = {"0", "1"};
    EXPECT_EQ(RunDelete(job), -2);
    EXPECT_EQ(RunDelete(job), -1);
    ASSERT_EQ(service.posted.size(), 2);
    // The ids are the keys of the list entries, each followed by ';'.
    EXPECT_EQ(service.Field(1, "schm_ids"), "s1;s3;");
    // Removes every line whose value is a listed id, and the insert at the same position,
    // returning the number removed.
    EXPECT_EQ(ApplyScheduledDelete(s, list), 2);
    EXPECT_EQ(s.SMessages[0]->Contacts.Lines(), QStringList({"79000000002=s2"}));
    EXPECT_EQ(s.SMessages[0]->TextInserts.Lines(), QStringList({"i2"}));
    // An empty list sends nothing.
    DeleteJob none = TakeDeleteJob(s, {});
    none.post = service.post();
    // An empty list posts nothing and returns the failure code.
    EXPECT_EQ(RunDelete(none), -2);
    EXPECT_EQ(service.posted.size(), 2);
}

TEST(SendGuard, OneOperationAtATimePerSession) {
    TSession a, b;
    // One guard per session object: repeated calls return the same guard, another session gets its
    // own.
    service::SendGuard& g = service::GuardOf(a);
    EXPECT_EQ(&g, &service::GuardOf(a));
    EXPECT_NE(&g, &service::GuardOf(b));
    ASSERT_TRUE(g.TryStart("send"));
    // While "send" runs, any other start on the same session is refused and Current names the
    // running one.
    EXPECT_FALSE(service::GuardOf(a).TryStart("poll"));
    EXPECT_EQ(g.Current(), "send");
    EXPECT_TRUE(service::GuardOf(b).TryStart("poll"));
    g.Finish();
    service::GuardOf(b).Finish();
    // After Finish the session's guard takes a new operation.
    EXPECT_TRUE(g.TryStart("delete"));
    g.Finish();
}
