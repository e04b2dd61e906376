#pragma once
// One request to the vendor's service or to an SMS gateway, as a value: where it goes, the
// request text, the proxy text and the account of the centre it is for; and one way to post
// it, which gives the answer or the reason there is none.
//
//   const service::ServiceCall call = service::ServiceCall::Vendor(
//       job.serviceBase, service::script::kDeleteScheduled, job.vendor, request, job.proxy);
//   const service::Answer answer = job.post(call);      // any thread; blocks
//   if (!answer.Ok()) ...                               // answer.Reason() says why
//
// A call to a vendor script can only be made from VendorCredentials, which only the vendor
// centre gives: a gateway's pair never reaches the vendor's scripts. Gateway calls carry their
// centre's own account.
//
// Logic functions take a Post (the function type below) in their jobs; the program hands them
// PostCall, tests a fake that answers from a table. User-facing texts do not change with the
// reason: PostCall writes it to the log, and tests read it from the Answer.
#include <QString>

#include <functional>

#include "messaging/webcall/PostFailure.h"
#include "service/VendorCredentials.h"
#include "service/VendorScripts.h"

namespace service {

// How a call reaches its service (the export of the web request libraries that carries it).
enum class Route {
    VendorScript,      // webcall SendRequest: a script URL of the vendor service
    GatewayOperation,  // webcallx SendRequestA: an operation code ("s1", "u3", "b5")
    SecureUrl,         // webcallx SendRequestSSL: a secure URL (Devino's session identifier)
};

// The centre a call is for and the pair it carries.
struct CentreAccount {
    int centre = 0;
    QString login;
    QString passwd;
};

class ServiceCall {
public:
    ServiceCall() = default;  // goes nowhere: posting it fails as a bad address

    // The vendor's script `script` on the service at `serviceBase`, for the vendor centre.
    static ServiceCall Vendor(const QString& serviceBase, const char16_t* script,
                              const VendorCredentials& credentials, QString request, QString proxy);
    // The gateway operation `operation` of the gateway centre `account.centre`.
    static ServiceCall Gateway(CentreAccount account, QString operation, QString request,
                               QString proxy);
    // A secure address of the gateway centre `account.centre`.
    static ServiceCall Secure(CentreAccount account, QString url, QString request, QString proxy);

    Route Via() const { return route_; }
    // The script URL, the operation code or the secure URL, as Via() says.
    const QString& Target() const { return target_; }
    const QString& Request() const { return request_; }
    const QString& Proxy() const { return proxy_; }
    const CentreAccount& Account() const { return account_; }

private:
    Route route_ = Route::VendorScript;
    QString target_;
    QString request_;
    QString proxy_;
    CentreAccount account_;
};

// Why a call gave no answer; the values are the web request libraries' own codes.
enum class Failure {
    None = webcall::kNoFailure,           // an answer came
    BadUrl = webcall::kBadUrl,            // no address, a malformed one, not http/https, an
                                          // unknown operation
    Refused = webcall::kRefused,          // no connection (refused, unknown host, proxy down)
    TimeOut = webcall::kTimeOut,          // the connection or the exchange took too long
    Tls = webcall::kTls,                  // the TLS handshake or the certificate check failed
    HttpStatus = webcall::kHttpStatus,    // the server answered with a status of 400 or more
    EmptyAnswer = webcall::kEmptyAnswer,  // the exchange succeeded but the body was empty
    Other = webcall::kOther,              // anything else (the transport's own code in `detail`)
    NoLibrary = webcall::kNoLibrary,      // the web request library or its export is missing
};

struct Answer {
    QString text;  // the body; empty unless Ok()
    Failure failure = Failure::EmptyAnswer;
    long detail = 0;  // the HTTP status, or the transport's own code

    bool Ok() const { return failure == Failure::None; }
    // For the log and the tests: "refused", "time-out", "TLS", "HTTP 500", "empty answer"...;
    // empty when Ok().
    QString Reason() const;
    // An answer text as a service gave it: the empty text is an empty answer.
    static Answer Text(QString text);
};

// Posts a call and waits for its answer. Any thread.
using Post = std::function<Answer(const ServiceCall& call)>;

// The job of an operation that is one request: the call and the post that carries it (the
// libraries when none is given). Run() on the worker.
struct CallJob {
    ServiceCall call;
    Post post;
    Answer Run() const;
};

// The web request libraries (webcall.dll, webcallx.dll of the program folder). A failure's
// reason goes to the log with the call's address (never its request text, which holds the
// password). Any thread.
Answer PostCall(const ServiceCall& call);

}  // namespace service
