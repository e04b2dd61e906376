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
#include "model/TextFile.h"
#include "model/Utf8Append.h"

namespace sessionfile {

namespace {

bool IsHigh(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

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
    // A plain (unencoded) XML file without a byte-order mark is most likely made by hand or by
    // another tool, and such files are UTF-8 nowadays, so the shared rule applies to it. Encoded
    // files keep the code-page rule.
    textfile::Encoding e = textfile::DetectEncoding(bytes);
    if (e == textfile::Encoding::Utf8 && bytes.startsWith("E12"))
        e = textfile::Encoding::Windows1251;
    return textfile::Decode(bytes, e);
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
