// The contact export into workbooks: rows last contact first, a new file, an existing .xlsx
// extended or overwritten, a legacy .xls converted beside itself, and the refusals and failures
// that must leave every file as it was. Read back with our reader; what real spreadsheet
// programs read is checked in tests/integration/export.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "account/workbook/Workbook.h"
#include "account/workbook/WorkbookReader.h"
#include "contacts/export/WorkbookExport.h"
#include "tests/support/TestSupport.h"

namespace {

using contactexport::ExportJob;
using contactexport::SaveAsExcel;

ContactList Contacts(int count, const QString& prefix = "+7900") {
    ContactList list;
    for (int i = 0; i < count; ++i) {
        auto c = std::make_shared<TContact>();
        c->Phon = prefix + QString("%1").arg(1000000 + i);
        c->LName = QString("Фамилия%1").arg(i);
        c->FName = QString("Имя%1").arg(i);
        c->MName = i % 2 ? QString() : QString("Отчество%1").arg(i);
        list.push_back(c);
    }
    return list;
}

workbook::SheetContent ActiveSheet(const QString& path) {
    workbook::WorkbookContent content;
    QString error;
    EXPECT_TRUE(workbook::ReadWorkbook(path, {}, &content, &error)) << error.toStdString();
    if (content.activeSheet < 0) return {};
    return content.sheets[content.activeSheet];
}

QStringList Column(const workbook::SheetContent& sheet, int column) {
    QStringList texts;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r)
        texts << sheet.Text(static_cast<int>(r), column);
    return texts;
}

TEST(WorkbookExport, RowsAreTheContactsLastFirst) {
    ContactList three = Contacts(3);
    const auto rows = contactexport::ExportRows(three);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], QStringList({"+79001000002", "Фамилия2", "Имя2", "Отчество2"}));
    EXPECT_EQ(rows[2], QStringList({"+79001000000", "Фамилия0", "Имя0", "Отчество0"}));
    EXPECT_TRUE(contactexport::ExportRows({}).empty());
}

TEST(WorkbookExport, FileNameGetsXlsUnlessItHasIt) {
    EXPECT_EQ(contactexport::ExportFileName("/d/контакты"), "/d/контакты.xls");
    EXPECT_EQ(contactexport::ExportFileName("/d/контакты.xls.bak"), "/d/контакты.xls.bak");
    EXPECT_EQ(contactexport::ExportFileName("/d/контакты.xlsx"), "/d/контакты.xlsx");
    EXPECT_EQ(contactexport::ProgressText(7), "Экспортирование данных: 7");
}

class ExportIntoFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    contactexport::ExportResult Export(const QString& path, const ContactList& contacts,
                                       bool overwrite) {
        return SaveAsExcel(ExportJob{path, contactexport::ExportRows(contacts), overwrite});
    }
    QStringList Files() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QTemporaryDir dir_;
};

// A group of three into a new file gives C, B, A; again with "Нет" six rows, the new on top;
// with "Да" three.
TEST_F(ExportIntoFile, NewThenExtendedThenOverwritten) {
    const QString path = dir_.filePath("контакты.xls");
    const ContactList abc = Contacts(3);
    const ContactList def = Contacts(3, "+7911");
    std::vector<int> progress;
    auto result = SaveAsExcel(ExportJob{path, contactexport::ExportRows(abc), false},
                              [&](int done) { progress.push_back(done); });
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(workbook::SniffFile(path), workbook::FileKind::Xlsx);
    auto sheet = ActiveSheet(path);
    EXPECT_EQ(Column(sheet, 0), QStringList({"+79001000002", "+79001000001", "+79001000000"}));
    EXPECT_EQ(sheet.rows[0][0].kind, workbook::Cell::Kind::Text);
    EXPECT_EQ(Column(sheet, 3), QStringList({"Отчество2", "", "Отчество0"}));

    result = Export(path, def, false);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(Column(ActiveSheet(path), 0),
              QStringList({"+79111000002", "+79111000001", "+79111000000", "+79001000002",
                           "+79001000001", "+79001000000"}));

    result = Export(path, abc, true);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(Column(ActiveSheet(path), 0),
              QStringList({"+79001000002", "+79001000001", "+79001000000"}));
    EXPECT_EQ(contactexport::ResultMessage(result, path),
              "0=Результаты сохранения:\n0=в файл: \"" + path + "\"\n0=сохранено номеров: 3.");
    EXPECT_EQ(Files(), QStringList({"контакты.xls"}));
}

