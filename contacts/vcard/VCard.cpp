#include "contacts/vcard/VCard.h"

#include <QStringList>

#include "model/SessionFileText.h"
#include "model/TextFile.h"
#include "model/TextRules.h"

namespace vcard {

namespace {

constexpr qsizetype kFoldAt = 75;  // octets per line, CR LF not counted

// "\" ";" "," and line breaks escaped as RFC 6350 asks of text values (a CR LF pair is one
// line break).
QString Escape(const QString& value) {
    qsizetype i = 0;
    while (i < value.size()) {
        const char16_t c = value[i].unicode();
        if (c == u'\\' || c == u';' || c == u',' || c == u'\n' || c == u'\r') break;
        ++i;
    }
    if (i == value.size()) return value;
    QString out = value.left(i);
    out.reserve(value.size() + 8);
    for (; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        switch (c) {
            case u'\\': out += QStringLiteral("\\\\"); break;
            case u';': out += QStringLiteral("\\;"); break;
            case u',': out += QStringLiteral("\\,"); break;
            case u'\r':
                if (i + 1 < value.size() && value[i + 1] == u'\n') ++i;
                out += QStringLiteral("\\n");
                break;
            case u'\n': out += QStringLiteral("\\n"); break;
            default: out += QChar(c);
        }
    }
    return out;
}

// Appends one content line ended by CR LF, folded so that no line exceeds 75 octets and no
// UTF-8 sequence is split.
void AppendLine(QByteArray& out, const QByteArray& line) {
    qsizetype from = 0;
    qsizetype room = kFoldAt;
    while (line.size() - from > room) {
        qsizetype cut = from + room;
        while (cut > from && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out.append(line.constData() + from, cut - from);
        out.append("\r\n ");
        from = cut;
        room = kFoldAt - 1;  // the leading blank counts
    }
    out.append(line.constData() + from, line.size() - from);
    out.append("\r\n");
}

void AppendProperty(QByteArray& out, const char* head, const QString& value) {
    QByteArray line(head);
    line += value.toUtf8();
    AppendLine(out, line);
}

bool IsFoldBlank(char c) { return c == ' ' || c == '\t'; }

// True when the property of a content line (bytes up to its first ":") is written in
// quoted-printable (vCard 2.1: "ENCODING=QUOTED-PRINTABLE" or the bare parameter).
bool IsQuotedPrintable(const QByteArray& line) {
    const qsizetype colon = line.indexOf(':');
    return colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE");
}

// The content lines of `bytes` (not UTF-16), unfolded, joined by LF. A physical line that
// starts with a blank or a tab continues the previous one without that character; after a
// quoted-printable line that ends with "=" (a soft line break) the next physical line
// continues it as it is (the "=" stays; DecodeQuotedPrintable drops it). Folding works on
// bytes, so a writer that cut a line inside a UTF-8 sequence is read whole.
QByteArray Unfold(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype lineStart = -1;  // where the current logical line starts in `out`
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0) end = bytes.size();
        qsizetype stop = end;
        if (stop > pos && bytes[stop - 1] == '\r') --stop;
        if (lineStart >= 0 && stop > pos && IsFoldBlank(bytes[pos])) {
            out.append(bytes.constData() + pos + 1, stop - pos - 1);
        } else if (lineStart >= 0 && out.size() > lineStart && out.endsWith('=') &&
                   IsQuotedPrintable(out.mid(lineStart))) {
            out.append(bytes.constData() + pos, stop - pos);
        } else {
            if (lineStart >= 0) out.append('\n');
            lineStart = out.size();
            out.append(bytes.constData() + pos, stop - pos);
        }
        pos = end + 1;
    }
    return out;
}

// A quoted-printable value: "=XX" is the byte XX, an "=" not followed by two hex digits (the
// rest of a soft line break) is dropped. The bytes are read as every outside text is
// (textfile::DecodeDetected): phones write UTF-8, older programs Windows-1251.
QString DecodeQuotedPrintable(QStringView value) {
    QByteArray bytes;
    bytes.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        if (c != u'=') {
            bytes.append(static_cast<char>(c < 0x80 ? c : '?'));
            continue;
        }
        const int hi = i + 1 < value.size() ? text::HexDigitValue(value[i + 1].unicode()) : -1;
        const int lo = i + 2 < value.size() ? text::HexDigitValue(value[i + 2].unicode()) : -1;
        if (hi >= 0 && lo >= 0) {
            bytes.append(static_cast<char>(hi * 16 + lo));
            i += 2;
        }
    }
    return textfile::DecodeDetected(bytes);
}

// One unfolded content line split into its parts. `name` is upper case without a group
// prefix; `types` holds the upper-case values of TYPE parameters and bare parameters
// (vCard 2.1 writes "TEL;CELL:"); `value` is decoded when the line is quoted-printable.
struct ContentLine {
    QString name;
    QStringList types;
    QString value;
};

QString Unquote(QStringView v) {
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"')) v = v.mid(1, v.size() - 2);
    return v.toString().toUpper();
}

