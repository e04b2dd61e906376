// The worker-side gateway calls over a fake transport that records what it was asked.
#include <QList>

#include "messaging/gateways/Gateway.h"
#include "messaging/gateways/GatewayProtocol.h"
#include "model/TMailing.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

using namespace gateways;

namespace {

// One recorded call. The fake keeps these in call order, so tests index them to check a particular
// request.
struct Call {
    QString code;  // operation code, or the URL for SendRequestSSL
    QString request;
    QString proxy;
};

// Answers by operation code from a queue per code ("" when the queue is empty).
struct FakeGateway {
    // Every call in the order it was made, session requests included.
    QList<Call> calls;
    // Queues keyed by operation code. Every call routed over SecureUrl shares the "ssl" queue,
    // whatever its URL.
    QHash<QString, QStringList> answers;
    service::Post transport() {
        return [this](const service::ServiceCall& call) {
            calls.append({call.Target(), call.Request(), call.Proxy()});
            // operator[] creates an empty queue for a key with no answers, so such a call gets an
            // empty text rather than failing.
            QStringList& queue =
                answers[call.Via() == service::Route::SecureUrl ? QStringLiteral("ssl")
                                                                : call.Target()];
            return service::Answer::Text(queue.isEmpty() ? QString() : queue.takeFirst());
        };
    }
};

// The proxy text has a server and port but an empty user and password. sessionId defaults to
// empty, so Devino tests can see whether a session is fetched.
GatewayAccount Account(int centre, const QString& sessionId = {}) {
    return GatewayAccount{centre, "user", "secret", sessionId, "proxy\r\n3128\r\n\r\n"};
}

}  // namespace

TEST(GatewayCalls, SendOneRequestPerMessageEmptyAnswerIsZero) {
    FakeGateway g;
    // The second answer is empty, so the second phone is recorded as "0".
    g.answers["s1"] = {"1001", ""};
    const GatewaySendResult r =
        GatewaySend(Account(kSmsAssistent), "Shop",
                    {{"79001112233", "Hi Ann"}, {"79004445566", "Hi Bob"}}, g.transport());
    // Each message is sent with its own request, and Cnt counts them.
    EXPECT_EQ(r.Cnt, 2);
    EXPECT_EQ(r.lines, (QStringList{"79001112233=1001", "79004445566=0"}));
    ASSERT_EQ(g.calls.size(), 2);
    EXPECT_TRUE(g.calls[1].request.contains("recipient=79004445566\r\nmessage=Hi Bob\r\n"));
    EXPECT_EQ(g.calls[0].proxy, "proxy\r\n3128\r\n\r\n");
    // An empty message list gives Cnt -2 without any answer being needed.
    EXPECT_EQ(GatewaySend(Account(kSmsc), "S", {}, g.transport()).Cnt, -2);
}

TEST(GatewayCalls, DevinoAsksForItsSessionOnceWhenItHasNone) {
    FakeGateway g;
    // The session answer arrives quoted and is read as sess-1. Devino's send answers are JSON
    // arrays, joined with commas: ["7","8"] becomes "7,8".
    g.answers["ssl"] = {"\"sess-1\""};
    g.answers["s3"] = {R"(["123456"])", R"(["7","8"])"};
    const GatewaySendResult r =
        GatewaySend(Account(kDevino), "Shop", {{"79001", "a"}, {"79002", "b"}}, g.transport());
    EXPECT_EQ(r.sessionId, "sess-1");
    EXPECT_EQ(r.lines, (QStringList{"79001=123456", "79002=7,8"}));
    // One session request, then one send per message: the session is fetched once and reused for
    // both sends.
    ASSERT_EQ(g.calls.size(), 3);
    EXPECT_TRUE(g.calls[0].code.endsWith("/User/SessionId"));
    EXPECT_EQ(g.calls[0].request, "login=user\r\npassword=secret");
    EXPECT_TRUE(g.calls[2].request.startsWith("sessionId=sess-1\r\n"));

    FakeGateway known;  // a session already held is used as it is
    known.answers["u3"] = {"State:0"};
    const GatewayStatusResult s =
        GatewayStatuses(Account(kDevino, "held"), "79001=7,8;", known.transport());
    ASSERT_EQ(known.calls.size(), 1);
    EXPECT_EQ(known.calls[0].request, "sessionId=held&messageId=7");
    EXPECT_EQ(s.statuses.value("7,8"), "1");
}

