#pragma once
// The sandbox vendor service over HTTP: serves every script of "/program/vestrel/1.00/" and the
// SMS gateways' look-alikes (sandbox/Gateways.h) on 127.0.0.1 (never another interface). Runs on
// its own threads inside whatever program starts it: the desktop program in demo mode,
// vestrel-sandbox, tests.
//
// Thread-safe: Start, Stop, Port and BaseUrl may be called from any thread.
#include <QString>

#include <memory>
#include <mutex>
#include <thread>

#include "sandbox/Gateways.h"
#include "sandbox/Vendor.h"

namespace sandbox {
class SmtpSink;
}

namespace httplib {
class Server;
}

namespace sandbox {

class Service {
public:
    explicit Service(VendorOptions options = {}, Clock clock = {});
    ~Service();  // stops
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Opens the database (":memory:" or an empty path for a private one) and listens on
    // 127.0.0.1:port (0 = a free port). Returns once it accepts connections; false with
    // *error when the database or the port cannot be had. A running service is stopped first.
    bool Start(const QString& dbPath, int port = 0, QString* error = nullptr);
    // Stops listening and waits for the server thread; harmless when not running.
    void Stop();

    bool IsRunning() const;
    int Port() const;         // 0 when not running
    QString BaseUrl() const;  // "http://127.0.0.1:PORT", empty when not running

    // The mail sink (sandbox/SmtpSink.h) beside the running service, on 127.0.0.1:port (0 = a
    // free port): it signs in the service's accounts (login or e-mail address and password),
    // refuses letters to mailboxes named "reject..." and keeps every letter it judged in the
    // account's e-mail list. False with *error when the service is not running or the sink
    // cannot start. Stop stops it too.
    bool StartSmtp(int port = 0, QString* error = nullptr);
    int SmtpPort() const;                  // 0 when the sink is not running
    QByteArray SmtpCertificatePem() const;  // the certificate to trust; empty when not running

private:
    void StopLocked();

    VendorOptions options_;
    Clock clock_;
    mutable std::mutex mutex_;
    std::unique_ptr<Vendor> vendor_;
    std::unique_ptr<Gateways> gateways_;
    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<SmtpSink> smtp_;
    std::thread thread_;
    int port_ = 0;
};

// application/x-www-form-urlencoded text -> parameters (first occurrence of a name wins;
// "+" is a blank, %XX a byte of UTF-8).
Params ParseForm(const std::string& body);

}  // namespace sandbox
