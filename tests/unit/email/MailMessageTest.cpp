// The letter builder and the address check: header encodings, folding, the body, and no
// user text ever making a header line of its own.
#include <QTimeZone>

#include "account/email/EmailAddress.h"
#include "account/email/MailMessage.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/email/LetterParts.h"

namespace {

using namespace email;

// Every test starts from this letter. The Cyrillic and guillemet display names and subject need
// encoded words, the text has a bare LF, and the date has a fixed offset, so every header can be
// predicted.
Letter SampleLetter() {
    Letter l;
    l.from = {"shop@example.ru", QStringLiteral("ООО «Ромашка»")};
    l.to = {"ivan@example.ru", QStringLiteral("Иван Петров")};
    l.subject = QStringLiteral("Скидки недели");
    l.text = QStringLiteral("Здравствуйте!\nСкидки до 50%.");
    // The offset of 3 * 3600 seconds is the +0300 expected in the Date header, so 5 March 2026 at
    // 10:00 reads "Thu, 05 Mar 2026 10:00:00 +0300".
    l.date = QDateTime(QDate(2026, 3, 5), QTime(10, 0), QTimeZone(3 * 3600));
    l.messageId = "abc.1@example.ru";
    return l;
}

// ---------------------------------------------------------------------------------------------
// The whole message

TEST(BuildMessage, headersInOrderEveryLineCrLfAndShort) {
    const QByteArray m = BuildMessage(SampleLetter());
    // Split marks any LF without a CR, or CR without an LF, anywhere in the message, so crlfOnly
    // covers headers and body alike.
    const auto p = lettertest::Split(m);
    EXPECT_TRUE(p.crlfOnly);
    QList<QByteArray> names;
    for (const auto& h : p.headers) names << h.first;
    // The whole list of names is compared, so order matters. No Reply-To appears because the
    // sample sets none, which leaves exactly eight names.
    EXPECT_EQ(names, (QList<QByteArray>{"Date", "From", "To", "Subject", "Message-ID",
                                        "MIME-Version", "Content-Type",
                                        "Content-Transfer-Encoding"}));
    // rawLines have their CR LF already cut off, so this bounds the visible text of each line.
    for (const QByteArray& line : p.rawLines) EXPECT_LE(line.size(), 78) << line.toStdString();
    EXPECT_EQ(lettertest::Header(p, "Date"), "Thu, 05 Mar 2026 10:00:00 +0300");
    EXPECT_EQ(lettertest::Header(p, "Message-ID"), "<abc.1@example.ru>");
    EXPECT_EQ(lettertest::Header(p, "Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(lettertest::Header(p, "Content-Transfer-Encoding"), "base64");
    // Decoded joins adjacent encoded words and drops the blanks between them, so a display name
    // split across folded lines still reads back whole.
    EXPECT_EQ(lettertest::Decoded(lettertest::Header(p, "From")),
              QStringLiteral("ООО «Ромашка» <shop@example.ru>"));
    EXPECT_EQ(lettertest::Decoded(lettertest::Header(p, "To")),
              QStringLiteral("Иван Петров <ivan@example.ru>"));
    EXPECT_EQ(lettertest::Decoded(lettertest::Header(p, "Subject")),
              QStringLiteral("Скидки недели"));
    EXPECT_TRUE(m.endsWith("\r\n"));
}

TEST(BuildMessage, replyToOnlyWhenGiven) {
    Letter l = SampleLetter();
    // With replyTo unset no such header exists, and Header then returns an empty array.
    EXPECT_TRUE(lettertest::Header(lettertest::Split(BuildMessage(l)), "Reply-To").isEmpty());
    l.replyTo = "answers@example.ru";
    // A given Reply-To is written as the bare address in angle brackets, with no display name.
    EXPECT_EQ(lettertest::Header(lettertest::Split(BuildMessage(l)), "Reply-To"),
              "<answers@example.ru>");
}

TEST(BuildMessage, bodyIsBase64OfTheTextWithCrLfLinesOf76) {
    Letter l = SampleLetter();
    // The text mixes LF, CR LF and a lone CR, has lines made of dots, and ends in 300 two-byte
    // characters, so the base64 runs over many lines.
    l.text = QStringLiteral("Первая строка\n.\nпосле точки\r\n..\rконец ") +
             QString(300, QChar(u'ж'));
    const auto p = lettertest::Split(BuildMessage(l));
    const QList<QByteArray> lines = p.body.split('\n');
    for (const QByteArray& line : lines) {
        // Splitting on LF leaves each line's CR at its end, so a full 76-character base64 line
        // measures 77.
        EXPECT_LE(line.size(), 77);  // 76 and the CR
        // A line holding only a dot would end the DATA section, and no body line may be one.
        EXPECT_NE(line, ".\r");
    }
    // Each kind of break in the input (LF, CR LF and a lone CR) is expected back as CR LF. The
    // ".." line is unchanged because base64 hides it.
    const QString expected = QStringLiteral("Первая строка\r\n.\r\nпосле точки\r\n..\r\nконец ") +
                             QString(300, QChar(u'ж'));
    // QByteArray::fromBase64 skips the CR LF between lines, so the whole body decodes in one call.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(p.body)), expected);
}

TEST(MessageDate, englishNamesAndTheMomentsOffset) {
    // The offset -(4 * 3600 + 1800) is minus four and a half hours, written -0430. Day and month
    // names are English.
    EXPECT_EQ(MessageDate(QDateTime(QDate(2026, 1, 4), QTime(7, 5, 9), QTimeZone(-(4 * 3600 + 1800)))),
              "Sun, 04 Jan 2026 07:05:09 -0430");
    // A zero offset is written as +0000, not as a zone name.
    EXPECT_EQ(MessageDate(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59), QTimeZone(0))),
              "Wed, 31 Dec 2025 23:59:59 +0000");
}

TEST(NewMessageId, uniqueAndAtTheSendersDomain) {
    const QString a = NewMessageId("shop@example.ru"), b = NewMessageId("shop@example.ru");
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.endsWith("@example.ru"));
    // Each character must be printable ASCII other than '>', because the id is placed between
    // angle brackets.
    for (QChar c : a) EXPECT_TRUE(c.unicode() > 0x20 && c.unicode() < 0x7F && c != u'>');
}

