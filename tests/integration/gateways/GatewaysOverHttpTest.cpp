// The three gateways and the vendor's account answers against bin/vestrel-sandbox as a child
// process on a free loopback port, reached the way the program reaches them: webcallx.dll and
// webcall.dll loaded from the program folder, the gateways' bases taken from the environment.
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <cstdlib>
#include <memory>

#include "account/AccountAnswers.h"
#include "messaging/VendorRequests.h"
#include "messaging/gateways/Gateway.h"
#include "messaging/gateways/GatewayProtocol.h"
#include "messaging/webcall/WebRequest.h"
#include "model/TMailing.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VendorPair.h"

using namespace gateways;

namespace {

const char* kVariables[] = {"VESTREL_SMSASSISTENT_URL", "VESTREL_DEVINO_URL", "VESTREL_SMSC_URL"};
const int kCentres[] = {kSmsAssistent, kDevino, kSmsc};
const char* kBases[] = {"/sms-assistent/api/v1", "/devino/rest", "/smsc/sys"};

class GatewaysOverHttp : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // VESTREL_HOME points at the bin folder, the program folder from which the webcall
        // libraries are loaded.
        qputenv("VESTREL_HOME", testsupport::BinFolder().toLocal8Bit());
        process_ = new QProcess;
        // With port 0 the sandbox takes a free port; it prints its base URL as its first line.
        process_->start(testsupport::BinFolder() + QStringLiteral("/vestrel-sandbox"),
                        {"--port", "0", "--final-after", "2"});
        ASSERT_TRUE(process_->waitForStarted(5000));
        QElapsedTimer t;
        t.start();
        while (!process_->canReadLine() && t.elapsed() < 5000) process_->waitForReadyRead(100);
        base_ = QString::fromUtf8(process_->readLine()).trimmed();
        ASSERT_TRUE(base_.startsWith("http://127.0.0.1:")) << base_.toStdString();
        // The gateways read their bases from the environment, so the variables are set before any
        // test runs.
        for (int k = 0; k < 3; ++k) setenv(kVariables[k], (base_ + kBases[k]).toUtf8(), 1);
        service::SetServiceBaseUrl(base_);
    }

    static void TearDownTestSuite() {
        // The environment and the service base are reset, so later suites in the same process see
        // no sandbox addresses.
        for (const char* v : kVariables) unsetenv(v);
        service::SetServiceBaseUrl({});
        if (process_) {
            process_->terminate();
            process_->waitForFinished(5000);
        }
        delete process_;
        process_ = nullptr;
        qunsetenv("VESTREL_HOME");
    }

    // Every account here logs in as demo; only the password varies, and the last two fields stay
    // empty.
    static GatewayAccount Demo(int centre, const QString& password = QStringLiteral("demo")) {
        return GatewayAccount{centre, "demo", password, {}, {}};
    }

    static inline QProcess* process_ = nullptr;
    static inline QString base_;
};

}  // namespace

TEST_F(GatewaysOverHttp, SendThenStatusesUntilFinalThroughEachGateway) {
    using testsupport::Contact;
    TMailing m;
    m.Sign = "Demo";
    // 00 delivered, 98 rejected; the blacklisted one gets no request.
    const ContactList group = {Contact("+79001112200", {.FName = "Анна"}),
                               Contact("+79001112298", {.FName = "Олег"}),
                               Contact("+79001112211", {.FName = "Нет", .Status1 = 1})};
    for (int centre : kCentres) {
        SCOPED_TRACE(centre);
        const service::Post t = &service::PostCall;
        const messaging::GatewayPart part =
            MakeSendHook(Demo(centre), t)("Здравствуйте, %I!", "", 0, m, group);
        ASSERT_TRUE(part.ok);
        ASSERT_EQ(part.lines.size(), 2);
        // Each line is "phone=identifier", with the phone written without its plus.
        EXPECT_TRUE(part.lines[0].startsWith("79001112200="));
        // textInserts holds the fill for each line; for Олег it is "%I~~Олег;;".
        EXPECT_EQ(part.textInserts[1], "%I~~Олег;;");
        QString pending;
        for (const QString& line : part.lines) {
            // Identifier 0 marks a refused send, so every accepted message must carry another one.
            EXPECT_NE(line.section(u'=', 1), "0") << line.toStdString();
            // pending joins the sent lines with ';' in the form the status hook takes, e.g.
            // "79001112200=abc;79001112298=def;".
            pending += line + u';';
        }
        const auto poll = MakeStatusHook(Demo(centre), t);
        QHash<QString, QString> last;
        QElapsedTimer clock;
        clock.start();
        // Polls every 200 ms for up to 8 s, until the first message's identifier reports 1.
        do {
            const messaging::GatewayStatuses s = poll(pending);
            ASSERT_TRUE(s.ok);
            last = s.statuses;
            if (last.value(part.lines[0].section(u'=', 1)) == u"1") break;
            QThread::msleep(200);
        } while (clock.elapsed() < 8000);
        // Statuses are keyed by identifier: 1 is expected for the number ending 00, and 5 for the
        // one ending 98.
        EXPECT_EQ(last.value(part.lines[0].section(u'=', 1)), "1");
        EXPECT_EQ(last.value(part.lines[1].section(u'=', 1)), "5");
    }
}

