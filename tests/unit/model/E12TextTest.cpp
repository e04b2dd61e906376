// The program's E12 routines: the key's shift, the "Б"/"ЬЬЬ" replacement, every "E12" removed
// on decoding, trimming, and the file loader's three outcomes.
#include <QFile>
#include <QTemporaryDir>

#include "model/E12Text.h"
#include "model/LineList.h"
#include "tests/support/TestSupport.h"

namespace {

// Every encode and decode below uses this one key, so its shift of 4 applies throughout the file.
const QString kKey = QString::fromUtf16(kSessionKeyText);

// Builds the expected encoder output after the marker by lowering each UTF-16 code unit by k, e.g.
// "<a>" with k = 4 gives "8]:".
QString Shifted(const QString& s, int k) {
    QString out = s;
    for (QChar& c : out) c = QChar(char16_t(c.unicode() - k));
    return out;
}

TEST(E12Text, sessionKeyShiftsByFour) {
    // "QRT-Лунастемов" sums to 11091; 11091 mod 34 = 7; 7 / 2 = 3.5 -> 4 (half to even).
    EXPECT_EQ(e12text::ProgramShift(kKey), 4);
    EXPECT_EQ(e12text::ProgramShift(QString()), 0);
    // Only the text after the marker is shifted; the "E12" prefix itself is written as is.
    EXPECT_EQ(E12EncodeText(kKey, QStringLiteral("<a>")),
              QStringLiteral("E12") + Shifted("<a>", 4));
}

// A case's decoded text differs from its source where the round trip is not exact: soft-sign
// triples come back as "Б", and blanks and line breaks at the ends are trimmed.
struct RoundCase {
    const char* name;
    QString source;
    QString decoded;
};
class E12RoundTrip : public ::testing::TestWithParam<RoundCase> {};
TEST_P(E12RoundTrip, decodesWhatWasEncoded) {
    const QString encoded = E12EncodeText(kKey, GetParam().source);
    // The marker is written even for an empty source.
    EXPECT_TRUE(encoded.startsWith(QLatin1String("E12")));
    EXPECT_EQ(E12DecodeText(kKey, encoded), GetParam().decoded);
}
// "ЬЬЬЬ" decodes to "БЬ": the first three soft signs collapse into "Б" and the fourth stays, so
// the replacement runs from the left.
INSTANTIATE_TEST_SUITE_P(Texts, E12RoundTrip,
                         ::testing::Values(RoundCase{"plain", "Борис Бобров", "Борис Бобров"},
                                           RoundCase{"soft_sign_triple_becomes_be", "ЬЬЬ", "Б"},
                                           RoundCase{"four_soft_signs", "ЬЬЬЬ", "БЬ"},
                                           RoundCase{"blanks_trimmed", "  текст \r\n", "текст"},
                                           RoundCase{"empty", "", ""}),
                         [](const auto& i) { return std::string(i.param.name); });

// The replacement comes before the shift: "Б" is stored as three shifted soft signs, not as a
// shifted "Б".
TEST(E12Text, beIsWrittenAsThreeSoftSigns) {
    EXPECT_EQ(E12EncodeText(kKey, QStringLiteral("Б")),
              QStringLiteral("E12") + Shifted(QStringLiteral("ЬЬЬ"), 4));
}

TEST(E12Text, decoderRemovesEveryMarkerNotOnlyThePrefix) {
    // "I56" shifts to "E12": the decoder drops it wherever it stands.
    const QString encoded = E12EncodeText(kKey, QStringLiteral("aI56b"));
    // After the shift, 'a' becomes ']', "I56" becomes a second "E12" and 'b' becomes '^'. The
    // decoder drops that inner marker as well, so those three source characters are lost.
    EXPECT_EQ(encoded, QStringLiteral("E12]E12^"));
    EXPECT_EQ(E12DecodeText(kKey, encoded), QStringLiteral("ab"));
}

TEST(E12Text, emptyKeyOnlyAddsTheMarker) {
    // Encoding also trims, so the trailing blank is gone; "Б" is still spelled as three soft
    // signs.
    EXPECT_EQ(E12EncodeText(QString(), QStringLiteral("АБВ ")), QStringLiteral("E12АЬЬЬВ"));
    EXPECT_EQ(E12DecodeText(QString(), QStringLiteral("E12АЬЬЬВ")), QStringLiteral("АБВ"));
}

class E12LoadFileTest : public ::testing::Test {
protected:
    // Every call writes the same path, so each test works with a single file.
    QString Write(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("f.vsx"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // The directory and the file in it are removed when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(E12LoadFileTest, encodedFileIsDecodedIntoTheLines) {
    const QString encoded = E12EncodeText(kKey, QStringLiteral("строка 1\r\nстрока 2"));
    // Windows-1251 bytes of the shifted Cyrillic text.
    QByteArray bytes;
    for (QChar c : encoded)
        bytes += c.unicode() < 0x80 ? char(c.unicode()) : char(c.unicode() - 0x410 + 0xC0);
    LineList list;
    // Result 1 marks an encoded file. The shifted line break inside the encoded text is what
    // splits the decoded text into two lines.
    EXPECT_EQ(E12LoadFile(list, Write(bytes + "\r\n"), kKey), 1);
    EXPECT_EQ(list.Lines(), QStringList({"строка 1", "строка 2"}));
}

TEST_F(E12LoadFileTest, plainFileKeepsItsLines) {
    LineList list;
    // Result 0 marks a plain file: an "E12" that does not begin the file leaves the text as read,
    // with the marker kept.
    EXPECT_EQ(E12LoadFile(list, Write("<a>\nE12</a>"), kKey), 0);
    EXPECT_EQ(list.Lines(), QStringList({"<a>", "E12</a>"}));
}

TEST_F(E12LoadFileTest, utf8ByteOrderMarkIsHonoured) {
    LineList list;
    // The three order-mark bytes are dropped and the rest is read as UTF-8: D0 81 is "Ё" and D0 B6
    // is "ж".
    EXPECT_EQ(E12LoadFile(list, Write("\xEF\xBB\xBF\xD0\x81\xD0\xB6"), kKey), 0);
    EXPECT_EQ(list.Lines(), QStringList({"Ёж"}));
}

TEST_F(E12LoadFileTest, unreadableFileLeavesTheListAlone) {
    LineList list;
    list.Add(QStringLiteral("before"));
    // A missing file gives 255, and the list keeps what it held before.
    EXPECT_EQ(E12LoadFile(list, dir.filePath(QStringLiteral("missing.vsx")), kKey), 255);
    EXPECT_EQ(list.Lines(), QStringList({"before"}));
}

}  // namespace
