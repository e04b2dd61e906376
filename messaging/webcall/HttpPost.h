#pragma once
// One HTTP(S) POST of a form body through libcurl: the transport of both web request
// libraries. Thread-safe; every call uses its own curl handle.
#include <string>
#include <string_view>
#include <vector>

#include "messaging/webcall/FormEncoding.h"
#include "messaging/webcall/PostFailure.h"

namespace webcall {

// Proxy text: four lines joined with CR LF (server, port, user name, password). An empty
// server means no proxy at all (also none from the environment's http_proxy).
struct Proxy {
    std::string server;
    std::string port;
    std::string user;
    std::string password;
};
Proxy ParseProxy(std::u16string_view proxyText);

// Time limits in milliseconds. The defaults are 10 s to connect and 60 s for the whole
// exchange; $VESTREL_WEBCALL_CONNECT_TIMEOUT_MS and $VESTREL_WEBCALL_TIMEOUT_MS replace them
// (tests use short limits so a server that never answers costs seconds, not a minute).
struct Timeouts {
    long connectMs = 10000;
    long totalMs = 60000;
};
Timeouts TimeoutsFromEnvironment();

// Posts `formBody` (application/x-www-form-urlencoded) to `url` and returns the decoded
// answer body. Any failure (bad URL, no connection, time-out, TLS error, HTTP status >= 400,
// an answer over 64 MiB) gives the empty text; nothing is thrown. Certificates are verified.
std::u16string PostForm(const std::string& url, const std::string& formBody, const Proxy& proxy,
                        const Timeouts& timeouts);

// The same exchange with the reason of a failure: the body (empty unless `failure` is
// kNoFailure), the failure, and its detail (the HTTP status for kHttpStatus, otherwise the
// libcurl result code, 0 when there is none).
struct PostResult {
    std::u16string body;
    PostFailure failure = kNoFailure;
    long detail = 0;
};
PostResult PostFormWithReason(const std::string& url, const std::string& formBody,
                              const Proxy& proxy, const Timeouts& timeouts);

// The whole exchange of one library call: the request text becomes the form body (compound
// lines split as `compound` says), the proxy text the proxy, the environment the time limits.
// What a reason export hands back: *result := the body (the caller frees the old one),
// *failure and *detail as PostResult has them (either pointer may be null).
void HandBack(const PostResult& r, char16_t** result, int* failure, long* detail);

std::u16string PostRequestText(const std::string& url, std::u16string_view requestText,
                               std::u16string_view proxyText,
                               const std::vector<CompoundLine>& compound = {});
PostResult PostRequestTextWithReason(const std::string& url, std::u16string_view requestText,
                                     std::u16string_view proxyText,
                                     const std::vector<CompoundLine>& compound = {});

}  // namespace webcall