bool Parse(QStringView line, ContentLine* out) {
    // The value starts after the first ":" outside a quoted parameter value.
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') quoted = !quoted;
        else if (c == u':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon < 0) return false;
    const QStringView head = line.left(colon);
    // Parameters: ";" outside quotes.
    QList<QStringView> parts;
    qsizetype start = 0;
    quoted = false;
    for (qsizetype i = 0; i <= head.size(); ++i) {
        if (i < head.size() && head[i] == u'"') quoted = !quoted;
        if (i == head.size() || (head[i] == u';' && !quoted)) {
            parts << head.mid(start, i - start);
            start = i + 1;
        }
    }
    QString name = parts.first().trimmed().toString().toUpper();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0) name = name.mid(dot + 1);
    out->name = name;
    out->types.clear();
    bool quotedPrintable = false;
    for (qsizetype p = 1; p < parts.size(); ++p) {
        const QStringView param = parts[p];
        const qsizetype eq = param.indexOf(u'=');
        if (eq < 0) {
            const QString bare = Unquote(param);
            if (bare == u"QUOTED-PRINTABLE") quotedPrintable = true;
            else out->types << bare;
            continue;
        }
        const QString key = param.left(eq).trimmed().toString().toUpper();
        if (key == u"ENCODING") {
            if (Unquote(param.mid(eq + 1)) == u"QUOTED-PRINTABLE") quotedPrintable = true;
        } else if (key == u"TYPE") {
            for (QStringView v : param.mid(eq + 1).split(u','))
                out->types << Unquote(v);
        }
    }
    out->value = quotedPrintable ? DecodeQuotedPrintable(line.mid(colon + 1))
                                 : line.mid(colon + 1).toString();
    return true;
}

// A text value's components at unescaped ";", each unescaped.
QStringList Components(const QString& value) {
    QStringList parts;
    QString cur;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar n = value[++i];
            if (n == u'n' || n == u'N') cur += u'\n';
            else cur += n;
        } else if (c == u';') {
            parts << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts << cur;
    return parts;
}

QString PhoneOf(const QString& value) {
    QString v = text::Trim(Components(value).join(u';'));
    if (v.startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive)) v = v.mid(4);
    return TContact::ClearPhon(v);
}

// The card being read.
struct Card {
    TContact contact;
    QStringList work;  // normalised WORK numbers, appended to the patronymic at the end
};

}  // namespace

QByteArray WriteCards(const std::vector<TContact>& contacts) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(contacts.size()) * 160);
    for (const TContact& c : contacts) {
        out.append("BEGIN:VCARD\r\nVERSION:3.0\r\n");
        AppendProperty(out, "FN:",
                       Escape(c.FName) + u' ' + Escape(c.MName) + u' ' + Escape(c.LName));
        AppendProperty(out, "N:",
                       Escape(c.LName) + u';' + Escape(c.FName) + u';' + Escape(c.MName) +
                           QStringLiteral(";;"));
        AppendProperty(out, "TEL;TYPE=CELL:", Escape(c.Phon));
        AppendProperty(out, "EMAIL;TYPE=PREF,INTERNET:", Escape(c.EMail));
        out.append("END:VCARD\r\n");
    }
    return out;
}

std::vector<TContact> ReadCards(const QByteArray& bytes) {
    std::vector<TContact> result;
    // UTF-16 (after its byte-order mark) is unfolded as UTF-8; anything else as it is, then
    // read in the encoding every outside text file is read in.
    const textfile::Encoding encoding = textfile::DetectEncoding(bytes);
    const bool utf16 = encoding == textfile::Encoding::Utf16LeBom ||
                       encoding == textfile::Encoding::Utf16BeBom;
    const QString text = textfile::DecodeDetected(
        Unfold(utf16 ? textfile::Decode(bytes, encoding).toUtf8() : bytes));

    bool inCard = false;
    Card card;
    ContentLine cl;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (!Parse(line, &cl)) continue;
        if (cl.name == u"BEGIN") {
            if (text::Trim(cl.value).toUpper() == u"VCARD") {
                inCard = true;
                card = Card{};
            }
            continue;
        }
        if (!inCard) continue;
        if (cl.name == u"END") {
            if (text::Trim(cl.value).toUpper() != u"VCARD") continue;
            inCard = false;
            if (card.contact.Phon.isEmpty()) continue;
            for (const QString& w : card.work)
                card.contact.MName += u'(' + w + u')';
            result.push_back(std::move(card.contact));
            continue;
        }
        if (cl.name == u"N") {
            const QStringList parts = Components(cl.value);
            card.contact.LName = text::Trim(parts.value(0));
            card.contact.FName = text::Trim(parts.value(1));
            card.contact.MName = text::Trim(parts.value(2));
        } else if (cl.name == u"TEL") {
            const QString phone = PhoneOf(cl.value);
            if (phone.isEmpty()) continue;
            if (cl.types.contains(u"CELL")) card.contact.Phon = phone;
            else if (cl.types.contains(u"WORK")) card.work << phone;
        }
    }
    return result;
}

CardFile ReadCardFile(const QString& path) {
    CardFile result;
    QByteArray bytes;
    if (!textfile::ReadFileBytes(path, &bytes, &result.error)) return result;
    result.contacts = ReadCards(bytes);
    result.ok = true;
    return result;
}

bool WriteCardFile(const QString& path, const std::vector<TContact>& contacts, QString* error) {
    return sessionfile::WriteFile(path, WriteCards(contacts), error);
}

}  // namespace vcard
