/*
 * Checks an e-mail address and returns the form it is sent in. CheckedAddress splits the address
 * at its last '@' and checks the local part as dot-atom text without '='. It hands the domain to
 * AsciiDomain, which refuses blanks and control characters, converts the domain to lowercase ACE
 * form and checks each label. Every failure returns an empty string through Refuse, which also
 * fills the optional error text.
 */
#include "account/email/EmailAddress.h"

#include <QUrl>

namespace email {

namespace {

// Dot-atom text is ASCII letters, digits and the listed signs; '@' and every non-ASCII character
// are refused, and dots are handled by the caller.
bool IsAtext(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return true;
    // "=" is atext too, but the record line address=code could not hold it.
    return QStringView(u"!#$%&'*+/?^_`{|}~-").contains(c);
}

bool LocalPartOk(QStringView local) {
    // The local part is 1 to 64 UTF-16 units. A dot at either end is refused here, which keeps the
    // look-ahead below in range.
    if (local.isEmpty() || local.size() > 64) return false;
    if (local.front() == u'.' || local.back() == u'.') return false;
    for (qsizetype i = 0; i < local.size(); ++i) {
        const QChar c = local[i];
        if (c == u'.') {
            if (local[i + 1] == u'.') return false;  // the last character is no dot
            continue;
        }
        if (!IsAtext(c)) return false;
    }
    return true;
}

bool LabelOk(QStringView label) {
    // This runs on the lowercased ACE form, so upper-case letters never get here. An empty label
    // (from "a..b") and a label with a hyphen at either end both fail.
    if (label.isEmpty() || label.size() > 63) return false;
    if (label.front() == u'-' || label.back() == u'-') return false;
    for (QChar c : label) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-')) return false;
    }
    return true;
}

// The domain in lowercase ASCII form, or empty when it is no usable host name.
QString AsciiDomain(const QString& domain) {
    // Blanks and control characters are refused before the conversion, whatever toAce would make
    // of them.
    for (QChar c : domain)
        if (c.unicode() < 0x21 || c.unicode() == 0x7F || c.category() == QChar::Other_Control ||
            c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            return {};
    const QString ace = QString::fromLatin1(QUrl::toAce(domain)).toLower();
    if (ace.isEmpty() || ace.size() > 253) return {};
    const QList<QStringView> labels = QStringView(ace).split(u'.');
    // A bare host such as "localhost" has one label and fails.
    if (labels.size() < 2) return {};
    for (QStringView label : labels)
        if (!LabelOk(label)) return {};
    // A top-level label of digits only would make an IP address of it.
    bool digits = true;
    for (QChar c : labels.back()) digits = digits && c.isDigit();
    return digits ? QString() : ace;
}

QString Refuse(QString* error, const char16_t* why) {
    if (error) *error = QString::fromUtf16(why);
    return {};
}

}  // namespace

QString CheckedAddress(const QString& address, QString* error) {
    if (address.isEmpty()) return Refuse(error, u"Адрес не указан");
    if (address.size() > 254) return Refuse(error, u"Адрес длиннее 254 знаков");
    // The last '@' splits the address; an earlier '@' stays in the local part, where IsAtext
    // refuses it.
    const qsizetype at = address.lastIndexOf(u'@');
    if (at < 0) return Refuse(error, u"В адресе нет знака «@»");
    const QStringView local = QStringView(address).left(at);
    if (!LocalPartOk(local)) return Refuse(error, u"Недопустимое имя почтового ящика в адресе");
    const QString domain = AsciiDomain(address.mid(at + 1));
    if (domain.isEmpty()) return Refuse(error, u"Недопустимое имя домена в адресе");
    const QString wire = local.toString() + u'@' + domain;
    // The length is checked again because the ACE form of an internationalised domain can be
    // longer than the text the user typed.
    if (wire.size() > 254) return Refuse(error, u"Адрес длиннее 254 знаков");
    if (error) error->clear();
    return wire;
}

}  // namespace email
