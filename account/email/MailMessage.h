#pragma once
// Building one letter of an e-mail mailing as the bytes handed to the SMTP sender: an
// RFC 5322 message with MIME headers, every line ended by CR LF.
//
//   Date: Thu, 05 Mar 2026 10:00:00 +0300
//   From: =?UTF-8?B?...?= <shop@example.ru>
//   To: =?UTF-8?B?...?= <ivan@example.ru>
//   Reply-To: <answers@example.ru>              (only when there is one)
//   Subject: =?UTF-8?B?...?=                    (folded over several lines when long)
//   Message-ID: <...@example.ru>
//   MIME-Version: 1.0
//   Content-Type: text/plain; charset=UTF-8
//   Content-Transfer-Encoding: base64
//
//   <the text as UTF-8, base64, lines of 76 characters>
//
// Header texts (subject, display names) lose every control character (CR and LF included)
// before they are written, so no text of the user's makes a header line of its own; a text
// that is not plain short ASCII goes out as RFC 2047 encoded words (UTF-8, base64), each
// holding whole characters. Addresses must have passed CheckedAddress (EmailAddress.h).
// The body in base64 never holds a line "." that SMTP could take for the end of the data.
//
// Pure functions, any thread.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace email {

struct Mailbox {
    QString address;  // as CheckedAddress returned it
    QString name;     // display name; may be empty
};

struct Letter {
    Mailbox from;
    Mailbox to;
    QString replyTo;  // a checked address, or empty for none
    QString subject;
    QString text;  // line breaks CR LF, LF or CR
    QDateTime date;
    QString messageId;  // without the angle brackets; NewMessageId()
};

// The whole message: headers, an empty line, the body.
QByteArray BuildMessage(const Letter& letter);

// A header text with every control character (C0, DEL, C1, the Unicode line and paragraph
// separators) turned into a blank, and blanks trimmed at both ends.
QString HeaderSafe(const QString& text);

// `text` as RFC 2047 encoded words "=?UTF-8?B?...?=", joined by CR LF and a blank (folding)
// so that no line exceeds 76 characters when the first line already holds `firstLineUsed`
// characters (at most 40). A word never splits a character's UTF-8 sequence (nor a surrogate
// pair). Empty for an empty text.
QByteArray EncodedWords(const QString& text, int firstLineUsed);

// `data` in base64, lines of 76 characters, each followed by CR LF.
QByteArray Base64Lines(const QByteArray& data);

// "Thu, 05 Mar 2026 10:00:00 +0300": the RFC 5322 date of a moment, in its own offset, with
// English day and month names whatever the locale.
QByteArray MessageDate(const QDateTime& moment);

// A new, unique message identifier "<random hex>.<milliseconds>@<domain of the sender>".
QString NewMessageId(const QString& senderAddress);

}  // namespace email
