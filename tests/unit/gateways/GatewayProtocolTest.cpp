// Request texts, status maps and answers of the three SMS gateways.
#include "messaging/gateways/GatewayProtocol.h"
#include "tests/support/TestSupport.h"

using namespace gateways;

TEST(GatewayStatusMap, ProviderAnswersToStatusCodes) {
    struct Case {
        int centre;
        QString answer;
        QString code;
    };
    const Case cases[] = {
        {kSmsAssistent, "Delivered", "1"},
        {kSmsAssistent, "delivered", "1"},  // letter case ignored
        {kSmsAssistent, "Accepted", "0"},   // not in the map
        {kSmsAssistent, "Queued\r\n", "2"},
        {kSmsAssistent, "Expired", "6"},
        {kSmsAssistent, "Rejected", "5"},
        {kSmsAssistent, "Unknown", "4"},
        {kDevino, "State:46,Time:2014-03-05T10:00:00", "6"},
        {kDevino, R"({"State":0,"TimeStampUtc":"2014-03-05T10:00:00"})", "1"},
        {kDevino, R"({"State":-2})", "2"},
        {kDevino, "State:69", "5"},
        {kDevino, "State:255", "-1"},
        {kDevino, "State:7", "0"},
        {kDevino, "no state", "0"},
        {kSmsc, "1", "1"},
        {kSmsc, "3,1394000000,0", "6"},  // fmt=1: status, time, error
        {kSmsc, "-3", "0"},
        {kSmsc, "-1,0,0", "2"},
        {kSmsc, "23", "5"},
        {kSmsc, "", "0"},
        {0, "1", "0"},  // the vendor service is not a gateway
        // A gateway's error code (a refused login, an unknown message) is no status: it
        // never turns a message into a final "0".
        {kSmsAssistent, "-1", ""},
        {kSmsAssistent, "-5", ""},
        {kSmsc, "0,-2", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapStatus(c.centre, c.answer), c.code)
            << c.centre << " " << c.answer.toStdString();
}

TEST(GatewayRequests, WireTexts) {
    struct Case {
        const char* name;
        QString got;
        QString want;
    };
    const Case cases[] = {
        {"codes", SendCode(1) + StatusCode(3) + BalanceCode(5) + SendCode(0) + SendCode(2),
         "s1u3b5"},
        {"send_assistent", BuildSendRequest(1, "u", "p", "sid", "79001112233", "Привет", "Shop"),
         "user=u\r\npassword=p\r\nrecipient=79001112233\r\nmessage=Привет\r\nsender=Shop"},
        {"send_devino", BuildSendRequest(3, "u", "p", "sid", "79001112233", "Hi", "Shop"),
         "sessionId=sid\r\ndestinationAddress=79001112233\r\ndata=Hi\r\nsourceAddress=Shop"},
        {"send_smsc", BuildSendRequest(5, "u", "p", "sid", "79001112233", "Hi", "Shop"),
         "login=u\r\npsw=p\r\nphones=79001112233\r\nmes=Hi\r\nsender=Shop&fmt=1&cost=3"},
        {"status_assistent", BuildStatusRequest(1, "u", "p", "sid", "7900", "123"),
         "user=u&password=p&id=123"},
        {"status_devino_first_part", BuildStatusRequest(3, "u", "p", "sid", "7900", "11,12"),
         "sessionId=sid&messageId=11"},
        {"status_smsc", BuildStatusRequest(5, "u", "p", "sid", "7900", "55,1"),
         "login=u&psw=p&phone=7900&id=55,1&fmt=1"},
        {"balance_assistent", BuildBalanceRequest(1, "u", "p", "sid"), "user=u&password=p"},
        {"balance_devino", BuildBalanceRequest(3, "u", "p", "sid"), "sessionId=sid"},
        {"balance_smsc", BuildBalanceRequest(5, "u", "p", "sid"), "login=u&psw=p"},
        {"session", BuildSessionIdRequest("u", "p"), "login=u\r\npassword=p"},
        {"not_a_gateway", BuildSendRequest(0, "u", "p", "", "1", "t", "s"), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(GatewayAnswers, SendValuesSessionAndBalance) {
    EXPECT_EQ(SendAnswerValue(kDevino, R"(["123456"])"), "123456");
    EXPECT_EQ(SendAnswerValue(kDevino, "[\"11\",\"12\"]\n"), "11,12");
    EXPECT_EQ(SendAnswerValue(kDevino, "[]"), "0");
    EXPECT_EQ(SendAnswerValue(kSmsc, ""), "0");
    EXPECT_EQ(SendAnswerValue(kSmsc, "55,1,1.5,98.5"), "55,1,1.5,98.5");
    EXPECT_EQ(SendAnswerValue(kSmsAssistent, "\"7\""), "\"7\"");  // only Devino's is cleaned
    // A refused send (wrong login, no funds, a bad phone) records no message: "0", as no answer.
    EXPECT_EQ(SendAnswerValue(kSmsAssistent, "-1"), "0");
    EXPECT_EQ(SendAnswerValue(kSmsAssistent, "-2"), "0");
    EXPECT_EQ(SendAnswerValue(kSmsc, "0,-2"), "0");
    EXPECT_EQ(SessionIdFromAnswer(" \"ab-12\"\n"), "ab-12");

    struct Case {
        int centre;
        QString answer;
        int outcome;
        QString balance;
    };
    const Case cases[] = {
        {kSmsAssistent, "12.50", 1, "12,50"},
        {kSmsAssistent, "", -3, ""},
        {kDevino, "500.456", 1, "500,46"},
        {kDevino, "100", 1, "100"},
        {kDevino, "abc", -2, ""},
        {kSmsc, "1000.5\n", 1, "1000,5"},
        {kSmsc, "  ", -3, ""},
        // A refusal (wrong login or password) is a failed check, never a balance.
        {kSmsc, "ERROR = 2 (authorise error)", -3, ""},
        {kSmsAssistent, "-1", -3, ""},
        {kSmsAssistent, "-12.50", 1, "-12,50"},  // an overdraft is a balance
        // Anything but a number is no balance either.
        {kSmsAssistent, "<html>Service unavailable</html>", -2, ""},
        {kSmsc, "OK", -2, ""},
    };
    for (const Case& c : cases) {
        const BalanceValue v = ReadBalanceAnswer(c.centre, c.answer);
        EXPECT_EQ(v.outcome, c.outcome) << c.answer.toStdString();
        EXPECT_EQ(v.balance, c.balance) << c.answer.toStdString();
    }
}
