// webcall.dll: the vendor service's transport: SendRequest, and SendRequestWithReason, the
// same post telling why it failed.
#include "libs/common/WideString.h"
#include "messaging/webcall/HttpPost.h"

#define WEBCALL_EXPORT extern "C" __attribute__((visibility("default")))

// *result := the body of the answer to a POST of `request` to `url`, through `proxy`; the
// empty text on any failure. The caller owns *result (WideFree); what was there is freed.
WEBCALL_EXPORT void SendRequest(char16_t** result, const char16_t* url, const char16_t* request,
                                const char16_t* proxy) noexcept {
    std::u16string answer;
    try {
        answer = webcall::PostRequestText(wide::ToUtf8(wide::View(url)), wide::View(request),
                                          wide::View(proxy));
    } catch (...) {
        answer.clear();
    }
    wide::Assign(result, answer);
}

// The same post, with the reason of a failure: *failure := a webcall::PostFailure code,
// *detail := the HTTP status (kHttpStatus) or the libcurl result code. Either pointer may be
// null. SendRequest itself stays as it is: the empty answer on any failure.
WEBCALL_EXPORT void SendRequestWithReason(char16_t** result, int* failure, long* detail,
                                          const char16_t* url, const char16_t* request,
                                          const char16_t* proxy) noexcept {
    webcall::PostResult r;
    try {
        r = webcall::PostRequestTextWithReason(wide::ToUtf8(wide::View(url)), wide::View(request),
                                               wide::View(proxy));
    } catch (...) {
        r = {{}, webcall::kOther, 0};
    }
    webcall::HandBack(r, result, failure, detail);
}
