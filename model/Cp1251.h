#pragma once
// Windows-1251, the 8-bit code page of the session file and the other legacy texts.
#include <QByteArray>
#include <QString>

namespace cp1251 {

QString Decode(const QByteArray& bytes);
// Characters the code page cannot hold become "?"; *lossless tells whether any did.
QByteArray Encode(QStringView text, bool* lossless = nullptr);
bool CanEncode(QStringView text);

// A "short text" field: at most 255 characters, each one the code page can hold ("?" for the
// rest).
QString ShortText(const QString& text);

}  // namespace cp1251
