// The contact backup text: what we write, what we read back (the service returns blanks as
// "++"), what a restore adds to the session, and the exchange with the service.
#include "messaging/BackupRequests.h"
#include "model/ContactBackup.h"
#include "model/TSession.h"
#include "tests/support/BookOutline.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VendorPair.h"

namespace {

using testsupport::AddBook;
using testsupport::AddGroup;
using testsupport::Contact;
using testsupport::Outline;

// What the service does to a stored text before it returns it.
QString AsReturned(const QString& text) { return QString(text).replace(u' ', QStringLiteral("++")); }

// The text has one segment per contact list. Each segment starts with "*" and repeats its whole
// path ("a~book~info", then ";g~group~info" for each level) before its ";c~…" records. The phone
// is written without "+", and a BDate of 0 is written as "1899-12-30".
TEST(BuildBackupText, writesASegmentPerBookAndGroup) {
    TSession s;
    TABook* book = AddBook(s, "Клиенты");
    book->Contacts.push_back(Contact("+79001234567", {.LName = "Петров", .FName = "Пётр",
                                                      .MName = "Петрович",
                                                      .BDate = datetime::EncodeDate(1980, 2, 1)}));
    AddGroup(book->Groups, "VIP")->Contacts.push_back(
        Contact("+79007654321", {.LName = "Сидорова", .FName = "Анна", .MName = "Ивановна"}));
    const backup::BackupText b = backup::BuildBackupText(s.ABooks);
    EXPECT_EQ(b.text,
              "*a~Клиенты~;c~79001234567~Петров~Пётр~Петрович~1980-02-01~~*a~Клиенты~;g~VIP~;"
              "c~79007654321~Сидорова~Анна~Ивановна~1899-12-30~~");
    // The book summary counts the group's contacts in with the book's own: 1 + 1 = 2.
    ASSERT_EQ(b.books.size(), 1u);
    EXPECT_EQ(b.books[0].name, "Клиенты");
    EXPECT_EQ(b.books[0].contacts, 2);
    EXPECT_EQ(backup::SavedReport(b.books),
              (QStringList{"0=Успешно сохранены контакты:", "$000E9A0E=\tКлиенты (2);"}));
    // A session with no books gives an empty text.
    TSession empty;
    EXPECT_TRUE(backup::BuildBackupText(empty.ABooks).text.isEmpty());
}

// "*", ";", "~", "%", "+", CR, LF and tab are written as %XX, and spaces are kept. "a++b" becomes
// "a%2B%2Bb", so the "++" the service puts in for blanks cannot be confused with data.
TEST(BuildBackupText, escapesWhatWouldBreakARecord) {
    TSession s;
    TABook* book = AddBook(s, "*;~%+ книга");
    book->Info = "две\nстроки\tи\r";
    book->Contacts.push_back(Contact("+79001234567", {.LName = "a++b", .EMail = "x;y@z"}));
    EXPECT_EQ(backup::BuildBackupText(s.ABooks).text,
              "*a~%2A%3B%7E%25%2B книга~две%0Aстроки%09и%0D;"
              "c~79001234567~a%2B%2Bb~~~1899-12-30~~x%3By@z");
}

// The text goes through the service's space-to-"++" change before it is read back. Every restored
// book is named "BK " plus the restore time, with the hour unpadded (7:08:09).
TEST(ReadBackupText, bringsBackEveryBookGroupAndContact) {
    TSession saved;
    testsupport::AddTrickyBooks(saved);
    const backup::BackupText b = backup::BuildBackupText(saved.ABooks);
    const backup::ReadResult read = backup::ReadBackupText(AsReturned(b.text));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.contacts, 7);
    TSession restored;
    EXPECT_EQ(backup::RestoreBackup(restored, read.books, datetime::EncodeDate(2024, 5, 6) +
                                                              datetime::EncodeTime(7, 8, 9)),
              7);
    EXPECT_EQ(Outline(restored.ABooks),
              testsupport::RestoredTrickyOutline(saved.ABooks, "BK 06.05.2024 7:08:09: "));
}

// Segments here are joined by CR LF, the first contact lacks the e-mail field, and the "x" record
// is skipped. The Книга/Группа path repeats, yet each book and group is made only once.
TEST(ReadBackupText, readsTheTextsTheOldProgramWrote) {
    // A path repeated in every segment: each group is made once; a contact record without an
    // e-mail field; blanks as "++"; an unknown kind of record is skipped.
    const backup::ReadResult read = backup::ReadBackupText(
        "*a~Книга~;c~79001234567~Иван++Иванович~~~1899-12-30~\r\n"
        "*a~Книга~;g~Группа~;c~79002222222~Г~~~2001-12-31~~;x~что-то~новое"
        "*a~Книга~;g~Группа~;g~Подгруппа~Её++описание;c~79003333333~П~~~1899-12-30~~a@b.ru");
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    TSession s;
    // A restore time with no time part gives the prefix "BK 02.01.2024: ", with no clock shown.
    EXPECT_EQ(backup::RestoreBackup(s, read.books, datetime::EncodeDate(2024, 1, 2)), 3);
    EXPECT_EQ(Outline(s.ABooks),
              (QStringList{"BK 02.01.2024: Книга/",
                           "  - +79001234567|Иван Иванович|||30.12.1899||",
                           "  Группа/",
                           "    - +79002222222|Г|||31.12.2001||",
                           "    Подгруппа/Её описание",
                           "      - +79003333333|П|||30.12.1899||a@b.ru"}));
}

