// Which account goes where, read off the wire: a logging proxy in front of the in-process
// sandbox carries every request, and with each SMS centre active in turn the program's vendor
// requests (send, status poll, scheduled check and delete, balance with its tickets, account
// and invoices, report download, credentials check and change, version check) are made as the
// pages make them. None of the vendor's scripts ever sees a gateway's login or password; the
// gateways get theirs.
#include "account/AccountAnswers.h"
#include "account/BalanceCheck.h"
#include "messaging/ScheduledDelete.h"
#include "messaging/Send.h"
#include "messaging/StatusPoll.h"
#include "messaging/VendorRequests.h"
#include "messaging/gateways/ActiveGateway.h"
#include "messaging/webcall/WebRequest.h"
#include "model/TSession.h"
#include "sandbox/Gateways.h"
#include "tests/integration/proxy/LoggingProxy.h"
#include "tests/support/InProcessSandbox.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

namespace {

// The vendor account of the sandbox that is not the gateways' demo account.
const QString kVendorLogin = QStringLiteral("defualt");
const QString kVendorPassword = QStringLiteral("907153");

class CentreCredentials : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sandbox_ = new testsupport::InProcessSandbox;
        ASSERT_TRUE(sandbox_->Start());
        sandbox::UseGatewayLookalikes(sandbox_->BaseUrl());
        proxy_ = new LoggingProxy;
    }
    static void TearDownTestSuite() {
        delete proxy_;
        delete sandbox_;
        proxy_ = nullptr;
        sandbox_ = nullptr;
    }

    // The session as the window leaves it with centre `active` chosen: every centre holds its
    // own account, the session's pair is the active centre's, the proxy is the logging one.
    static void Prepare(TSession& s, int active) {
        s.LoadSMSCs();
        for (const auto& c : s.SMSCs) {
            const bool vendor = c->ID == 0;
            c->Login = vendor ? kVendorLogin : sandbox::kDemoGatewayLogin;
            c->Paswd = vendor ? kVendorPassword : sandbox::kDemoGatewayPassword;
        }
        s.ActiveSMSC = s.SMSCs[static_cast<std::size_t>(s.IndexOfSMSc(active))].get();
        s.Login = s.ActiveSMSC->Login;
        s.Pswd = s.ActiveSMSC->Paswd;
        s.Proxy_Server = QStringLiteral("127.0.0.1");
        s.Proxy_Port = QString::number(proxy_->Port());
        auto ticket = std::make_unique<TTicket>();
        ticket->ID = QStringLiteral("17");
        s.Tickets.push_back(std::move(ticket));
    }

    // Every request the pages make, as they make them.
    static void RunEverything(TSession& s) {
        const QString base = sandbox_->BaseUrl();
        const TDateTime now = datetime::Now();

        // A mailing sent now, then under a condition that schedules it for tomorrow.
        TMailing m;
        m.Name = QStringLiteral("Акция");
        m.Text = QStringLiteral("Hello %I");
        m.Sign = QStringLiteral("Shop");
        m.Contacts = {testsupport::Contact("+79001112233", {.FName = "Анна"}),
                      testsupport::Contact("+79004445566", {.FName = "Олег"})};
        for (bool conditions : {false, true}) {
            m.Filters.Clear();
            if (conditions)
                m.Filters.Add(QStringLiteral("ds=") + datetime::DateToText(now + 1) +
                              QStringLiteral(" 10:00:00"));
            messaging::SendJob job =
                messaging::TakeSendJob(s, m, conditions, m.Sign, QStringLiteral("0"));
            job.post = &service::PostCall;
            job.serviceBase = base;
            job.gateway = gateways::ActiveSendHook(s);
            messaging::ApplySendOutcome(s, nullptr, messaging::RunSend(job));
        }

        // Records of the active centre the reports poll: one sent, one scheduled and due.
        const int centre = s.ActiveSMSC->ID;
        auto sent = std::make_unique<TSMessage>();
        sent->Date = now;
        sent->SMSC = centre;
        sent->Contacts.Add(QStringLiteral("79001112233=2abc"));
        s.SMessages.push_back(std::move(sent));
        auto scheduled = std::make_unique<TSMessage>();
        scheduled->Date = now - 1;
        scheduled->Status = 1;
        scheduled->SMSC = centre;
        scheduled->Contacts.Add(QStringLiteral("79001112233=5100001"));
        s.SMessages.push_back(std::move(scheduled));

        // "Сформировать отчет по рассылкам" without the server, and the scheduled page.
        for (bool scheduledPage : {false, true}) {
            const TDateTime today = datetime::Date();
            messaging::PollJob job = messaging::TakePollJob(s, today, today, now);
            if (scheduledPage) job.pending.clear();
            job.post = &service::PostCall;
            job.serviceBase = base;
            job.gateway = gateways::ActiveStatusHook(s);
            messaging::ApplyPollOutcome(s, messaging::RunPoll(job));
        }

        // "Удалить" on the scheduled page.
        messaging::DeleteJob del = messaging::TakeDeleteJob(
            s, {QStringLiteral("5100001=") + QString::number(s.SMessages.size() - 1)});
        del.post = &service::PostCall;
        del.serviceBase = base;
        messaging::RunDelete(del);

        // The balance refresh: tickets, then the account and invoices or the gateway's balance.
        account::BalanceJob balance = account::TakeBalanceJob(s, GetInstallationId());
        balance.post = &service::PostCall;
        balance.serviceBase = base;
        account::RunBalanceCheck(balance, now);

        const QString proxy = s.GetProxyAsString();
        auto ask = [&](const char16_t* script, const QString& request) {
            webrequest::SendRequest(service::ScriptUrl(base, QString::fromUtf16(script)), request,
                                    proxy);
        };
        const service::VendorCredentials vendor = service::VendorCredentials::Of(s);
        const TDateTime today = datetime::Date();
        ask(service::script::kPeriodMessages,
            messaging::BuildMessageListRequest(vendor, {today, today}));
        // "Сменить пользователя" asks the vendor only while the vendor's fields are shown.
        if (const auto proposed =
                service::VendorCredentials::Proposed(s, kVendorLogin, kVendorPassword))
            ask(service::script::kCheckClient, account::BuildCheckClientRequest(*proposed));
        ask(service::script::kChangeCredentials,
            account::BuildChangeCredentialsRequest(GetInstallationId(), vendor, kVendorLogin,
                                                   kVendorPassword));
        ask(service::script::kLastVersion, account::BuildLastVersionRequest(vendor, s.Ver));
    }

    static inline testsupport::InProcessSandbox* sandbox_ = nullptr;
    static inline LoggingProxy* proxy_ = nullptr;
};