// A wrong password: every gateway refuses the send, and what is recorded is the failure "0",
// not the provider's error code as a message identifier that the reports would show as sent
// and poll for ever; polling a refused login gives no status.
TEST_F(GatewaysOverHttp, RefusedLoginRecordsNothingSent) {
    TMailing m;
    m.Sign = "Demo";
    const ContactList group = {testsupport::Contact("+79001112200")};
    for (int centre : kCentres) {
        SCOPED_TRACE(centre);
        const service::Post t = &service::PostCall;
        const messaging::GatewayPart part =
            MakeSendHook(Demo(centre, "wrong"), t)("Hi", "", 0, m, group);
        EXPECT_EQ(part.lines, QStringList({"79001112200=0"}));
        // Polling an invented identifier under the wrong password must fail as a whole.
        EXPECT_FALSE(MakeStatusHook(Demo(centre, "wrong"), t)("79001112200=1234;").ok);
    }
}

TEST_F(GatewaysOverHttp, BalanceOfEachGateway) {
    struct Case {
        int centre;
        QString password;
        int outcome;
        QRegularExpression balance;
    };
    // Balances use a comma as the decimal separator. The gateways differ in whether the fraction
    // may be missing or have one digit. A refused check gives outcome -3 and the balance "--".
    const Case cases[] = {
        {kSmsAssistent, "demo", 1, QRegularExpression("^\\d+,\\d\\d$")},
        {kDevino, "demo", 1, QRegularExpression("^\\d+(,\\d{1,2})?$")},
        {kSmsc, "demo", 1, QRegularExpression("^\\d+(,\\d\\d)?$")},
        // Devino refuses the session: no identifier, the balance request is refused too.
        {kDevino, "wrong", -3, QRegularExpression("^--$")},
        // A refused login is a failed check, as Devino's is.
        {kSmsc, "wrong", -3, QRegularExpression("^--$")},
        {kSmsAssistent, "wrong", -3, QRegularExpression("^--$")},
    };
    for (const Case& c : cases) {
        const GatewayBalanceResult r =
            GatewayBalance(Demo(c.centre, c.password), &service::PostCall);
        EXPECT_EQ(r.outcome, c.outcome) << c.centre;
        EXPECT_TRUE(c.balance.match(r.balance).hasMatch())
            << c.centre << " " << r.balance.toStdString();
    }
}

TEST_F(GatewaysOverHttp, RefusedConnectionEndsAtOnce) {
    // The request must fail as soon as the connection is refused, not wait for a timeout.
    setenv("VESTREL_SMSC_URL", "http://127.0.0.1:9/smsc/sys", 1);  // discard port: nobody there
    QElapsedTimer t;
    t.start();
    const GatewayBalanceResult r = GatewayBalance(Demo(kSmsc), &service::PostCall);
    // This is an EXPECT, so the variable is always restored below for the later tests, even when
    // the call was slow.
    EXPECT_LT(t.elapsed(), 1000);
    setenv("VESTREL_SMSC_URL", (base_ + "/smsc/sys").toUtf8(), 1);
    EXPECT_EQ(r.outcome, -3);
}

TEST_F(GatewaysOverHttp, VendorAccountAnswersParse) {
    using namespace account;
    const QString hid = QStringLiteral("12345-67890");
    // Registers this hid with the demo pair. The answer is parsed below and also goes into the
    // invoice request.
    const QString answer = webrequest::SendRequest(
        service::ServiceUrl(QString::fromUtf16(service::script::kRegister)),
        BuildAccountRequest(hid, testsupport::VendorPair("demo", "demo"), "1.07.7.3"), {});
    const AccountData d = ParseAccountAnswer(answer);
    ASSERT_EQ(d.outcome, kCheckDone) << answer.toStdString();
    EXPECT_EQ(*d.Balance, "1000");
    EXPECT_EQ(*d.Signs, (QStringList{"Demo", "VESTREL"}));
    EXPECT_EQ(d.requisites->head_name, "Иванов Иван Иванович");

    // The invoice request is built from the same hid and pair plus the account answer, and the
    // result is parsed against the current time.
    const InvoiceAnswer inv = ParseInvoiceAnswer(
        webrequest::SendRequest(
            service::ServiceUrl(QString::fromUtf16(service::script::kCheckInvoices)),
            BuildInvoiceRequest(hid, testsupport::VendorPair("demo", "demo"), answer), {}),
        datetime::Now());
    ASSERT_TRUE(inv.replace);
    EXPECT_FALSE(inv.error);
    ASSERT_EQ(inv.invoices.size(), 1u);
    EXPECT_EQ(inv.invoices[0].SmsPrice, "0,95");
    ASSERT_EQ(inv.acts.size(), 1u);

    const AccountData wrong = ParseAccountAnswer(webrequest::SendRequest(
        service::ServiceUrl(QString::fromUtf16(service::script::kRegister)),
        BuildAccountRequest(hid, testsupport::VendorPair("demo", "x"), "1.07.7.3"), {}));
    // Unknown credentials still give a completed check; the refusal shows only in Status.
    EXPECT_EQ(wrong.outcome, kCheckDone);
    EXPECT_EQ(*wrong.Status, 0);  // unknown credentials: an account with nothing on it
}