// name becomes the test's name suffix; text is the whole backup that is read.
struct BadCase {
    const char* name;
    const char* text;
};

class ReadBadBackup : public ::testing::TestWithParam<BadCase> {};

// A bad text gives no books at all, even when good segments came before the bad one (see the last
// case).
TEST_P(ReadBadBackup, isAnErrorThatGivesNothing) {
    const backup::ReadResult read = backup::ReadBackupText(QString::fromUtf8(GetParam().text));
    EXPECT_FALSE(read.ok);
    EXPECT_FALSE(read.error.isEmpty());
    EXPECT_TRUE(read.books.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadBadBackup,
    ::testing::Values(BadCase{"empty", ""}, BadCase{"failure_answer", "0"},
                      BadCase{"only_separators", " * ; * "},
                      BadCase{"text_before_the_first_book", "c~79001234567~А~~~1899-12-30~~*a~К~"},
                      BadCase{"contact_before_a_book", "*c~79001234567~А~~~1899-12-30~~"},
                      BadCase{"book_without_name_field", "*a;c~79001234567~А~~~1899-12-30~~"},
                      BadCase{"five_fields", "*a~К~;c~79001234567~А~Б~В~1899-12-30"},
                      BadCase{"date_not_iso", "*a~К~;c~79001234567~А~~~01.02.1980~~"},
                      BadCase{"date_not_a_day", "*a~К~;c~79001234567~А~~~1980-02-30~~"},
                      BadCase{"malformed_after_good_segments",
                              "*a~К~;c~79001234567~А~~~1899-12-30~~*a~К~;g;c~1~~"}),
    [](const auto& info) { return std::string(info.param.name); });

// The phone is written without "+"; only an eleven-digit number starting with 7 gets it back,
// so a foreign or a short number is not turned into another one.
TEST(ReadBackupText, givesThePlusBackOnlyToElevenDigitsStartingWithSeven) {
    // Only 11 digits starting with 7 get the "+". Ten digits, a leading 8, twelve digits, a letter
    // and an empty phone all stay exactly as written.
    const std::pair<const char*, const char*> cases[] = {
        {"79001234567", "+79001234567"}, {"7900123456", "7900123456"},
        {"89001234567", "89001234567"},  {"380501234567", "380501234567"},
        {"7900123456x", "7900123456x"},  {"", ""}};
    for (const auto& [written, restored] : cases) {
        const backup::ReadResult read = backup::ReadBackupText(
            QStringLiteral("*a~К~;c~%1~А~~~1899-12-30~~").arg(QString::fromUtf8(written)));
        ASSERT_TRUE(read.ok) << written;
        ASSERT_EQ(read.books[0].contacts.size(), 1u);
        EXPECT_EQ(read.books[0].contacts[0].data.Phon, QString::fromUtf8(restored)) << written;
    }
}

// An empty date field reads as 0, while a filled date in the wrong format is an error.
TEST(ReadBackupText, anEmptyDateIsAnUnknownOne) {
    const backup::ReadResult read = backup::ReadBackupText("*a~К~;c~79001234567~А~~~~~");
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.books[0].contacts.size(), 1u);
    EXPECT_EQ(read.books[0].contacts[0].data.BDate, 0);
}

// A restore always adds new "BK …" books and leaves the session's own book alone. The backup
// repeats phone 79001234567, and only the first record ("Из копии") is kept. That contact shows
// the same "ЧС" mark as the session's contact with that phone; the new phone does not.
TEST(RestoreBackup, addsNewBooksAndLeavesTheSessionsOwn) {
    TSession s;
    TABook* own = AddBook(s, "Своя");
    own->Contacts.push_back(Contact("+79001234567", {.LName = "Свой", .Status1 = 1}));
    const QString text = "*a~Своя~;c~79001234567~Из копии~~~1899-12-30~~;"
                         "c~79001234567~Повтор~~~1899-12-30~~;c~79007654321~Второй~~~1899-12-30~~";
    const backup::ReadResult read = backup::ReadBackupText(text);
    ASSERT_TRUE(read.ok);
    const TDateTime now = datetime::EncodeDate(2024, 3, 4) + datetime::EncodeTime(10, 0, 0);
    // Twice within the same second: two books of the same name, nothing merged.
    EXPECT_EQ(backup::RestoreBackup(s, read.books, now), 2);
    EXPECT_EQ(backup::RestoreBackup(s, read.books, now), 2);
    EXPECT_EQ(Outline(s.ABooks),
              (QStringList{"Своя/", "  - +79001234567|Свой|||30.12.1899|||ЧС",
                           "BK 04.03.2024 10:00:00: Своя/",
                           "  - +79001234567|Из копии|||30.12.1899|||ЧС",
                           "  - +79007654321|Второй|||30.12.1899||",
                           "BK 04.03.2024 10:00:00: Своя/",
                           "  - +79001234567|Из копии|||30.12.1899|||ЧС",
                           "  - +79007654321|Второй|||30.12.1899||"}));
    // RestoredReport only formats the number it is given.
    EXPECT_EQ(backup::RestoredReport(4), "0=Количество восстановленных контактов: 4");
}

