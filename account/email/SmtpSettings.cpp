/*
 * Builds the SmtpSettings a send uses, first from the session's Smtp_* fields, then overridden by
 * $VESTREL_SMTP_* variables, and writes them back to the session. It also checks that a host can
 * go into a URL and lists the sender addresses without repeats.
 */
#include "account/email/SmtpSettings.h"

#include "model/TSession.h"
#include "model/TextRules.h"

namespace email {

int SmtpSettings::EffectivePort() const {
    // For example, port 0 gives 587 with STARTTLS and 465 with TLS from the start.
    if (port > 0) return port;
    return tls == TlsMode::StartTls ? 587 : 465;
}

SmtpSettings StoredSettings(const TSession& session) {
    SmtpSettings s;
    s.host = text::Trim(session.Smtp_Server);
    // A port outside 1 to 65535 is stored as 0, meaning the mode's usual port.
    s.port = session.Smtp_Port > 0 && session.Smtp_Port <= 65535 ? session.Smtp_Port : 0;
    // Only 1 selects STARTTLS; 0 and any other stored value fall back to TLS from the start.
    s.tls = session.Smtp_Tls == 1 ? TlsMode::StartTls : TlsMode::Implicit;
    s.user = text::Trim(session.Smtp_User);
    s.password = session.Smtp_Pass;
    return s;
}

void StoreSettings(TSession& session, const SmtpSettings& settings) {
    session.Smtp_Server = text::Trim(settings.host);
    session.Smtp_Port = settings.port > 0 && settings.port <= 65535 ? settings.port : 0;
    // The enum's values 0 and 1 are exactly what StoredSettings reads back.
    session.Smtp_Tls = static_cast<int>(settings.tls);
    session.Smtp_User = text::Trim(settings.user);
    session.Smtp_Pass = settings.password;
}

void ApplyEnvironment(SmtpSettings& settings) {
    const QString host = qEnvironmentVariable("VESTREL_SMTP_HOST").trimmed();
    if (!host.isEmpty()) settings.host = host;
    bool ok = false;
    const int port = qEnvironmentVariable("VESTREL_SMTP_PORT").trimmed().toInt(&ok);
    if (ok && port > 0 && port <= 65535) settings.port = port;
    const QString password = qEnvironmentVariable("VESTREL_SMTP_PASSWORD");
    // The password is taken exactly as given, unlike host and port, which are trimmed.
    if (!password.isEmpty()) settings.password = password;
    const QString caFile = qEnvironmentVariable("VESTREL_SMTP_CAFILE").trimmed();
    if (!caFile.isEmpty()) settings.caFile = caFile;
}

SmtpSettings EffectiveSettings(const TSession& session) {
    SmtpSettings s = StoredSettings(session);
    ApplyEnvironment(s);
    return s;
}

QString SettingsProblem(const SmtpSettings& settings) {
    if (settings.host.isEmpty()) return QStringLiteral("Не задан SMTP-сервер");
    for (QChar c : settings.host)
        if (c.unicode() <= 0x20 || c == u'/' || c == u'@' || c == u'?' || c == u'#')
            return QStringLiteral("Недопустимое имя SMTP-сервера «%1»").arg(settings.host);
    return {};
}

QStringList SenderAddresses(const TSession& session) {
    QStringList out;
    auto add = [&](const QString& a) {
        const QString t = text::Trim(a);
        if (t.isEmpty()) return;
        for (const QString& have : out)
            if (have.compare(t, Qt::CaseInsensitive) == 0) return;
        out << t;
    };
    add(session.EMail);
    for (const QString& line : session.Smtp_Senders.Lines()) add(line);
    return out;
}

}  // namespace email
