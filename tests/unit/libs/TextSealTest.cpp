// textseal.dll from outside: the E12 codec with a free divisor, its log files and its texts.
#include <QDir>
#include <QTemporaryDir>

#include <memory>

#include "libs/common/Cp1251Table.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/libs/DllLoader.h"

namespace {

using testsupport::DllLoader;
using testsupport::TakeResult;
using testsupport::WideArg;

using CodecFn = void(char16_t**, const char16_t*, const char16_t*, std::int32_t);
using InfoFn = void(char16_t**);

// The key of the session file; the divisor 2 is the one the program uses.
const QString kSessionKey = QStringLiteral("QRT-Лунастемов 8 зеркальщик qrt");

class TextSeal : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dll_ = std::make_unique<DllLoader>("textseal.dll"); }
    static void TearDownTestSuite() { dll_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(dll_->IsLoaded()) << dll_->Error().toStdString();
        // The library writes its logs into the current folder.
        ASSERT_TRUE(folder_.isValid());
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    }
    void TearDown() override { QDir::setCurrent(previous_); }

    static QString Codec(const char* name, const QString& a, const QString& b, int d) {
        auto* fn = dll_->Symbol<CodecFn>(name);
        EXPECT_NE(fn, nullptr) << name;
        if (!fn) return {};
        WideArg wa(a), wb(b);
        char16_t* result = nullptr;
        fn(&result, wa.get(), wb.get(), d);
        return TakeResult(result);
    }
    static QString Encode(const QString& a, const QString& b, int d) {
        return Codec("e12_v78", a, b, d);
    }
    static QString Decode(const QString& a, const QString& b, int d) {
        return Codec("e12_v01", a, b, d);
    }
    static QString Load(const QString& fn, const QString& title, int d) {
        return Codec("Load", fn, title, d);
    }
    static QString Info(const char* name) { return CallInfo(*dll_, name); }
    QByteArray LogFile(const char* name) const {
        return testsupport::ReadFile(folder_.filePath(QString::fromLatin1(name)));
    }
    static QByteArray Cp1251(const QString& text) {
        return QByteArray::fromStdString(
            cp1251::EncodeUtf16({reinterpret_cast<const char16_t*>(text.utf16()),
                                 static_cast<std::size_t>(text.size())}));
    }

    static std::unique_ptr<DllLoader> dll_;
    QTemporaryDir folder_;
    QString previous_;
};
std::unique_ptr<DllLoader> TextSeal::dll_;

TEST_F(TextSeal, DescribesItself) {
    EXPECT_EQ(Info("DllInfo"), "SE12 (DLL v.1.1)");
    EXPECT_EQ(Info("About"),
              "SE12 Support DLL\r\n"
              "List of functions supported:\r\n"
              "Decode from E12: e12_v01(a,b:String;d:Integer):String\r\n"
              "Encode to E12: e12_v78(a,b:String;d:Integer):String\r\n"
              "Load from file with E12: Load(FN,AppTitle:String;d:Integer):String\r\n");
}

