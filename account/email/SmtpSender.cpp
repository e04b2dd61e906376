/*
 * Sends letters one at a time over a single libcurl easy handle. The handle's connection, TLS and
 * trust options are set once in the constructor, and only the sender, the recipient and the
 * message body change with each Send. While a transfer runs, libcurl's debug callback passes the
 * protocol lines to an SmtpDialogue, and its progress callback asks the cancel predicate. Classify
 * then turns libcurl's code and the server's last refusal into a LetterStatus and a user-facing
 * text, and the password is masked in that text before it is returned.
 */
#include "account/email/SmtpSender.h"

#include <QSysInfo>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "account/email/SmtpDialogue.h"

namespace email {

namespace {

// curl_global_init is not thread-safe itself, so call_once runs it for the first sender in the
// process and every later sender skips it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The name the program greets the server with: this machine's host name when it is a plain
// host name, else "localhost".
QByteArray HelloName() {
    const QString host = QSysInfo::machineHostName();
    // Only ASCII letters and digits, '-' and '.' pass, up to 253 characters. For example,
    // "pc-01.lan" is used as is, while an empty, longer or Cyrillic name becomes "localhost".
    if (host.isEmpty() || host.size() > 253) return "localhost";
    for (QChar c : host)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-' && c != u'.')
            return "localhost";
    return host.toLatin1();
}

QByteArray ServerUrl(const SmtpSettings& s) {
    const QByteArray host = s.host.contains(u':') ? "[" + s.host.toUtf8() + "]" : s.host.toUtf8();
    return QByteArray(s.tls == TlsMode::StartTls ? "smtp://" : "smtps://") + host + ':' +
           QByteArray::number(s.EffectivePort()) + '/' + HelloName();
}

// Read position in the message of the letter under way; it lives on Send's stack for one transfer.
struct Reader {
    const QByteArray* data = nullptr;
    qsizetype pos = 0;
};

// Hands libcurl up to size*count bytes from the current position. Returning 0 once everything is
// copied tells libcurl the upload is complete.
size_t ReadMessage(char* buffer, size_t size, size_t count, void* user) {
    auto* r = static_cast<Reader*>(user);
    const qsizetype left = r->data->size() - r->pos;
    const qsizetype n = std::min<qsizetype>(left, static_cast<qsizetype>(size * count));
    if (n > 0) {
        std::memcpy(buffer, r->data->constData() + r->pos, static_cast<size_t>(n));
        r->pos += n;
    }
    return static_cast<size_t>(n);
}

// For SMTP, the header in/out kinds carry the server's reply lines and the client's command lines;
// data and TLS traffic are ignored. libcurl expects 0 from this callback.
int Watch(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* dialogue = static_cast<SmtpDialogue*>(user);
    if (type == CURLINFO_HEADER_IN) dialogue->Received({data, size});
    if (type == CURLINFO_HEADER_OUT) dialogue->Sent({data, size});
    return 0;
}

// Any nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which Classify reports as
// Cancelled. An empty predicate never cancels.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancelled = static_cast<const std::function<bool()>*>(user);
    return (*cancelled && (*cancelled)()) ? 1 : 0;
}

// A code and its text, such as "550 mailbox unavailable", or just "550" when the server said
// nothing more.
QString ReplyText(const SmtpReply& r) {
    return r.text.isEmpty() ? QString::number(r.code)
                            : QString::number(r.code) + u' ' + r.text;
}

}  // namespace

struct SmtpSender::State {
    SmtpSettings settings;
    std::function<bool()> cancelled;
    CURL* curl = nullptr;
    SmtpDialogue dialogue;
    // libcurl writes its message for a failed transfer here, so this buffer lives as long as the
    // handle does.
    char error[CURL_ERROR_SIZE] = {};
    QByteArray url;
    QByteArray user;
    QByteArray password;
    QByteArray caFile;
    // Sum of CURLINFO_NUM_CONNECTS over every Send; a letter that reuses the open connection adds
    // 0.
    int connections = 0;