// ---------------------------------------------------------------------------------------------
// Subjects and names

struct SubjectCase {
    // name becomes the suffix of each instance's test name through the lambda below.
    const char* name;
    QString subject;
    // This is the subject as Decoded returns it: control characters turned into blanks, and the
    // value trimmed by Split.
    QString reads;     // what a reader decodes
    bool raw;          // written as it is, without encoded words
};

class Subject : public ::testing::TestWithParam<SubjectCase> {};

TEST_P(Subject, readsBackWholeInShortLinesOfWholeCharacters) {
    Letter l = SampleLetter();
    l.subject = GetParam().subject;
    const auto p = lettertest::Split(BuildMessage(l));
    const QByteArray value = lettertest::Header(p, "Subject");
    bool valid = true;
    // valid stays true only if each encoded word's bytes are whole UTF-8 by themselves.
    EXPECT_EQ(lettertest::Decoded(value, &valid), GetParam().reads);
    EXPECT_TRUE(valid) << "an encoded word splits a character";
    // When raw is true the header holds no "=?UTF-8?B?" marker at all.
    EXPECT_EQ(!value.contains("=?UTF-8?B?"), GetParam().raw);
    for (const QByteArray& line : p.rawLines) EXPECT_LE(line.size(), 76) << line.toStdString();
    // Eight headers, whatever the subject held.
    EXPECT_EQ(p.headers.size(), 8);
}

