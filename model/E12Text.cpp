/*
 * Wraps the shared E12 codec. Encoding expands each Б to ЬЬЬ and then shifts by the key's shift;
 * decoding shifts back inside the string's own buffer and collapses ЬЬЬ to Б. An allocation
 * failure in either direction yields the text "Error". E12LoadFile leaves reading and decoding to
 * sessionfile::ReadText and only fills the list.
 */
#include "model/E12Text.h"

#include <cstring>
#include <new>

#include "libs/common/E12Codec.h"
#include "model/LineList.h"
#include "model/SessionFileText.h"

namespace e12text {

namespace {
constexpr char16_t kBe = u'Б';        // U+0411
constexpr char16_t kSoftSign = u'Ь';  // U+042C

std::u16string_view View(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}
}  // namespace

int ProgramShift(const QString& key) { return *e12::Shift(View(key), kSessionDivisor); }

void AppendExpanded(std::u16string_view text, std::u16string& out) {
    for (char16_t c : text) {
        if (c == kBe)
            out.append(3, kSoftSign);
        else
            out.push_back(c);
    }
}

std::size_t CollapseInPlace(char16_t* units, std::size_t n) {
    std::size_t w = 0;
    // The write index never passes the read index, so the buffer can be rewritten in place; for
    // example "ЬЬЬЬ" becomes "БЬ".
    for (std::size_t i = 0; i < n;) {
        if (units[i] == kSoftSign && i + 2 < n && units[i + 1] == kSoftSign &&
            units[i + 2] == kSoftSign) {
            units[w++] = kBe;
            i += 3;
        } else {
            units[w++] = units[i++];
        }
    }
    return w;
}

void DecodeInPlace(QString& text, int shift) {
    char16_t* data = reinterpret_cast<char16_t*>(text.data());
    const std::u16string_view decoded =
        e12::DecodeInPlace(std::span<char16_t>(data, static_cast<std::size_t>(text.size())), shift);
    // The codec's result lies inside the same buffer, possibly past its start; memmove handles the
    // overlap when moving it to the front before the collapse.
    std::memmove(data, decoded.data(), decoded.size() * sizeof(char16_t));
    const std::size_t n = CollapseInPlace(data, decoded.size());
    text.truncate(static_cast<qsizetype>(n));
}

}  // namespace e12text

QString E12EncodeText(const QString& key, const QString& text) {
    try {
        std::u16string expanded;
        // Only a lower bound, since each Б adds two units.
        expanded.reserve(static_cast<std::size_t>(text.size()));
        e12text::AppendExpanded(e12text::View(text), expanded);
        const std::u16string encoded = e12::EncodeWithShift(expanded, e12text::ProgramShift(key));
        return QString::fromUtf16(encoded.data(), static_cast<qsizetype>(encoded.size()));
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Error");
    }
}

QString E12DecodeText(const QString& key, const QString& encoded) {
    try {
        QString text = encoded;
        e12text::DecodeInPlace(text, e12text::ProgramShift(key));
        return text;
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Error");
    }
}

int E12LoadFile(LineList& list, const QString& path, const QString& key) {
    QString text;
    QString error;
    const int result = sessionfile::ReadText(path, key, &text, &error);
    // A failed read returns before SetText, so the list stays as it was.
    if (result == 255) return 255;
    list.SetText(text);
    return result;
}
