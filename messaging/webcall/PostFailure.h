#pragma once
// Why a post through the web request libraries gave no answer: the codes the libraries' reason
// exports (SendRequestWithReason and its webcallx siblings) write, and that the program's
// service call reads. Plain C++, shared by both sides of the library boundary; the values are
// part of that boundary and never change.
namespace webcall {

enum PostFailure : int {
    kNoFailure = 0,    // an answer came
    kBadUrl = 1,       // empty, malformed or not http/https
    kRefused = 2,      // no connection (refused, unreachable, unknown host, proxy down)
    kTimeOut = 3,      // the connection or the exchange took longer than allowed
    kTls = 4,          // the TLS handshake or the certificate check failed
    kHttpStatus = 5,   // the server answered with a status of 400 or more (detail: the status)
    kEmptyAnswer = 6,  // the exchange succeeded with an empty body
    kOther = 7,        // anything else (detail: the libcurl code), an answer over the size limit
    kNoLibrary = 8,    // the program side: the library or its export is missing
};

}  // namespace webcall
