// The balance and account check over fake transports: which requests go where, with whose
// credentials, and what the main thread takes from the outcome.
#include <QList>

#include <memory>

#include "account/BalanceCheck.h"
#include "model/LineList.h"
#include "model/TSession.h"
#include "tests/support/TestSupport.h"

using namespace account;

namespace {

// One call seen by the fake transport, kept in order for the assertions on routing and request
// text.
struct Request {
    QString where;  // the script's URL or the gateway's operation code
    QString text;
};

// A session with the four centres; the vendor centre holds its own pair.
struct Fixture {
    TSession s;
    LineList notices;
    QList<Request> requests;
    QHash<QString, QString> vendorAnswers;   // script name -> answer
    QHash<QString, QString> gatewayAnswers;  // operation code (or "ssl") -> answer

    Fixture() {
        // LoadSMSCs builds the centres. Index 0 is made active and gets the same pair as the
        // session, so vendor requests can be matched to that pair.
        s.LoadSMSCs();
        s.SMSCs[0]->Login = QStringLiteral("vend");
        s.SMSCs[0]->Paswd = QStringLiteral("vpw");
        s.ActiveSMSC = s.SMSCs[0].get();
        s.Login = QStringLiteral("vend");
        s.Pswd = QStringLiteral("vpw");
        s.Balance = QStringLiteral("77");
        s.Acts.Add(QStringLiteral("1=1 1"));
        auto t = std::make_unique<TTicket>();
        t->ID = QStringLiteral("17");
        s.Tickets.push_back(std::move(t));
    }
    // Makes the centre with this id active and puts its pair in the session. The vendor centre's
    // own pair is left as it was, and the vendor requests must keep using it.
    void UseGateway(int id, const QString& login, const QString& password) {
        s.ActiveSMSC = s.SMSCs[static_cast<std::size_t>(s.IndexOfSMSc(id))].get();
        s.Login = login;
        s.Pswd = password;
    }
    BalanceOutcome Run() {
        // The job is built from the session with a fixed hid, then its service base and transport
        // are replaced. The fake answers vendor scripts by the last path segment, gateway
        // operations by code and secure URLs by the "ssl" key; an unknown key yields an empty
        // answer.
        BalanceJob job = TakeBalanceJob(s, QStringLiteral("12345-67890"));
        job.serviceBase = QStringLiteral("http://vendor");
        job.post = [this](const service::ServiceCall& call) {
            requests.append({call.Target(), call.Request()});
            switch (call.Via()) {
                case service::Route::VendorScript:
                    return service::Answer::Text(
                        vendorAnswers.value(call.Target().section(u'/', -1)));
                case service::Route::GatewayOperation:
                    return service::Answer::Text(gatewayAnswers.value(call.Target()));
                case service::Route::SecureUrl:
                    break;
            }
            return service::Answer::Text(gatewayAnswers.value(QStringLiteral("ssl")));
        };
        // The check runs with 0 as its second argument. The outcome is then applied to the session
        // and notices, as the main thread would apply it.
        const BalanceOutcome o = RunBalanceCheck(job, 0);
        ApplyBalanceOutcome(s, notices, o);
        return o;
    }
};

// A complete eleven-field account answer with status 1 and balance 500.
const QString kAccount = QStringLiteral("KV1:vend:vpw:1:500:0.95:Demo:n:e@x.ru:c:t");

}  // namespace

TEST(BalanceCheck, VendorTicketsThenAccountThenInvoices) {
    Fixture f;
    f.vendorAnswers = {{"vestrel_chk_ticket.php", "17=2Готово;"},
                       {"vestrel_reg_1.07.7.php", kAccount},
                       {"vestrel_chk_invoice_1.php", "A1~2014-03-05~100.5~1~++~200;"}};
    EXPECT_EQ(f.Run().flag, kCheckDone);
    ASSERT_EQ(f.requests.size(), 3);
    // Vendor script URLs are the service base plus /program/vestrel/1.00/. The ticket request
    // carries hid, the vendor pair and the open ticket ids, as lines joined by CRLF.
    EXPECT_EQ(f.requests[0].where, "http://vendor/program/vestrel/1.00/vestrel_chk_ticket.php");
    EXPECT_EQ(f.requests[0].text, "hid=12345-67890\r\nlogin=vend\r\npasswd=vpw\r\ntickets=17;");
    EXPECT_TRUE(f.requests[1].where.endsWith("vestrel_reg_1.07.7.php"));
    // The invoice request ends with the whole account answer as its invoices= value.
    EXPECT_TRUE(f.requests[2].text.endsWith("\r\ninvoices=" + kAccount));
    EXPECT_EQ(f.s.Balance, "500");
    EXPECT_EQ(f.s.Tickets[0]->Status, 2);
    EXPECT_EQ(f.s.Invoices.size(), 1u);
    EXPECT_EQ(f.s.Acts.Count(), 0);
}

