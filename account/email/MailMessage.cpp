/*
 * Turns a Letter into the bytes of one MIME message. BuildMessage writes the date, address and
 * subject headers, then a base64 body. Header texts pass through HeaderSafe first, and any text
 * that is not short printable ASCII goes out as UTF-8 encoded words from EncodedWords.
 * AddressHeader and SubjectHeader fold long header lines with CR LF and a blank. Body line breaks
 * become CR LF before encoding, and Base64Lines cuts the result into 76-character lines.
 */
#include "account/email/MailMessage.h"

#include <QRandomGenerator>

#include <algorithm>

namespace email {

namespace {

// This is the longest header line aimed at, CR LF not counted.
constexpr int kMaxLine = 76;
constexpr char kCrLf[] = "\r\n";

bool IsControl(char16_t u) {
    return u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

bool IsPrintableAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return true;
}

// Characters a display name may hold without quotes: atext and blanks.
bool IsAtomText(const QString& s) {
    for (QChar c : s) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                           (u >= '0' && u <= '9') || u == ' ' ||
                           QStringView(u"!#$%&'*+-/=?^_`{|}~").contains(c);
        if (!plain) return false;
    }
    return true;
}

// Characters on the last line of what is written so far.
int LastLineLength(const QByteArray& written) {
    // Counting from the last LF measures the continuation line after a fold; with no LF it is the
    // whole text.
    const qsizetype nl = written.lastIndexOf('\n');
    return static_cast<int>(nl < 0 ? written.size() : written.size() - nl - 1);
}

// A display name as a phrase: an atom run, a quoted string, or encoded words.
QByteArray Phrase(const QString& name, int used) {
    // A name containing "=?" is encoded even when it is plain ASCII, so a mail reader cannot take
    // it for an encoded word.
    if (IsPrintableAscii(name) && !name.contains(QLatin1String("=?"))) {
        QByteArray plain;
        if (IsAtomText(name)) {
            plain = name.toLatin1();
        } else {
            // Other printable ASCII goes in quotes, with each '"' and '\' escaped by a backslash.
            plain = "\"";
            for (QChar c : name) {
                if (c == u'"' || c == u'\\') plain += '\\';
                plain += static_cast<char>(c.unicode());
            }
            plain += '"';
        }
        // A plain phrase that is too long falls back to encoded words, which can fold. For
        // example, after "From: " (6 used), a plain name of up to 68 characters stays as it is.
        if (used + plain.size() <= kMaxLine - 2) return plain;
    }
    return EncodedWords(name, used);
}

// "Name <address>", or the bare address without a name, folded before the address when the
// line would grow too long.
QByteArray AddressHeader(const char* field, const Mailbox& box) {
    QByteArray line = QByteArray(field) + ": ";
    const QString name = HeaderSafe(box.name);
    const QByteArray address = box.address.toLatin1();
    // Without a name the address is written bare, without angle brackets.
    if (name.isEmpty()) return line + address + kCrLf;
    line += Phrase(name, static_cast<int>(line.size()));
    const QByteArray angle = "<" + address + ">";
    // The phrase may already span several lines, so only its last line is measured. If a blank and
    // "<address>" would take it past 76, the address moves to a continuation line.
    if (LastLineLength(line) + 1 + angle.size() > kMaxLine)
        line += "\r\n ";
    else
        line += ' ';
    return line + angle + kCrLf;
}

QByteArray SubjectHeader(const QString& subject) {
    const QByteArray head = "Subject: ";
    const QString text = HeaderSafe(subject);
    // A subject stays plain only when the whole line "Subject: " plus the text fits in 76; a
    // longer plain subject is encoded too, so that it can be folded.
    if (IsPrintableAscii(text) && !text.contains(QLatin1String("=?")) &&
        head.size() + text.size() <= kMaxLine)
        return head + text.toLatin1() + kCrLf;
    return head + EncodedWords(text, static_cast<int>(head.size())) + kCrLf;
}

QByteArray Normalised(const QString& text) {
    QString t = text;
    // CR LF is replaced first, so the lone-CR step does not turn it into two breaks; then every LF
    // becomes CR LF. For example, "a\r\nb\rc\nd" becomes "a\r\nb\r\nc\r\nd".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return t.toUtf8();
}

}  // namespace

QString HeaderSafe(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (IsControl(c.unicode())) c = u' ';
    // Trimming after the replacement means a trailing line break disappears instead of leaving a
    // blank.
    return out.trimmed();
}

