#include "account/workbook/BiffCheck.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace workbook {

namespace {

enum Record : std::uint16_t {
    kBoundSheet = 0x0085,
    kDimension = 0x0200,
    kContinue = 0x003C,
    kFormat = 0x041E,
    kLabel = 0x0204,
    kLabelSst = 0x00FD,
    kRString = 0x00D6,
    kSst = 0x00FC,
};

// The largest sheet of the legacy format.
constexpr std::uint32_t kMaxRows = 65536;
constexpr std::uint32_t kMaxColumns = 256;

// Callers check that the bytes are inside the stream.
std::uint32_t Byte(const QByteArray& b, qsizetype at) { return static_cast<unsigned char>(b[at]); }
std::uint32_t U16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
std::uint32_t U32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

struct Span {
    qsizetype begin;
    qsizetype end;
};

// Whether the text at `offset` of the record data `r` (its length prefix `prefix` bytes wide)
// ends inside the record: in BIFF8 a flags byte follows the length, then the counts of rich
// text runs and of phonetic bytes when the flags announce them, the characters (one or two
// bytes), the runs (4 bytes each) and the phonetic bytes; in BIFF5 the bytes follow the length.
bool TextFits(const QByteArray& s, Span r, qsizetype offset, int prefix, bool biff8) {
    qsizetype at = r.begin + offset;
    if (at + prefix > r.end) return false;
    const std::uint32_t chars = prefix == 1 ? Byte(s, at) : U16(s, at);
    at += prefix;
    if (!biff8) return at + chars <= r.end;
    if (at + 1 > r.end) return false;
    const std::uint32_t flags = Byte(s, at++);
    std::uint32_t runs = 0, phonetic = 0;
    if (flags & 0x08) {
        if (at + 2 > r.end) return false;
        runs = U16(s, at);
        at += 2;
    }
    if (flags & 0x04) {
        if (at + 4 > r.end) return false;
        phonetic = U32(s, at);
        at += 4;
    }
    return at + static_cast<qsizetype>(chars) * ((flags & 1) ? 2 : 1) +
               4 * static_cast<qsizetype>(runs) + static_cast<qsizetype>(phonetic) <=
           r.end;
}

// The shared string table: its record and the CONTINUE records after it as one sequence of
// pieces. A string's length and flags never straddle two pieces; its characters may, each new
// piece then starting with a flags byte of its own; its runs and phonetic bytes may as well.
class SstWalk {
public:
    SstWalk(const QByteArray& s, std::vector<Span> pieces) : s_(s), pieces_(std::move(pieces)) {
        at_ = pieces_.empty() ? 0 : pieces_[0].begin;
    }

    // The number of strings the table holds (the declared count, when every one of them is
    // there), or -1 when a string runs past the table or the count cannot be right.
    qint64 Count() {
        if (pieces_.empty() || pieces_[0].end - pieces_[0].begin < 8) return -1;
        const std::uint32_t unique = U32(s_, pieces_[0].begin + 4);
        at_ += 8;
        qsizetype total = 0;
        for (const Span& p : pieces_) total += p.end - p.begin;
        if (unique > static_cast<std::uint64_t>(total) / 3) return -1;  // 3 bytes at least each
        for (std::uint32_t i = 0; i < unique; ++i) {
            if (!NextPieceIfDone()) return i;  // fewer strings than declared: those are the table
            if (!ReadString()) return -1;
        }
        return unique;
    }

private:
    bool NextPieceIfDone() {
        while (at_ >= pieces_[piece_].end) {
            if (piece_ + 1 >= pieces_.size()) return false;
            at_ = pieces_[++piece_].begin;
        }
        return true;
    }
    bool Header(int bytes) { return at_ + bytes <= pieces_[piece_].end; }
    // Skips `count` bytes that may run on into the next pieces.
    bool SkipBytes(qint64 count) {
        while (count > 0) {
            if (!NextPieceIfDone()) return false;
            const qint64 here = std::min<qint64>(count, pieces_[piece_].end - at_);
            at_ += here;
            count -= here;
        }
        return true;
    }
    bool ReadString() {
        if (!Header(3)) return false;
        std::uint32_t chars = U16(s_, at_);
        std::uint32_t flags = Byte(s_, at_ + 2);
        at_ += 3;
        std::uint32_t runs = 0, phonetic = 0;
        if (flags & 0x08) {
            if (!Header(2)) return false;
            runs = U16(s_, at_);
            at_ += 2;
        }
        if (flags & 0x04) {
            if (!Header(4)) return false;
            phonetic = U32(s_, at_);
            at_ += 4;
        }
        while (chars > 0) {
            if (at_ >= pieces_[piece_].end) {
                if (piece_ + 1 >= pieces_.size()) return false;
                at_ = pieces_[++piece_].begin;
                if (!Header(1)) return false;
                flags = Byte(s_, at_++);
            }
            const int width = (flags & 1) ? 2 : 1;
            const qint64 room = (pieces_[piece_].end - at_) / width;
            if (room == 0) return false;  // half a character
            const qint64 here = std::min<qint64>(chars, room);
            at_ += here * width;
            chars -= static_cast<std::uint32_t>(here);
        }
        return SkipBytes(4 * static_cast<qint64>(runs) + phonetic);
    }

