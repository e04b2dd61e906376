// vCard files: the cards we write, the cards we read (files under tests/data/vcard), and
// adding what was read to a book's or group's list.
#include <QDir>
#include <QTemporaryDir>

#include "contacts/ImportApply.h"
#include "contacts/vcard/VCard.h"
#include "model/TMailing.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds a path under the tests' data folder in its vcard subfolder.
QString DataPath(const QString& name) {
    return testsupport::DataFolder() + QStringLiteral("/vcard/") + name;
}

// Only the five fields that the tests compare are set. email defaults to empty.
TContact Person(const QString& phon, const QString& lname, const QString& fname,
                const QString& mname, const QString& email = {}) {
    TContact c;
    c.Phon = phon;
    c.LName = lname;
    c.FName = fname;
    c.MName = mname;
    c.EMail = email;
    return c;
}

// "Phon|LName|FName|MName" per contact, as the .expected files hold them.
QStringList Rows(const std::vector<TContact>& contacts) {
    // Leaves out EMail, so every comparison built on Rows ignores e-mail addresses.
    QStringList rows;
    for (const TContact& c : contacts)
        rows << QStringList{c.Phon, c.LName, c.FName, c.MName}.join(u'|');
    return rows;
}

// Every reading case: a .vcf file under tests/data/vcard/read with the rows it gives in the
// .expected file beside it.
class ReadCards : public ::testing::TestWithParam<std::string> {};

TEST_P(ReadCards, givesTheExpectedContacts) {
    // The parameter is a file name without extension, so a case "x" reads read/x.vcf and compares
    // it with read/x.expected.
    const QString base = DataPath(QStringLiteral("read/") + QString::fromStdString(GetParam()));
    const QByteArray file = testsupport::ReadFile(base + QStringLiteral(".vcf"));
    ASSERT_FALSE(file.isEmpty());
    // SkipEmptyParts drops the empty piece after the last newline and any blank lines. A file that
    // yields no contacts therefore needs an empty .expected file.
    const QStringList expected =
        QString::fromUtf8(testsupport::ReadFile(base + QStringLiteral(".expected")))
            .split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(Rows(vcard::ReadCards(file)), expected);
}

// Runs when the suite is instantiated, before any test, and reads the folder from the environment
// variable directly. chopped(4) strips ".vcf", and the names come sorted. With the variable unset
// or the folder empty, there are no cases.
std::vector<std::string> ReadCases() {
    std::vector<std::string> names;
    const QDir dir(qEnvironmentVariable("VESTREL_TEST_DATA") + QStringLiteral("/vcard/read"));
    for (const QString& f : dir.entryList({QStringLiteral("*.vcf")}, QDir::Files, QDir::Name))
        names.push_back(f.chopped(4).toStdString());
    return names;
}