QString Script(const LoggingProxy::Seen& r) { return r.url.section(u'/', -1).section(u'?', 0, 0); }
bool ToVendor(const LoggingProxy::Seen& r) { return r.url.contains(u"/program/vestrel/"); }

}  // namespace

TEST_F(CentreCredentials, VendorScriptsNeverSeeAGatewaysPair) {
    for (int active : {0, 1, 3, 5}) {
        SCOPED_TRACE(active);
        TSession s;
        Prepare(s, active);
        proxy_->Clear();
        RunEverything(s);

        QSet<QString> scripts;
        int gatewayRequests = 0;
        for (const LoggingProxy::Seen& r : proxy_->Requests()) {
            if (!ToVendor(r)) {
                ++gatewayRequests;
                continue;
            }
            scripts << Script(r);
            // Every vendor script that names an account names the vendor's.
            SCOPED_TRACE(Script(r).toStdString());
            if (r.params.contains("login")) {
                EXPECT_EQ(r.params["login"], kVendorLogin);
            }
            if (r.params.contains("passwd")) {
                EXPECT_EQ(r.params["passwd"], kVendorPassword);
            }
        }
        if (active == 0) {
            const QSet<QString> all{
                "vestrel_send_sms_1.07.8.php",      "vestrel_chk_msg_statuses_1075.php",
                "vestrel_chk_sch_msg_statuses.php", "vestrel_del_schm.php",
                "vestrel_chk_ticket.php",           "vestrel_reg_1.07.7.php",
                "vestrel_chk_invoice_1.php",        "vestrel_get_msg_srv_1.php",
                "vestrel_chk_client.php",           "vestrel_add_new_lap.php",
                "vestrel_get_last_version.php"};
            EXPECT_EQ(scripts, all);
            EXPECT_EQ(gatewayRequests, 0);
        } else {
            // The gateway was asked (send, statuses, balance) through the same proxy.
            EXPECT_GT(gatewayRequests, 0);
            EXPECT_TRUE(scripts.contains("vestrel_chk_ticket.php"));
        }
    }
}