    const QByteArray& s_;
    std::vector<Span> pieces_;
    std::size_t piece_ = 0;
    qsizetype at_ = 0;
};

}  // namespace

bool CheckBiffStream(const QByteArray& stream, bool biff8, QString* why) {
    std::vector<Span> records;
    std::vector<std::uint16_t> types;
    qsizetype at = 0;
    while (at + 4 <= stream.size()) {
        const std::uint16_t type = static_cast<std::uint16_t>(U16(stream, at));
        const qsizetype length = U16(stream, at + 2);
        if (at + 4 + length > stream.size()) {
            *why = QStringLiteral("запись книги обрывается на середине");
            return false;
        }
        records.push_back({at + 4, at + 4 + length});
        types.push_back(type);
        at += 4 + length;
    }

    qint64 strings = -1;  // of the shared string table; -1 before it
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Span r = records[i];
        bool fits = true;
        switch (types[i]) {
            case kBoundSheet:
                fits = TextFits(stream, r, 6, 1, biff8);
                break;
            case kFormat:
                fits = TextFits(stream, r, 2, biff8 ? 2 : 1, biff8);
                break;
            case kLabel:
            case kRString:
                fits = TextFits(stream, r, 6, 2, biff8);
                break;
            case kSst: {
                if (!biff8 || strings >= 0) {
                    fits = false;
                    break;
                }
                std::vector<Span> pieces{r};
                for (std::size_t c = i + 1; c < records.size() && types[c] == kContinue; ++c)
                    pieces.push_back(records[c]);
                strings = SstWalk(stream, std::move(pieces)).Count();
                fits = strings >= 0;
                break;
            }
            case kDimension: {
                // The library lays out a table of the sheet's rows by columns from it.
                const qsizetype need = biff8 ? 14 : 10;
                if (r.end - r.begin < need) {
                    fits = false;
                    break;
                }
                const std::uint32_t firstRow = biff8 ? U32(stream, r.begin) : U16(stream, r.begin);
                const std::uint32_t endRow =
                    biff8 ? U32(stream, r.begin + 4) : U16(stream, r.begin + 2);
                const qsizetype columns = r.begin + (biff8 ? 8 : 4);
                const std::uint32_t firstColumn = U16(stream, columns);
                const std::uint32_t endColumn = U16(stream, columns + 2);
                fits = firstRow <= endRow && endRow <= kMaxRows && firstColumn <= endColumn &&
                       endColumn <= kMaxColumns;
                break;
            }
            case kLabelSst:
                fits = r.end - r.begin >= 10 && strings >= 0 &&
                       U32(stream, r.begin + 6) < static_cast<std::uint64_t>(strings);
                break;
            default:
                break;
        }
        if (!fits) {
            *why = QStringLiteral("запись 0x%1 книги не сходится со своей длиной")
                       .arg(types[i], 4, 16, QLatin1Char('0'));
            return false;
        }
    }
    return true;
}

}  // namespace workbook
