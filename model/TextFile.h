#pragma once
// Which encoding the bytes of a text file are in, and their text. The rule every reader of
// outside text files follows: a byte-order mark names the encoding (UTF-8, UTF-16 LE or BE);
// without one, bytes that are strictly valid UTF-8 with at least one multi-byte sequence are
// UTF-8, anything else is Windows-1251 (plain ASCII reads the same either way). Windows-1251
// Cyrillic is practically never valid multi-byte UTF-8: its letters are lead bytes followed by
// other lead bytes. Pure functions, any thread.
#include <QByteArray>
#include <QString>

namespace textfile {

enum class Encoding {
    Utf8Bom,      // UTF-8 after a byte-order mark
    Utf16LeBom,   // UTF-16 little endian after a byte-order mark
    Utf16BeBom,   // UTF-16 big endian after a byte-order mark
    Utf8,         // no mark, strictly valid UTF-8 with a multi-byte sequence
    Windows1251,  // no mark, anything else
};

Encoding DetectEncoding(const QByteArray& bytes);

// The text of `bytes` read in `encoding`, without the byte-order mark. Malformed UTF-8 reads as
// U+FFFD; surrogates written on their own as three bytes are kept (the session file's form of
// unpaired surrogates); an odd last byte of UTF-16 is dropped.
QString Decode(const QByteArray& bytes, Encoding encoding);

// DetectEncoding, then Decode; *used (when given) receives the encoding.
QString DecodeDetected(const QByteArray& bytes, Encoding* used = nullptr);

// A short name for messages and logs: "UTF-8", "UTF-16LE", "UTF-16BE", "Windows-1251".
QString EncodingName(Encoding encoding);

}  // namespace textfile
