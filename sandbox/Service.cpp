/*
 * Runs the sandbox vendor service as one cpp-httplib server on 127.0.0.1. Its routes hand the
 * decoded form and query parameters either to a Vendor (the program's scripts) or to Gateways (the
 * SMS look-alikes), and it also serves two fixed pages for payment and the contract. Start builds
 * the vendor, gateways and server, binds, runs the listener on its own thread and returns true
 * only once the server reports running. One mutex guards all members, and StopLocked tears them
 * down in a fixed order: the mail sink, then the server and its thread, then the objects the route
 * handlers point at.
 */
#include "sandbox/Service.h"

#include <chrono>

#include "model/TextRules.h"
#include "sandbox/Http.h"
#include "sandbox/SmtpSink.h"

namespace sandbox {
namespace {

// Matches one script name under the program's path; matches[1] is the name alone, which is what
// Vendor::Handle receives.
constexpr const char* kScriptPath = R"(/program/vestrel/1\.00/([A-Za-z0-9_.\-]+))";
// Here matches[1] is the whole path with its leading slash (e.g. "/smsc/sys/send.php"), the form
// Gateways::Handle expects; only the three gateway prefixes can match.
constexpr const char* kGatewayPath =
    R"((/(?:sms-assistent/api/v1|devino/rest|smsc/sys)/[A-Za-z0-9_./\-]+))";

int HexValue(char c) { return text::HexDigitValue(static_cast<unsigned char>(c)); }

// Decodes one name or value: "+" becomes a blank, and %XX becomes a byte only when both digits are
// hex. A malformed escape such as "%4G", or a "%" too near the end, is copied as it is; the caller
// reads the bytes as UTF-8.
std::string PercentDecode(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '+') {
            out.push_back(' ');
        } else if (in[i] == '%' && i + 2 < in.size() && HexValue(in[i + 1]) >= 0 &&
                   HexValue(in[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(in[i + 1]) * 16 + HexValue(in[i + 2])));
            i += 2;
        } else {
            out.push_back(in[i]);
        }
    }
    return out;
}

}  // namespace

// Splits at "&" and decodes each side of the first "=". Empty pieces are skipped, so "", "&&" and
// a trailing "&" add nothing, and a piece without "=" gives its name a null value. Example:
// "to=1&text=a+b%21&to=2" gives to="1" and text="a b!", and the second "to" is dropped.
Params ParseForm(const std::string& body) {
    Params params;
    std::size_t start = 0;
    // The loop runs while start <= size so that the last piece (after the final "&", or the whole
    // body when there is none) is also read; start then passes the end and the loop stops.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string_view pair(body.data() + start, end - start);
        if (!pair.empty()) {
            const std::size_t eq = pair.find('=');
            const QString name = QString::fromUtf8(PercentDecode(pair.substr(0, eq)));
            const QString value = eq == std::string_view::npos
                                      ? QString()
                                      : QString::fromUtf8(PercentDecode(pair.substr(eq + 1)));
            if (!params.contains(name)) params.insert(name, value);
        }
        start = end + 1;
    }
    return params;
}

Service::Service(VendorOptions options, Clock clock)
    : options_(std::move(options)), clock_(std::move(clock)) {}

Service::~Service() { Stop(); }

