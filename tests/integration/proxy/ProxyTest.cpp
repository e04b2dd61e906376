// The proxy of the settings carries the program's requests: tinyproxy with basic
// authentication on a free loopback port in front of the in-process sandbox service; the
// vendor's credentials check and account check and a gateway's balance go through it with the
// right proxy password, and end as a failed connection with a wrong one.
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>

#include "account/AccountAnswers.h"
#include "account/BalanceCheck.h"
#include "messaging/VendorRequests.h"
#include "messaging/gateways/Gateway.h"
#include "messaging/webcall/WebRequest.h"
#include "model/TSession.h"
#include "sandbox/Service.h"
#include "tests/support/SpawnedProcess.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VendorPair.h"

namespace {

int FreePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

class ThroughProxy : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qputenv("VESTREL_HOME", testsupport::BinFolder().toLocal8Bit());
        const QString tinyproxy = QStandardPaths::findExecutable(
            QStringLiteral("tinyproxy"), {"/usr/bin", "/usr/sbin", "/usr/local/bin"});
        if (tinyproxy.isEmpty()) return;
        service_ = new sandbox::Service;
        if (!service_->Start({})) return;
        service::SetServiceBaseUrl(service_->BaseUrl());
        setenv("VESTREL_SMSC_URL", (service_->BaseUrl() + "/smsc/sys").toUtf8(), 1);

        dir_ = new QTemporaryDir;
        port_ = FreePort();
        QFile conf(dir_->filePath("tinyproxy.conf"));
        if (!conf.open(QIODevice::WriteOnly)) return;
        conf.write(QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 10\nMaxClients 20\n"
                                  "Allow 127.0.0.1\nBasicAuth vestrel s3cret\n")
                       .arg(port_)
                       .toUtf8());
        conf.close();
        // Spawned, not forked: the in-process service runs threads already.
        proxy_ = new testsupport::SpawnedProcess;
        if (!proxy_->Start(tinyproxy, {"-d", "-c", conf.fileName()})) return;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
            if (probe.waitForConnected(200)) {
                ready_ = true;
                break;
            }
            QThread::msleep(50);
        }
    }
    static void TearDownTestSuite() {
        unsetenv("VESTREL_SMSC_URL");
        service::SetServiceBaseUrl({});
        delete proxy_;
        delete dir_;
        delete service_;
        proxy_ = nullptr;
        dir_ = nullptr;
        service_ = nullptr;
        qunsetenv("VESTREL_HOME");
    }
    void SetUp() override {
        if (!ready_) GTEST_SKIP() << "tinyproxy is not installed or did not start";
    }

    // A session of the demo accounts whose proxy settings name the test's proxy.
    static void UseProxy(TSession& s, const QString& password) {
        s.Proxy_Server = "127.0.0.1";
        s.Proxy_Port = QString::number(port_);
        s.Proxy_User = "vestrel";
        s.Proxy_Pass = password;
    }

    static inline sandbox::Service* service_ = nullptr;
    static inline QTemporaryDir* dir_ = nullptr;
    static inline testsupport::SpawnedProcess* proxy_ = nullptr;
    static inline int port_ = 0;
    static inline bool ready_ = false;
};

QString CheckClient(const TSession& s) {
    return webrequest::SendRequest(
        service::ScriptUrl(service::ServiceBaseUrl(),
                           QString::fromUtf16(service::script::kCheckClient)),
        account::BuildCheckClientRequest(testsupport::VendorPair("demo", "demo")),
        s.GetProxyAsString());
}

int BalanceFlag(TSession& s) {
    account::BalanceJob job = account::TakeBalanceJob(s, "12345-67890");
    job.post = &service::PostCall;
    job.serviceBase = service::ServiceBaseUrl();
    return account::RunBalanceCheck(job, 0).flag;
}

}  // namespace

TEST_F(ThroughProxy, RequestsPassWithTheRightPasswordAndFailWithAWrongOne) {
    struct Case {
        const char* password;
        bool passes;
    };
    for (const Case c : {Case{"s3cret", true}, Case{"wrong", false}}) {
        SCOPED_TRACE(c.password);
        TSession s;
        s.LoadSMSCs();
        s.ActiveSMSC = s.SMSCs.front().get();
        s.Login = s.ActiveSMSC->Login = "demo";
        s.Pswd = s.ActiveSMSC->Paswd = "demo";
        TSMSCenter* smsc = s.SMSCs[static_cast<std::size_t>(s.IndexOfSMSc(5))].get();
        smsc->Login = smsc->Paswd = "demo";
        UseProxy(s, c.password);

        QElapsedTimer t;
        t.start();
        EXPECT_EQ(CheckClient(s), c.passes ? QString("1") : QString());
        // The vendor's account check: done, or no answer at all.
        EXPECT_EQ(BalanceFlag(s), c.passes ? account::kCheckDone : account::kNoAnswer);
        // A gateway's balance: done, or no answer from the gateway.
        s.ActiveSMSC = smsc;
        s.Login = s.Pswd = "demo";
        EXPECT_EQ(BalanceFlag(s), c.passes ? account::kCheckDone : account::kNoMarker);
        EXPECT_LT(t.elapsed(), 5000);  // a refused proxy fails at once, never hangs
    }
}

TEST_F(ThroughProxy, NoProxyGoesStraightToTheService) {
    TSession s;
    EXPECT_EQ(CheckClient(s), QString("1"));
}
