// The gateway look-alikes: each provider's answers, read back through the program's own
// gateway protocol so that both sides agree.
#include <QDateTime>
#include <QRegularExpression>

#include "messaging/gateways/GatewayProtocol.h"
#include "model/TSession.h"
#include "sandbox/Gateways.h"
#include "tests/support/TestSupport.h"

namespace {

// The fixture's clock lambda reads now_ each time it is called, so a test moves the gateways' time
// just by changing now_.
class GatewaysTest : public ::testing::Test {
protected:
    GatewaysTest() : gateways_(Options(), [this] { return now_; }) {}

    static sandbox::VendorOptions Options() {
        sandbox::VendorOptions o;
        // Messages reach their final status 10000 ms after sending, the same step the status test
        // adds to now_.
        o.finalAfterMs = 10000;
        return o;
    }

    // The answer body; "<none>" for a path no gateway has, "<HTTP n>" for an error status.
    QString Ask(const QString& path, const sandbox::Params& params) {
        // An empty result means that no gateway handles the path.
        const auto a = gateways_.Handle(path, params);
        if (!a) return QStringLiteral("<none>");
        if (a->status != 200) return QStringLiteral("<HTTP %1>").arg(a->status);
        return a->body;
    }

    // Sends one SMS through centre `id` as the demo account; the value the program records.
    QString Send(int id, const QString& phone, const QString& text = QStringLiteral("Hi")) {
        using namespace gateways;
        // kSmsAssistent and kDevino each have their own path and parameter names. Every other id
        // falls through to send.php.
        switch (id) {
            case kSmsAssistent:
                return SendAnswerValue(
                    id, Ask("/sms-assistent/api/v1/send_sms/plain", {{"user", "demo"},
                                                                     {"password", "demo"},
                                                                     {"recipient", phone},
                                                                     {"message", text},
                                                                     {"sender", "Demo"}}));
            case kDevino:
                // This centre needs a session id, so Session() logs in again on every call.
                return SendAnswerValue(id,
                                       Ask("/devino/rest/Sms/Send", {{"sessionId", Session()},
                                                                     {"destinationAddress", phone},
                                                                     {"data", text},
                                                                     {"sourceAddress", "Demo"}}));
        }
        return SendAnswerValue(id, Ask("/smsc/sys/send.php", {{"login", "demo"},
                                                              {"psw", "demo"},
                                                              {"phones", phone},
                                                              {"mes", text},
                                                              {"sender", "Demo"},
                                                              {"fmt", "1"},
                                                              {"cost", "3"}}));
    }

    // The program's status code for a recorded value.
    QString Status(int id, const QString& phone, const QString& value) {
        using namespace gateways;
        // The value recorded at send time is the message id that gets looked up. For kDevino only
        // the part before the first comma is asked for, because a long text comes back with one id
        // per part.
        switch (id) {
            case kSmsAssistent:
                return MapStatus(id, Ask("/sms-assistent/api/v1/statuses/plain",
                                         {{"user", "demo"}, {"password", "demo"}, {"id", value}}));
            case kDevino:
                return MapStatus(
                    id, Ask("/devino/rest/Sms/State",
                            {{"sessionId", Session()}, {"messageId", value.section(u',', 0, 0)}}));
        }
        return MapStatus(id, Ask("/smsc/sys/status.php", {{"login", "demo"},
                                                          {"psw", "demo"},
                                                          {"phone", phone},
                                                          {"id", value},
                                                          {"fmt", "1"}}));
    }

    // With a wrong password the SessionId path answers HTTP 401, as the Refusals test shows.
    QString Session(const QString& password = QStringLiteral("demo")) {
        return gateways::SessionIdFromAnswer(
            Ask("/devino/rest/User/SessionId", {{"login", "demo"}, {"password", password}}));
    }

    qint64 now_ = QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
    sandbox::Gateways gateways_;
};

}  // namespace

// For each centre, every fresh message reads "2" and never returns "0" on send. Once now_ has
// moved by finalAfterMs, each message reports the final code listed with its phone. now_ is put
// back afterwards so the next centre starts from the same moment.
TEST_F(GatewaysTest, StatusesMoveOnToTheFinalStateOfThePhone) {
    struct Case {
        const char* phone;
        const char* final;
    };
    const Case phones[] = {
        {"79001112200", "1"}, {"79001112290", "0"}, {"79001112296", "6"}, {"79001112298", "5"}};
    for (int id : {gateways::kSmsAssistent, gateways::kDevino, gateways::kSmsc}) {
        QStringList values;
        for (const Case& c : phones) {
            values << Send(id, c.phone);
            EXPECT_NE(values.last(), "0") << id;
            EXPECT_EQ(Status(id, c.phone, values.last()), "2") << id << " queued";
        }
        now_ += 10000;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Status(id, phones[k].phone, values[k]), phones[k].final)
                << id << " " << phones[k].phone;
        now_ -= 10000;
    }
}

