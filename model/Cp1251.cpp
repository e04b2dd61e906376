/*
 * Converts between Windows-1251 bytes and UTF-16 at one unit per byte, so input and output always
 * have the same length; each direction is a table lookup.
 */
#include "model/Cp1251.h"

#include "libs/common/Cp1251Table.h"

namespace cp1251 {

QString Decode(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        d[i] = QChar(UnitOf(b));
    }
    return out;
}

QByteArray Encode(QStringView text, bool* lossless) {
    const auto& rev = ByteTable();
    QByteArray out(text.size(), Qt::Uninitialized);
    char* d = out.data();
    bool ok = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const unsigned char b = rev[c];
        // A zero in the reverse table means no byte exists for this unit, except for U+0000
        // itself, which maps to byte 0.
        if (b == 0 && c != 0) {
            ok = false;
            d[i] = '?';
        } else {
            d[i] = static_cast<char>(b);
        }
    }
    if (lossless) *lossless = ok;
    return out;
}

bool CanEncode(QStringView text) {
    const auto& rev = ByteTable();
    for (QChar c : text)
        if (rev[c.unicode()] == 0 && c.unicode() != 0) return false;
    return true;
}

// Cuts to 255 units first; the round trip then turns every unmappable unit into "?".
QString ShortText(const QString& text) { return Decode(Encode(QStringView(text).left(255))); }

}  // namespace cp1251