// "looks_encoded" must itself be encoded, or a reader would decode it. 120 ASCII letters do not
// fit on one line and get encoded. In "crlf_header" the CR and the LF each become one blank,
// giving two. In "controls" the tab, NUL, DEL, U+0085 and U+2028 each become a blank.
INSTANTIATE_TEST_SUITE_P(
    Texts, Subject,
    ::testing::Values(
        SubjectCase{"short_ascii", "Sale", "Sale", true},
        SubjectCase{"cyrillic", QStringLiteral("Привет, мир"), QStringLiteral("Привет, мир"),
                    false},
        SubjectCase{"long_cyrillic", QString(200, QChar(u'щ')), QString(200, QChar(u'щ')), false},
        SubjectCase{"long_ascii", QString(120, QChar(u'a')), QString(120, QChar(u'a')), false},
        SubjectCase{"emoji_pairs", QString::fromUtf8("Акция 🎉🎉🎉 ") + QString(40, QChar(u'ё')),
                    QString::fromUtf8("Акция 🎉🎉🎉 ") + QString(40, QChar(u'ё')), false},
        SubjectCase{"looks_encoded", "=?UTF-8?B?SGk=?=", "=?UTF-8?B?SGk=?=", false},
        SubjectCase{"crlf_header", "Hi\r\nBcc: victim@example.ru", "Hi  Bcc: victim@example.ru",
                    true},
        SubjectCase{"lf_cyrillic", QStringLiteral("Тема\nBcc: victim@example.ru"),
                    QStringLiteral("Тема Bcc: victim@example.ru"), false},
        SubjectCase{"controls", QStringLiteral("a\tb\u0000c\u007Fd\u0085e\u2028f"),
                    QStringLiteral("a b c d e f"), true},
        SubjectCase{"trailing_break", "Sale\r\n", "Sale", true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(DisplayName, controlsNeverSplitTheHeaderAndSpecialsAreQuoted) {
    Letter l = SampleLetter();
    // The CR LF turns into two blanks inside a quoted string, so there are still eight headers and
    // no Bcc.
    l.to.name = "Ivan\r\nBcc: victim@example.ru";
    auto p = lettertest::Split(BuildMessage(l));
    EXPECT_EQ(p.headers.size(), 8);
    EXPECT_EQ(lettertest::Header(p, "To"), "\"Ivan  Bcc: victim@example.ru\" <ivan@example.ru>");

    // A comma and quotes make the name quoted, with every quote and backslash escaped by a
    // backslash.
    l.to.name = "Smith, \"John\" \\ Jr";
    p = lettertest::Split(BuildMessage(l));
    EXPECT_EQ(lettertest::Header(p, "To"), "\"Smith, \\\"John\\\" \\\\ Jr\" <ivan@example.ru>");

    // Letters and a blank alone need no quoting.
    l.to.name = "Ivan Petrov";
    EXPECT_EQ(lettertest::Header(lettertest::Split(BuildMessage(l)), "To"),
              "Ivan Petrov <ivan@example.ru>");
    // A name of only blanks and breaks is dropped, leaving the bare address without angle
    // brackets.
    l.to.name = " \r\n ";
    EXPECT_EQ(lettertest::Header(lettertest::Split(BuildMessage(l)), "To"), "ivan@example.ru");
}

TEST(DisplayName, aLongNameFoldsBeforeTheAddress) {
    Letter l = SampleLetter();
    // Sixty two-byte letters are 120 bytes, or 160 base64 characters, too many for one line. The
    // name therefore spans several encoded words, and the blank before the address must survive.
    l.to.name = QString(60, QChar(u'Я'));
    const auto p = lettertest::Split(BuildMessage(l));
    for (const QByteArray& line : p.rawLines) EXPECT_LE(line.size(), 76) << line.toStdString();
    EXPECT_EQ(lettertest::Decoded(lettertest::Header(p, "To")),
              QString(60, QChar(u'Я')) + " <ivan@example.ru>");
}

TEST(EncodedWords, eachWordHoldsWholeCharactersAndLinesStayShort) {
    // Three-byte and four-byte characters around every possible cut.
    for (int n = 1; n < 60; ++n) {
        // '€' is three bytes in UTF-8 and the emoji four, so as n grows every cut position inside
        // both kinds of character is tried.
        const QString text = QString(n, QChar(u'€')) + QString::fromUtf8("😀") + "a";
        // The 9 stands for the room the header name takes on the first line; "Subject: " is nine
        // characters.
        const QByteArray words = EncodedWords(text, 9);
        bool valid = true;
        EXPECT_EQ(lettertest::Decoded(words, &valid), text);
        EXPECT_TRUE(valid) << n;
        const QList<QByteArray> lines = words.split('\n');
        EXPECT_LE(lines.front().size() + 9, 77);
        // Continuation lines begin with folding whitespace, which is trimmed here and counted back
        // as one character.
        for (const QByteArray& line : lines) EXPECT_LE(line.trimmed().size() + 1, 76);
    }
}

// ---------------------------------------------------------------------------------------------
// Addresses

struct AddressCase {
    const char* name;
    QString in;
    QString out;  // empty: refused
};

class Address : public ::testing::TestWithParam<AddressCase> {};

TEST_P(Address, checked) {
    QString why;
    // CheckedAddress returns the normalized address, or an empty string with a reason written to
    // why.
    EXPECT_EQ(CheckedAddress(GetParam().in, &why), GetParam().out);
    // why is filled exactly when the address is refused.
    EXPECT_EQ(why.isEmpty(), !GetParam().out.isEmpty());
}

// Only the domain is lowered; an internationalized domain comes back in its ASCII "xn--" form. The
// local part may have 64 characters but not 65, and a 64-character label is refused. "total_255"
// is 60 + 1 + 63 + 1 + 63 + 1 + 63 + 3 = 255 characters and is refused.
INSTANTIATE_TEST_SUITE_P(
    Addresses, Address,
    ::testing::Values(
        AddressCase{"plain", "ivan@example.ru", "ivan@example.ru"},
        AddressCase{"dots_plus_sub", "a.b+c@mail.example.com", "a.b+c@mail.example.com"},
        AddressCase{"domain_lowered", "Ivan@EXAMPLE.RU", "Ivan@example.ru"},
        AddressCase{"idn_domain", QStringLiteral("ivan@почта.рф"), "ivan@xn--80a1acny.xn--p1ai"},
        AddressCase{"atext_specials", "o'neil!#$%&*/?^_`{|}~-@example.ru",
                    "o'neil!#$%&*/?^_`{|}~-@example.ru"},
        AddressCase{"empty", "", ""},
        AddressCase{"no_at", "ivan.example.ru", ""},
        AddressCase{"no_local", "@example.ru", ""},
        AddressCase{"no_domain", "ivan@", ""},
        AddressCase{"one_label", "ivan@localhost", ""},
        AddressCase{"numeric_tld", "ivan@example.123", ""},
        AddressCase{"literal", "ivan@[127.0.0.1]", ""},
        AddressCase{"double_dot", "iv..an@example.ru", ""},
        AddressCase{"leading_dot", ".ivan@example.ru", ""},
        AddressCase{"trailing_dot", "ivan.@example.ru", ""},
        AddressCase{"hyphen_label", "ivan@-example.ru", ""},
        AddressCase{"root_dot", "ivan@example.ru.", ""},
        AddressCase{"blank", "ivan @example.ru", ""},
        AddressCase{"blank_domain", "ivan@exa mple.ru", ""},
        AddressCase{"crlf", "ivan\r\n@example.ru", ""},
        AddressCase{"crlf_domain", "ivan@example.ru\r\nRCPT TO:<x@y.ru>", ""},
        AddressCase{"angle", "<ivan@example.ru>", ""},
        AddressCase{"equals", "a=b@example.ru", ""},
        AddressCase{"quoted", "\"ivan\"@example.ru", ""},
        AddressCase{"cyrillic_local", QStringLiteral("иван@example.ru"), ""},
        AddressCase{"two_at", "a@b@example.ru", ""},
        AddressCase{"local_64", QString(64, u'a') + "@example.ru", QString(64, u'a') + "@example.ru"},
        AddressCase{"local_65", QString(65, u'a') + "@example.ru", ""},
        AddressCase{"label_64", "ivan@" + QString(64, u'a') + ".ru", ""},
        AddressCase{"total_255", QString(60, u'a') + "@" + QString(63, u'b') + "." +
                                     QString(63, u'c') + "." + QString(63, u'd') + ".ru",
                    ""}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
