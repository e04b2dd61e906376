/*
 * Runs one SMTP session of the mail sink over raw bytes, plus two helpers for the letters it
 * keeps. Feed collects bytes into line_ until each LF and strips a trailing CR. It then routes the
 * line to DataLine while a letter's text is being read, to AuthLine while an AUTH exchange awaits
 * a reply, and to Command otherwise, joining the reply bytes they return. hello_, login_,
 * haveFrom_, letter_.to and inData_ enforce the order greeting, AUTH, MAIL, RCPT, DATA, and
 * ResetLetter clears only the per-letter part. The policy's functions decide sign-in, refusal and
 * what happens to each judged letter.
 */
#include "sandbox/SmtpSinkSession.h"

namespace sandbox {

namespace {

// Longest line kept, counted before the LF (a trailing CR counts); further bytes of that line are
// dropped and the line is flagged.
constexpr std::size_t kMaxLine = 1000;
// Cap on the stored letter text: 10 * 1024 * 1024 = 10485760 bytes, the same number the EHLO reply
// advertises as SIZE.
constexpr qsizetype kMaxLetter = 10 * 1024 * 1024;
// Once a letter holds this many recipients, each further RCPT gets a 452 and is not added.
constexpr int kMaxRecipients = 100;

QByteArray Reply(const char* text) { return QByteArray(text) + "\r\n"; }

// ASCII-only upper-casing, so verbs and mechanism names compare case-insensitively without any
// locale effect.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Strips only spaces and tabs, from both ends; the result is a view into the same buffer, so that
// buffer must outlive it.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// "<address> PARAMS" after "FROM:" or "TO:": the address, or empty when there is none.
// `ok` is false when the angle brackets are missing.
QString PathOf(std::string_view rest, bool* ok) {
    rest = Trimmed(rest);
    *ok = false;
    if (rest.empty() || rest.front() != '<') return {};
    const std::size_t close = rest.find('>');
    // Anything after the first '>' (such as ESMTP parameters) is ignored.
    if (close == std::string_view::npos) return {};
    *ok = true;
    const std::string_view inside = rest.substr(1, close - 1);
    return QString::fromUtf8(inside.data(), static_cast<qsizetype>(inside.size()));
}

// Strict decoding: any invalid base64 yields an empty string rather than partial text.
QString FromBase64(std::string_view s) {
    const auto r = QByteArray::fromBase64Encoding(
        QByteArray(s.data(), static_cast<qsizetype>(s.size())),
        QByteArray::AbortOnBase64DecodingErrors);
    return r ? QString::fromUtf8(*r) : QString();
}

}  // namespace

QString LetterText(const QByteArray& message) {
    // The headers end at whichever blank line comes first, CRLFCRLF or LFLF; e.g. "A: b\n\nbody"
    // has no CRLFCRLF, so split is 4 and the body starts at 6.
    qsizetype split = message.indexOf("\r\n\r\n");
    qsizetype bodyStart = split + 4;
    const qsizetype lf = message.indexOf("\n\n");
    if (split < 0 || (lf >= 0 && lf < split)) {
        split = lf;
        bodyStart = lf + 2;
    }
    // Without any blank line there is no body, so the text is empty.
    if (split < 0) return {};
    bool base64 = false;
    // Headers, folded lines joined to the line before.
    QList<QByteArray> headers;
    // Each header line loses its CR; a line starting with a space or tab is appended to the
    // previous header with its leading blank kept.
    for (QByteArray line : message.left(split).split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (!headers.isEmpty() && !line.isEmpty() && (line[0] == ' ' || line[0] == '\t'))
            headers.last() += line;
        else
            headers << line;
    }
    // When several Content-Transfer-Encoding headers appear, the last one decides.
    for (const QByteArray& h : headers) {
        const qsizetype colon = h.indexOf(':');
        if (colon < 0) continue;
        if (h.left(colon).trimmed().toLower() == "content-transfer-encoding")
            base64 = h.mid(colon + 1).trimmed().toLower() == "base64";
    }
    QByteArray body = message.mid(bodyStart);
    // Lenient decoding, unlike FromBase64: QByteArray::fromBase64 in its default mode skips
    // characters outside the alphabet, such as the body's CRLFs.
    if (base64) body = QByteArray::fromBase64(body);
    QString text = QString::fromUtf8(body);
    // Only CRLF pairs become LF; a lone CR stays in the text.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

bool IsRefusedAddress(const QString& address) {
    // Case-insensitive prefix test on the whole address: "Reject.me@x" matches, "noreject@x" does
    // not.
    return address.startsWith(QLatin1String("reject"), Qt::CaseInsensitive);
}

// Only a reference to the policy is held, so the policy must outlive the session.
SmtpSinkSession::SmtpSinkSession(const SinkPolicy& policy) : policy_(policy) {}

QByteArray SmtpSinkSession::Greeting() { return Reply("220 vestrel-sandbox ESMTP mail sink"); }

// Bytes may arrive split anywhere; a partial line stays in line_ across calls and is handled only
// when its LF arrives.
QByteArray SmtpSinkSession::Feed(std::string_view bytes) {
    QByteArray out;
    for (char c : bytes) {
        // After QUIT, the rest of this chunk and every later call's bytes are ignored, since
        // closed_ is never cleared.
        if (closed_) break;
        if (c != '\n') {
            // An overlong line keeps its first kMaxLine bytes; the flag decides what happens to it
            // once the LF arrives.
            if (line_.size() < kMaxLine)
                line_ += c;
            else
                lineTooLong_ = true;
            continue;
        }
        std::string_view line(line_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (inData_) {
            // In DATA an overlong line does not end the data phase; it marks the letter as too
            // big, so the closing dot gets 552.
            if (lineTooLong_) dataTooBig_ = true;
            out += DataLine(line);
        } else if (lineTooLong_) {
            // An overlong line also cancels any AUTH exchange in progress before the 500 reply.
            auth_ = Auth::None;
            out += Reply("500 5.5.2 Line too long");
        } else if (auth_ != Auth::None) {
            out += AuthLine(line);
        } else {
            out += Command(line);
        }
        // Reset after every dispatched line, so the next line starts empty and unflagged.
        line_.clear();
        lineTooLong_ = false;
    }
    return out;
}

QByteArray SmtpSinkSession::Command(std::string_view line) {
    const std::size_t space = line.find(' ');
    // The verb is everything before the first space; with no space, substr(0, npos) takes the
    // whole line and arg stays empty.
    const std::string verb = Upper(line.substr(0, space));
    const std::string_view arg =
        space == std::string_view::npos ? std::string_view() : Trimmed(line.substr(space + 1));
    if (verb == "EHLO" || verb == "HELO") {
        if (arg.empty()) return Reply("501 5.5.4 Syntax: EHLO hostname");
        // A new greeting drops any letter in progress but keeps a sign-in already made.
        hello_ = true;
        ResetLetter();
        if (verb == "HELO") return Reply("250 vestrel-sandbox");
        // Multiline EHLO reply: every line but the last begins with "250-", the last with "250 ".
        return "250-vestrel-sandbox\r\n250-AUTH PLAIN LOGIN\r\n250-8BITMIME\r\n"
               "250-SIZE 10485760\r\n250 ENHANCEDSTATUSCODES\r\n";
    }
    if (verb == "NOOP") return Reply("250 2.0.0 OK");
    if (verb == "QUIT") {
        closed_ = true;
        return Reply("221 2.0.0 Bye");
    }
    if (verb == "RSET") {
        ResetLetter();
        return Reply("250 2.0.0 OK");
    }
    if (verb == "AUTH") {
        if (!hello_) return Reply("503 5.5.1 EHLO first");
        // A session can sign in only once.
        if (!login_.isEmpty()) return Reply("503 5.5.1 Already authenticated");
        const std::size_t sp = arg.find(' ');
        const std::string mechanism = Upper(arg.substr(0, sp));
        const std::string_view initial =
            sp == std::string_view::npos ? std::string_view() : Trimmed(arg.substr(sp + 1));
        if (mechanism == "PLAIN") {
            // Without an initial response the client gets an empty 334 challenge, and its next
            // line goes to AuthLine.
            if (initial.empty()) {
                auth_ = Auth::Plain;
                return Reply("334 ");
            }
            auth_ = Auth::Plain;
            // An initial response is handled at once as the PLAIN credentials line.
            return AuthLine(initial);
        }
        if (mechanism == "LOGIN") {
            if (initial.empty()) {
                auth_ = Auth::LoginUser;
                return Reply("334 VXNlcm5hbWU6");
            }
            // LOGIN with an initial response takes it as the user name and goes straight to the
            // password prompt.
            authUser_ = FromBase64(initial);
            auth_ = Auth::LoginPassword;
            return Reply("334 UGFzc3dvcmQ6");
        }
        return Reply("504 5.5.4 Unrecognized authentication type");
    }
    if (verb == "MAIL") {
        if (!hello_) return Reply("503 5.5.1 EHLO first");
        // MAIL needs a successful AUTH; login_ is set only by SignIn.
        if (login_.isEmpty()) return Reply("530 5.7.0 Authentication required");
        if (haveFrom_) return Reply("503 5.5.1 Nested MAIL command");
        // "FROM:" must start the argument, in any case; "MAIL FROM: <a@b>" still passes because
        // PathOf trims the blanks after the colon.
        if (Upper(arg.substr(0, 5)) != "FROM:") return Reply("501 5.5.4 Syntax: MAIL FROM:<address>");
        bool ok = false;
        const QString from = PathOf(arg.substr(5), &ok);
        if (!ok) return Reply("501 5.5.4 Syntax: MAIL FROM:<address>");
        letter_.from = from;
        haveFrom_ = true;
        return Reply("250 2.1.0 OK");
    }
    if (verb == "RCPT") {
        if (!haveFrom_) return Reply("503 5.5.1 Need MAIL first");
        if (Upper(arg.substr(0, 3)) != "TO:") return Reply("501 5.5.4 Syntax: RCPT TO:<address>");
        bool ok = false;
        const QString to = PathOf(arg.substr(3), &ok);
        // Unlike MAIL, an empty path "<>" is rejected here.
        if (!ok || to.isEmpty()) return Reply("501 5.5.4 Syntax: RCPT TO:<address>");
        // At the limit the reply is a temporary 452; the recipients already held stay and the
        // letter can still be sent.
        if (letter_.to.size() >= kMaxRecipients) return Reply("452 4.5.3 Too many recipients");
        letter_.to << to;
        return Reply("250 2.1.5 OK");
    }
    if (verb == "DATA") {
        // DATA needs at least one recipient, which in turn means MAIL succeeded.
        if (letter_.to.isEmpty()) return Reply("503 5.5.1 Need RCPT first");
        inData_ = true;
        return Reply("354 End data with <CR><LF>.<CR><LF>");
    }
    return Reply("502 5.5.2 Command not recognized");
}

QByteArray SmtpSinkSession::AuthLine(std::string_view line) {
    // auth_ is cleared first, so a cancel, a decode failure or a failed sign-in all end the
    // exchange; only the LOGIN user step sets it again.
    const Auth step = auth_;
    auth_ = Auth::None;
    // A lone "*" cancels the exchange at any step.
    if (line == "*") return Reply("501 5.7.0 Authentication cancelled");
    if (step == Auth::LoginUser) {
        authUser_ = FromBase64(line);
        auth_ = Auth::LoginPassword;
        return Reply("334 UGFzc3dvcmQ6");
    }
    // A password that is not valid base64 becomes an empty string and is passed to the policy like
    // any other.
    if (step == Auth::LoginPassword) return SignIn(authUser_, FromBase64(line));
    // PLAIN: authorisation identity, NUL, user, NUL, password.
    const QStringList parts = FromBase64(line).split(QChar(u'\0'));
    // Example: "id\0user\0pw" splits into three parts; the first part is ignored, and any other
    // number of parts is answered as undecodable.
    if (parts.size() != 3) return Reply("501 5.5.2 Cannot decode the credentials");
    return SignIn(parts[1], parts[2]);
}

QByteArray SmtpSinkSession::SignIn(const QString& user, const QString& password) {
    // With no signIn function set, every sign-in is refused.
    const QString login = policy_.signIn ? policy_.signIn(user, password) : QString();
    if (login.isEmpty()) return Reply("535 5.7.8 Authentication credentials invalid");
    login_ = login;
    return Reply("235 2.7.0 Authentication successful");
}

QByteArray SmtpSinkSession::DataLine(std::string_view line) {
    // Any line other than a lone "." is letter text; one leading dot is dropped, so "..x" is
    // stored as ".x".
    if (line != ".") {
        if (!line.empty() && line.front() == '.') line.remove_prefix(1);
        // The +2 counts the CRLF appended. A line that would pass the cap is not stored, and the
        // flag stays set until the dot, where the letter is refused.
        if (letter_.message.size() + static_cast<qsizetype>(line.size()) + 2 > kMaxLetter)
            dataTooBig_ = true;
        else
            letter_.message.append(line.data(), static_cast<qsizetype>(line.size())) += "\r\n";
        return {};
    }
    // The closing dot always leaves data mode, whatever the verdict.
    inData_ = false;
    if (dataTooBig_) {
        ResetLetter();
        return Reply("552 5.3.4 Message too big or line too long");
    }
    bool refused = false;
    // One refused recipient refuses the whole letter; after the first hit refuses is no longer
    // called, and with no refuses function nothing is refused.
    for (const QString& to : letter_.to) refused = refused || (policy_.refuses && policy_.refuses(to));
    letter_.login = login_;
    // keep sees taken and refused letters alike, with the signed-in account attached.
    if (policy_.keep) policy_.keep(letter_, !refused);
    // Reset after keep so the callback sees the full letter; the session stays signed in for the
    // next MAIL.
    ResetLetter();
    return refused ? Reply("550 5.1.1 Mailbox unavailable") : Reply("250 2.0.0 Message accepted");
}

void SmtpSinkSession::ResetLetter() {
    // Clears sender, recipients and text, but not hello_, login_ or the AUTH state.
    letter_ = SinkLetter{};
    haveFrom_ = false;
    dataTooBig_ = false;
}

}  // namespace sandbox
