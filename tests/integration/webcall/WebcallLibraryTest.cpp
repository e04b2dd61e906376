// webcall.dll and webcallx.dll called from outside the program: loaded with dlopen and called
// through the wide-string ABI, against HTTP fakes on 127.0.0.1.
#include <dlfcn.h>

#include <chrono>
#include <cstdlib>

#include "libs/common/WideString.h"
#include "tests/integration/webcall/LocalServers.h"
#include "tests/support/TestSupport.h"

namespace {

using Export = void (*)(char16_t**, const char16_t*, const char16_t*, const char16_t*);

// Builds the path from the build's binary folder plus "/Dll/" and the library name. RTLD_NOW
// resolves every symbol at load, so a library with unresolved imports fails here. The result is
// null when the library does not open or lacks the export, which is why tests check the pointers
// before calling.
Export Load(const char* library, const char* name) {
    const QByteArray path = (testsupport::BinFolder() + "/Dll/" + library).toLocal8Bit();
    void* lib = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    return lib ? reinterpret_cast<Export>(dlsym(lib, name)) : nullptr;
}

// One call with caller-allocated arguments; the result slot starts with a string of our own,
// which the library must free and replace.
std::u16string Call(Export fn, std::u16string_view a, std::u16string_view b,
                    std::u16string_view c) {
    char16_t* wa = wide::Alloc(a);
    char16_t* wb = wide::Alloc(b);
    char16_t* wc = wide::Alloc(c);
    // Seeding the slot with a non-empty string lets the test see whether the library really
    // replaced it: a returned "previous" would show it did not.
    char16_t* result = wide::Alloc(u"previous");
    fn(&result, wa, wb, wc);
    // The answer is copied out before the buffer is freed. The next check then expects the
    // terminator exactly at the length the view reports.
    std::u16string answer(wide::View(result));
    EXPECT_NE(result, nullptr);
    EXPECT_EQ(result[answer.size()], u'\0');
    // After the call the slot holds the library's string, and it is released through the same
    // wide::Free as the three arguments.
    wide::Free(result);
    wide::Free(wa);
    wide::Free(wb);
    wide::Free(wc);
    return answer;
}

// Converts the std::string URLs and numbers built below into the UTF-16 form the exports take.
std::u16string U16(const std::string& s) { return wide::FromUtf8(s); }

// Sets a variable for one scope, overwriting any existing value. It unsets it afterwards rather
// than restoring it, and keeps only the pointer, so the name must outlive the object; string
// literals do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { unsetenv(name_); }

private:
    const char* name_;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each test loads the three exports afresh and gets its own RecordingServer. Only the first test
// asserts that the loads succeeded.
class WebcallLibrary : public ::testing::Test {
protected:
    Export sendRequest = Load("webcall.dll", "SendRequest");
    Export sendRequestA = Load("webcallx.dll", "SendRequestA");
    Export sendRequestSsl = Load("webcallx.dll", "SendRequestSSL");
    RecordingServer server;
};

}  // namespace

// The request text is split into fields only at CRLF, and each field only at its first '='. So
// "p&status=1" stays one value, percent signs, '+', backquotes and Cyrillic survive form encoding,
// and an empty value is still sent. An empty third argument means no proxy.
TEST_F(WebcallLibrary, PostsExactlyTheParametersOfTheRequestText) {
    ASSERT_TRUE(sendRequest && sendRequestA && sendRequestSsl);
    server.Answer("1;Готово", "text/plain; charset=utf-8");
    const std::u16string answer =
        Call(sendRequest, U16(server.Url("/program/vestrel/1.00/vestrel_send_sms_1.07.8.php")),
             u"login=demo\r\npasswd=p&status=1\r\ntxt=Скидка 50% + `бонус`=да\r\nto=79001234567;"
             u"79001234568;\r\nempty=",
             u"");
    EXPECT_EQ(answer, u"1;Готово");
    const auto seen = server.Last();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/program/vestrel/1.00/vestrel_send_sms_1.07.8.php");
    // The check is a prefix match, so a charset suffix on the content type is allowed.
    EXPECT_EQ(seen.contentType.rfind("application/x-www-form-urlencoded", 0), 0u);
    const QHash<QString, QString> expected{{"login", "demo"},
                                           {"passwd", "p&status=1"},
                                           {"txt", "Скидка 50% + `бонус`=да"},
                                           {"to", "79001234567;79001234568;"},
                                           {"empty", ""}};
    EXPECT_EQ(seen.params, expected);
}

TEST_F(WebcallLibrary, DecodesTheCharsetTheAnswerNames) {
    // The body bytes are in windows-1251, and only the header names that charset. The library must
    // decode by the declared charset to get the expected text.
    server.Answer("\xCE\xF8\xE8\xE1\xEA\xE0: \xED\xE5\xF2 \xE4\xE5\xED\xE5\xE3",
                  "text/plain; charset=windows-1251");
    EXPECT_EQ(Call(sendRequest, U16(server.Url("/a")), u"a=1", u""), u"Ошибка: нет денег");
}

