/*
 * Checks the vendor protocol's text layer: requests are built as CRLF-joined name=value lines,
 * quotes inside values become backquotes, and line breaks inside values become spaces.
 * MakeSendRequest turns a mailing and its contacts into request fields, and the chosen credentials
 * and date-to-service-time conversion feed those fields. Message-list requests widen a period by
 * one day on each side, and MessagePeriod decides which records a period holds. The answer parsers
 * read ';'-separated name=value items, and the last test makes sure they return on malformed text.
 */
#include "messaging/MessagePeriod.h"
#include "messaging/ServiceTime.h"
#include "messaging/VendorAnswers.h"
#include "messaging/VendorRequests.h"
#include "model/TMailing.h"
#include "model/TSMessage.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VendorPair.h"

using namespace messaging;
using testsupport::Contact;

namespace {

TDateTime Day(int y, int m, int d) { return datetime::EncodeDate(y, m, d); }

// The ten parameters go in a fixed order; every ' and " inside a value becomes a backquote, in the
// password and inserts as well as the text.
TEST(SendRequest, AllTenLinesInWireOrderWithBackquotes) {
    SendRequestFields f;
    f.hid = "46600-43981";
    f.credentials = testsupport::VendorPair("user", "pa'ss");
    f.date_send = "2014-03-05 4:05:00";
    f.status = 1;
    f.sign = "Shop";
    f.smscnt = 6;
    f.to = "79001234567;79007654321;";
    f.txt = "Say \"hi\", /_I_/";
    f.txt_inserts = "/_I_/=Ann;O'Neil;~";
    EXPECT_EQ(BuildSendRequest(f),
              "hid=46600-43981\r\nlogin=user\r\npasswd=pa`ss\r\ndate_send=2014-03-05 4:05:00\r\n"
              "status=1\r\nsign=Shop\r\nsmscnt=6\r\nto=79001234567;79007654321;\r\n"
              "txt=Say `hi`, /_I_/\r\ntxt_inserts=/_I_/=Ann;O`Neil;~");
}

TEST(SendRequest, LineBreakInValueCannotAddParameter) {
    const QString t = JoinRequest({{"txt", "a\r\nlogin=evil"}, {"login", "me"}});
    // The CRLF inside the value becomes two spaces, so it cannot begin a line of its own.
    EXPECT_EQ(t, "txt=a  login=evil\r\nlogin=me");
}

class MailingSend : public ::testing::Test {
protected:
    void SetUp() override {
        M.Text = "Скидка 50% для %I \"сегодня\"";
        M.Sign = "Shop";
        M.Contacts = {Contact("+79001112233", {.LName = "Иванов", .FName = "Анна"}),
                      Contact("+79004445566",
                              {.LName = "Петров", .FName = "Олег", .Status1 = 1}),  // blacklisted
                      Contact("+79007778899", {.LName = "O'Brien", .FName = "Jo"})};
    }
    TSession S;
    TMailing M;
};

TEST_F(MailingSend, BlacklistedSkippedButCountedInSmscnt) {
    S.Login = "u";
    S.Pswd = "p";
    SendRequestFields f;
    ASSERT_TRUE(MakeSendRequest(S, "00000-00000", M, M.Contacts, "05.03.2014 9:05:00", 0, &f));
    EXPECT_EQ(f.to, "79001112233;79007778899;");
    // smscnt counts all three contacts even though the blacklisted one is not in to.
    EXPECT_EQ(f.smscnt, 3);  // 3 recipients x 1 segment
    EXPECT_EQ(f.txt, "Скидка 50++ для /_I_/ \"сегодня\"");
    EXPECT_EQ(f.txt_inserts, "/_I_/=Анна;Jo;~");
    EXPECT_EQ(f.date_send, "2014-03-05 9:05:00");
    const QString wire = BuildSendRequest(f);
    EXPECT_TRUE(wire.contains("txt=Скидка 50++ для /_I_/ `сегодня`\r\n"));
}

// With no login in the session, the request uses the default pair and writes it back into the
// session.
TEST_F(MailingSend, EmptyLoginTakesTheDefaultAccount) {
    SendRequestFields f;
    ASSERT_TRUE(MakeSendRequest(S, "h", M, M.Contacts, "05.03.2014 9:05:00", 0, &f));
    EXPECT_EQ(f.credentials.Login(), "defualt");
    EXPECT_EQ(f.credentials.Passwd(), "907153");
    EXPECT_EQ(S.Login, "defualt");
    EXPECT_EQ(S.Pswd, "907153");
}

// The vendor's pair is the session's while the vendor (or no centre) is active, the vendor
// centre's own while a gateway is; a pair typed for "Сменить пользователя" is the vendor's only
// while its fields are shown; a gateway's account never fills the vendor's default.
TEST(VendorCredentials, OnlyEverTheVendorCentresPair) {
    TSession s;
    s.LoadSMSCs();
    TSMSCenter* vendor = s.SMSCs[static_cast<std::size_t>(s.IndexOfSMSc(0))].get();
    TSMSCenter* smsc = s.SMSCs[static_cast<std::size_t>(s.IndexOfSMSc(5))].get();
    vendor->Login = "vend";
    vendor->Paswd = "vpw";
    s.Login = "demo";
    s.Pswd = "demo";
    const struct {
        const char* name;
        TSMSCenter* active;
        const char* login;
        const char* passwd;
        bool proposed;
    } cases[] = {{"no centre", nullptr, "demo", "demo", true},
                 {"vendor", vendor, "demo", "demo", true},
                 {"gateway", smsc, "vend", "vpw", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.ActiveSMSC = c.active;
        const service::VendorCredentials v = service::VendorCredentials::Of(s);
        EXPECT_EQ(v.Login(), c.login);
        EXPECT_EQ(v.Passwd(), c.passwd);
        // Typed values are trimmed before use: " new " and "pw " give "new" and "pw".
        const auto typed = service::VendorCredentials::Proposed(s, " new ", "pw ");
        ASSERT_EQ(typed.has_value(), c.proposed);
        if (typed) EXPECT_EQ(typed->Login() + typed->Passwd(), "newpw");
    }
    const service::VendorCredentials v = service::VendorCredentials::Of(s);
    // AsAnswered replaces a part only when one is given; otherwise the pair's own value stays.
    EXPECT_EQ(v.AsAnswered(QString("other"), std::nullopt).Login(), "other");
    EXPECT_EQ(v.AsAnswered(std::nullopt, std::nullopt).Passwd(), "vpw");

    s.Login.clear();
    // While the gateway is still active, a blank login is not filled with the default.
    ApplyDefaultLogin(s);  // the gateway's blank account stays blank
    EXPECT_TRUE(s.Login.isEmpty());
    s.ActiveSMSC = vendor;
    ApplyDefaultLogin(s);
    EXPECT_EQ(s.Login, "defualt");
}

TEST_F(MailingSend, NoEligibleRecipientMakesNoRequest) {
    SendRequestFields f;
    QString why;
    // One contact has no phone and the other is blacklisted, so nobody is left to send to.
    const ContactList onlyBad = {Contact("", "A"),
                                 Contact("+79000000000", {.LName = "B", .Status1 = 1})};
    EXPECT_FALSE(MakeSendRequest(S, "h", M, onlyBad, "05.03.2014 9:05:00", 0, &f, &why));
    // A refusal also fills the reason text.
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(MailingSend, UnreadableDateMakesNoRequest) {
    SendRequestFields f;
    // Only "dd.mm.yyyy h:mm:ss" or a bare date is read, whatever the status.
    EXPECT_FALSE(MakeSendRequest(S, "h", M, M.Contacts, "5.3.2014 9:05", 0, &f));
    EXPECT_FALSE(MakeSendRequest(S, "h", M, M.Contacts, "garbage", 1, &f));
}

struct TimeCase {
    const char* name;
    QString D;
    int S;
    // The local offset from UTC, in hours; the service time is Moscow's, UTC+3.
    int offsetHours;
    QString out;
};
class DateSend : public ::testing::TestWithParam<TimeCase> {};
TEST_P(DateSend, ServiceForm) {
    const TimeCase& c = GetParam();
    // The fixed current time, noon of 2 Jan 2020, is used only when the date text is empty.
    EXPECT_EQ(DateSendText(c.D, c.S, c.offsetHours * 3600, Day(2020, 1, 2) + 0.5), c.out);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, DateSend,
    ::testing::Values(
        TimeCase{"scheduled_from_utc8", "05.03.2014 9:05:00", 1, 8, "2014-03-05 4:05:00"},
        TimeCase{"now_keeps_local", "05.03.2014 9:05:00", 0, 8, "2014-03-05 9:05:00"},
        TimeCase{"date_only_scheduled_at_ten", "10.03.2014", 1, 8, "2014-03-10 5:00:00"},
        TimeCase{"date_only_now", "10.03.2014", 0, 8, "2014-03-10 10:00:00"},
        TimeCase{"moscow_zone_unchanged", "10.03.2014 23:30:00", 1, 3, "2014-03-10 23:30:00"},
        TimeCase{"crosses_back_a_day", "10.03.2014 1:00:00", 1, 8, "2014-03-09 20:00:00"},
        TimeCase{"converted_midnight_keeps_time", "10.03.2014 5:00:00", 1, 8, "2014-03-10 0:00:00"},
        TimeCase{"west_of_moscow", "10.03.2014 22:00:00", 1, -5, "2014-03-11 6:00:00"},
        TimeCase{"empty_now_is_current", "", 0, 3, "2020-01-02 12:00:00"},
        TimeCase{"short_text_no_request", "1.3.2014 9:05", 0, 3, ""}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(ServiceTime, ToServerDateTimeByLength) {
    EXPECT_EQ(ToServerDateTime("05.03.2014 9:05:00", 0), "2014-03-05 9:05:00");
    // A bare date becomes 10:00:00, while a time without seconds gives an empty text.
    EXPECT_EQ(ToServerDateTime("05.03.2014", 0), "2014-03-05 10:00:00");
    EXPECT_EQ(ToServerDateTime("05.03.2014 9:05", 0), "");
    EXPECT_FALSE(IsSendableDate("2014-03-05 9:05"));
    EXPECT_TRUE(IsSendableDate("2014-03-05 9:05:00"));
    EXPECT_EQ(ToMoscowTime("garbage", 0), "");
}

TEST(OtherRequests, ExactWireTexts) {
    // Each id loses its first character, which is sent once as smsc_id, taken from the first id.
    EXPECT_EQ(BuildStatusRequest(testsupport::VendorPair("u", "p"), {"1abc", "2def"}),
              "login=u\r\npasswd=p\r\nmsg_ids=abc;def;\r\nsmsc_id=1");
    // An empty id list builds no request text at all, as for delete below.
    EXPECT_EQ(BuildStatusRequest(testsupport::VendorPair("u", "p"), {}), "");
    // The scheduled check joins ids without a trailing ';', unlike the status and delete requests.
    EXPECT_EQ(BuildScheduledCheckRequest(testsupport::VendorPair("u", "p"), {"11", "12", "13"}),
              "login=u\r\npasswd=p\r\nmsg_ids=11;12;13");
    EXPECT_EQ(BuildDeleteRequest("h", testsupport::VendorPair("u", "p"), {"11", "12"}),
              "hid=h\r\nlogin=u\r\npasswd=p\r\nschm_ids=11;12;");
    EXPECT_EQ(BuildDeleteRequest("h", testsupport::VendorPair("u", "p"), {}), "");
    // The base's trailing slash is joined with a fixed path ending in the script name.
    EXPECT_EQ(
        service::ScriptUrl("http://127.0.0.1:8080/", QString::fromUtf16(service::script::kSendSms)),
        "http://127.0.0.1:8080/program/vestrel/1.00/vestrel_send_sms_1.07.8.php");
}

// The service files messages under its Moscow date: a list is asked one day wider on each side.
TEST(MessageListRequest, AsksOneDayMoreOnEachSide) {
    struct Case {
        MessagePeriod period;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {MessagePeriod::Day(Day(2014, 3, 5) + 0.99), "2014-03-04", "2014-03-06"},  // late send
        {MessagePeriod::Day(Day(2014, 1, 1)), "2013-12-31", "2014-01-02"},
        {MessagePeriod::Day(Day(2016, 3, 1) + 0.01), "2016-02-29", "2016-03-02"},
        {{Day(2023, 5, 17), Day(2023, 6, 16)}, "2023-05-16", "2023-06-17"},  // a month's report
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildMessageListRequest(testsupport::VendorPair("u", "p"), c.period),
                  QStringLiteral("login=u\r\npasswd=p\r\ndate_start=%1\r\ndate_end=%2")
                      .arg(c.start, c.end));
    EXPECT_EQ(BuildDayListRequest(testsupport::VendorPair("u", "p"), Day(2014, 3, 5) + 0.75),
              "login=u\r\npasswd=p\r\ndate_start=2014-03-04\r\ndate_end=2014-03-06");
}

TEST(MessagePeriodFilter, KeepsWhatBelongsToThePeriodInOrder) {
    // One minute as a fraction of a day.
    const TDateTime minute = 1.0 / 1440;
    const MessagePeriod day = MessagePeriod::Day(Day(2014, 3, 5) + 0.5);
    std::vector<std::unique_ptr<TSMessage>> records;
    for (const TDateTime when :
         {Day(2014, 3, 5) - minute, Day(2014, 3, 5), Day(2014, 3, 5) + 0.5,
          Day(2014, 3, 6) - minute, Day(2014, 3, 6), Day(2014, 3, 4), Day(2014, 3, 6) + 0.99}) {
        records.push_back(std::make_unique<TSMessage>());
        records.back()->Date = when;
    }
    // Keeps records from the day's midnight up to, but not including, the next midnight, in their
    // original order.
    KeepInPeriod(records, day);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->Date, Day(2014, 3, 5));
    EXPECT_EQ(records[1]->Date, Day(2014, 3, 5) + 0.5);
    EXPECT_EQ(records[2]->Date, Day(2014, 3, 6) - minute);

    // A period of several days takes its last day whole.
    const MessagePeriod week{Day(2014, 3, 1), Day(2014, 3, 7) + 0.25};
    EXPECT_FALSE(week.Contains(Day(2014, 3, 1) - minute));
    EXPECT_TRUE(week.Contains(Day(2014, 3, 1)));
    EXPECT_TRUE(week.Contains(Day(2014, 3, 7) + 0.9));
    EXPECT_FALSE(week.Contains(Day(2014, 3, 8)));
}

TEST(SendAnswerParse, NowScheduledAndFailures) {
    SendAnswer a = ParseSendAnswer("79001112233=1123456;79007778899=0;", 0);
    ASSERT_TRUE(a.ok);
    ASSERT_EQ(a.lines.size(), 2);
    EXPECT_EQ(a.lines[0].name, "79001112233");
    EXPECT_EQ(a.lines[0].value, "1123456");
    // A value "0" is kept as a line; whether it counts as sent is decided elsewhere.
    EXPECT_EQ(a.lines[1].value, "0");  // not accepted

    a = ParseSendAnswer("79001112233=12;", 1);  // scheduled ids stay as they are
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.lines[0].value, "12");

    a = ParseSendAnswer("79001112233=1123456", 0);  // no trailing separator: id kept whole
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.lines[0].value, "1123456");

    EXPECT_FALSE(ParseSendAnswer("", 0).ok);
    // An answer with no name=value item is not ok.
    EXPECT_FALSE(ParseSendAnswer("ERROR;", 0).ok);
    EXPECT_FALSE(ParseSendAnswer(";;;", 0).ok);

    // Items without a name, or without '=', are skipped, and the rest still make the answer ok.
    a = ParseSendAnswer("junk;=5;79001112233=1999;", 0);  // nameless items are skipped
    ASSERT_TRUE(a.ok);
    ASSERT_EQ(a.lines.size(), 1);
    EXPECT_EQ(a.lines[0].name, "79001112233");
}

TEST(StatusAnswerParse, PrefixesSmscIdAndDropsEmpty) {
    // Keys get the smsc id in front; empty values and nameless items are dropped, and the first of
    // duplicate keys wins.
    const auto m = ParseStatusAnswer("100=1;101=;102=3; junk ;=4;100=0;", "1");
    EXPECT_EQ(m.size(), 2);
    EXPECT_EQ(m.value("1100"), "1");  // first wins
    EXPECT_EQ(m.value("1102"), "3");
    EXPECT_FALSE(m.contains("1101"));
}

TEST(ScheduledAnswerParse, MapAndFailure) {
    const ScheduledAnswer a = ParseScheduledAnswer("11=555;12=556;");
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.sent.value("11"), "555");
    EXPECT_EQ(a.sent.value("12"), "556");
    EXPECT_FALSE(ParseScheduledAnswer("").ok);
    // An answer with no items fails, whether it is empty or "0".
    EXPECT_FALSE(ParseScheduledAnswer("0").ok);
}

TEST(DeleteAnswerParse, OnlyExactOne) {
    EXPECT_TRUE(ParseDeleteAnswer("1"));
    // Only the exact text "1" counts as success.
    EXPECT_FALSE(ParseDeleteAnswer("1;"));
    EXPECT_FALSE(ParseDeleteAnswer("0"));
    EXPECT_FALSE(ParseDeleteAnswer(""));
}

// Every parser must return on malformed text; their results are ignored here.
TEST(AnswerGarbage, ParsersSurvive) {
    const QString junk[] = {QString("\"unterminated;=;"), QString(QChar(0)) + "=1;",
                            QString(5000, u';'), "=\"=\"=;\"\"\"", "\xff\xfe;a==b;;=;"};
    for (const QString& j : junk) {
        ParseSendAnswer(j, 0);
        ParseSendAnswer(j, 1);
        ParseStatusAnswer(j, "1");
        ParseScheduledAnswer(j);
    }
    SUCCEED();
}

}  // namespace