// The gateways keep balances per centre and account, and the answer paths read the same values:
// Balance(3) and the Devino balance answer are both 500.456 − 0.70 = 499.756. The SMSC answer's
// cost of 1.75 and balance of 998.75 show that this account held 1000.50 before the send.
TEST_F(GatewaysTest, AnswerFormatsAndCharges) {
    // SMS Assistent: a bare number; Devino: a JSON array, one id per part; SMSC with cost=3:
    // id, parts, cost, balance.
    EXPECT_TRUE(Send(1, "79001112233").contains(QRegularExpression("^\\d+$")));
    // 200 characters is more than one 153-character part, so the answer holds two comma-separated
    // ids.
    const QString longText(200, u'a');  // two parts of 153
    EXPECT_TRUE(Send(3, "79001112233", longText).contains(QRegularExpression("^\\d+,\\d+$")));
    EXPECT_TRUE(Send(5, "79001112233").contains(QRegularExpression("^\\d+,1,1\\.75,998\\.75$")));
    EXPECT_DOUBLE_EQ(gateways_.Balance(1, "demo"), 249.95);
    // The balance is a double after a subtraction, so the test compares it within a tolerance.
    EXPECT_NEAR(gateways_.Balance(3, "demo"), 500.456 - 0.70, 1e-9);
    EXPECT_EQ(Ask("/smsc/sys/balance.php", {{"login", "demo"}, {"psw", "demo"}}), "998.75");
    EXPECT_EQ(Ask("/devino/rest/User/Balance", {{"sessionId", Session()}}), "499.756");
    EXPECT_EQ(Ask("/sms-assistent/api/v1/credits/plain", {{"user", "demo"}, {"password", "demo"}}),
              "249.95");
    EXPECT_EQ(Session().size(), 36);
}

// Each centre refuses in its own style: a negative number in the body, HTTP 401, an error
// sentence, or "0,-2". Neither an unknown path nor the program's own vendor path gets any answer.
TEST_F(GatewaysTest, Refusals) {
    struct Case {
        const char* name;
        QString path;
        sandbox::Params params;
        QString answer;
    };
    const Case cases[] = {
        {"assistent_credentials",
         "/sms-assistent/api/v1/credits/plain",
         {{"user", "demo"}, {"password", "x"}},
         "-1"},
        {"assistent_bad_phone",
         "/sms-assistent/api/v1/send_sms/plain",
         {{"user", "demo"}, {"password", "demo"}, {"recipient", "12"}, {"message", "m"}},
         "-3"},
        {"assistent_unknown_message",
         "/sms-assistent/api/v1/statuses/plain",
         {{"user", "demo"}, {"password", "demo"}, {"id", "1"}},
         "-5"},
        {"devino_credentials",
         "/devino/rest/User/SessionId",
         {{"login", "demo"}, {"password", "x"}},
         "<HTTP 401>"},
        {"devino_session", "/devino/rest/User/Balance", {{"sessionId", "nope"}}, "<HTTP 401>"},
        {"smsc_credentials",
         "/smsc/sys/balance.php",
         {{"login", "demo"}, {"psw", "x"}},
         "ERROR = 2 (authorise error)"},
        {"smsc_send_credentials", "/smsc/sys/send.php", {{"login", "x"}, {"psw", "demo"}}, "0,-2"},
        {"smsc_unknown_message",
         "/smsc/sys/status.php",
         {{"login", "demo"}, {"psw", "demo"}, {"id", "5"}},
         "-3,0,0"},
        {"unknown_path", "/smsc/sys/other.php", {}, "<none>"},
        {"vendor_path", "/program/vestrel/1.00/vestrel_chk_client.php", {}, "<none>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Ask(c.path, c.params), c.answer) << c.name;
    // Read through the program's rules: a refused balance is a failed check, SMSC's unknown
    // message is an error, SMS Assistent's credentials error is no status the map knows.
    EXPECT_EQ(gateways::ReadBalanceAnswer(5, "ERROR = 2 (authorise error)").outcome, -3);
    EXPECT_EQ(gateways::MapStatus(5, "-3,0,0"), "0");
}

// A trailing slash on the base is not doubled, and id 0 has no gateway, so it gives the empty
// string.
TEST(GatewayBaseUrl, PerCentre) {
    EXPECT_EQ(sandbox::GatewayBaseUrl("http://127.0.0.1:5/", 1),
              "http://127.0.0.1:5/sms-assistent/api/v1");
    EXPECT_EQ(sandbox::GatewayBaseUrl("http://127.0.0.1:5", 3), "http://127.0.0.1:5/devino/rest");
    EXPECT_EQ(sandbox::GatewayBaseUrl("http://127.0.0.1:5", 5), "http://127.0.0.1:5/smsc/sys");
    EXPECT_EQ(sandbox::GatewayBaseUrl("http://127.0.0.1:5", 0), "");
}

TEST(DemoMode, GatewayVariablesAndAccounts) {
    // UseGatewayLookalikes fills in only the variables that are not set yet, so a value already
    // there is kept.
    setenv("VESTREL_DEVINO_URL", "http://elsewhere", 1);  // set by the user: kept
    sandbox::UseGatewayLookalikes("http://127.0.0.1:7");
    EXPECT_STREQ(getenv("VESTREL_SMSC_URL"), "http://127.0.0.1:7/smsc/sys");
    EXPECT_STREQ(getenv("VESTREL_SMSASSISTENT_URL"), "http://127.0.0.1:7/sms-assistent/api/v1");
    EXPECT_STREQ(getenv("VESTREL_DEVINO_URL"), "http://elsewhere");
    // The variables are removed so that later tests in the same process do not see them.
    for (const char* v : {"VESTREL_SMSC_URL", "VESTREL_SMSASSISTENT_URL", "VESTREL_DEVINO_URL"})
        unsetenv(v);

    TSession s;
    s.LoadSMSCs();
    s.SMSCs[3]->Login = "mine";  // SMSC already has an account
    // Demo credentials go only to gateway centres without a login, and the call returns how many
    // it gave: indexes 1 and 2 get them, 3 already has a login, and 0 is the vendor centre, so the
    // result is 2.
    EXPECT_EQ(sandbox::GiveDemoGatewayAccounts(s), 2);
    EXPECT_EQ(s.SMSCs[0]->Login, "");  // the vendor centre is not a gateway
    EXPECT_EQ(s.SMSCs[1]->Login, "demo");
    EXPECT_EQ(s.SMSCs[2]->Paswd, "demo");
    EXPECT_EQ(s.SMSCs[3]->Login, "mine");
}
