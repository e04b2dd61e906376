#pragma once
// The program's E12 routines, built on the shared codec (libs/common/E12Codec.h): the key text
// of the session file, the "Б" -> "ЬЬЬ" replacement the program adds before shifting (and
// undoes after), and the file loader that accepts encoded and plain files alike.
#include <QString>

#include <string>

class LineList;

// The key text built into the program. Only its first word sets the shift (4 with divisor 2).
inline constexpr const char16_t* kSessionKeyText = u"QRT-Лунастемов 8 зеркальщик qrt";
inline constexpr int kSessionDivisor = 2;

// Every "Б" becomes "ЬЬЬ", then every code unit moves down by the key's shift (divisor 2),
// "E12" goes in front and characters <= U+0020 are trimmed at both ends. "Error" on failure.
QString E12EncodeText(const QString& key, const QString& text);
// Every "E12" removed, every code unit moved up by the shift, trimmed, then every "ЬЬЬ"
// becomes "Б" (from the left, without overlap). "Error" on failure.
QString E12DecodeText(const QString& key, const QString& encoded);
// Reads a file into `list` (Windows-1251 unless it starts with a byte-order mark). When the
// text (every line followed by CR LF) starts with "E12" it is decoded and becomes the lines:
// result 1. Otherwise the file's lines stay: 0. A file that cannot be read: 255, list unchanged.
int E12LoadFile(LineList& list, const QString& path, const QString& key);

namespace e12text {

// The key's shift with the program's divisor 2.
int ProgramShift(const QString& key);
// Appends `text` to `out` with every "Б" written as "ЬЬЬ".
void AppendExpanded(std::u16string_view text, std::u16string& out);
// Replaces every "ЬЬЬ" by "Б" in place, from the left without overlap; returns the new length.
std::size_t CollapseInPlace(char16_t* units, std::size_t n);
// E12DecodeText on a buffer too large to copy: decodes `text` in place (it shrinks).
void DecodeInPlace(QString& text, int shift);

}  // namespace e12text
