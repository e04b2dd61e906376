#pragma once
// What the SMTP server last answered, and to which step: libcurl speaks SMTP and reports the
// lines it exchanges through its debug callback; the sender feeds them here to tell a
// recipient the server refused (a letter of its own fails) from a refused sender or sign-in
// (every letter would fail), and to show the server's own words in the error text.
//
// Server replies are lines "250-text" (more to come) and "250 text" (the last), ended by
// CR LF or LF, arriving in pieces of any size. Bytes that are no reply line are skipped; a line
// is kept to its first 512 bytes and a reply to its first 8 lines. Of the client's side only
// the command word is looked at (the rest of a line, which for AUTH carries the credentials, is
// never kept); a line that starts with no known command word, and a line answering the server's
// 334 during AUTH (a credential, whatever it reads like), continues the previous step.
//
// Not thread-safe: one object per connection, used on the thread that runs the transfer.
#include <QString>

#include <string>
#include <string_view>

namespace email {

// The step a reply answers.
enum class SmtpStep { Greeting, Hello, StartTls, Auth, MailFrom, Recipient, Data, Message, Other };

struct SmtpReply {
    int code = 0;  // 100-599; 0 when none has come
    QString text;  // the reply's lines without their codes, joined by a blank
    SmtpStep step = SmtpStep::Greeting;
};

class SmtpDialogue {
public:
    // Bytes the server sent.
    void Received(std::string_view bytes);
    // Bytes of a command line the client sent.
    void Sent(std::string_view bytes);

    // The last complete reply, and the step it answered.
    const SmtpReply& Last() const { return last_; }
    // The last reply that refused something (4xx or 5xx): after a refusal libcurl still says
    // QUIT, whose answer comes last.
    const SmtpReply& LastRefusal() const { return refusal_; }
    // Starts over before a letter: no reply yet, and the next reply answers the greeting
    // unless a command goes first (a connection kept from the letter before starts with MAIL).
    void Reset() { *this = SmtpDialogue(); }
    // The step of the last command sent (Greeting before any).
    SmtpStep Step() const { return step_; }

private:
    void Line(std::string_view line);

    SmtpStep step_ = SmtpStep::Greeting;
    std::string partial_;
    int lines_ = 0;     // lines of the reply being read
    QString pending_;  // its text so far
    SmtpReply last_;
    SmtpReply refusal_;
};

}  // namespace email
