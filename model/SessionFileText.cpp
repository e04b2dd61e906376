#include "model/SessionFileText.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "libs/common/E12Codec.h"
#include "model/Cp1251.h"
#include "model/E12Text.h"
#include "model/Utf8Append.h"

namespace sessionfile {

namespace {

bool IsHigh(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// UTF-8 that also accepts surrogates written on their own as three bytes (the writer's form
// of unpaired surrogates). Malformed bytes read as U+FFFD.
QString DecodeUtf8(const char* p, qsizetype n) {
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
            const char32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
            ok = cp >= minimum && cp <= 0x10FFFF;
        }
        if (!ok) {
            d[w++] = 0xFFFD;
            ++i;
            continue;
        }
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
        if (b >= 0xC2 && b <= 0xDF)
            len = 2, cp = b & 0x1F;
        else if ((b & 0xF0) == 0xE0)
            len = 3, cp = b & 0x0F;
        else if (b >= 0xF0 && b <= 0xF4)
            len = 4, cp = b & 0x07;
        else
            return false;
        if (i + len > n) return false;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        multibyte = true;
        i += len;
    }
    return multibyte;
}

QString DecodeUtf16(const char* p, qsizetype n, bool bigEndian) {
    QString out(n / 2, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    for (qsizetype i = 0; i + 1 < n; i += 2)
        d[i / 2] = bigEndian ? char16_t(s[i] << 8 | s[i + 1]) : char16_t(s[i + 1] << 8 | s[i]);
    return out;
}

// The text of the file's line list: up to the first NUL, every line followed by CR LF.
void ToLineListText(QString& t) {
    const qsizetype nul = t.indexOf(QChar(0));
    if (nul >= 0) t.truncate(nul);
    if (t.isEmpty()) return;
    bool clean = t.endsWith(QLatin1String("\r\n"));
    for (qsizetype i = 0; clean && i + 2 < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'\n' || (c == u'\r' && t[i + 1] != u'\n'))
            clean = false;
        else if (c == u'\r')
            ++i;
    }
    if (clean) return;
    QString out;
    out.reserve(t.size() + 2);
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'\r' || c == u'\n') {
            out += QLatin1String("\r\n");
            if (c == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') ++i;
        } else {
            out += c;
        }
    }
    if (!out.endsWith(QLatin1String("\r\n"))) out += QLatin1String("\r\n");
    t = std::move(out);
}

}  // namespace

QString DecodeBytes(const QByteArray& bytes) {
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    if (bytes.startsWith("\xEF\xBB\xBF")) return DecodeUtf8(p + 3, n - 3);
    if (bytes.startsWith("\xFF\xFE")) return DecodeUtf16(p + 2, n - 2, false);
    if (bytes.startsWith("\xFE\xFF")) return DecodeUtf16(p + 2, n - 2, true);
    // A plain (unencoded) XML file without a byte-order mark is most likely made by hand or by
    // another tool, and such files are UTF-8 nowadays. Windows-1251 Cyrillic is practically never
    // valid multi-byte UTF-8 (its letters are lead bytes followed by other lead bytes), so a plain
    // file that is strictly valid UTF-8 is read as such. Encoded files keep the code-page rule.
    if (!bytes.startsWith("E12") && IsMultibyteUtf8(bytes)) return DecodeUtf8(p, n);
    return cp1251::Decode(bytes);
}

int ReadText(const QString& path, const QString& key, QString* text, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Не удалось открыть файл «%1»: %2").arg(path, f.errorString());
        return 255;
    }
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        *error = QStringLiteral("Не удалось прочитать файл «%1»: %2").arg(path, f.errorString());
        return 255;
    }
    f.close();
    QString t = DecodeBytes(bytes);
    bytes = QByteArray();
    ToLineListText(t);
    const bool encoded = t.startsWith(QLatin1String("E12"));
    if (encoded) e12text::DecodeInPlace(t, e12text::ProgramShift(key));
    *text = std::move(t);
    return encoded ? 1 : 0;
}

EncodedFileBuilder::EncodedFileBuilder() = default;

void EncodedFileBuilder::PutUtf8(char32_t cp) { utf8::Append(bytes_, cp); }

void EncodedFileBuilder::SwitchToUtf8() {
    const QString sofar = cp1251::Decode(bytes_);
    bytes_ = sofar.toUtf8();  // the code page holds no surrogates
    utf8_ = true;
}

