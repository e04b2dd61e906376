/*
 * Follows an SMTP conversation from both sides. Sent watches the command lines written to the
 * server and sets the current step from their first word. Received gathers the server's bytes into
 * lines and replies, labels each finished reply with that step, and keeps the latest code of 400
 * or more as the refusal. Replies may arrive in any chunks, but Sent must see a command before the
 * reply to it reaches Received, or the reply gets the wrong step.
 */
#include "account/email/SmtpDialogue.h"

namespace email {

namespace {

constexpr std::size_t kMaxLine = 512;
// Only the text of the first 8 lines of a reply is kept.
constexpr int kMaxReplyLines = 8;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool WordIs(std::string_view line, std::string_view word) {
    if (line.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (Upper(line[i]) != word[i]) return false;
    // The word matches case-insensitively, and only as a whole word: "mail FROM:<x>" is MAIL,
    // while "DATAX" matches nothing.
    return line.size() == word.size() || line[word.size()] == ' ' ||
           line[word.size()] == '\r' || line[word.size()] == '\n';
}

}  // namespace

void SmtpDialogue::Received(std::string_view bytes) {
    for (char c : bytes) {
        if (c == '\n') {
            std::string_view line(partial_);
            // A CR before the LF is dropped, and a bare LF ends a line too.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            Line(line);
            partial_.clear();
        } else if (partial_.size() < kMaxLine) {
            partial_ += c;
        }
    }
}

void SmtpDialogue::Line(std::string_view line) {
    // Lines without a three-digit code are ignored, as are codes outside 100-599 and any fourth
    // character other than a blank or '-'.
    if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2])) return;
    const int code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
    if (code < 100 || code > 599) return;
    const char separator = line.size() > 3 ? line[3] : ' ';
    if (separator != ' ' && separator != '-') return;
    const std::string_view rest = line.size() > 4 ? line.substr(4) : std::string_view();
    if (lines_ < kMaxReplyLines) {
        const QString t = QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()));
        if (!t.trimmed().isEmpty()) {
            // The texts of a multi-line reply are joined with blanks: "250-first" then "250
            // second" give code 250 and text "first second".
            if (!pending_.isEmpty()) pending_ += u' ';
            pending_ += t.trimmed();
        }
    }
    ++lines_;
    // A '-' after the code marks a continuation; only a line with a blank there finishes the
    // reply.
    if (separator == '-') return;
    last_.code = code;
    last_.text = pending_;
    last_.step = step_;
    // refusal_ is kept until a later refusal replaces it; a success does not clear it.
    if (code >= 400) refusal_ = last_;
    pending_.clear();
    lines_ = 0;
    // The reply that invites the message text: the next reply answers the message itself.
    if (step_ == SmtpStep::Data && code == 354) step_ = SmtpStep::Message;
}

void SmtpDialogue::Sent(std::string_view bytes) {
    struct Word {
        std::string_view word;
        SmtpStep step;
    };
    static constexpr Word words[] = {
        {"EHLO", SmtpStep::Hello},        {"HELO", SmtpStep::Hello},
        {"STARTTLS", SmtpStep::StartTls}, {"AUTH", SmtpStep::Auth},
        {"MAIL", SmtpStep::MailFrom},     {"RCPT", SmtpStep::Recipient},
        {"DATA", SmtpStep::Data},         {"RSET", SmtpStep::Other},
        {"QUIT", SmtpStep::Other},        {"NOOP", SmtpStep::Other},
        {"VRFY", SmtpStep::Other},        {"EXPN", SmtpStep::Other},
    };
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end);
        // The answer to a 334 of AUTH is a credential in base64, which may read like a command
        // word ("DATA", "RSET"): it continues the sign-in.
        const bool credential = step_ == SmtpStep::Auth && last_.code == 334;
        for (const Word& w : words)
            if (!credential && WordIs(line, w.word)) {
                step_ = w.step;
                break;
            }
        // With no further LF, the remaining bytes are one last, possibly partial line, and they
        // are checked once.
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
}

}  // namespace email