bool Service::Start(const QString& dbPath, int port, QString* error) {
    std::lock_guard lock(mutex_);
    // A running service is torn down first, so its port and thread are free before new ones are
    // made.
    StopLocked();
    auto vendor = std::make_unique<Vendor>(options_, clock_);
    if (!vendor->Open(dbPath.isEmpty() ? QStringLiteral(":memory:") : dbPath, error)) return false;
    auto gateways = std::make_unique<Gateways>(options_, clock_);
    auto server = std::make_unique<httplib::Server>();
    Vendor* v = vendor.get();
    Gateways* g = gateways.get();
    // Body parameters go in first, so a name present in both the body and the query string keeps
    // its body value.
    auto paramsOf = [](const httplib::Request& req, const std::string& body) {
        Params params = ParseForm(body);
        for (const auto& [name, value] : req.params) {  // the query string, if any
            const QString key = QString::fromStdString(name);
            if (!params.contains(key)) params.insert(key, QString::fromStdString(value));
        }
        return params;
    };
    auto answer = [v, paramsOf](const httplib::Request& req, const std::string& body,
                                httplib::Response& res) {
        // The vendor decides by script name; no answer means an unknown script, which becomes a
        // bare 404 with no body.
        const auto text =
            v->Handle(QString::fromStdString(req.matches[1].str()), paramsOf(req, body));
        if (!text) {
            res.status = 404;
            return;
        }
        res.set_content(text->toStdString(), "text/plain; charset=utf-8");
    };
    auto answerGateway = [g, paramsOf](const httplib::Request& req, const std::string& body,
                                       httplib::Response& res) {
        const auto a = g->Handle(QString::fromStdString(req.matches[1].str()), paramsOf(req, body));
        if (!a) {
            res.status = 404;
            return;
        }
        res.status = a->status;
        // Gateway answers carry no type of their own: a body starting with "{", "[" or a quote is
        // sent as JSON, anything else as plain text.
        const bool json =
            a->body.startsWith(u'{') || a->body.startsWith(u'[') || a->body.startsWith(u'"');
        res.set_content(a->body.toStdString(),
                        json ? "application/json; charset=utf-8" : "text/plain; charset=utf-8");
    };
    // POST bodies are read here rather than by the library: the library answers 413 to a
    // form-encoded body over its own form limit (see sandbox/Http.h), which Debian's compiled
    // cpp-httplib fixes at 8 192 bytes. The payload limit below still holds for every body.
    auto post = [](auto handler) {
        return [handler](const httplib::Request& req, httplib::Response& res,
                         const httplib::ContentReader& read) {
            std::string body;
            // The reader stops as soon as the body passes the limit. A stop past the limit gives
            // 413, any other incomplete read gives 400, and the handler is not called.
            const bool whole = read([&body](const char* data, std::size_t size) {
                body.append(data, size);
                return body.size() <= kHttpBodyLimit;
            });
            if (!whole) {
                res.status = body.size() > kHttpBodyLimit ? 413 : 400;
                return;
            }
            handler(req, body, res);
        };
    };
    auto get = [](auto handler) {
        // GET handlers take whatever body the library read; their parameters come through
        // paramsOf, which merges in the query string.
        return [handler](const httplib::Request& req, httplib::Response& res) {
            handler(req, req.body, res);
        };
    };
    // The maker's site pages the program opens in the browser: the demo payment pays the
    // invoice at once; the contract is a short text.
    server->Get("/payment/onpay/index4.php", [v](const httplib::Request& req,
                                                 httplib::Response& res) {
        bool ok = false;
        // A missing or non-numeric "num" fails to parse, and the page answers 404 without asking
        // the vendor.
        const qint64 number =
            QString::fromStdString(req.get_param_value("num")).trimmed().toLongLong(&ok);
        const bool paid = ok && v->PayInvoice(number);
        const QString text = paid ? QStringLiteral("Счет №%1 оплачен (демо-режим).").arg(number)
                                  : QStringLiteral("Счет не найден или уже оплачен.");
        res.status = paid ? 200 : 404;
        const QString page = QStringLiteral(
                                 "<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\">"
                                 "<title>Оплата счета</title></head><body><p>") +
                             text.toHtmlEscaped() + QStringLiteral("</p></body></html>");
        res.set_content(page.toStdString(), "text/html; charset=utf-8");
    });
    server->Get(
        "/download/Korvana_treaty.doc", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                QStringLiteral("Договор на оказание услуг по передаче СМС (демо-режим).\r\n")
                    .toStdString(),
                "text/plain; charset=utf-8");
        });
    server->Post(kScriptPath, post(answer));
    server->Get(kScriptPath, get(answer));
    server->Post(kGatewayPath, post(answerGateway));
    server->Get(kGatewayPath, get(answerGateway));
    server->set_payload_max_length(kHttpBodyLimit);
    // The library's default also sets SO_REUSEPORT, which would let a second service share
    // the port and take half of the requests. Only SO_REUSEADDR (quick restarts) is kept.
    server->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // With port 0 the library picks a free port and returns it. A fixed port yields that number or
    // -1, and any value that is not positive counts as a failure.
    int bound = port;
    if (port == 0) {
        bound = server->bind_to_any_port("127.0.0.1");
    } else if (!server->bind_to_port("127.0.0.1", port)) {
        bound = -1;
    }
    if (bound <= 0) {
        if (error) *error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port);
        return false;
    }
    httplib::Server* s = server.get();
    // listen_after_bind blocks on this thread until stop(). The loop below polls every 2 ms, for
    // at most 5 s, until the server reports running.
    thread_ = std::thread([s] { s->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!s->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The objects become members before the running check so that StopLocked can stop the server
    // and join its thread on failure. The handlers hold raw pointers to the vendor and gateways,
    // so those must outlive the server.
    vendor_ = std::move(vendor);
    gateways_ = std::move(gateways);
    server_ = std::move(server);
    port_ = bound;
    if (!s->is_running()) {
        StopLocked();
        if (error) *error = QStringLiteral("the HTTP server did not start");
        return false;
    }
    return true;
}

void Service::Stop() {
    std::lock_guard lock(mutex_);
    StopLocked();
}

void Service::StopLocked() {
    smtp_.reset();  // its policy reaches the vendor
    // The server is stopped and its thread joined before the vendor and gateways are destroyed,
    // because the route handlers use them through raw pointers.
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    vendor_.reset();
    gateways_.reset();
    // A zero port_ is what Port and BaseUrl report as not running.
    port_ = 0;
}

bool Service::IsRunning() const {
    std::lock_guard lock(mutex_);
    return server_ && server_->is_running();
}

int Service::Port() const {
    std::lock_guard lock(mutex_);
    return port_;
}

QString Service::BaseUrl() const {
    std::lock_guard lock(mutex_);
    return port_ ? QStringLiteral("http://127.0.0.1:%1").arg(port_) : QString();
}

bool Service::StartSmtp(int port, QString* error) {
    std::lock_guard lock(mutex_);
    // Any earlier sink is dropped first, so a failed start leaves no sink running.
    smtp_.reset();
    if (!vendor_) {
        if (error) *error = QStringLiteral("the service is not running");
        return false;
    }
    Vendor* v = vendor_.get();
    SinkPolicy policy;
    // The policy's functions run on the sink's connection threads and reach the vendor through
    // this raw pointer.
    policy.signIn = [v](const QString& user, const QString& password) {
        return v->SmtpSignIn(user, password);
    };
    policy.refuses = &IsRefusedAddress;
    // keep gets every letter the sink judged, with `taken` passed on to the vendor unchanged; it
    // stores one record per recipient, all with the same text.
    policy.keep = [v](const SinkLetter& letter, bool taken) {
        const QString text = LetterText(letter.message);
        for (const QString& to : letter.to) v->KeepEmail(letter.login, letter.from, to, text, taken);
    };
    auto sink = std::make_unique<SmtpSink>(std::move(policy));
    // On failure the new sink is destroyed here and smtp_ stays empty, so SmtpPort reports 0.
    if (!sink->Start(port, error)) return false;
    smtp_ = std::move(sink);
    return true;
}

int Service::SmtpPort() const {
    std::lock_guard lock(mutex_);
    return smtp_ ? smtp_->Port() : 0;
}

QByteArray Service::SmtpCertificatePem() const {
    std::lock_guard lock(mutex_);
    return smtp_ ? smtp_->CertificatePem() : QByteArray();
}

}  // namespace sandbox