TEST(BalanceCheck, VendorFlags) {
    struct Case {
        const char* name;
        QString account, invoices;
        int flag;
        QString balance;
        int status;
        int requests;  // after the ticket request
    };
    // The requests column counts calls after the ticket one. An account answer that fails stops
    // before the invoice request, while an empty invoice answer still ends as kCheckDone.
    const Case cases[] = {
        {"no_answer", "", "", kNoAnswer, "77", 0, 1},
        {"no_marker", "KV0:x", "", kNoMarker, "77", 0, 1},
        {"short_answer", "KV1:vend:vpw:1:500", "", kError, "0", -1, 1},
        {"short_invoice", kAccount, "A1~2014-03-05;end", kError, "0", -1, 2},
        {"no_invoice_answer", kAccount, "", kCheckDone, "500", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.vendorAnswers = {{"vestrel_reg_1.07.7.php", c.account},
                           {"vestrel_chk_invoice_1.php", c.invoices}};
        EXPECT_EQ(f.Run().flag, c.flag);
        EXPECT_EQ(f.s.Balance, c.balance);
        EXPECT_EQ(f.s.Status, c.status);
        EXPECT_EQ(f.requests.size(), 1 + c.requests);
        EXPECT_EQ(f.s.Acts.Count(), 0);
    }
}

TEST(BalanceCheck, GatewayPasswordNeverGoesToTheVendor) {
    Fixture f;
    f.UseGateway(5, "gw", "gwsecret");
    // Centre 5's balance operation is "b5", and its answer "1000.5" comes back with a decimal
    // comma.
    f.gatewayAnswers = {{"b5", "1000.5"}};
    EXPECT_EQ(f.Run().flag, kCheckDone);
    ASSERT_EQ(f.requests.size(), 2);
    EXPECT_TRUE(f.requests[0].text.contains("login=vend\r\npasswd=vpw\r\n"));
    EXPECT_EQ(f.requests[1].where, "b5");
    // Only the gateway's own operation carries the gateway password, as a login=&psw= pair.
    EXPECT_EQ(f.requests[1].text, "login=gw&psw=gwsecret");
    EXPECT_EQ(f.s.Balance, "1000,5");
    EXPECT_EQ(f.s.Login, "gw");  // the gateway's account stays the session's pair
}

TEST(BalanceCheck, GatewayOutcomes) {
    struct Case {
        const char* name;
        int centre;
        QString password;
        QHash<QString, QString> answers;
        int flag;
        QString balance;
        int acts;
        QString sessionId;
    };
    // An empty gateway answer gives kNoMarker and still clears the acts. For centre 3 the "ssl"
    // answer, with its quotes removed, becomes the session ID, and 12.345 is rounded to "12,35".
    // An unreadable balance keeps that ID but ends in kError with balance "0".
    const Case cases[] = {
        // Blank password: the tickets are still refreshed, nothing else happens.
        {"blank_credentials", 1, "  ", {{"b1", "5"}}, 0, "77", 1, ""},
        {"no_answer", 1, "pw", {}, kNoMarker, "77", 0, ""},
        {"devino_session",
         3,
         "pw",
         {{"ssl", "\"s-9\""}, {"b3", "12.345"}},
         kCheckDone,
         "12,35",
         0,
         "s-9"},
        {"devino_unreadable", 3, "pw", {{"ssl", "\"s-9\""}, {"b3", "oops"}}, kError, "0", 0, "s-9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.UseGateway(c.centre, "gw", c.password);
        f.gatewayAnswers = c.answers;
        EXPECT_EQ(f.Run().flag, c.flag);
        EXPECT_EQ(f.s.Balance, c.balance);
        EXPECT_EQ(f.s.Acts.Count(), c.acts);
        EXPECT_EQ(f.s.ID, c.sessionId);
        // Whatever the gateway outcome, the first call is the vendor ticket check.
        EXPECT_TRUE(f.requests[0].where.endsWith("vestrel_chk_ticket.php"));
    }
}