TEST_F(ExportIntoFile, OverwriteLeavesNoneOfManyOldRows) {
    const QString path = dir_.filePath("big.xlsx");
    ASSERT_TRUE(Export(path, Contacts(15000, "+7922"), false).ok);
    ASSERT_EQ(ActiveSheet(path).rows.size(), 15000u);
    const auto result = Export(path, Contacts(2), true);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(Column(ActiveSheet(path), 0), QStringList({"+79001000001", "+79001000000"}));
}

// A file that is not a workbook, or a workbook that cannot be changed, stays byte for byte;
// the message says so and never counts numbers as saved.
TEST_F(ExportIntoFile, RefusalsAndFailuresChangeNoFile) {
    const QString text = dir_.filePath("notes.xls");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Телефон;Фамилия\r\n");
    file.close();
    const QString empty = dir_.filePath("empty.xls");
    QFile(empty).open(QIODevice::WriteOnly);
    // A legacy .xls whose .xlsx name is taken.
    const QString legacy = dir_.filePath("old.xls");
    ASSERT_TRUE(QFile::copy(testsupport::DataFolder() + "/workbooks/xlwt.xls", legacy));
    const QString taken = dir_.filePath("old.xlsx");
    ASSERT_TRUE(Export(taken, Contacts(1), false).ok);

    for (const QString& path : {text, empty, legacy}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray before = testsupport::ReadFile(path);
        const QByteArray takenBefore = testsupport::ReadFile(taken);
        const QStringList files = Files();
        for (bool overwrite : {true, false}) {
            const auto result = Export(path, Contacts(3), overwrite);
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.written, 0);
            const QString message = contactexport::ResultMessage(result, path);
            EXPECT_FALSE(message.contains("сохранено номеров")) << message.toStdString();
            EXPECT_TRUE(message.contains("Файл не изменён")) << message.toStdString();
        }
        EXPECT_EQ(testsupport::ReadFile(path), before);
        EXPECT_EQ(testsupport::ReadFile(taken), takenBefore);
        EXPECT_EQ(Files(), files);
    }

    // A new file that cannot be written (its folder is gone): nothing written, nothing counted.
    const QString nowhere = dir_.filePath("missing/new.xls");
    const auto result = Export(nowhere, Contacts(3), false);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.written, 0);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(contactexport::ResultMessage(result, nowhere).contains("сохранено номеров"));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("missing")));
}

// A legacy .xls cannot be written back: the result is an .xlsx beside it with every sheet's
// values, the new rows on top of the active sheet, and the original kept as .bak.
TEST_F(ExportIntoFile, LegacyXlsBecomesXlsxBesideIt) {
    const QString legacy = dir_.filePath("old.xls");
    ASSERT_TRUE(QFile::copy(testsupport::DataFolder() + "/workbooks/xlwt.xls", legacy));
    const QByteArray original = testsupport::ReadFile(legacy);
    QFile(dir_.filePath("old.xls.bak")).open(QIODevice::WriteOnly);  // an older backup stays

    const auto result = Export(legacy, Contacts(2), false);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.path, dir_.filePath("old.xlsx"));
    EXPECT_EQ(result.backupPath, dir_.filePath("old.xls.1.bak"));
    EXPECT_EQ(testsupport::ReadFile(result.backupPath), original);
    EXPECT_FALSE(QFileInfo::exists(legacy));

    workbook::WorkbookContent book;
    QString error;
    ASSERT_TRUE(workbook::ReadWorkbook(result.path, {}, &book, &error)) << error.toStdString();
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.activeSheet, 1);
    EXPECT_EQ(book.sheets[0].name, "Первый");
    EXPECT_EQ(book.sheets[0].Text(0, 0), "+79001112233");
    EXPECT_EQ(book.sheets[0].Text(1, 1), "2,25");
    EXPECT_EQ(book.sheets[0].rows[1][1].kind, workbook::Cell::Kind::Number);
    EXPECT_EQ(Column(book.sheets[1], 0),
              QStringList({"+79001000001", "+79001000000", "активный лист", "", "", ""}));
    EXPECT_EQ(book.sheets[1].Text(5, 2), "C4");

    const QString message = contactexport::ResultMessage(result, legacy);
    EXPECT_TRUE(message.contains("сохранено номеров: 2.")) << message.toStdString();
    EXPECT_TRUE(message.contains(result.path)) << message.toStdString();
    EXPECT_TRUE(message.contains(result.backupPath)) << message.toStdString();
}

}  // namespace