void EncodedFileBuilder::PutUnit(char16_t c) {
    // One line of the text is one line of the file: CR, LF and CR LF all end a line.
    if (c == u'\r' || c == u'\n') {
        if (pendingHigh_) PutUtf8(std::exchange(pendingHigh_, 0));
        if (!(c == u'\n' && lastWasCr_)) bytes_.append("\r\n", 2);
        lastWasCr_ = c == u'\r';
        return;
    }
    lastWasCr_ = false;
    if (!utf8_) {
        bool lossless = false;
        const QByteArray b = cp1251::Encode(QStringView(&c, 1), &lossless);
        if (lossless) {
            bytes_.append(b);
            return;
        }
        SwitchToUtf8();
    }
    if (IsHigh(c)) {
        if (pendingHigh_) PutUtf8(pendingHigh_);
        pendingHigh_ = c;
        return;
    }
    if (IsLow(c) && pendingHigh_) {
        PutUtf8(0x10000 + ((char32_t(std::exchange(pendingHigh_, 0)) - 0xD800) << 10) +
                (char32_t(c) - 0xDC00));
        return;
    }
    if (pendingHigh_) PutUtf8(std::exchange(pendingHigh_, 0));
    PutUtf8(c);
}

void EncodedFileBuilder::Append(std::u16string_view units) {
    // Fast path: a piece without line breaks that the code page holds goes in whole.
    if (!utf8_ && !lastWasCr_ && units.find_first_of(u"\r\n") == std::u16string_view::npos) {
        bool lossless = false;
        const QStringView view(units.data(), static_cast<qsizetype>(units.size()));
        QByteArray b = cp1251::Encode(view, &lossless);
        if (lossless) {
            bytes_.append(b);
            return;
        }
    }
    for (char16_t c : units) PutUnit(c);
}

QByteArray EncodedFileBuilder::Finish() {
    if (pendingHigh_) PutUtf8(std::exchange(pendingHigh_, 0));
    qsizetype n = bytes_.size();
    while (n > 0 && static_cast<unsigned char>(bytes_[n - 1]) <= 0x20) --n;
    bytes_.truncate(n);
    bytes_.append("\r\n", 2);
    if (utf8_) bytes_.prepend("\xEF\xBB\xBF", 3);
    return std::move(bytes_);
}

SessionFileEncoder::SessionFileEncoder(int shift) : shift_(shift) { file_.Append(u"E12"); }

void SessionFileEncoder::Append(std::u16string_view xml) {
    piece_.clear();
    e12text::AppendExpanded(xml, piece_);
    e12::ShiftDown(piece_, shift_);
    file_.Append(piece_);
}

QByteArray EncodeXmlText(const QString& xml) {
    SessionFileEncoder encoder(e12text::ProgramShift(QString::fromUtf16(kSessionKeyText)));
    encoder.Append(
        {reinterpret_cast<const char16_t*>(xml.utf16()), static_cast<std::size_t>(xml.size())});
    return encoder.Finish();
}

QString SyncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
    const int synced = ::fsync(fd);
    const int reason = errno;
    ::close(fd);
    // File systems that cannot sync a folder say EINVAL: nothing more can be done there.
    if (synced != 0 && reason != EINVAL) return QString::fromLocal8Bit(std::strerror(reason));
    return {};
}

namespace {
// Why the last operation on f failed: Qt's text, or the system's when Qt has none (QSaveFile
// drops the reason of a failed commit).
QString Reason(const QSaveFile& f, int systemError) {
    if (f.error() != QFileDevice::NoError && !f.errorString().isEmpty()) return f.errorString();
    if (systemError != 0) return QString::fromLocal8Bit(std::strerror(systemError));
    return f.errorString();
}
}  // namespace

bool WriteFile(const QString& path, const QByteArray& bytes, QString* error, FolderSync sync) {
    auto failed = [&](const QString& reason) {
        *error = QStringLiteral("Не удалось записать файл «%1»: %2").arg(path, reason);
        return false;
    };
    // Unbuffered: the bytes go to the system in one call, and a failed write keeps the
    // system's reason (a buffered QSaveFile reports a full disk as "Unknown error").
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failed(f.errorString());
    // The file holds the service password: the owner alone may read it.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    errno = 0;
    if (f.write(bytes) != bytes.size()) {
        const QString reason = Reason(f, errno);
        f.cancelWriting();
        return failed(reason);
    }
    errno = 0;
    if (!f.commit()) return failed(Reason(f, errno));
    // The rename is an entry of the folder: sync it too, so the new file survives a power cut.
    const QString folder = QFileInfo(path).absolutePath();
    const QString notSynced = sync(folder);
    if (!notSynced.isEmpty())
        qWarning("session file: the folder %s was not synced: %s", qPrintable(folder),
                 qPrintable(notSynced));
    return true;
}

}  // namespace sessionfile