// Every failure gives an empty string: an HTTP error status, a closed port, an unparsable or empty
// URL, a non-HTTP scheme and an unreachable proxy. The closed port must fail within 2 s.
TEST_F(WebcallLibrary, FailuresGiveTheEmptyAnswerQuickly) {
    server.Answer("Internal error", "text/plain", 500);
    EXPECT_EQ(Call(sendRequest, U16(server.Url("/a")), u"a=1", u""), u"");

    auto start = std::chrono::steady_clock::now();
    const std::string refused = "http://127.0.0.1:" + std::to_string(RefusedPort()) + "/x";
    EXPECT_EQ(Call(sendRequest, U16(refused), u"a=1", u""), u"");
    EXPECT_LT(SecondsSince(start), 2.0);

    EXPECT_EQ(Call(sendRequest, u"not a url", u"a=1", u""), u"");
    EXPECT_EQ(Call(sendRequest, u"", u"", u""), u"");
    EXPECT_EQ(Call(sendRequest, u"ftp://127.0.0.1/x", u"a=1", u""), u"");
    // A proxy that is not there fails the request; it is never bypassed.
    const std::u16string deadProxy = u"127.0.0.1\r\n" + U16(std::to_string(RefusedPort()));
    // The proxy text is host and port on CRLF-separated lines, optionally followed by a user and a
    // password.
    EXPECT_EQ(Call(sendRequest, U16(server.Url("/a")), u"a=1", deadProxy), u"");
}

TEST_F(WebcallLibrary, ServerThatNeverAnswersTimesOut) {
    // The whole-request limit is 60 s in use; the test shortens it through the environment.
    ScopedEnv total("VESTREL_WEBCALL_TIMEOUT_MS", "1500");
    RawServer silent;
    const auto start = std::chrono::steady_clock::now();
    // The silent server accepts the connection but never answers, so the call can end only by the
    // 1.5 s limit from the environment. That is why it must take more than 1 s and less than 5 s.
    EXPECT_EQ(Call(sendRequest, U16("http://127.0.0.1:" + std::to_string(silent.Port()) + "/x"),
                   u"a=1", u""),
              u"");
    const double seconds = SecondsSince(start);
    EXPECT_GT(seconds, 1.0);
    EXPECT_LT(seconds, 5.0);
}

TEST_F(WebcallLibrary, HonoursTheProxyWithItsCredentials) {
    RawServer proxy("через прокси");
    const std::u16string proxyText =
        u"127.0.0.1\r\n" + U16(std::to_string(proxy.Port())) + u"\r\nuser\r\npass";
    // The target port is closed: only the proxy can answer.
    const std::string target = "http://127.0.0.1:" + std::to_string(RefusedPort()) + "/p.php";
    EXPECT_EQ(Call(sendRequest, U16(target), u"login=demo", proxyText), u"через прокси");
    const std::string head = proxy.LastHead();
    // Through a proxy the request line carries the full target URL rather than just the path, and
    // the Basic header is built from "user" and "pass".
    EXPECT_EQ(head.rfind("POST " + target + " HTTP/1.1", 0), 0u) << head;
    EXPECT_NE(head.find("Proxy-Authorization: Basic dXNlcjpwYXNz"), std::string::npos) << head;
    EXPECT_EQ(server.Count(), 0);
}

TEST_F(WebcallLibrary, GatewayOperationsGoToTheirAddresses) {
    // The three variables send each gateway's requests to the local recording server instead of
    // its real address.
    ScopedEnv smsc("VESTREL_SMSC_URL", server.Url("/smsc"));
    ScopedEnv assistent("VESTREL_SMSASSISTENT_URL", server.Url("/api/v1/"));
    ScopedEnv devino("VESTREL_DEVINO_URL", server.Url("/devino"));
    server.Answer("OK", "text/plain");

    // The third argument picks the operation: "s5" posts to send.php under the first gateway's
    // URL. In the expected fields, the mes line keeps its '&' text whole, while the last line is
    // split at '&' into sender, fmt and cost.
    EXPECT_EQ(Call(sendRequestA,
                   u"login=l\r\npsw=p\r\nphones=79001234567\r\nmes=a&b=c & d\r\n"
                   u"sender=Demo&fmt=1&cost=3",
                   u"", u"s5"),
              u"OK");
    auto seen = server.Last();
    EXPECT_EQ(seen.path, "/smsc/send.php");
    EXPECT_EQ(seen.params, (QHash<QString, QString>{{"login", "l"},
                                                    {"psw", "p"},
                                                    {"phones", "79001234567"},
                                                    {"mes", "a&b=c & d"},
                                                    {"sender", "Demo"},
                                                    {"fmt", "1"},
                                                    {"cost", "3"}}));

    // A line starting with '&' must not crash the library; its answer is not checked.
    Call(sendRequestA, u"user=u\r\n&password=p&id=42", u"", u"u1");  // odd line: no crash
    Call(sendRequestA, u"user=u&password=p&id=42", u"", u"u1");
    seen = server.Last();
    EXPECT_EQ(seen.path, "/api/v1/statuses/plain");
    EXPECT_EQ(seen.params,
              (QHash<QString, QString>{{"user", "u"}, {"password", "p"}, {"id", "42"}}));

    // The https address is rewritten to the configured base: the part after "/rest" is appended to
    // it.
    EXPECT_EQ(Call(sendRequestSsl, u"https://integrationapi.net/rest/User/SessionId",
                   u"login=l\r\npassword=p", u""),
              u"OK");
    EXPECT_EQ(server.Last().path, "/devino/User/SessionId");

    const int before = server.Count();
    // An unknown operation code gives an empty answer, and the server's request count shows
    // nothing was sent.
    EXPECT_EQ(Call(sendRequestA, u"a=1", u"", u"x9"), u"");
    EXPECT_EQ(server.Count(), before);
}
