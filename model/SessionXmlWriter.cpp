/*
 * Collects the XML text in a UTF-16 buffer and hands it to the sink once a whole tag or value has
 * brought the buffer to at least kPiece code units. Finish hands over whatever is left, so it must
 * come after the last element. Open, Close and Empty write bare tags with the name as given,
 * unescaped. Text, Int, Flag, Date, DateTime and Lines each write one value element, and text
 * values pass through Escaped.
 */
#include "model/SessionXmlWriter.h"

#include "model/LineList.h"
#include "model/TextRules.h"

namespace {
// The check comes only after a complete tag or value, so a piece can be longer than this; one long
// escaped value lands in a single piece.
constexpr std::size_t kPiece = 1 << 16;
constexpr char16_t kSoftSign = u'Ь';

// Digits are collected least significant first, then pushed in reverse: -205 collects '5','0','2'
// and appends "-205". The 24 slots hold the 20 digits of the largest unsigned value.
void AppendNumber(std::u16string& out, long long v) {
    char16_t digits[24];
    int n = 0;
    const bool negative = v < 0;
    // Negating in unsigned arithmetic gives the magnitude even for the most negative long long,
    // whose signed negation would overflow.
    unsigned long long u =
        negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        digits[n++] = static_cast<char16_t>(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) out.push_back(u'-');
    while (n) out.push_back(digits[--n]);
}

// Writes one UTF-16 code unit as a decimal reference: CR (13) becomes "&#13;".
void AppendCharRef(std::u16string& out, char16_t c) {
    out += u"&#";
    AppendNumber(out, c);
    out.push_back(u';');
}
}  // namespace

// The marker is 'E','1','2' each moved up by shift: with shift 2 it is "G34".
SessionXmlWriter::SessionXmlWriter(std::function<void(std::u16string_view)> sink, int shift)
    : sink_(std::move(sink)),
      marker_{static_cast<char16_t>(u'E' + shift), static_cast<char16_t>(u'1' + shift),
              static_cast<char16_t>(u'2' + shift)} {
    buf_.reserve(kPiece + 4096);
}

// The sink gets a view of buf_, which is cleared right after the call, so the sink must use or
// copy the text before it returns.
void SessionXmlWriter::FlushIfFull() {
    if (buf_.size() < kPiece) return;
    sink_(buf_);
    buf_.clear();
}

// A second call sends nothing, because the buffer is already empty.
void SessionXmlWriter::Finish() {
    if (!buf_.empty()) sink_(buf_);
    buf_.clear();
}

void SessionXmlWriter::Open(std::u16string_view name) {
    buf_.push_back(u'<');
    buf_ += name;
    buf_.push_back(u'>');
    FlushIfFull();
}

void SessionXmlWriter::Close(std::u16string_view name) {
    buf_ += u"</";
    buf_ += name;
    buf_.push_back(u'>');
    FlushIfFull();
}

void SessionXmlWriter::Empty(std::u16string_view name) {
    buf_.push_back(u'<');
    buf_ += name;
    buf_ += u"/>";
    FlushIfFull();
}

// Works on UTF-16 code units; each case that writes its own output continues the loop and skips
// the checks below.
void SessionXmlWriter::Escaped(const QString& value) {
    const char16_t* s = reinterpret_cast<const char16_t*>(value.utf16());
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        switch (c) {
            case u'&':
                buf_ += u"&amp;";
                continue;
            case u'<':
                buf_ += u"&lt;";
                continue;
            case u'>':
                buf_ += u"&gt;";
                continue;
            case u'\t':
            case u'\n':
                buf_.push_back(c);
                continue;
            default:
                break;
        }
        // Looks at the source text, not at what was written, so with shift 0 "XE12" becomes
        // "XE1&#50;" and the run never appears whole in the output.
        const bool completesMarker =
            i >= 2 && c == marker_[2] && s[i - 1] == marker_[1] && s[i - 2] == marker_[0];
        if (c < u' ' || c == kSoftSign || completesMarker)
            AppendCharRef(buf_, c);
        else
            buf_.push_back(c);
    }
}

// An empty value gives <name/> rather than an empty open-close pair.
void SessionXmlWriter::Text(std::u16string_view name, const QString& value) {
    if (value.isEmpty()) return Empty(name);
    Open(name);
    Escaped(value);
    Close(name);
}

void SessionXmlWriter::Int(std::u16string_view name, int value) {
    Open(name);
    AppendNumber(buf_, value);
    Close(name);
}

void SessionXmlWriter::Flag(std::u16string_view name, bool value) {
    Open(name);
    buf_ += value ? u"-1" : u"0";
    Close(name);
}

// Each new date is formatted once and cached; once the cache passes 100000 entries it is emptied
// whole to bound memory, then refilled.
void SessionXmlWriter::Date(std::u16string_view name, TDateTime value) {
    auto it = dateTexts_.find(value);
    if (it == dateTexts_.end()) {
        if (dateTexts_.size() > 100000) dateTexts_.clear();
        it = dateTexts_.insert(value, datetime::DateToText(value));
    }
    Text(name, *it);
}

// Not cached: each call formats the value again.
void SessionXmlWriter::DateTime(std::u16string_view name, TDateTime value) {
    Text(name, datetime::DateTimeToText(value));
}

// The list's text goes through Text, so its line breaks are escaped by the same rules, CR as a
// reference.
void SessionXmlWriter::Lines(std::u16string_view name, const LineList& lines) {
    Text(name, lines.Text());
}
