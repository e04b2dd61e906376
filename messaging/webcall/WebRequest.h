#pragma once
// The program's side of the web request libraries: loading webcall.dll / webcallx.dll from
// the program's Dll folder at each request and calling their exports with the wide-string ABI.
// All calls are thread-safe and block for the length of the exchange (run them on workers).
#include <QString>

#include <stdexcept>

namespace webrequest {

// Raised by GetLibProc for a library that could not be loaded.
class DllLoadingError : public std::runtime_error {
public:
    DllLoadingError() : std::runtime_error("Dll Loading Error") {}
};

inline constexpr const char* kWebcall = "webcall.dll";
inline constexpr const char* kWebcallx = "webcallx.dll";
// The Devino session address for SendRequestSSL; webcallx sends it to $VESTREL_DEVINO_URL
// instead when that is set.
inline constexpr const char* kDevinoSessionUrl = "https://integrationapi.net/rest/User/SessionId";

// Loads a library of the Dll folder (paths::DllFolder()) by its file name; nullptr when it
// cannot be loaded. Libraries are never unloaded.
void* LoadLib(const QString& fileName);

// The address of export `name` of `lib`, or nullptr when the library lacks it. Throws
// DllLoadingError when `lib` is null.
void* GetLibProc(void* lib, const char* name);

// Loads webcall and posts `params` to `url`; result := the answer. Any failure (no library,
// no export, a failed exchange, which the library reports as the empty answer) gives "-1".
// Returns 0 on success, -1 on failure.
int CallWebRequest(const QString& proxy, const QString& params, QString& result,
                   const QString& url);

// Calls `fn`, an export of the wide-string ABI with a result and three text arguments
// (SendRequest, wordfill's Execute), with these texts; the text it left in the result, empty
// when it left none.
QString CallTextExport(void* fn, const QString& a, const QString& b, const QString& c);
// The text of a wide string a library returned, which is freed.
QString TakeWideString(char16_t* s);

// The three library calls; the empty text on any failure (missing library or export too).
QString SendRequest(const QString& url, const QString& params, const QString& proxy);
QString SendRequestA(const QString& params, const QString& proxy, const QString& operation);
QString SendRequestSSL(const QString& url, const QString& params, const QString& proxy);

// The same three calls through the libraries' reason exports: the answer (empty unless
// `failure` is webcall::kNoFailure), a webcall::PostFailure code, and its detail (the HTTP
// status or the libcurl code). A library or export that is missing gives kNoLibrary.
struct ReasonedAnswer {
    QString answer;
    int failure = 0;
    long detail = 0;
};
ReasonedAnswer SendRequestWithReason(const QString& url, const QString& params,
                                     const QString& proxy);
ReasonedAnswer SendRequestAWithReason(const QString& params, const QString& proxy,
                                      const QString& operation);
ReasonedAnswer SendRequestSSLWithReason(const QString& url, const QString& params,
                                        const QString& proxy);

}  // namespace webrequest
