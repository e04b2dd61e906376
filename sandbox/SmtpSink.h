#pragma once
// The sandbox's mail sink: an SMTP server with TLS from the first byte (SMTPS) on 127.0.0.1
// only, for demo mode and tests. It signs users in, takes letters and hands each one to its
// policy (SmtpSinkSession.h); it delivers nothing anywhere.
//
// Start makes a new key (EC P-256) and a self-signed certificate for "127.0.0.1" and
// "localhost" (TLS 1.2 or newer); clients trust it through CertificatePem().
//
// Threads: an accepting thread and one thread per connection, all ended by Stop. Start, Stop,
// Port and CertificatePem belong to the owner's thread; the policy's functions run on the
// connection threads.
#include <QByteArray>
#include <QString>

#include <memory>

#include "sandbox/SmtpSinkSession.h"

namespace sandbox {

class SmtpSink {
public:
    explicit SmtpSink(SinkPolicy policy);
    ~SmtpSink();  // stops
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    // Listens on 127.0.0.1:port (0 = a free port). False with *error when the key, the
    // certificate or the port cannot be had. A running sink is stopped first.
    bool Start(int port = 0, QString* error = nullptr);
    // Closes the port and every connection and waits for their threads.
    void Stop();

    int Port() const;                 // 0 when not running
    QByteArray CertificatePem() const;  // empty when not running

private:
    struct State;
    std::unique_ptr<State> d_;
};

}  // namespace sandbox