// The shift is (key sum mod 34) / d rounded half to even; "a" (97) shows it.
struct ShiftCase {
    const char* name;
    QString key;
    int d;
    QString encoded;
};
class TextSealShift : public TextSeal, public ::testing::WithParamInterface<ShiftCase> {};
TEST_P(TextSealShift, ShiftsEveryUnitDown) {
    EXPECT_EQ(Encode(GetParam().key, "a", GetParam().d), GetParam().encoded);
    EXPECT_EQ(Decode(GetParam().key, GetParam().encoded, GetParam().d), "a");
}
INSTANTIATE_TEST_SUITE_P(
    Keys, TextSealShift,
    ::testing::Values(
        // d = 1: the shift is the remainder itself
        ShiftCase{"d1_remainder_20", "6", 1, QString("E12") + QChar(97 - 20)},
        ShiftCase{"d1_remainder_31", "A", 1, QString("E12") + QChar(97 - 31)},
        ShiftCase{"d1_remainder_0", "\"", 1, "E12a"},
        // d = 2: remainders 1, 3, 5, 7, 33 give 0, 2, 2, 4, 16
        ShiftCase{"d2_half_to_even_down", "#", 2, "E12a"},
        ShiftCase{"d2_half_to_even_up", "%", 2, QString("E12") + QChar(97 - 2)},
        ShiftCase{"d2_remainder_5", "'", 2, QString("E12") + QChar(97 - 2)},
        ShiftCase{"d2_remainder_7", ")", 2, QString("E12") + QChar(97 - 4)},
        ShiftCase{"d2_remainder_33", "!", 2, QString("E12") + QChar(97 - 16)},
        ShiftCase{"negative_divisor_shifts_up", "A", -1, QString("E12") + QChar(97 + 31)},
        // only the first word counts: blanks before it skipped, "," or a blank ends it
        ShiftCase{"key_word_ends_at_comma", "  A,B", 1, QString("E12") + QChar(97 - 31)},
        ShiftCase{"key_word_ends_at_blank", "\tA B", 1, QString("E12") + QChar(97 - 31)},
        ShiftCase{"no_key_word", " ,A", 1, "E12a"}, ShiftCase{"empty_key", "", 3, "E12a"},
        // 40 000 x U+FFFF: the 32-bit sum wraps to -1673567296, remainder -18
        ShiftCase{"very_long_key_sum_wraps", QString(40000, QChar(0xFFFF)), 1,
                  QString("E12") + QChar(97 + 18)}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(TextSeal, UnitsBelowTheShiftWrapAround) {
    // "A" with d = 1 shifts by 31: U+0005 becomes U+FFE6 and comes back.
    const QString encoded = QString("E12B") + QChar(0xFFE6) + "C";
    EXPECT_EQ(Encode("A",
                     "a\x05"
                     "b",
                     1),
              encoded);
    EXPECT_EQ(Decode("A", encoded, 1),
              "a\x05"
              "b");
}

TEST_F(TextSeal, RoundTripsWithTheSessionKey) {
    const QString text = "<Structure><Session><Login>Ёлка №5 — тест</Login></Session></Structure>";
    const QString encoded = Encode(kSessionKey, text, 2);
    ASSERT_TRUE(encoded.startsWith("E12"));
    EXPECT_NE(encoded.mid(3), text);
    EXPECT_EQ(Decode(kSessionKey, encoded, 2), text);
    // no "Б" replacement in the library
    EXPECT_EQ(Decode(kSessionKey, Encode(kSessionKey, "БББ", 2), 2), "БББ");
}

TEST_F(TextSeal, TrimsBlanksAndDropsEveryMarker) {
    // With shift 0 blanks stay blanks, and the ends lose them both ways.
    EXPECT_EQ(Encode("", "  ab c  ", 2), "E12  ab c");
    EXPECT_EQ(Decode("", "E12ab c \r\n", 2), "ab c");
    // A body that happens to hold "E12" loses it on decoding.
    EXPECT_EQ(Encode("", "xE12y", 2), "E12xE12y");
    EXPECT_EQ(Decode("", "E12xE12y", 2), "xy");
    EXPECT_EQ(Decode("", "plain", 2), "plain");
}

TEST_F(TextSeal, DivisorZeroIsAnErrorAndStillLogs) {
    EXPECT_EQ(Encode("Ключ", "текст", 0), "Error");
    EXPECT_EQ(LogFile("dll_log_1.txt"), Cp1251("Ключ\r\n0\r\nтекст\r\n"));
    EXPECT_EQ(Decode("Ключ", "E12abc", 0), "Error");
}

TEST_F(TextSeal, EncodeLogReplacesTheLastOne) {
    Encode("первый ключ", "длинный первый текст", 2);
    Encode(kSessionKey, "bЀ", -7);
    // Characters the code page cannot hold are written as "?".
    EXPECT_EQ(LogFile("dll_log_1.txt"), Cp1251(kSessionKey + "\r\n-7\r\nb?\r\n"));
    EXPECT_TRUE(LogFile("dll_log.txt").isEmpty());  // only Load writes that one
    Decode(kSessionKey, "E12x", 2);
    EXPECT_EQ(LogFile("dll_log_1.txt"), Cp1251(kSessionKey + "\r\n-7\r\nb?\r\n"));
}

TEST_F(TextSeal, LoadReturnsPlainTextLineByLine) {
    EXPECT_EQ(Load("первая\nвторая\r\n\rтретья", kSessionKey, 2),
              "первая\r\nвторая\r\n\r\nтретья\r\n");
    EXPECT_EQ(Load("", kSessionKey, 2), "");
    EXPECT_EQ(Load("plain", kSessionKey, 0), "plain\r\n");  // nothing to decode, no failure
    EXPECT_EQ(LogFile("dll_log.txt"), Cp1251(kSessionKey + "\r\n0\r\nplain\r\n"));
}

TEST_F(TextSeal, LoadDecodesEncodedText) {
    const QString encoded = Encode(kSessionKey, "строка 1\r\nстрока 2", 2);
    EXPECT_EQ(Load(encoded, kSessionKey, 2), "строка 1\r\nстрока 2\r\n");
    EXPECT_EQ(LogFile("dll_log.txt"), Cp1251(kSessionKey + "\r\n2\r\n" + encoded + "\r\n"));
    EXPECT_EQ(Load(encoded + "\r\n", kSessionKey, 2), "строка 1\r\nстрока 2\r\n");

    EXPECT_EQ(Load(encoded, kSessionKey, 0), "Error\r\n");
    EXPECT_EQ(LogFile("dll_log.txt"), Cp1251(kSessionKey + "\r\n0\r\n" + encoded + "\r\n"));
}

TEST_F(TextSeal, LoadOfLargeShiftGetsTheTextBack) {
    // Remainder 25 with d = 1: a line break moved up by 25 is no longer a blank, so nothing
    // but the text itself may be decoded.
    const QString encoded = Encode("ab", "Привет", 1);
    EXPECT_EQ(Load(encoded, "ab", 1), "Привет\r\n");
    EXPECT_EQ(Load(encoded + "\r\n", "ab", 1), "Привет\r\n");
}

TEST_F(TextSeal, ReplacesAndFreesThePreviousResult) {
    // Run under AddressSanitizer: the old string must be freed, not leaked or reused.
    auto* encode = dll_->Symbol<CodecFn>("e12_v78");
    auto* info = dll_->Symbol<InfoFn>("DllInfo");
    ASSERT_TRUE(encode && info);
    char16_t* result = wide::Alloc(u"a previous string the library must free");
    info(&result);
    EXPECT_EQ(wide::View(result), u"SE12 (DLL v.1.1)");

    // The result variable may be an argument of the same call.
    WideArg key("");
    encode(&result, key.get(), result, 2);
    EXPECT_EQ(wide::View(result), u"E12SE12 (DLL v.1.1)");
    EXPECT_EQ(TakeResult(result), "E12SE12 (DLL v.1.1)");

    char16_t* empty = nullptr;
    encode(&empty, key.get(), nullptr, 2);  // a null string is the empty text
    EXPECT_EQ(TakeResult(empty), "E12");
}

}  // namespace