TEST(GatewayCalls, StatusesAnsweredItemsOnly) {
    FakeGateway g;
    // There are three answers for the three items that have a value. "1,..." maps to "1", the
    // empty answer gives no status, and "20" maps to "0".
    g.answers["u5"] = {"1,1394000000,0", "", "20"};
    const GatewayStatusResult r =
        GatewayStatuses(Account(kSmsc), "79001=11;79002=;79003=12; 79004=13;", g.transport());
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(g.calls.size(), 3);  // the item without a value is not asked
    EXPECT_EQ(g.calls[0].request, "login=user&psw=secret&phone=79001&id=11&fmt=1");
    EXPECT_EQ(r.statuses.size(), 2);
    EXPECT_EQ(r.statuses.value("11"), "1");
    EXPECT_FALSE(r.statuses.contains("12"));  // no answer: the stored value stays
    EXPECT_EQ(r.statuses.value("13"), "0");

    // A refused login answers every item with an error code: nothing is a status, the poll
    // fails and every stored value stays.
    FakeGateway refused;
    // "-1" is an error code for both items, so neither gets a status.
    refused.answers["u1"] = {"-1", "-1"};
    const GatewayStatusResult none =
        GatewayStatuses(Account(kSmsAssistent), "79001=11;79002=12;", refused.transport());
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(none.statuses.isEmpty());

    FakeGateway down;
    // With nothing queued, one item gets no answer and the poll fails. An empty list asks nothing
    // and succeeds.
    EXPECT_FALSE(GatewayStatuses(Account(kSmsAssistent), "79001=11;", down.transport()).ok);
    EXPECT_TRUE(GatewayStatuses(Account(kSmsAssistent), "", down.transport()).ok);
}

TEST(GatewayCalls, Balance) {
    struct Case {
        const char* name;
        GatewayAccount account;
        QStringList answers;
        int outcome;
        QString balance;
        int calls;
    };
    // Outcome 1 is a read balance with its dot turned into a comma; "500.456" rounds to "500,46".
    // Outcome -3 is a refusal or no answer, and 0 is a blank password with nothing asked. The
    // balance reads "--" whenever none is read. Devino fetches a fresh session even when it holds
    // one, hence its two calls.
    const Case cases[] = {
        {"assistent", Account(kSmsAssistent), {"12.5"}, 1, "12,5", 1},
        {"smsc_refusal", Account(kSmsc), {"ERROR = 2 (authorise error)"}, -3, "--", 1},
        {"assistent_refusal", Account(kSmsAssistent), {"-1"}, -3, "--", 1},
        {"no_answer", Account(kSmsc), {}, -3, "--", 1},
        {"blank_password", GatewayAccount{kSmsc, "user", " ", {}, {}}, {"1"}, 0, "--", 0},
        {"devino_session_then_balance", Account(kDevino, "old"), {"500.456"}, 1, "500,46", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGateway g;
        // Every case queues a session answer, but only the Devino case asks for one.
        g.answers["ssl"] = {"\"fresh\""};
        g.answers[BalanceCode(c.account.centreId)] = c.answers;
        const GatewayBalanceResult r = GatewayBalance(c.account, g.transport());
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.balance, c.balance);
        EXPECT_EQ(g.calls.size(), c.calls);
        if (c.account.centreId == kDevino) {
            EXPECT_EQ(g.calls.last().request, "sessionId=fresh");
        }
    }
}

TEST(GatewayCalls, SendHookResolvesInsertsAndSkipsTheBlacklisted) {
    using testsupport::Contact;
    FakeGateway g;
    // There are two answers because only two contacts are actually sent to.
    g.answers["s5"] = {"501,1", "502,1"};
    TMailing m;
    m.Sign = "Shop";
    // Status1 = 1 marks a blacklisted contact, which is skipped, and the contact without a phone
    // is skipped too. Phones are sent without their "+".
    const ContactList group = {Contact("+79001112233", {.FName = "Анна"}),
                               Contact("+79004445566", {.FName = "Олег", .Status1 = 1}),
                               Contact("", {.FName = "Без номера"}),
                               Contact("+79261234590", {.FName = "Иван"})};
    const messaging::GatewayPart part =
        MakeSendHook(Account(kSmsc), g.transport())("Привет, %I!", "", 0, m, group);
    EXPECT_TRUE(part.ok);
    EXPECT_EQ(part.lines, (QStringList{"79001112233=501,1", "79261234590=502,1"}));
    // Each sent message records its placeholder and the value put in, for example "%I~~Анна;;".
    EXPECT_EQ(part.textInserts, (QStringList{"%I~~Анна;;", "%I~~Иван;;"}));
    ASSERT_EQ(g.calls.size(), 2);
    EXPECT_TRUE(g.calls[0].request.contains("mes=Привет, Анна!\r\n"));

    FakeGateway none;  // nobody left to send to: the send fails
    // The only contact is blacklisted, so nothing is sent and ok is false.
    EXPECT_FALSE(MakeSendHook(Account(kSmsc), none.transport())("x", "", 0, m, {group[1]}).ok);
}