    LetterResult Classify(CURLcode rc, const QString& from) const;
};

SmtpSender::SmtpSender(SmtpSettings settings, std::function<bool()> cancelled,
                       SmtpTimeouts timeouts)
    : d_(std::make_unique<State>()) {
    GlobalInit();
    d_->settings = std::move(settings);
    d_->cancelled = std::move(cancelled);
    d_->url = ServerUrl(d_->settings);
    d_->password = d_->settings.password.toUtf8();
    d_->caFile = d_->settings.caFile.toLocal8Bit();
    d_->curl = curl_easy_init();
    CURL* c = d_->curl;
    // With no handle, no option is set and every Send answers Fatal.
    if (!c) return;
    curl_easy_setopt(c, CURLOPT_URL, d_->url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, d_->error);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connectMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.letterMs));
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!d_->settings.caPem.isEmpty()) {
        // CURL_BLOB_COPY makes libcurl keep its own copy, so the stack blob may go out of scope.
        curl_blob blob{const_cast<char*>(d_->settings.caPem.constData()),
                       static_cast<size_t>(d_->settings.caPem.size()), CURL_BLOB_COPY};
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
    } else if (!d_->caFile.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, d_->caFile.constData());
    }
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadMessage);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Watch);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &d_->dialogue);
    // Progress callbacks only run with NOPROGRESS off; without this the cancel predicate would
    // never be asked.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &d_->cancelled);
}

SmtpSender::~SmtpSender() {
    if (d_->curl) curl_easy_cleanup(d_->curl);
}

int SmtpSender::Connections() const { return d_->connections; }

LetterResult SmtpSender::Send(const QString& from, const QString& to, const QByteArray& message) {
    CURL* c = d_->curl;
    if (!c) return {LetterStatus::Fatal, 0, QStringLiteral("Не удалось подготовить отправку писем")};
    // Each address is wrapped in angle brackets, as MAIL FROM and RCPT TO need.
    const QByteArray mailFrom = "<" + from.toLatin1() + ">";
    const QByteArray rcpt = "<" + to.toLatin1() + ">";
    curl_slist* recipients = curl_slist_append(nullptr, rcpt.constData());
    Reader reader{&message, 0};
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(c, CURLOPT_READDATA, &reader);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    // With no password, no credentials are set and libcurl skips AUTH.
    if (!d_->password.isEmpty()) {
        d_->user = d_->settings.UserFor(from).toUtf8();
        curl_easy_setopt(c, CURLOPT_USERNAME, d_->user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, d_->password.constData());
    }
    // Clearing the dialogue and the error buffer means Classify sees only this letter's replies
    // and libcurl message.
    d_->dialogue.Reset();
    d_->error[0] = '\0';
    const CURLcode rc = curl_easy_perform(c);
    long opened = 0;
    if (curl_easy_getinfo(c, CURLINFO_NUM_CONNECTS, &opened) == CURLE_OK)
        d_->connections += static_cast<int>(opened);
    // The recipient list and the reader are freed or leave scope below, so the handle must stop
    // pointing at them first.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    curl_slist_free_all(recipients);
    LetterResult result = d_->Classify(rc, from);
    // The password is masked because a server or libcurl text could repeat it.
    result.text = WithoutSecret(result.text, d_->settings.password);
    return result;
}

