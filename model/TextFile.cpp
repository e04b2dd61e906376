/*
 * Turns the raw bytes of a text file into a QString. DetectEncoding looks for a UTF-8, then a
 * UTF-16 LE, then a UTF-16 BE byte-order mark. Without a mark it asks IsMultibyteUtf8 whether the
 * bytes are strict UTF-8 holding a multi-byte sequence, and otherwise answers Windows-1251. Decode
 * skips the mark and hands the rest to the matching decoder, sending Windows-1251 to
 * cp1251::Decode; DecodeDetected chains the two. Detection is stricter than decoding: it rejects
 * encoded surrogates and overlong forms, while DecodeUtf8 keeps surrogates and turns only
 * malformed bytes into U+FFFD.
 */
#include "model/TextFile.h"

#include "model/Cp1251.h"

namespace textfile {

namespace {

// UTF-8 that also accepts surrogates written on their own as three bytes (the writer's form
// of unpaired surrogates). Malformed bytes read as U+FFFD.
QString DecodeUtf8(const char* p, qsizetype n) {
    // One UTF-16 unit per input byte is always enough, since each byte yields at most one unit and
    // a four-byte sequence yields two units. The unused length is cut off at the end.
    QString out(n, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    qsizetype w = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            d[w++] = b;
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0;
        // Leads C0 and C1 pass here and are then caught by the minimum check. A stray continuation
        // byte, or a lead from F8 up, leaves len at 0 and reads as U+FFFD.
        if ((b & 0xE0) == 0xC0)
            len = 2, cp = b & 0x1F;
        else if ((b & 0xF0) == 0xE0)
            len = 3, cp = b & 0x0F;
        else if ((b & 0xF8) == 0xF0)
            len = 4, cp = b & 0x07;
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (ok) {
            // Rejects overlong forms: C0 80 builds 0, which is below 0x80, so it reads as U+FFFD.
            // Surrogates such as ED A0 80 (0xD800) pass and stay as one lone unit.
            const char32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
            ok = cp >= minimum && cp <= 0x10FFFF;
        }
        // Only the lead byte is consumed, so the bytes after it are tried again: E0 41 gives
        // U+FFFD, then A.
        if (!ok) {
            d[w++] = 0xFFFD;
            ++i;
            continue;
        }
        // Above the BMP the code point splits into a pair: U+1F600 minus 0x10000 is 0xF600, giving
        // D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            d[w++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            d[w++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            d[w++] = static_cast<char16_t>(cp);
        }
        i += len;
    }
    out.truncate(w);
    return out;
}

// True when the bytes are strictly valid UTF-8 (shortest forms, no surrogates) and hold at
// least one multi-byte sequence.
bool IsMultibyteUtf8(const QByteArray& bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    bool multibyte = false;
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int len;
        char32_t cp;
        // Leads C2 to DF guarantee a two-byte value of at least 0x80, so only three- and four-byte
        // values need the range test below.
        if (b >= 0xC2 && b <= 0xDF)
            len = 2, cp = b & 0x1F;
        else if ((b & 0xF0) == 0xE0)
            len = 3, cp = b & 0x0F;
        else if (b >= 0xF0 && b <= 0xF4)
            len = 4, cp = b & 0x07;
        else
            return false;
        // A sequence cut off by the end of the bytes fails the whole check.
        if (i + len > n) return false;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Unlike DecodeUtf8, this rejects an encoded surrogate, so a file holding one and no mark
        // is read as Windows-1251.
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        multibyte = true;
        i += len;
    }
    // Pure ASCII returns false and is therefore treated as Windows-1251.
    return multibyte;
}

QString DecodeUtf16(const char* p, qsizetype n, bool bigEndian) {
    QString out(n / 2, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    // The loop stops before an odd last byte. In little endian the second byte is the high one: 41
    // 00 gives U+0041.
    for (qsizetype i = 0; i + 1 < n; i += 2)
        d[i / 2] = bigEndian ? char16_t(s[i] << 8 | s[i + 1]) : char16_t(s[i + 1] << 8 | s[i]);
    return out;
}

}  // namespace

Encoding DetectEncoding(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return Encoding::Utf8Bom;
    if (bytes.startsWith("\xFF\xFE")) return Encoding::Utf16LeBom;
    if (bytes.startsWith("\xFE\xFF")) return Encoding::Utf16BeBom;
    return IsMultibyteUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1251;
}

QString Decode(const QByteArray& bytes, Encoding encoding) {
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    switch (encoding) {
        case Encoding::Utf8Bom:
            // Bytes shorter than the mark give an empty text.
            return n >= 3 ? DecodeUtf8(p + 3, n - 3) : QString();
        case Encoding::Utf16LeBom:
            return n >= 2 ? DecodeUtf16(p + 2, n - 2, false) : QString();
        case Encoding::Utf16BeBom:
            return n >= 2 ? DecodeUtf16(p + 2, n - 2, true) : QString();
        case Encoding::Utf8:
            return DecodeUtf8(p, n);
        case Encoding::Windows1251:
            break;
    }
    // Windows-1251, and any value the switch does not name, is decoded by cp1251::Decode.
    return cp1251::Decode(bytes);
}

QString DecodeDetected(const QByteArray& bytes, Encoding* used) {
    const Encoding e = DetectEncoding(bytes);
    // used may be null when the caller wants only the text.
    if (used) *used = e;
    return Decode(bytes, e);
}

QString EncodingName(Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf8Bom:
        case Encoding::Utf8:
            // Both UTF-8 variants share one name; the mark is not part of it.
            return QStringLiteral("UTF-8");
        case Encoding::Utf16LeBom:
            return QStringLiteral("UTF-16LE");
        case Encoding::Utf16BeBom:
            return QStringLiteral("UTF-16BE");
        case Encoding::Windows1251:
            break;
    }
    return QStringLiteral("Windows-1251");
}

}  // namespace textfile