TEST(BackupDates, areWrittenAndReadAsIsoDays) {
    // Only the day is written: 0 becomes "1899-12-30", and the 0.75 day fraction is dropped.
    EXPECT_EQ(backup::BackupDateText(0), "1899-12-30");
    EXPECT_EQ(backup::BackupDateText(datetime::EncodeDate(2014, 3, 5) + 0.75), "2014-03-05");
    // d starts at -1 so the test can see that a successful read sets it.
    TDateTime d = -1;
    // A "++" around the date is stripped. An empty text is read as 0. An unpadded month, dotted
    // dates, month 13 and non-digits are refused.
    EXPECT_TRUE(backup::BackupDateValue("++2014-03-05++", &d));
    EXPECT_EQ(d, datetime::EncodeDate(2014, 3, 5));
    EXPECT_TRUE(backup::BackupDateValue("", &d));
    EXPECT_EQ(d, 0);
    for (const char* bad : {"2014-3-05", "05.03.2014", "2014-13-01", "20x4-03-05"})
        EXPECT_FALSE(backup::BackupDateValue(QString::fromUtf8(bad), &d)) << bad;
}

// The exchange with a service played by a function: what was posted, what came back.
struct FakeService {
    QStringList urls;
    QStringList requests;
    QString answer;
    // The job's call function records each target and request and returns answer, so all traffic
    // stays in this object. The lambda captures this, so a job must not outlive its FakeService.
    messaging::BackupJob Job() {
        return {testsupport::VendorPair("demo", "secret"), {}, "http://127.0.0.1:1",
                [this](const service::ServiceCall& call) {
                    urls << call.Target();
                    requests << call.Request();
                    return service::Answer::Text(answer);
                }};
    }
};

// Only an answer that trims to exactly "1" counts as success: " 1\r\n" passes, "10" fails. The
// request is CR LF-separated lines: login, passwd, and b= with the text.
TEST(BackupExchange, uploadSucceedsOnlyWhenTheServiceAnswersOne) {
    struct Case {
        const char* answer;
        bool ok;
    };
    for (const Case& c : {Case{"1", true}, Case{" 1\r\n", true}, Case{"0", false},
                          Case{"-1", false}, Case{"", false}, Case{"10", false}}) {
        FakeService service;
        service.answer = QString::fromUtf8(c.answer);
        EXPECT_EQ(messaging::UploadBackup(service.Job(), "*a~К~;"), c.ok) << c.answer;
        ASSERT_EQ(service.requests.size(), 1);
        EXPECT_EQ(service.urls[0],
                  "http://127.0.0.1:1/program/vestrel/1.00/vestrel_upload_data_1.08.php");
        EXPECT_EQ(service.requests[0], "login=demo\r\npasswd=secret\r\nb=*a~К~;");
    }
}

// An empty text returns false without calling the service.
TEST(BackupExchange, anEmptyBackupIsNeverSent) {
    FakeService service;
    service.answer = "1";
    EXPECT_FALSE(messaging::UploadBackup(service.Job(), {}));
    EXPECT_TRUE(service.requests.isEmpty());
}

// A download request carries only login and passwd. The answers "", "0" and "-1" each give a
// failed read with an error text.
TEST(BackupExchange, aFailedDownloadIsAnError) {
    for (const char* answer : {"", "0", "-1"}) {
        FakeService service;
        service.answer = QString::fromUtf8(answer);
        const backup::ReadResult read = messaging::DownloadBackup(service.Job());
        EXPECT_FALSE(read.ok) << answer;
        EXPECT_FALSE(read.error.isEmpty());
        EXPECT_EQ(service.requests, QStringList{"login=demo\r\npasswd=secret"});
    }
    FakeService service;
    service.answer = "*a~К~;c~79001234567~А~~~1899-12-30~~";
    // Download uses its own script URL, next to the upload one.
    EXPECT_TRUE(messaging::DownloadBackup(service.Job()).ok);
    EXPECT_EQ(service.urls[0],
              "http://127.0.0.1:1/program/vestrel/1.00/vestrel_download_data_1.08.php");
}

}  // namespace
