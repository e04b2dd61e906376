// webcallx.dll: the SMS gateways' transport. SendRequestA picks the gateway and operation by
// its code; SendRequestSSL posts to a secure address (the Devino session identifier).
#include "libs/common/WideString.h"
#include "messaging/webcall/GatewayRoutes.h"
#include "messaging/webcall/HttpPost.h"

#define WEBCALL_EXPORT extern "C" __attribute__((visibility("default")))

// *result := the gateway's answer to `request` for the operation code `operation` ("s1",
// "u3", "b5", ...); empty for an unknown code and on any failure.
WEBCALL_EXPORT void SendRequestA(char16_t** result, const char16_t* request, const char16_t* proxy,
                                 const char16_t* operation) noexcept {
    std::u16string answer;
    try {
        if (const auto route = webcall::RouteFor(wide::View(operation)))
            answer = webcall::PostRequestText(route->url, wide::View(request), wide::View(proxy),
                                              route->compound);
    } catch (...) {
        answer.clear();
    }
    wide::Assign(result, answer);
}

// *result := the body of the answer to a POST of `request` to the secure `url`.
WEBCALL_EXPORT void SendRequestSSL(char16_t** result, const char16_t* url, const char16_t* request,
                                   const char16_t* proxy) noexcept {
    std::u16string answer;
    try {
        answer = webcall::PostRequestText(webcall::ResolveSecureUrl(wide::ToUtf8(wide::View(url))),
                                          wide::View(request), wide::View(proxy));
    } catch (...) {
        answer.clear();
    }
    wide::Assign(result, answer);
}

// SendRequestA and SendRequestSSL with the reason of a failure, as webcall's
// SendRequestWithReason gives it (an unknown operation code is kBadUrl).
WEBCALL_EXPORT void SendRequestAWithReason(char16_t** result, int* failure, long* detail,
                                           const char16_t* request, const char16_t* proxy,
                                           const char16_t* operation) noexcept {
    webcall::PostResult r{{}, webcall::kBadUrl, 0};
    try {
        if (const auto route = webcall::RouteFor(wide::View(operation)))
            r = webcall::PostRequestTextWithReason(route->url, wide::View(request),
                                                   wide::View(proxy), route->compound);
    } catch (...) {
        r = {{}, webcall::kOther, 0};
    }
    webcall::HandBack(r, result, failure, detail);
}

WEBCALL_EXPORT void SendRequestSSLWithReason(char16_t** result, int* failure, long* detail,
                                             const char16_t* url, const char16_t* request,
                                             const char16_t* proxy) noexcept {
    webcall::PostResult r;
    try {
        r = webcall::PostRequestTextWithReason(
            webcall::ResolveSecureUrl(wide::ToUtf8(wide::View(url))), wide::View(request),
            wide::View(proxy));
    } catch (...) {
        r = {{}, webcall::kOther, 0};
    }
    webcall::HandBack(r, result, failure, detail);
}
