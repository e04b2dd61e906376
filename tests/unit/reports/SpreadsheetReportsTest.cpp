// Report workbooks: row colours by status, the order of the contacts report, failures as
// messages. The files themselves are read back by real spreadsheet programs in the
// integration tests.
#include <QDir>
#include <QTemporaryDir>

#include "account/reports/SpreadsheetReports.h"
#include "model/DateTime.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

namespace {

using reports::SheetRow;

TEST(SpreadsheetReports, RowColourByStatus) {
    const struct {
        const char* status;
        int color;
    } cases[] = {
        {"Ошибка", 0xFF},       {"Неизвестен", 0xFF},
        {"Отклонено", 0xFF},    {"Просрочено", 0xFF},
        {"Доставлено", 0x8000}, {"Отправлено", 0},
        {"Доставляется", 0},    {"В очереди", 0},
        {"Ожидает", 0},         {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reports::SheetRowColor(QString::fromUtf8(c.status)), c.color) << c.status;
}

SheetRow Row(const QString& phone, const QString& date) {
    TDateTime when = 0;
    EXPECT_TRUE(datetime::TextToDateTime(date, &when)) << date.toStdString();
    return SheetRow{date, when, phone, "Доставлено", "Vestrel", "1", "t"};
}

TEST(SpreadsheetReports, ContactsOrderByPhoneThenTime) {
    const std::vector<SheetRow> rows = {
        Row("+79000000002", "02.01.2026 10:00:00"),  // 0
        Row("+79000000001", "10.12.2025 09:00:00"),  // 1
        Row("+79000000001", "02.01.2026 08:00:00"),  // 2: later than 1, though "02" < "10"
        Row("+79000000002", "01.01.2026 23:59:00"),  // 3
        Row("+79000000001", "10.12.2025 09:00:00"),  // 4: same moment as 1, stays after it
        Row("+7900", "01.01.2026 10:00:00"),         // 5: a short phone sorts by its text
    };
    EXPECT_EQ(reports::ContactsOrder(rows), (std::vector<int>{5, 1, 4, 2, 3, 0}));
    EXPECT_TRUE(reports::ContactsOrder({}).empty());
}

TEST(SpreadsheetReports, GroupHeaderNamesFromAddressBooks) {
    TSession session;
    TABook* book = testsupport::AddBook(session, "Клиенты");
    book->Contacts.push_back(testsupport::Contact(
        "+79000000001", {.LName = "Петров", .FName = "Пётр", .MName = "Петрович"}));
    TGroup* group = testsupport::AddGroup(book->Groups, "Опт");
    group->Contacts.push_back(testsupport::Contact("79000000002", {.FName = "Анна"}));
    std::vector<SheetRow> rows;
    for (const char* phone : {"+79000000001", "+79000000002", "+79000000003", ""})
        rows.push_back(Row(QString::fromUtf8(phone), "10.12.2025 09:00:00"));
    const reports::NameOfPhone nameOf = reports::ContactNames(session, rows);
    // The names are taken when the report starts: the worker that writes it never reads the
    // session, which may change meanwhile.
    session.ABooks.clear();
    const struct {
        const char* phone;
        const char* name;
    } cases[] = {
        {"+79000000001", "Петров Пётр Петрович"},
        {"+79000000002", "Анна"},  // the book keeps it without "+"; blanks trimmed
        {"+79000000003", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nameOf(QString::fromUtf8(c.phone)), QString::fromUtf8(c.name)) << c.phone;
        EXPECT_EQ(nameOf(QString::fromUtf8(c.phone)), QString::fromUtf8(c.name)) << c.phone;
    }
}

TEST(SpreadsheetReports, NothingToPrintDoesNothing) {
    QTemporaryDir home;
    qputenv("VESTREL_HOME", home.path().toUtf8());
    const auto r = reports::MakeSheetReport(reports::SheetReport::General, {}, {});
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    qunsetenv("VESTREL_HOME");
}

TEST(SpreadsheetReports, ReportLandsInReportsFolderAndIsOpened) {
    QTemporaryDir home;
    qputenv("VESTREL_HOME", home.path().toUtf8());
    qputenv("VESTREL_NO_OPEN", "1");
    const std::vector<SheetRow> rows = {Row("+79000000001", "10.12.2025 09:00:00")};
    for (auto kind : {reports::SheetReport::General, reports::SheetReport::ByContacts}) {
        const auto first = reports::MakeSheetReport(kind, rows, {});
        const auto second = reports::MakeSheetReport(kind, rows, {});
        EXPECT_EQ(first.message, reports::kSheetReportReady) << first.error.toStdString();
        EXPECT_TRUE(first.path.startsWith(home.path() + "/Reports/")) << first.path.toStdString();
        EXPECT_TRUE(first.path.endsWith(".xlsx"));
        EXPECT_TRUE(QFileInfo(first.path).size() > 0);
        // Two prints within a second do not overwrite each other.
        EXPECT_NE(first.path, second.path);
        EXPECT_TRUE(QFileInfo::exists(second.path));
    }
    qunsetenv("VESTREL_NO_OPEN");
    qunsetenv("VESTREL_HOME");
}

// The workbook is written but the desktop cannot open it (no opener on the PATH): the user is
// told that and where the file is, not that no report could be made.
TEST(SpreadsheetReports, UnopenableWorkbookSaysWhereItIs) {
    QTemporaryDir home, noPrograms;
    const QByteArray path = qgetenv("PATH"), noOpen = qgetenv("VESTREL_NO_OPEN");
    qputenv("VESTREL_HOME", home.path().toUtf8());
    qputenv("PATH", noPrograms.path().toUtf8());
    qunsetenv("VESTREL_NO_OPEN");
    const auto r = reports::MakeSheetReport(reports::SheetReport::General,
                                            {Row("+79000000001", "10.12.2025 09:00:00")}, {});
    qputenv("PATH", path);
    if (!noOpen.isNull()) qputenv("VESTREL_NO_OPEN", noOpen);
    qunsetenv("VESTREL_HOME");
    EXPECT_TRUE(QFileInfo(r.path).size() > 0) << r.error.toStdString();
    EXPECT_TRUE(r.message.startsWith("0=")) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QDir::toNativeSeparators(r.path))) << r.message.toStdString();
    EXPECT_FALSE(r.message.contains(QString::fromUtf8("создать не удалось")));
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(SpreadsheetReports, UnwritableFileIsAFailure) {
    QTemporaryDir dir;
    const std::vector<SheetRow> rows = {Row("+79000000001", "10.12.2025 09:00:00")};
    QString error;
    EXPECT_FALSE(reports::WriteSheetReport(reports::SheetReport::General, rows,
                                           dir.filePath("missing/folder/r.xlsx"), {}, {}, &error));
    EXPECT_FALSE(error.isEmpty());

    // A reports folder that cannot be made (a file stands in its place).
    QFile blocker(dir.filePath("Reports"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("VESTREL_HOME", dir.path().toUtf8());
    const auto r = reports::MakeSheetReport(reports::SheetReport::General, rows, {});
    EXPECT_EQ(r.message, reports::kSheetReportFailed);
    qunsetenv("VESTREL_HOME");
}

}  // namespace
