#pragma once
// One SMTP conversation of the sandbox's mail sink, without the network: bytes from the client
// in, the server's replies out. The sink (SmtpSink.h) runs one per connection.
//
// Speaks enough ESMTP for the program and for common clients: EHLO/HELO, AUTH PLAIN and AUTH
// LOGIN (required before MAIL), MAIL FROM, RCPT TO (at most 100), DATA with the leading dot of
// a line removed, RSET, NOOP, QUIT. A letter is judged after its text: refused with 550 when
// the policy refuses a recipient, else taken with 250. Lines over 1000 bytes, letters over
// 10 MB and commands out of order get their error replies; the conversation goes on.
//
// Not thread-safe: one object per connection, used by that connection's thread.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <string_view>

namespace sandbox {

struct SinkLetter {
    QString login;  // the account that signed in
    QString from;
    QStringList to;
    QByteArray message;  // as the client sent it, dots unstuffed
};

// What the sink's owner decides. Each function may be called from any connection's thread.
struct SinkPolicy {
    // The account for a user name and password, or empty to refuse the sign-in.
    std::function<QString(const QString& user, const QString& password)> signIn;
    // True when letters to this address are refused.
    std::function<bool(const QString& address)> refuses;
    // Every letter judged: taken (true) or refused (false).
    std::function<void(const SinkLetter& letter, bool taken)> keep;
};

// The text of a letter for the account's e-mail list: the body after the headers, decoded
// from base64 when its Content-Transfer-Encoding says so, read as UTF-8, lines joined by LF.
QString LetterText(const QByteArray& message);

// The sandbox's rule for a refused address, like its phones' last digits for SMS: a mailbox
// name that begins with "reject" (reject@example.ru, Reject.me@example.ru).
bool IsRefusedAddress(const QString& address);

class SmtpSinkSession {
public:
    explicit SmtpSinkSession(const SinkPolicy& policy);

    // The first reply, sent as soon as the client is connected.
    static QByteArray Greeting();
    // Takes bytes from the client (in pieces of any size); returns the replies to send.
    QByteArray Feed(std::string_view bytes);
    // True after QUIT: the connection is to be closed once the replies are sent.
    bool Closed() const { return closed_; }

private:
    enum class Auth { None, LoginUser, LoginPassword, Plain };

    QByteArray Command(std::string_view line);
    QByteArray DataLine(std::string_view line);
    QByteArray AuthLine(std::string_view line);
    QByteArray SignIn(const QString& user, const QString& password);
    void ResetLetter();

    const SinkPolicy& policy_;
    std::string line_;
    bool lineTooLong_ = false;
    bool hello_ = false;
    QString login_;
    Auth auth_ = Auth::None;
    QString authUser_;
    bool inData_ = false;
    bool dataTooBig_ = false;
    bool closed_ = false;
    SinkLetter letter_;
    bool haveFrom_ = false;
};

}  // namespace sandbox
