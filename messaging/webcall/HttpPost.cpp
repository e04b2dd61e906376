/*
 * Sends one form POST through a libcurl easy handle and classifies the outcome.
 * PostRequestTextWithReason is the full path: the request text becomes fields, compound lines are
 * split, the fields are encoded, the proxy text is parsed and time limits are read from the
 * environment. PostFormWithReason then performs the exchange, and DecodeBody turns the answer into
 * text. The plain variants keep only the body. The only state shared between calls is the one-time
 * libcurl global initialisation.
 */
#include "messaging/webcall/HttpPost.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

#include "libs/common/WideString.h"
#include "messaging/webcall/BodyDecoding.h"

namespace webcall {
namespace {

// 64 MiB; CollectBody refuses any chunk that would push the collected body past it.
constexpr std::size_t kMaxAnswerBytes = 64u << 20;

void InitCurlOnce() {
    static std::once_flag once;
    // curl_global_init is not thread-safe, so call_once runs it exactly once, before the first
    // handle, whichever thread posts first.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long EnvMilliseconds(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be a positive decimal number; '250ms', '0' or '-5' keep the default.
    return (end && *end == '\0' && value > 0) ? value : fallback;
}

size_t CollectBody(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<std::string*>(target);
    const size_t bytes = size * count;
    // Returning a count other than the one offered makes libcurl stop with a write error, which
    // FailureOf reports as kOther.
    if (body->size() + bytes > kMaxAnswerBytes) return 0;  // aborts the transfer
    body->append(data, bytes);
    return bytes;
}

// Owns the easy handle and its header list and releases both on every return path; the list must
// stay alive until curl_easy_perform has finished.
struct CurlHandle {
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    ~CurlHandle() {
        if (headers) curl_slist_free_all(headers);
        if (curl) curl_easy_cleanup(curl);
    }
};

PostFailure FailureOf(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return kBadUrl;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return kRefused;
        case CURLE_OPERATION_TIMEDOUT:
            return kTimeOut;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
            return kTls;
        default:
            return kOther;
    }
}

}  // namespace

Proxy ParseProxy(std::u16string_view text) {
    Proxy proxy;
    std::string* slots[] = {&proxy.server, &proxy.port, &proxy.user, &proxy.password};
    std::size_t slot = 0, start = 0;
    // Fields are filled in order from the lines present. A text of two lines sets server and port
    // and leaves user and password empty, and lines after the fourth are ignored.
    while (slot < 4 && start <= text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) end = text.size();
        *slots[slot++] = wide::ToUtf8(text.substr(start, end - start));
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++end;
        start = end + 1;
    }
    // Surrounding blanks come from hand-typed settings; they are never part of a host name.
    for (std::string* s : {&proxy.server, &proxy.port}) {
        const auto first = s->find_first_not_of(" \t");
        const auto last = s->find_last_not_of(" \t");
        *s = first == std::string::npos ? std::string() : s->substr(first, last - first + 1);
    }
    return proxy;
}

Timeouts TimeoutsFromEnvironment() {
    Timeouts t;
    t.connectMs = EnvMilliseconds("VESTREL_WEBCALL_CONNECT_TIMEOUT_MS", t.connectMs);
    t.totalMs = EnvMilliseconds("VESTREL_WEBCALL_TIMEOUT_MS", t.totalMs);
    return t;
}

std::u16string PostForm(const std::string& url, const std::string& formBody, const Proxy& proxy,
                        const Timeouts& timeouts) {
    return PostFormWithReason(url, formBody, proxy, timeouts).body;
}

PostResult PostFormWithReason(const std::string& url, const std::string& formBody,
                              const Proxy& proxy, const Timeouts& timeouts) {
    // An empty URL fails before libcurl is touched, with detail 0.
    if (url.empty()) return {{}, kBadUrl, 0};
    InitCurlOnce();
    CurlHandle h;
    if (!h.curl) return {{}, kOther, 0};
    std::string body;
    CURL* c = h.curl;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Limiting both the first request and any redirects to http and https makes every other scheme
    // fail as CURLE_UNSUPPORTED_PROTOCOL, which is reported as kBadUrl.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for DNS time-outs
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl does not copy POSTFIELDS, so formBody must outlive curl_easy_perform below. The
    // explicit size means libcurl does not measure the body itself.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, formBody.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(formBody.size()));
    h.headers = curl_slist_append(h.headers,
                                  "Content-Type: application/x-www-form-urlencoded; charset=UTF-8");
    h.headers = curl_slist_append(h.headers, "Expect:");  // no 100-continue round trip
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, h.headers);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Vestrel webcall");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
    // Keeps the request a POST, with its body, when a 301, 302 or 303 redirect is followed.
    curl_easy_setopt(c, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // gzip and deflate only: a server asked for brotli may compress a large answer at its
    // slowest setting (the sandbox takes seconds for the answer of a 100 000-recipient send).
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    // The proxy comes only from the settings: an empty one also ignores http_proxy/no_proxy.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "");
    // An empty string here turns proxy use off altogether.
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.server.c_str());
    if (!proxy.server.empty()) {
        char* end = nullptr;
        const long port = std::strtol(proxy.port.c_str(), &end, 10);
        // A port that is not a whole number from 1 to 65535 is not set, and libcurl then uses the
        // port from the server text or its own default.
        if (!proxy.port.empty() && end && *end == '\0' && port > 0 && port < 65536)
            curl_easy_setopt(c, CURLOPT_PROXYPORT, port);
        if (!proxy.user.empty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxy.user.c_str());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxy.password.c_str());
        }
    }
    const CURLcode code = curl_easy_perform(c);
    // libcurl failures carry the CURLcode as detail; an oversize answer, aborted by CollectBody,
    // arrives here as a write error.
    if (code != CURLE_OK) return {{}, FailureOf(code), static_cast<long>(code)};
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // This check comes after a successful transfer because libcurl does not treat HTTP error
    // statuses as failures; the status becomes the detail.
    if (status >= 400) return {{}, kHttpStatus, status};
    char* contentType = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &contentType);
    PostResult result{DecodeBody(body, contentType ? contentType : ""), kNoFailure, status};
    // An empty decoded body is a failure of its own, but it keeps the status (for example 200 or
    // 204) as its detail.
    if (result.body.empty()) result.failure = kEmptyAnswer;
    return result;
}

void HandBack(const PostResult& r, char16_t** result, int* failure, long* detail) {
    // Null pointers are skipped, so a caller may ask for the body alone.
    if (failure) *failure = r.failure;
    if (detail) *detail = r.detail;
    wide::Assign(result, r.body);
}

std::u16string PostRequestText(const std::string& url, std::u16string_view requestText,
                               std::u16string_view proxyText,
                               const std::vector<CompoundLine>& compound) {
    return PostRequestTextWithReason(url, requestText, proxyText, compound).body;
}

PostResult PostRequestTextWithReason(const std::string& url, std::u16string_view requestText,
                                     std::u16string_view proxyText,
                                     const std::vector<CompoundLine>& compound) {
    // Time limits are read from the environment again on every call.
    const auto fields = SplitCompoundLines(ParseRequestText(requestText), compound);
    return PostFormWithReason(url, EncodeForm(fields), ParseProxy(proxyText),
                              TimeoutsFromEnvironment());
}

}  // namespace webcall