// A refusal the server actually gave decides first, because it names the step that failed. Only
// without one does libcurl's code decide, and last of all the step the dialogue reached.
LetterResult SmtpSender::State::Classify(CURLcode rc, const QString& from) const {
    if (rc == CURLE_OK) return {LetterStatus::Sent, 0, {}};
    if (rc == CURLE_ABORTED_BY_CALLBACK)
        return {LetterStatus::Cancelled, 0, QStringLiteral("Отправка прервана")};
    const QString server = settings.host + u':' + QString::number(settings.EffectivePort());
    const QString detail = QString::fromUtf8(error).trimmed().isEmpty()
                               ? QString::fromUtf8(curl_easy_strerror(rc))
                               : QString::fromUtf8(error).trimmed();
    const SmtpReply& reply = dialogue.LastRefusal();
    if (reply.code >= 400) {
        const QString said = ReplyText(reply);
        // For example, 550 to RCPT is Rejected (this recipient for good), while 452 is Failed (try
        // again later).
        const LetterStatus refused =
            reply.code >= 500 ? LetterStatus::Rejected : LetterStatus::Failed;
        switch (reply.step) {
        case SmtpStep::Recipient:
            return {refused, reply.code, QStringLiteral("Сервер не принял адрес: %1").arg(said)};
        case SmtpStep::Data:
        case SmtpStep::Message:
            return {refused, reply.code, QStringLiteral("Сервер не принял письмо: %1").arg(said)};
        case SmtpStep::MailFrom:
            // A 4xx here is passing (a server that takes so many letters per connection says
            // 421 and the next try comes on a new one); a 5xx refuses the sender for good.
            return {reply.code >= 500 ? LetterStatus::Fatal : LetterStatus::Failed, reply.code,
                    QStringLiteral("SMTP-сервер не принял адрес отправителя «%1»: %2")
                        .arg(from, said)};
        case SmtpStep::Auth:
            return {LetterStatus::Fatal, reply.code,
                    QStringLiteral("SMTP-сервер %1 не принял имя пользователя или пароль: %2")
                        .arg(server, said)};
        // Greeting, Hello, StartTls and Other: refused before any letter, so none can go.
        default:
            return {LetterStatus::Fatal, reply.code,
                    QStringLiteral("SMTP-сервер %1 отказал в соединении: %2").arg(server, said)};
        }
    }
    switch (rc) {
    case CURLE_LOGIN_DENIED:
        return {LetterStatus::Fatal, 0,
                QStringLiteral("SMTP-сервер %1 не принял имя пользователя или пароль")
                    .arg(server)};
    case CURLE_PEER_FAILED_VERIFICATION:
        return {LetterStatus::Fatal, 0,
                QStringLiteral("Сертификат SMTP-сервера %1 не прошел проверку (%2)")
                    .arg(server, detail)};
    case CURLE_SSL_CACERT_BADFILE:
        return {LetterStatus::Fatal, 0,
                QStringLiteral("Не удалось прочитать доверенные сертификаты (%1)").arg(detail)};
    case CURLE_USE_SSL_FAILED:
        return {LetterStatus::Fatal, 0,
                QStringLiteral("SMTP-сервер %1 не поддерживает STARTTLS").arg(server)};
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return {LetterStatus::Fatal, 0,
                QStringLiteral("Не удалось установить защищенное соединение с SMTP-сервером %1 "
                               "(%2)")
                    .arg(server, detail)};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return {LetterStatus::Fatal, 0,
                QStringLiteral("Не удалось соединиться с SMTP-сервером %1 (%2)").arg(server, detail)};
    default:
        break;
    }
    // Once a letter's transaction has begun, a broken connection or a timeout costs that
    // letter; before it (greeting, TLS, sign-in) nothing can go out.
    const SmtpStep step = dialogue.Step();
    if (step == SmtpStep::MailFrom || step == SmtpStep::Recipient || step == SmtpStep::Data ||
        step == SmtpStep::Message)
        return {LetterStatus::Failed, 0, QStringLiteral("Письмо не отправлено (%1)").arg(detail)};
    return {LetterStatus::Fatal, 0,
            QStringLiteral("Ошибка соединения с SMTP-сервером %1 (%2)").arg(server, detail)};
}

// Matching is case-sensitive: with secret "pa55", "login pa55 denied" becomes "login *** denied".
QString WithoutSecret(const QString& text, const QString& secret) {
    if (secret.isEmpty()) return text;
    QString out = text;
    out.replace(secret, QStringLiteral("***"));
    return out;
}

}  // namespace email