QByteArray EncodedWords(const QString& text, int firstLineUsed) {
    static const QByteArray open = "=?UTF-8?B?";
    static const QByteArray close = "?=";
    QByteArray out;
    // The clamp to 40 leaves the first word room: at 40 it gets 76 - 40 - 12 = 24 characters,
    // which is 18 bytes of UTF-8.
    int used = qBound(0, firstLineUsed, 40);
    qsizetype i = 0;
    while (i < text.size()) {
        // Whole base64 quanta only: 3 bytes of UTF-8 become 4 characters.
        const int room = kMaxLine - used - static_cast<int>(open.size() + close.size());
        // For a first line with 9 used ("Subject: "), room is 76 - 9 - 12 = 55, which is 13 quanta
        // or 39 bytes. That gives a line of 9 + 10 + 52 + 2 = 73.
        const int maxBytes = room / 4 * 3;
        QByteArray chunk;
        while (i < text.size()) {
            // A surrogate pair is taken as one unit, so its UTF-8 bytes stay in one word; a lone
            // surrogate goes by itself.
            const qsizetype n =
                text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                    ? 2
                    : 1;
            const QByteArray bytes = QStringView(text).mid(i, n).toUtf8();
            // The first character of a word is taken whatever its size, so the loop always
            // advances.
            if (!chunk.isEmpty() && chunk.size() + bytes.size() > maxBytes) break;
            chunk += bytes;
            i += n;
        }
        if (!out.isEmpty()) {
            out += "\r\n ";
            used = 1;
        }
        const QByteArray word = open + chunk.toBase64() + close;
        out += word;
        used += static_cast<int>(word.size());
    }
    return out;
}

QByteArray Base64Lines(const QByteArray& data) {
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    // The reserve is the base64 length plus two bytes of CR LF per full line, and two more for the
    // last line.
    out.reserve(b64.size() + b64.size() / 76 * 2 + 2);
    // Empty data gives an empty result with no line break.
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        out += QByteArrayView(b64).sliced(i, std::min<qsizetype>(76, b64.size() - i));
        out += kCrLf;
    }
    return out;
}

QByteArray MessageDate(const QDateTime& moment) {
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = moment.date();
    const QTime t = moment.time();
    // offsetFromUtc is in seconds: 10800 gives 180 minutes and "+0300", and -16200 gives -270 and
    // "-0430".
    const int offset = moment.offsetFromUtc() / 60;
    const int abs = offset < 0 ? -offset : offset;
    // dayOfWeek runs from 1 for Monday to 7, hence the minus one. The names come from these
    // tables, not from the locale.
    return QByteArray(days[d.dayOfWeek() - 1]) + ", " +
           QByteArray::number(d.day()).rightJustified(2, '0') + ' ' + months[d.month() - 1] +
           ' ' + QByteArray::number(d.year()) + ' ' +
           QByteArray::number(t.hour()).rightJustified(2, '0') + ':' +
           QByteArray::number(t.minute()).rightJustified(2, '0') + ':' +
           QByteArray::number(t.second()).rightJustified(2, '0') + ' ' + (offset < 0 ? '-' : '+') +
           QByteArray::number(abs / 60).rightJustified(2, '0') +
           QByteArray::number(abs % 60).rightJustified(2, '0');
}

QString NewMessageId(const QString& senderAddress) {
    const qsizetype at = senderAddress.lastIndexOf(u'@');
    // Without an '@' the domain part falls back to "localhost".
    const QString domain = at < 0 ? QStringLiteral("localhost") : senderAddress.mid(at + 1);
    quint64 random[2];
    QRandomGenerator::system()->fillRange(random);
    // Each 64-bit number is padded to 16 hex digits, so the random part always has 32.
    return QString::number(random[0], 16).rightJustified(16, u'0') +
           QString::number(random[1], 16).rightJustified(16, u'0') + u'.' +
           QString::number(QDateTime::currentMSecsSinceEpoch()) + u'@' + domain;
}

QByteArray BuildMessage(const Letter& letter) {
    // The body is built first so that the reserve can cover it plus the headers.
    const QByteArray body = Base64Lines(Normalised(letter.text));
    QByteArray m;
    m.reserve(body.size() + 640);
    m += "Date: " + MessageDate(letter.date) + kCrLf;
    m += AddressHeader("From", letter.from);
    m += AddressHeader("To", letter.to);
    // Reply-To carries no display name, only the address in angle brackets.
    if (!letter.replyTo.isEmpty()) m += "Reply-To: <" + letter.replyTo.toLatin1() + ">" + kCrLf;
    m += SubjectHeader(letter.subject);
    m += "Message-ID: <" + letter.messageId.toLatin1() + ">" + kCrLf;
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    // The empty line ends the headers, and the body follows it.
    m += kCrLf;
    m += body;
    return m;
}

}  // namespace email