// gtest accepts only letters, digits and underscores in test names, so each '-' of a file name
// becomes '_'.
INSTANTIATE_TEST_SUITE_P(Files, ReadCards, ::testing::ValuesIn(ReadCases()),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

TEST(WriteCards, writesTheCardOfEachContact) {
    const QByteArray cards =
        vcard::WriteCards({Person("+79001234567", "Иванов", "Иван", "Иванович"),
                           Person("+79007654321", "Сидорова", "Анна", "", "anna@example.ru")});
    // The output is compared byte for byte with the stored file, so any change in field order,
    // line endings or escaping fails this test.
    EXPECT_EQ(cards, testsupport::ReadFile(DataPath("write/two-contacts.vcf")));
}

TEST(WriteCards, escapesSeparatorsAndFoldsLongLines) {
    const QByteArray cards = vcard::WriteCards(
        {Person("+79001234567", "Римский-Корсаков; Николай, \\ композитор",
                "Николай Андреевич Римский-Корсаков из Тихвина", "Андреевич",
                "first\nsecond@example.ru")});
    EXPECT_EQ(cards, testsupport::ReadFile(DataPath("write/escaped-and-folded.vcf")));
    // Each piece after splitting on '\n' must be at most 76 bytes, counting a '\r' that may be
    // left at its end.
    for (const QByteArray& line : cards.split('\n')) EXPECT_LE(line.size(), 76) << line.toStdString();
}

TEST(WriteCards, readsBackEveryNameAndNumber) {
    // Covers separators and backslashes inside names, surrounding spaces, a CRLF inside a name, a
    // 200-character name that must be folded, and a contact with only a phone.
    std::vector<TContact> contacts{
        Person("+79001234567", "Иванов;Петров", "Иван,Иванович", "\\Ильич\\", "a@b.ru"),
        Person("+79007654321", " Пробелы ", "", "Многострочное\r\nотчество"),
        Person("38050123456", QString(200, QChar(u'Ж')), "Ё", "ё"),
        Person("+79009998877", "", "", "")};
    const std::vector<TContact> back = vcard::ReadCards(vcard::WriteCards(contacts));
    // Names come back trimmed, line breaks as LF.
    contacts[1].LName = "Пробелы";
    contacts[1].MName = "Многострочное\nотчество";
    EXPECT_EQ(Rows(back), Rows(contacts));
    // An empty list writes nothing at all, not even a header.
    EXPECT_TRUE(vcard::WriteCards({}).isEmpty());
}

// An import that cannot read its file is an error with nothing to add, never "0 contacts";
// an export that cannot write says why.
TEST(CardFiles, areWrittenAndReadOrSayWhyNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<TContact> contacts{Person("+79001234567", "Иванов", "Иван", "Иванович")};
    QString error;
    ASSERT_TRUE(vcard::WriteCardFile(dir.filePath("out.vcf"), contacts, &error)) << error.toStdString();
    const vcard::CardFile read = vcard::ReadCardFile(dir.filePath("out.vcf"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(Rows(read.contacts), Rows(contacts));

    // A missing file and a folder both fail. Each gives ok false, an error that names the path and
    // no contacts.
    for (const QString& unreadable : {dir.filePath("missing.vcf"), dir.path()}) {
        const vcard::CardFile failed = vcard::ReadCardFile(unreadable);
        EXPECT_FALSE(failed.ok) << unreadable.toStdString();
        EXPECT_TRUE(failed.error.contains(unreadable)) << failed.error.toStdString();
        EXPECT_TRUE(failed.contacts.empty());
    }
    // The parent folder does not exist, and the error names the path that was attempted.
    EXPECT_FALSE(vcard::WriteCardFile(dir.filePath("no-such-folder/out.vcf"), contacts, &error));
    EXPECT_TRUE(error.contains("no-such-folder/out.vcf")) << error.toStdString();
}

TEST(AddVCardContacts, addsNewPhonesOnceAndKeepsTheBlacklist) {
    TSession session;
    TABook* book = testsupport::AddBook(session, "Книга");
    book->Contacts.push_back(testsupport::Contact("+79001111111", "Был"));
    TABook* other = testsupport::AddBook(session, "Другая");
    other->Contacts.push_back(
        testsupport::Contact("+79002222222", {.LName = "Чёрный", .Status1 = 1}));
    // The four cards are a phone already in the book, a phone blacklisted in the other book, a new
    // phone, and the same new phone again. The checks below show that a number read as 8900…
    // matches the held +7900….
    const std::vector<TContact> read = vcard::ReadCards(
        "BEGIN:VCARD\nN:Новый;;;;\nTEL;TYPE=CELL:89001111111\nEND:VCARD\n"
        "BEGIN:VCARD\nN:Чёрный;;;;\nTEL;TYPE=CELL:89002222222\nEND:VCARD\n"
        "BEGIN:VCARD\nN:Третий;;;;\nTEL;TYPE=CELL:89003333333\nEND:VCARD\n"
        "BEGIN:VCARD\nN:Третий снова;;;;\nTEL;TYPE=CELL:89003333333\nEND:VCARD\n");
    ASSERT_EQ(read.size(), 4u);
    // Two are added, the blacklisted phone and the first "Третий". The held phone is skipped, and
    // so is the repeat, because the first card with a phone wins.
    EXPECT_EQ(contacts::AddVCardContacts(session, book->Contacts, read), 2);
    ASSERT_EQ(book->Contacts.size(), 3u);
    EXPECT_EQ(book->Contacts[0]->LName, "Был");  // a held phone is left as it is
    EXPECT_EQ(book->Contacts[1]->Phon, "+79002222222");
    // The added contact keeps Status1 = 1 from the other book's entry, so the blacklist carries
    // over.
    EXPECT_EQ(book->Contacts[1]->Status1, 1);
    EXPECT_EQ(book->Contacts[2]->LName, "Третий");
    EXPECT_EQ(book->Contacts[2]->Status1, 0);
    // The same file again adds nothing.
    EXPECT_EQ(contacts::AddVCardContacts(session, book->Contacts, read), 0);
    EXPECT_EQ(book->Contacts.size(), 3u);
}

}  // namespace
