#pragma once
// The outer layer of the session file: bytes <-> text.
//
// Reading follows the program's file loader: Windows-1251 unless the file starts with a
// byte-order mark (UTF-8, UTF-16 LE or BE); the text is taken line by line, every line
// followed by CR LF, up to the first NUL; a text that starts with "E12" is decoded.
//
// Writing: the E12 text as one line ended by CR LF, in Windows-1251 when the code page holds
// every character, else in UTF-8 after a byte-order mark, so no character is lost. Unpaired
// surrogates (which the shift can produce) are kept as three-byte sequences and read back.
#include <QByteArray>
#include <QString>

#include <string>

class TSession;

namespace sessionfile {

// 1 = encoded and decoded, 0 = plain text, 255 = the file could not be read (*error says why).
// *text gets the text the XML reader is given.
int ReadText(const QString& path, const QString& key, QString* text, QString* error);

// The bytes of a file from its text: see DecodeBytes for the byte-order marks.
QString DecodeBytes(const QByteArray& bytes);

// Collects the encoded text piece by piece and makes the file's bytes. Line breaks inside the
// text become CR LF (each line of the text is one line of the file).
class EncodedFileBuilder {
public:
    EncodedFileBuilder();
    void Append(std::u16string_view units);
    // Trims characters <= U+0020 at the end, adds CR LF and, for UTF-8, the byte-order mark.
    QByteArray Finish();
    bool IsUtf8() const { return utf8_; }

private:
    void PutUnit(char16_t c);
    void PutUtf8(char32_t cp);
    void SwitchToUtf8();

    QByteArray bytes_;
    bool utf8_ = false;
    char16_t pendingHigh_ = 0;  // a high surrogate waiting for its partner (UTF-8 only)
    bool lastWasCr_ = false;
};

// Encodes an XML text as the session writer does (E12 with "Б" as "ЬЬЬ", then the file
// layer above), fed piece by piece.
class SessionFileEncoder {
public:
    explicit SessionFileEncoder(int shift);
    void Append(std::u16string_view xml);
    QByteArray Finish() { return file_.Finish(); }
    bool IsUtf8() const { return file_.IsUtf8(); }

private:
    int shift_;
    std::u16string piece_;
    EncodedFileBuilder file_;
};

// The whole file for an XML text: what `vestrel-cli encode` and the writer both produce.
QByteArray EncodeXmlText(const QString& xml);

// The file bytes of the whole session, its lists written in the order they have (a snapshot
// is sorted first: see SessionSnapshot.h). Any thread that alone uses `session`.
QByteArray SerializeSession(const TSession& session);

// Flushes the folder's entries to the disk (fsync of the folder itself). Empty on success,
// else the system's reason.
QString SyncFolder(const QString& folder);
using FolderSync = QString (*)(const QString& folder);

// Writes the bytes through a temporary file renamed over `path` (the old file stays whole
// when anything fails), readable and writable by the owner only, then syncs the folder with
// `sync` (a failure there is logged: the new file is in place). False with *error naming the
// file and the system's reason (e.g. "No space left on device"). Any thread.
bool WriteFile(const QString& path, const QByteArray& bytes, QString* error,
               FolderSync sync = SyncFolder);

}  // namespace sessionfile
