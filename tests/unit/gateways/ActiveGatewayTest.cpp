// The hooks taken from the session's active centre: none for the vendor service; for a
// gateway, its code with the session's account and proxy on every request.
#include "messaging/gateways/ActiveGateway.h"
#include "messaging/gateways/GatewayProtocol.h"
#include "model/TMailing.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

using namespace gateways;

namespace {

// One recorded transport call: the target code, the request text and the proxy text that the hook
// passed on.
struct Asked {
    QString code;
    QString request;
    QString proxy;
};

// The returned transport appends each call to the caller's list and answers with a default Answer.
// The list is captured by reference, so it must live as long as the hooks built from it; here both
// live in the same loop pass.
service::Post Recording(QList<Asked>& asked) {
    return [&asked](const service::ServiceCall& call) {
        asked.append({call.Target(), call.Request(), call.Proxy()});
        return service::Answer();
    };
}

}  // namespace

TEST(ActiveGateway, HooksCarryTheActiveCentresAccountAndProxy) {
    struct Case {
        int centre;
        const char* sendCode;  // empty: no hooks
        const char* statusCode;
    };
    // Centre 0 expects no account and empty hooks. Each gateway expects its own send and status
    // codes; for example kSmsc expects "s5" and "u5".
    const Case cases[] = {
        {0, "", ""}, {kSmsAssistent, "s1", "u1"}, {kSmsc, "s5", "u5"}, {kDevino, "s3", "u3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre);
        TSession s;
        s.LoadSMSCs();
        // The index from IndexOfSMSc is cast and used without a check, so every centre id listed
        // must be among the loaded centres.
        s.ActiveSMSC = s.SMSCs[static_cast<std::size_t>(s.IndexOfSMSc(c.centre))].get();
        s.Login = "gwuser";
        s.Pswd = "gwpass";
        s.ID = "sess-7";  // Devino's session: no new one is asked for
        s.Proxy_Server = "10.0.0.1";
        s.Proxy_Port = "3128";
        s.Proxy_User = "pu";
        s.Proxy_Pass = "pp";
        QList<Asked> asked;
        const messaging::GatewaySend send = ActiveSendHook(s, Recording(asked));
        const messaging::GatewayUpdate poll = ActiveStatusHook(s, Recording(asked));
        EXPECT_EQ(ActiveGatewayAccount(s).has_value(), c.centre != 0);
        if (c.centre == 0) {
            EXPECT_FALSE(send);
            EXPECT_FALSE(poll);
            continue;
        }
        ASSERT_TRUE(send && poll);
        TMailing m;
        send("Привет", "", 0, m, {testsupport::Contact("+79001112233")});
        poll("79001112233=555;");
        // One contact and one "phone=id;" item give exactly one send and one status call. A
        // session request would make the count three.
        ASSERT_EQ(asked.size(), 2);
        EXPECT_EQ(asked[0].code, c.sendCode);
        EXPECT_EQ(asked[1].code, c.statusCode);
        // The proxy text joins server, port, user and password with CRLF, in that order.
        for (const Asked& a : asked) EXPECT_EQ(a.proxy, "10.0.0.1\r\n3128\r\npu\r\npp");
        // Devino's send carries the held session id; the other gateways carry the login and
        // password instead.
        if (c.centre == kDevino)
            EXPECT_TRUE(asked[0].request.contains("sessionId=sess-7"));
        else
            EXPECT_TRUE(asked[0].request.contains("gwuser") && asked[0].request.contains("gwpass"))
                << asked[0].request.toStdString();
    }
}
