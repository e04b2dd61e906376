#pragma once
// The SMTP server of e-mail mailings: where letters go and how the program signs in there.
//
// The settings are the user's and live in the session file with the other credentials (the
// service password, the proxy password): TSession's Smtp_* fields, written with the file's
// mode 0600. The environment overrides them for tests and side-by-side installs:
// $VESTREL_SMTP_HOST, $VESTREL_SMTP_PORT, $VESTREL_SMTP_PASSWORD and $VESTREL_SMTP_CAFILE (a
// PEM file of the certificates to trust instead of the system's). The program holds no
// server, user or password of its own; demo mode points the variables at the sandbox's SMTP
// sink (app/DemoService).
//
// Pure values; the functions that take a session run on the main thread.
#include <QByteArray>
#include <QString>
#include <QStringList>

class TSession;

namespace email {

enum class TlsMode {
    Implicit = 0,  // TLS from the first byte (smtps://, usually port 465)
    StartTls = 1,  // a plain connection upgraded by STARTTLS before anything else (port 587)
};

struct SmtpSettings {
    QString host;
    int port = 0;  // 0: the usual port of the TLS mode
    TlsMode tls = TlsMode::Implicit;
    QString user;      // empty: the sender address signs in
    QString password;  // empty: no authentication
    QString caFile;    // a PEM file of trusted certificates instead of the system's; optional
    QByteArray caPem;  // the same as bytes (demo mode); wins over caFile when set

    int EffectivePort() const;
    QString UserFor(const QString& sender) const { return user.isEmpty() ? sender : user; }
};

// The settings the session holds, without the environment.
SmtpSettings StoredSettings(const TSession& session);
// Writes host, port, TLS mode, user and password into the session (the CA file is the
// environment's only).
void StoreSettings(TSession& session, const SmtpSettings& settings);
// Applies $VESTREL_SMTP_HOST, _PORT (a number 1-65535, else ignored), _PASSWORD and _CAFILE
// when set and not empty.
void ApplyEnvironment(SmtpSettings& settings);
// StoredSettings with the environment applied: what a send uses.
SmtpSettings EffectiveSettings(const TSession& session);

// Empty when a send can start with these settings; else the reason for the user
// ("Не задан SMTP-сервер").
QString SettingsProblem(const SmtpSettings& settings);

// The entries of the sender box: the account's e-mail address first, then the session's
// other sender addresses, trimmed, blanks dropped, each address once (letter case ignored).
QStringList SenderAddresses(const TSession& session);

}  // namespace email
