/*
 * Checks that RouteFor maps a two-character code to a gateway URL, and that environment variables
 * replace a gateway's base. The letter picks send, status or balance and the digit picks the
 * gateway. ScopedEnv sets a variable for a single test.
 */
#include "messaging/webcall/GatewayRoutes.h"

#include <cstdlib>

#include "tests/support/TestSupport.h"

namespace {

// Sets an environment variable for one test and restores the absence afterwards.
class ScopedEnv {
public:
    // setenv overwrites any existing value, and the destructor unsets the variable rather than
    // restoring it, so a value set before the test is lost. name_ keeps only the pointer, so the
    // string must outlive the object, as a literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
    ~ScopedEnv() { unsetenv(name_); }

private:
    const char* name_;
};

}  // namespace

struct RouteCase {
    const char16_t* code;
    const char* url;
};

class PublicRoutes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(PublicRoutes, CodePicksGatewayAndOperation) {
    const auto route = webcall::RouteFor(GetParam().code);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->url, GetParam().url);
}

// Nine cases: the letters s, u and b, each with the digits 1, 3 and 5.
INSTANTIATE_TEST_SUITE_P(
    AllNine, PublicRoutes,
    ::testing::Values(RouteCase{u"s1", "https://userarea.sms-assistent.by/api/v1/send_sms/plain"},
                      RouteCase{u"u1", "https://userarea.sms-assistent.by/api/v1/statuses/plain"},
                      RouteCase{u"b1", "https://userarea.sms-assistent.by/api/v1/credits/plain"},
                      RouteCase{u"s3", "https://integrationapi.net/rest/Sms/Send"},
                      RouteCase{u"u3", "https://integrationapi.net/rest/Sms/State"},
                      RouteCase{u"b3", "https://integrationapi.net/rest/User/Balance"},
                      RouteCase{u"s5", "https://smsc.ru/sys/send.php"},
                      RouteCase{u"u5", "https://smsc.ru/sys/status.php"},
                      RouteCase{u"b5", "https://smsc.ru/sys/balance.php"}));

TEST(Routes, UnknownCodesHaveNone) {
    // There is no route for an empty code, a lone letter, an unlisted digit, an unknown letter, an
    // extra character or an uppercase letter.
    for (const char16_t* code : {u"", u"s", u"s2", u"x1", u"s11", u"S1"})
        EXPECT_FALSE(webcall::RouteFor(code)) << std::string(code, code + 0);
}

TEST(Routes, EnvironmentReplacesTheBase) {
    ScopedEnv smsc("VESTREL_SMSC_URL", "http://127.0.0.1:9/smsc/");
    ScopedEnv devino("VESTREL_DEVINO_URL", "http://127.0.0.1:9/devino");
    // The path after the base is kept, and a base ending in '/' still gives a single slash before
    // "status.php".
    EXPECT_EQ(webcall::RouteFor(u"u5")->url, "http://127.0.0.1:9/smsc/status.php");
    EXPECT_EQ(webcall::ResolveSecureUrl("https://integrationapi.net/rest/User/SessionId"),
              "http://127.0.0.1:9/devino/User/SessionId");
    // A URL under no replaced base comes back unchanged. b1's variable is not set, so its route
    // keeps the built-in base.
    EXPECT_EQ(webcall::ResolveSecureUrl("https://example.org/x"), "https://example.org/x");
    EXPECT_EQ(webcall::RouteFor(u"b1")->url,
              "https://userarea.sms-assistent.by/api/v1/credits/plain");
}
