/*
 * Builds service calls as values and posts them through the web request libraries. The three
 * factories set the route, the target, the request, the proxy and the account; Secure reuses
 * Gateway and changes only the route. PostCall picks the library export by route and maps the
 * library's failure code to Failure. It keeps the body only when the post succeeded and otherwise
 * logs the route, the target and the reason. CallJob::Run uses the job's own Post when one is set,
 * so tests can stand in for the libraries.
 */
#include "service/ServiceCall.h"

#include <QDebug>

#include "messaging/webcall/PostFailure.h"
#include "messaging/webcall/WebRequest.h"

namespace service {
namespace {

// A code between kNoFailure and kNoLibrary inclusive is cast as it is, since Failure reuses the
// libraries' values; any other code becomes Other.
Failure FromLibrary(int code) {
    return code >= webcall::kNoFailure && code <= webcall::kNoLibrary ? static_cast<Failure>(code)
                                                                      : Failure::Other;
}

const char* RouteName(Route r) {
    switch (r) {
        case Route::VendorScript:
            return "vendor script";
        case Route::GatewayOperation:
            return "gateway operation";
        case Route::SecureUrl:
            return "secure address";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

}  // namespace

ServiceCall ServiceCall::Vendor(const QString& serviceBase, const char16_t* script,
                                const VendorCredentials& credentials, QString request,
                                QString proxy) {
    ServiceCall c;
    c.route_ = Route::VendorScript;
    // Without a base the bare path is no address: the post fails as a bad address.
    c.target_ = ScriptUrl(serviceBase, QString::fromUtf16(script));
    c.request_ = std::move(request);
    c.proxy_ = std::move(proxy);
    // Centre 0 is the vendor centre; the pair can only come from VendorCredentials.
    c.account_ = {0, credentials.Login(), credentials.Passwd()};
    return c;
}

ServiceCall ServiceCall::Gateway(CentreAccount account, QString operation, QString request,
                                 QString proxy) {
    ServiceCall c;
    c.route_ = Route::GatewayOperation;
    c.target_ = std::move(operation);
    c.request_ = std::move(request);
    c.proxy_ = std::move(proxy);
    c.account_ = std::move(account);
    return c;
}

ServiceCall ServiceCall::Secure(CentreAccount account, QString url, QString request,
                                QString proxy) {
    ServiceCall c =
        Gateway(std::move(account), std::move(url), std::move(request), std::move(proxy));
    // The fields are the same as for a gateway call; only the library export used by PostCall
    // differs.
    c.route_ = Route::SecureUrl;
    return c;
}

QString Answer::Reason() const {
    switch (failure) {
        case Failure::None:
            return {};
        case Failure::BadUrl:
            return QStringLiteral("bad address");
        case Failure::Refused:
            return QStringLiteral("refused");
        case Failure::TimeOut:
            return QStringLiteral("time-out");
        case Failure::Tls:
            return QStringLiteral("TLS");
        case Failure::HttpStatus:
            // Here detail holds the HTTP status, so a status of 500 reads "HTTP 500".
            return QStringLiteral("HTTP %1").arg(detail);
        case Failure::EmptyAnswer:
            return QStringLiteral("empty answer");
        case Failure::NoLibrary:
            return QStringLiteral("no web request library");
        case Failure::Other:
            return QStringLiteral("transport error %1").arg(detail);
    }
    return {};
}

Answer Answer::Text(QString text) {
    Answer a;
    // An empty text counts as a failure: Ok() is false and Reason() gives "empty answer".
    a.failure = text.isEmpty() ? Failure::EmptyAnswer : Failure::None;
    a.text = std::move(text);
    return a;
}

Answer CallJob::Run() const { return post ? post(call) : PostCall(call); }

Answer PostCall(const ServiceCall& call) {
    webrequest::ReasonedAnswer r;
    switch (call.Via()) {
        case Route::VendorScript:
            r = webrequest::SendRequestWithReason(call.Target(), call.Request(), call.Proxy());
            break;
        case Route::GatewayOperation:
            // SendRequestA takes the request first and the operation code last, unlike the other
            // two exports.
            r = webrequest::SendRequestAWithReason(call.Request(), call.Proxy(), call.Target());
            break;
        case Route::SecureUrl:
            r = webrequest::SendRequestSSLWithReason(call.Target(), call.Request(), call.Proxy());
            break;
    }
    Answer a;
    a.failure = FromLibrary(r.failure);
    a.detail = r.detail;
    // On failure text stays empty, which keeps Answer's rule that the body is empty unless Ok().
    if (a.Ok())
        a.text = std::move(r.answer);
    else
        qWarning("vestrel: %s %s: %s", RouteName(call.Via()), qUtf8Printable(call.Target()),
                 qUtf8Printable(a.Reason()));
    return a;
}

}  // namespace service
