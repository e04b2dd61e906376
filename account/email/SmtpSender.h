#pragma once
// Handing letters to the SMTP server.
//
// LetterTransport is the way letters leave during one run of an e-mail mailing; the run
// (EmailRun.h) takes any, so its rules are tested with a fake. SmtpSender is the real one,
// over libcurl: one easy handle for the whole run, so the first letter opens the connection
// (TLS, sign-in) and the next letters reuse it; a letter the server refused makes libcurl drop
// that connection and the next letter opens a new one.
//
// The connection is TLS 1.2 or newer, TLS from the first byte (smtps://) or STARTTLS (required,
// never skipped) as the settings say, with the server's certificate checked against the
// trusted certificates (the system's, or the settings' CA file) and its host name against the
// certificate. The password goes to libcurl only; it is never written into a URL, a log line
// or an error text.
//
// Threads: an SmtpSender belongs to the thread that calls Send (the run's worker); the cancel
// predicate is called on that thread and must be safe to call from it.
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

#include "account/email/SmtpSettings.h"

namespace email {

enum class LetterStatus {
    Sent,      // the server took the letter
    Rejected,  // the server refused this recipient or this letter for good (5xx)
    Failed,    // this letter failed for a passing reason (4xx, a broken connection, a timeout)
    Fatal,     // no letter can go with these settings: connection, certificate, sign-in, sender
               // refused for good (5xx)
    Cancelled,
};

struct LetterResult {
    LetterStatus status = LetterStatus::Sent;
    int replyCode = 0;  // the server's reply to the failed step; 0 when it gave none
    QString text;       // what went wrong, for the user; empty when sent
};

class LetterTransport {
public:
    virtual ~LetterTransport() = default;
    // Sends `message` (BuildMessage) from `from` to the one recipient `to`, both checked
    // addresses.
    virtual LetterResult Send(const QString& from, const QString& to,
                              const QByteArray& message) = 0;
};

struct SmtpTimeouts {
    int connectMs = 10000;  // to open the connection
    int letterMs = 60000;   // for one letter, connection included
};

class SmtpSender : public LetterTransport {
public:
    // `cancelled`: asked while a letter is under way; true ends it as Cancelled. Empty: never.
    explicit SmtpSender(SmtpSettings settings, std::function<bool()> cancelled = {},
                        SmtpTimeouts timeouts = {});
    ~SmtpSender() override;  // says QUIT and closes the connection
    SmtpSender(const SmtpSender&) = delete;
    SmtpSender& operator=(const SmtpSender&) = delete;

    LetterResult Send(const QString& from, const QString& to, const QByteArray& message) override;

    // Connections opened so far (a run without refusals opens one).
    int Connections() const;

private:
    struct State;
    std::unique_ptr<State> d_;
};

// `text` with every occurrence of `secret` replaced by "***" (an empty secret changes nothing).
QString WithoutSecret(const QString& text, const QString& secret);

}  // namespace email
