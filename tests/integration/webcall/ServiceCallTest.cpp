// The program's one service call through the real web request libraries: the answer, or the
// reason there is none, against fakes on 127.0.0.1.
#include <cstdlib>

#include "service/ServiceCall.h"
#include "tests/integration/webcall/LocalServers.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VendorPair.h"

namespace {

QString Local(int port, const char* scheme = "http") {
    return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(port);
}

service::ServiceCall ToVendor(const QString& base) {
    return service::ServiceCall::Vendor(base, service::script::kRegister,
                                        testsupport::VendorPair("demo", "demo"),
                                        QStringLiteral("login=demo"), {});
}

class ServiceCallReasons : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VESTREL_HOME", testsupport::BinFolder().toLocal8Bit());
        qputenv("VESTREL_WEBCALL_TIMEOUT_MS", "1000");
    }
    void TearDown() override {
        qunsetenv("VESTREL_HOME");
        qunsetenv("VESTREL_WEBCALL_TIMEOUT_MS");
    }
    // One recording server serves all the cases. Each case sets its reply with Answer before
    // posting.
    RecordingServer server;
};

}  // namespace

TEST_F(ServiceCallReasons, EachFailureIsToldApart) {
    // With no answer, RawServer accepts no connection, so the exchange ends only by time-out.
    RawServer silent;  // accepts nothing: the exchange never ends
    struct Case {
        const char* name;
        std::string body;  // what the recording server answers
        int status;
        service::ServiceCall call;
        service::Failure failure;
        // Set only where a value is known: the HTTP status, 200 or 500.
        long detail;  // checked when not 0
        const char* reason;
    };
    // The failures come from the refused port, the silent port, a 500 status, an empty 200 body,
    // https against plain http, a missing address, an ftp scheme and an unknown gateway operation
    // "x9". Only the first case succeeds.
    const Case cases[] = {
        {"answer", "KV1:ok", 200, ToVendor(Local(server.Port())), service::Failure::None, 200, ""},
        {"refused", "", 200, ToVendor(Local(RefusedPort())), service::Failure::Refused, 0,
         "refused"},
        {"silent", "", 200, ToVendor(Local(silent.Port())), service::Failure::TimeOut, 0,
         "time-out"},
        {"http 500", "Internal error", 500, ToVendor(Local(server.Port())),
         service::Failure::HttpStatus, 500, "HTTP 500"},
        {"empty", "", 200, ToVendor(Local(server.Port())), service::Failure::EmptyAnswer, 0,
         "empty answer"},
        {"tls on plain", "KV1:ok", 200, ToVendor(Local(server.Port(), "https")),
         service::Failure::Tls, 0, "TLS"},
        {"no address", "", 200, service::ServiceCall(), service::Failure::BadUrl, 0, "bad address"},
        {"ftp", "", 200, ToVendor(Local(server.Port(), "ftp")), service::Failure::BadUrl, 0,
         "bad address"},
        {"unknown operation", "", 200,
         service::ServiceCall::Gateway({5, "u", "p"}, QStringLiteral("x9"), QStringLiteral("a=1"),
                                       {}),
         service::Failure::BadUrl, 0, "bad address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Answer(c.body, "text/plain; charset=utf-8", c.status);
        const service::Answer a = service::PostCall(c.call);
        EXPECT_EQ(a.failure, c.failure) << a.Reason().toStdString();
        EXPECT_EQ(a.Reason(), QString::fromLatin1(c.reason));
        if (c.detail) {
            EXPECT_EQ(a.detail, c.detail);
        }
        // The answer text is the server body only when the call is Ok. Every failure leaves it
        // empty.
        EXPECT_EQ(a.text, a.Ok() ? QString::fromStdString(c.body) : QString());
    }
}

TEST_F(ServiceCallReasons, AMissingLibraryIsToldAndTheCallCarriesTheVendorPair) {
    const service::ServiceCall call = ToVendor(Local(server.Port()));
    // A vendor call carries centre 0 and the pair's login. Its target is the base plus the
    // register script path.
    EXPECT_EQ(call.Account().centre, 0);
    EXPECT_EQ(call.Account().login, "demo");
    EXPECT_EQ(call.Target(), Local(server.Port()) + "/program/vestrel/1.00/vestrel_reg_1.07.7.php");
    // With the home pointing nowhere, PostCall reports NoLibrary before any request is made, so
    // the server count stays 0. TearDown unsets the variable afterwards.
    qputenv("VESTREL_HOME", "/nonexistent-vestrel-home");
    const service::Answer a = service::PostCall(call);
    EXPECT_EQ(a.failure, service::Failure::NoLibrary);
    EXPECT_EQ(server.Count(), 0);
}
