#include "contacts/vcard/VCard.h"

#include <QStringList>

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

// One unfolded content line split into its parts. `name` is upper case without a group
// prefix; `types` holds the upper-case values of TYPE parameters and bare parameters
// (vCard 2.1 writes "TEL;CELL:").
struct ContentLine {
    QByteArray name;
    QList<QByteArray> types;
    QByteArray value;
};

QByteArray Unquote(QByteArray v) {
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
    return v;
}

bool Parse(const QByteArray& line, ContentLine* out) {
    // The value starts after the first ":" outside a quoted parameter value.
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') quoted = !quoted;
        else if (c == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon < 0) return false;
    const QByteArray head = line.left(colon);
    out->value = line.mid(colon + 1);
    // Parameters: ";" outside quotes.
    QList<QByteArray> parts;
    qsizetype start = 0;
    quoted = false;
    for (qsizetype i = 0; i <= head.size(); ++i) {
        if (i < head.size() && head[i] == '"') quoted = !quoted;
        if (i == head.size() || (head[i] == ';' && !quoted)) {
            parts << head.mid(start, i - start);
            start = i + 1;
        }
    }
    QByteArray name = parts.first().trimmed().toUpper();
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0) name = name.mid(dot + 1);
    out->name = name;
    out->types.clear();
    for (qsizetype p = 1; p < parts.size(); ++p) {
        const QByteArray& param = parts[p];
        const qsizetype eq = param.indexOf('=');
        if (eq < 0) {
            out->types << Unquote(param).toUpper();
            continue;
        }
        if (param.left(eq).trimmed().toUpper() != "TYPE") continue;
        for (const QByteArray& v : param.mid(eq + 1).split(','))
            out->types << Unquote(v).toUpper();
    }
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

QString PhoneOf(const QByteArray& value) {
    QString v = Components(QString::fromUtf8(value)).join(u';');
    v = text::Trim(v);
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
    qsizetype pos = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    bool inCard = false;
    Card card;
    ContentLine cl;

    auto handle = [&](const QByteArray& line) {
        if (!Parse(line, &cl)) return;
        if (cl.name == "BEGIN") {
            if (cl.value.trimmed().toUpper() == "VCARD") {
                inCard = true;
                card = Card{};
            }
            return;
        }
        if (!inCard) return;
        if (cl.name == "END") {
            if (cl.value.trimmed().toUpper() != "VCARD") return;
            inCard = false;
            if (card.contact.Phon.isEmpty()) return;
            for (const QString& w : card.work)
                card.contact.MName += u'(' + w + u')';
            result.push_back(std::move(card.contact));
            return;
        }
        if (cl.name == "N") {
            const QStringList parts = Components(QString::fromUtf8(cl.value));
            card.contact.LName = text::Trim(parts.value(0));
            card.contact.FName = text::Trim(parts.value(1));
            card.contact.MName = text::Trim(parts.value(2));
        } else if (cl.name == "TEL") {
            const QString phone = PhoneOf(cl.value);
            if (phone.isEmpty()) return;
            if (cl.types.contains("CELL")) card.contact.Phon = phone;
            else if (cl.types.contains("WORK")) card.work << phone;
        }
    };

    // Unfold: a physical line that starts with a blank or a tab continues the previous one.
    QByteArray logical;
    bool haveLogical = false;
    while (pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0) end = bytes.size();
        qsizetype stop = end;
        if (stop > pos && bytes[stop - 1] == '\r') --stop;
        if (stop > pos && IsFoldBlank(bytes[pos]) && haveLogical) {
            logical.append(bytes.constData() + pos + 1, stop - pos - 1);
        } else {
            if (haveLogical) handle(logical);
            logical = bytes.mid(pos, stop - pos);
            haveLogical = true;
        }
        pos = end + 1;
    }
    if (haveLogical) handle(logical);
    return result;
}

}  // namespace vcard
