/*
 * Reads and writes the compound file container that holds a legacy workbook's byte stream, and
 * reads the BIFF records inside that stream. Container parses a file's header, its FAT (through
 * the header list and the DIFAT chain), its directory and its mini FAT, after which FindStream
 * follows the workbook stream's sector chain; ReadWorkbookStream runs the two in that order.
 * MakeCompoundFile does the reverse for one stream, laying out data, directory, FAT and DIFAT
 * sectors in that order. ReadBiffGlobals lists the sheet tabs from the globals records, and
 * ReadBiffFormulaResults then walks one sheet from the offset a tab gives, collecting the cached
 * results of its formulas.
 */
#include "account/workbook/CompoundFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "model/Cp1251.h"

namespace workbook {

namespace {

// Sector numbers above kMaxRegular are markers in FAT entries: the end of a chain, a free sector,
// a sector of the FAT itself and a sector of the DIFAT; kNoEntry marks a missing sibling or child
// in a directory entry.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
// The writer always uses 512-byte sectors and keeps streams of at least kMiniCutoff bytes out of
// the mini stream.
constexpr qsizetype kSector = 512;
constexpr qsizetype kMiniCutoff = 4096;
constexpr std::uint32_t kMaxRegular = 0xFFFFFFFA;
constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Little-endian reads and writes with no bounds checks: the caller keeps every byte touched inside
// the array.
std::uint16_t U16(const QByteArray& b, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

std::uint32_t U32(const QByteArray& b, qsizetype at) {
    return static_cast<std::uint32_t>(U16(b, at)) |
           (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}

void PutU16(QByteArray* b, qsizetype at, std::uint16_t v) {
    (*b)[at] = static_cast<char>(v & 0xFF);
    (*b)[at + 1] = static_cast<char>(v >> 8);
}

void PutU32(QByteArray* b, qsizetype at, std::uint32_t v) {
    PutU16(b, at, static_cast<std::uint16_t>(v & 0xFFFF));
    PutU16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// A directory entry at `at`: no siblings, the given child, stream start and size.
void PutEntry(QByteArray* b, qsizetype at, const QString& name, int type, std::uint32_t child,
              std::uint32_t start, std::uint32_t size) {
    // The name goes in as UTF-16 from the entry's start; the field at 0x40 counts its bytes with
    // the terminating zero, so "Workbook" gives 18, and the zero itself comes from the caller's
    // zero-filled buffer.
    for (qsizetype i = 0; i < name.size(); ++i) PutU16(b, at + 2 * i, name[i].unicode());
    PutU16(b, at + 0x40, static_cast<std::uint16_t>(2 * (name.size() + 1)));
    (*b)[at + 0x42] = static_cast<char>(type);
    (*b)[at + 0x43] = 1;  // black
    // Both siblings are empty, so each directory written here is a tree of one child under the
    // root.
    PutU32(b, at + 0x44, kNoEntry);
    PutU32(b, at + 0x48, kNoEntry);
    PutU32(b, at + 0x4C, child);
    PutU32(b, at + 0x74, start);
    PutU32(b, at + 0x78, size);
}

// Open must succeed before FindStream, which relies on the FAT, directory and mini FAT that Open
// fills. Only a reference to the file is kept, so the array must outlive the object.
class Container {
public:
    explicit Container(const QByteArray& file) : file_(file) {}

    bool Open() {
        if (!HasCompoundSignature(file_) || file_.size() < 512) return false;
        // The header's sector shift: only 512-byte and 4096-byte sectors are accepted.
        const int shift = U16(file_, 0x1E);
        if (shift != 9 && shift != 12) return false;
        sectorSize_ = qsizetype(1) << shift;
        miniCutoff_ = U32(file_, 0x38);
        const std::uint32_t fatSectors = U32(file_, 0x2C);
        // Sectors after the 512-byte header, a partial last one counted: a file of 512 + 1000
        // bytes with 512-byte sectors has 2.
        sectorCount_ =
            static_cast<std::uint32_t>((file_.size() - 512 + sectorSize_ - 1) / sectorSize_);
        if (fatSectors > sectorCount_) return false;

        // The FAT: its sectors are listed by the header's 109 entries and then the DIFAT chain.
        std::vector<std::uint32_t> fatList;
        // The first 109 FAT sector numbers sit in the header from 0x4C; any more come from DIFAT
        // sectors, each listing sectorSize_/4 - 1 numbers and ending with the number of the next
        // DIFAT sector.
        for (int i = 0; i < 109 && fatList.size() < fatSectors; ++i)
            fatList.push_back(U32(file_, 0x4C + 4 * i));
        std::uint32_t difat = U32(file_, 0x44);
        std::uint32_t guard = 0;
        while (fatList.size() < fatSectors && difat <= kMaxRegular) {
            // guard stops a DIFAT chain that loops: it cannot have more links than the file has
            // sectors.
            if (++guard > sectorCount_ || !SectorInFile(difat)) return false;
            const qsizetype at = Offset(difat);
            const qsizetype per = sectorSize_ / 4 - 1;
            for (qsizetype i = 0; i < per && fatList.size() < fatSectors; ++i)
                fatList.push_back(U32(file_, at + 4 * i));
            difat = U32(file_, at + 4 * per);
        }
        // The FAT is the concatenation of its sectors' entries, sectorSize_/4 per sector, so
        // fat_[s] is the sector after s in its chain.
        for (std::uint32_t s : fatList) {
            if (!SectorInFile(s)) return false;
            const qsizetype at = Offset(s);
            for (qsizetype i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(U32(file_, at + 4 * i));
        }
        // The directory is a chain of 128-byte entries from the sector named at 0x30; the first
        // entry is the root, whose stream is the mini stream.
        if (!ReadChain(fat_, U32(file_, 0x30), sectorSize_, nullptr, &directory_)) return false;
        if (directory_.size() < 128) return false;
        // The mini stream lives in the root entry's stream; its FAT in its own chain.
        rootStart_ = U32(directory_, 0x74);
        rootSize_ = U32(directory_, 0x78);
        QByteArray miniFat;
        // A file without a mini FAT leaves miniFat_ empty; a stream stored in the mini stream then
        // reads only when its chain is empty.
        if (U32(file_, 0x3C) <= kMaxRegular) {
            if (!ReadChain(fat_, U32(file_, 0x3C), sectorSize_, nullptr, &miniFat)) return false;
            for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4)
                miniFat_.push_back(U32(miniFat, i));
        }
        return true;
    }

    // Takes the first stream entry named Workbook or Book, in any case, and copies its bytes into
    // *out, cut to the entry's size. False when no entry matches or the first matching one cannot
    // be read; later entries are not tried then.
    bool FindStream(QByteArray* out) {
        for (qsizetype e = 0; e + 128 <= directory_.size(); e += 128) {
            if (directory_[e + 0x42] != 2) continue;  // not a stream
            const int nameBytes = U16(directory_, e + 0x40);
            // Name lengths in bytes include the terminating zero and may not exceed the 64-byte
            // field; 2 is an empty name.
            if (nameBytes < 2 || nameBytes > 64) continue;
            const QString name = QString::fromUtf16(
                reinterpret_cast<const char16_t*>(directory_.constData() + e), nameBytes / 2 - 1);
            if (name.compare(QStringLiteral("Workbook"), Qt::CaseInsensitive) != 0 &&
                name.compare(QStringLiteral("Book"), Qt::CaseInsensitive) != 0)
                continue;
            const std::uint32_t start = U32(directory_, e + 0x74);
            const std::uint32_t size = U32(directory_, e + 0x78);
            // Streams smaller than the header's cutoff live in the mini stream: the root's stream
            // is read through the FAT and cut to the root's size, then read in 64-byte units
            // through the mini FAT.
            if (size < miniCutoff_) {
                QByteArray mini;
                if (!ReadChain(fat_, rootStart_, sectorSize_, nullptr, &mini)) return false;
                if (static_cast<qsizetype>(rootSize_) < mini.size()) mini.truncate(rootSize_);
                if (!ReadChain(miniFat_, start, 64, &mini, out)) return false;
            } else if (!ReadChain(fat_, start, sectorSize_, nullptr, out)) {
                return false;
            }
            // Chains come out in whole units, so a complete stream is at least its stated size;
            // 5000 bytes at 512-byte sectors read as 5120 and are cut back.
            if (out->size() < static_cast<qsizetype>(size)) return false;
            out->truncate(size);
            return true;
        }
        return false;
    }

private:
    bool SectorInFile(std::uint32_t s) const {
        return s < sectorCount_ && Offset(s) + sectorSize_ <= file_.size();
    }
    // Sector s starts after the 512-byte header, s whole sectors in.
    qsizetype Offset(std::uint32_t s) const {
        return 512 + static_cast<qsizetype>(s) * sectorSize_;
    }

    // Follows a chain through `table`, reading units of `unit` bytes from the file (or from
    // `mini`, the mini stream, when given). A loop or a unit outside its source fails.
    bool ReadChain(const std::vector<std::uint32_t>& table, std::uint32_t start, qsizetype unit,
                   const QByteArray* mini, QByteArray* out) const {
        // Each unit read is one step; a chain with more steps than the table has entries must
        // loop, and any number outside the table, a marker other than the end of chain included,
        // fails. A start of kEndOfChain gives an empty result.
        out->clear();
        std::uint32_t s = start;
        std::size_t steps = 0;
        while (s != kEndOfChain) {
            if (s > kMaxRegular || s >= table.size() || ++steps > table.size()) return false;
            if (mini) {
                const qsizetype at = static_cast<qsizetype>(s) * unit;
                if (at + unit > mini->size()) return false;
                out->append(mini->constData() + at, unit);
            } else {
                if (!SectorInFile(s)) return false;
                out->append(file_.constData() + Offset(s), unit);
            }
            s = table[s];
        }
        return true;
    }

    const QByteArray& file_;
    // Defaults until Open reads the header.
    qsizetype sectorSize_ = 512;
    std::uint32_t sectorCount_ = 0;
    std::uint32_t miniCutoff_ = 4096;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    QByteArray directory_;
    std::uint32_t rootStart_ = kEndOfChain;
    std::uint32_t rootSize_ = 0;
};

}  // namespace

bool HasCompoundSignature(const QByteArray& file) {
    return file.size() >= 8 && std::memcmp(file.constData(), kSignature, 8) == 0;
}

// False when the file is not a compound file, its structures do not hold together, or it has no
// workbook stream.
bool ReadWorkbookStream(const QByteArray& file, QByteArray* stream) {
    Container container(file);
    return container.Open() && container.FindStream(stream);
}

// Builds a compound file with one stream entry, `name`, holding `stream` padded with zeros to at
// least kMiniCutoff bytes, so the stream never goes to the mini stream and the file needs no mini
// FAT. The entry records the padded size, so a reader sees those zeros as part of the stream.
QByteArray MakeCompoundFile(const QByteArray& stream, const QString& name) {
    const qsizetype size = std::max(stream.size(), kMiniCutoff);
    // Whole sectors of data: 10000 bytes take 20.
    const auto data = static_cast<std::uint32_t>((size + kSector - 1) / kSector);
    constexpr std::uint32_t kPerSector = kSector / 4;
    // Sectors: the stream, one directory sector, the FAT, the DIFAT (FAT sectors past the
    // header's 109), each part sized for the whole.
    std::uint32_t fat = 1, difat = 0;
    // The FAT must cover every sector, its own and the DIFAT's included, whose counts depend on
    // the FAT's size, so the counts are iterated until they stop changing. For 16384 data sectors:
    // 129 FAT and 1 DIFAT, then 130 and 1, then 130 and 1 again, which ends the loop.
    for (;;) {
        const std::uint32_t total = data + 1 + fat + difat;
        const std::uint32_t needFat = (total + kPerSector - 1) / kPerSector;
        // Each DIFAT sector lists 127 FAT sectors beyond the header's 109, rounded up.
        const std::uint32_t needDifat =
            needFat > 109 ? (needFat - 109 + kPerSector - 2) / (kPerSector - 1) : 0;
        if (needFat == fat && needDifat == difat) break;
        fat = needFat;
        difat = needDifat;
    }
    const std::uint32_t directory = data;
    const std::uint32_t firstFat = directory + 1;
    const std::uint32_t firstDifat = firstFat + fat;

    // The header plus every sector, all zero until filled.
    QByteArray file(kSector * (1 + static_cast<qsizetype>(firstDifat + difat)), '\0');
    std::memcpy(file.data(), kSignature, sizeof kSignature);
    PutU16(&file, 0x18, 0x003E);
    PutU16(&file, 0x1A, 0x0003);
    PutU16(&file, 0x1C, 0xFFFE);
    // Sector shift 9, matching kSector; Container::Open accepts it.
    PutU16(&file, 0x1E, 9);
    PutU16(&file, 0x20, 6);
    PutU32(&file, 0x2C, fat);
    PutU32(&file, 0x30, directory);
    PutU32(&file, 0x38, kMiniCutoff);
    PutU32(&file, 0x3C, kEndOfChain);
    // No DIFAT when the FAT fits in the header's 109 slots; otherwise the DIFAT chain starts right
    // after the FAT sectors.
    PutU32(&file, 0x44, difat ? firstDifat : kEndOfChain);
    PutU32(&file, 0x48, difat);
    for (std::uint32_t i = 0; i < 109; ++i)
        PutU32(&file, 0x4C + 4 * i, i < fat ? firstFat + i : kFreeSector);

    auto sector = [](std::uint32_t s) { return kSector * (1 + static_cast<qsizetype>(s)); };
    std::memcpy(file.data() + sector(0), stream.constData(),
                static_cast<std::size_t>(stream.size()));

    // Every entry of every FAT sector is written: data sectors chain to the next with the last
    // ending the chain, the directory is a chain of one, FAT and DIFAT sectors carry their
    // markers, and the rest, slots past the file's end included, are free.
    const qsizetype entries = static_cast<qsizetype>(fat) * kPerSector;
    for (qsizetype i = 0; i < entries; ++i) {
        std::uint32_t next = kFreeSector;
        const auto s = static_cast<std::uint32_t>(i);
        if (s + 1 < data)
            next = s + 1;
        else if (s + 1 == data || s == directory)
            next = kEndOfChain;
        else if (s >= firstFat && s < firstDifat)
            next = kFatSector;
        else if (s >= firstDifat && s < firstDifat + difat)
            next = kDifatSector;
        PutU32(&file, sector(firstFat) + 4 * i, next);
    }
    // DIFAT sector d lists FAT sectors from 109 + 127·d on, free past the last, and ends with the
    // next DIFAT sector or the end of chain.
    for (std::uint32_t d = 0; d < difat; ++d) {
        const qsizetype at = sector(firstDifat + d);
        for (std::uint32_t i = 0; i < kPerSector - 1; ++i) {
            const std::uint32_t listed = 109 + d * (kPerSector - 1) + i;
            PutU32(&file, at + 4 * i, listed < fat ? firstFat + listed : kFreeSector);
        }
        PutU32(&file, at + 4 * (kPerSector - 1), d + 1 < difat ? firstDifat + d + 1 : kEndOfChain);
    }

    const qsizetype dir = sector(directory);
    // The root has no mini stream (start at end of chain, size 0) and the stream entry, index 1,
    // as its only child; the stream starts at sector 0.
    PutEntry(&file, dir, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    PutEntry(&file, dir + 128, name, 2, kNoEntry, 0, static_cast<std::uint32_t>(size));
    // Entries 2 and 3 fill the rest of the 512-byte directory sector; their type stays 0 from the
    // zero fill and their links are set to none.
    for (qsizetype e = 2; e < 4; ++e) {
        PutU32(&file, dir + 128 * e + 0x44, kNoEntry);
        PutU32(&file, dir + 128 * e + 0x48, kNoEntry);
        PutU32(&file, dir + 128 * e + 0x4C, kNoEntry);
    }
    return file;
}

// Resets *out, then reads the globals from the stream's start: the first record must be a BOF of
// the globals kind; records are taken until the globals' EOF or the first record that runs past
// the stream.
bool ReadBiffGlobals(const QByteArray& stream, BiffGlobals* out) {
    *out = BiffGlobals{};
    qsizetype at = 0;
    bool biff8 = true;
    bool first = true;
    while (at + 4 <= stream.size()) {
        const std::uint16_t type = U16(stream, at);
        const std::uint16_t length = U16(stream, at + 2);
        const qsizetype data = at + 4;
        if (data + length > stream.size()) break;
        if (first) {
            // BOF of BIFF5/8 (0x0809) with the workbook globals type (5).
            if (type != 0x0809 || length < 4 || U16(stream, data + 2) != 0x0005) return false;
            // Versions from 0x0600 on are read as BIFF8, earlier ones as BIFF5.
            biff8 = U16(stream, data) >= 0x0600;
            first = false;
        } else if (type == 0x000A) {  // EOF of the globals
            break;
        } else if (type == 0x0085 && length >= 8) {  // BOUNDSHEET: one tab
            // A tab keeps the offset of its sheet's BOF in the stream and its type byte. A name
            // that would run past the record stays empty, but the tab is still listed.
            BiffTab tab;
            tab.offset = U32(stream, data);
            tab.type = static_cast<unsigned char>(stream[data + 5]);
            const int chars = static_cast<unsigned char>(stream[data + 6]);
            // BIFF8 names carry a flags byte: bit 0 set means two bytes per character, clear one
            // Latin-1 byte each; BIFF5 names are code page 1251 bytes.
            if (biff8) {
                const bool wide = stream[data + 7] & 1;
                const qsizetype bytes = chars * (wide ? 2 : 1);
                if (8 + bytes <= length) {
                    if (wide) {
                        for (int i = 0; i < chars; ++i)
                            tab.name += QChar(U16(stream, data + 8 + 2 * i));
                    } else {
                        tab.name = QString::fromLatin1(stream.constData() + data + 8, chars);
                    }
                }
            } else if (7 + chars <= length) {
                tab.name = cp1251::Decode(stream.mid(data + 7, chars));
            }
            out->tabs.push_back(tab);
        } else if (type == 0x003D && length >= 12) {  // WINDOW1: the active tab
            // An index past the tabs read falls back to the first tab below.
            out->activeTab = U16(stream, data + 10);
        }
        at = data + length;
    }
    // An empty stream, or one whose first record runs past its end, is not a workbook.
    if (first) return false;
    out->biff8 = biff8;
    if (out->activeTab >= static_cast<int>(out->tabs.size())) out->activeTab = 0;
    return true;
}

// Walks one sheet from `offset`, a tab's BOF offset, to its EOF and returns each formula's cached
// value with its row and column, in record order. The value is a double unless its last two bytes
// are 0xFFFF, when its first byte gives the kind instead.
std::vector<BiffFormulaResult> ReadBiffFormulaResults(const QByteArray& stream,
                                                      std::uint32_t offset, bool biff8) {
    std::vector<BiffFormulaResult> results;
    qsizetype at = offset;
    bool pendingString = false;  // the last formula's text comes in the next STRING record
    BiffFormulaResult pending;
    bool first = true;
    while (at >= 0 && at + 4 <= stream.size()) {
        const std::uint16_t type = U16(stream, at);
        const std::uint16_t length = U16(stream, at + 2);
        const qsizetype data = at + 4;
        if (data + length > stream.size()) break;
        at = data + length;
        if (first) {
            // Anything but a BOF at `offset` gives no results.
            if (type != 0x0809) break;  // not the start of a sheet
            first = false;
            continue;
        }
        if (type == 0x000A) break;             // the sheet's EOF
        if (type == 0x0006 && length >= 14) {  // FORMULA
            BiffFormulaResult r;
            r.row = U16(stream, data);
            r.column = U16(stream, data + 2);
            const qsizetype value = data + 6;
            pendingString = false;
            // Kind 1 with code 1 gives a Boolean cell reading ИСТИНА with 1.0; kind 2 with code
            // 0x07 gives #DIV/0!, and with an unlisted code #N/A.
            if (U16(stream, value + 6) == 0xFFFF) {
                const int kind = static_cast<unsigned char>(stream[value]);
                const int code = static_cast<unsigned char>(stream[value + 2]);
                if (kind == 0) {
                    // A text result waits for the STRING record that follows; a new FORMULA drops
                    // it.
                    pendingString = true;
                    pending = r;
                    continue;
                }
                if (kind == 1) {
                    r.cell = {Cell::Kind::Boolean,
                              code ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ"),
                              code ? 1.0 : 0.0};
                } else if (kind == 2) {
                    static const std::pair<int, const char*> kErrors[] = {
                        {0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"}, {0x17, "#REF!"},
                        {0x1D, "#NAME?"}, {0x24, "#NUM!"},   {0x2A, "#N/A"}};
                    r.cell.kind = Cell::Kind::Error;
                    r.cell.text = QStringLiteral("#N/A");
                    for (const auto& [c, text] : kErrors)
                        if (c == code) r.cell.text = QString::fromLatin1(text);
                } else {
                    // Kinds other than 0, 1 and 2 add no result.
                    continue;  // an empty text
                }
            } else {
                double v;
                std::memcpy(&v, stream.constData() + value, sizeof v);
                r.cell.kind = Cell::Kind::Number;
                r.cell.number = v;
                r.cell.text = NumberText(v);
            }
            results.push_back(std::move(r));
        } else if (type == 0x0207 && pendingString && length >= 2) {  // STRING: a formula's text
            pendingString = false;
            const int chars = U16(stream, data);
            QString text;
            if (biff8 && length >= 3) {
                const bool wide = stream[data + 2] & 1;
                if (3 + chars * (wide ? 2 : 1) <= length) {
                    for (int i = 0; i < chars; ++i)
                        text += wide ? QChar(U16(stream, data + 3 + 2 * i))
                                     : QChar(static_cast<unsigned char>(stream[data + 3 + i]));
                }
            } else if (!biff8 && 2 + chars <= length) {
                text = cp1251::Decode(stream.mid(data + 2, chars));
            }
            // An empty text, or one that would run past its record, adds no result.
            if (!text.isEmpty()) {
                pending.cell = {Cell::Kind::Text, text, 0};
                results.push_back(pending);
            }
        }
    }
    return results;
}

}  // namespace workbook
