// The workbook reader: content sniffing, cells as shown, the active sheet and the row limit,
// over fixture files written by LibreOffice Calc and xlwt (tests/data/workbooks, made by
// make_fixtures.py there) and books our own writer makes; the pull reader underneath.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "account/workbook/BiffCheck.h"
#include "account/workbook/CompoundFile.h"
#include "account/workbook/ReaderParts.h"
#include "account/workbook/Workbook.h"
#include "account/workbook/WorkbookReader.h"
#include "account/workbook/XmlPull.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/workbook/ZipParts.h"

namespace {

using testsupport::WriteZip;
using workbook::FileKind;
using workbook::ReadLimits;
using workbook::WorkbookContent;

// Joins a name onto the workbooks folder under the test data folder.
QString Fixture(const char* name) { return testsupport::DataFolder() + "/workbooks/" + name; }

// Reads columns 0 to columns-1 whether or not the row holds that many cells. Expectations of ""
// past a row's end, or past a column limit, depend on Text giving an empty string there.
QStringList RowTexts(const workbook::SheetContent& sheet, int row, int columns) {
    QStringList texts;
    for (int c = 0; c < columns; ++c) texts << sheet.Text(row, c);
    return texts;
}

// Uses EXPECT rather than ASSERT, so a failed read returns empty content and the caller's size
// assertions stop the test.
WorkbookContent Read(const QString& path, ReadLimits limits = {}) {
    WorkbookContent content;
    QString error;
    EXPECT_TRUE(workbook::ReadWorkbook(path, limits, &content, &error)) << error.toStdString();
    return content;
}

// The kind comes from the bytes alone. A renamed .xlsx is still Xlsx. A text file, a zip without
// workbook parts, a compound-file header whose directory is cut off and a missing path are all
// NotWorkbook. SniffFile and SniffBytes must agree in every case, and a failed read must name the
// file in its error.
TEST(WorkbookSniff, TellsWorkbooksByContentNotName) {
    QTemporaryDir dir;
    // An .xlsx under an .xls name and a text file under an .xlsx name.
    QFile::copy(Fixture("libreoffice.xlsx"), dir.filePath("named.xls"));
    QFile text(dir.filePath("text.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Телефон;Фамилия\r\n+79001234567;Иванов\r\n");
    text.close();
    WriteZip(dir.filePath("plain.zip"), {{"readme.txt", "not a workbook"}});
    QFile xls(Fixture("libreoffice.xls"));
    ASSERT_TRUE(xls.open(QIODevice::ReadOnly));
    QFile cut(dir.filePath("cut.xls"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(xls.read(1024));  // the signature of a compound file, its directory cut off
    cut.close();

    struct Case {
        QString path;
        FileKind kind;
    } cases[] = {{Fixture("libreoffice.xlsx"), FileKind::Xlsx},
                 {Fixture("libreoffice.xls"), FileKind::Xls},
                 {Fixture("xlwt.xls"), FileKind::Xls},
                 {dir.filePath("named.xls"), FileKind::Xlsx},
                 {dir.filePath("text.xlsx"), FileKind::NotWorkbook},
                 {dir.filePath("plain.zip"), FileKind::NotWorkbook},
                 {dir.filePath("cut.xls"), FileKind::NotWorkbook},
                 {dir.filePath("missing.xlsx"), FileKind::NotWorkbook}};
    for (const Case& c : cases) {
        EXPECT_EQ(workbook::SniffFile(c.path), c.kind) << c.path.toStdString();
        EXPECT_EQ(workbook::SniffBytes(testsupport::ReadFile(c.path)), c.kind)
            << c.path.toStdString();
    }
    WorkbookContent content;
    QString error;
    EXPECT_FALSE(workbook::ReadWorkbook(dir.filePath("text.xlsx"), {}, &content, &error));
    EXPECT_TRUE(error.contains("text.xlsx")) << error.toStdString();
}

// The same book saved by LibreOffice as .xlsx and as .xls reads the same.
class LibreOfficeBook : public ::testing::TestWithParam<const char*> {};

// Cells are expected as a Russian locale shows them: comma decimals and dd.mm.yyyy dates. A phone
// with '+' is text, while 79007654321 is a Number. Row 3 is empty but still present, so the row
// indices match the sheet.
TEST_P(LibreOfficeBook, CellsAsShownAndTheActiveSheet) {
    const WorkbookContent book = Read(Fixture(GetParam()));
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheets[0].name, "Контакты");
    EXPECT_EQ(book.sheets[1].name, "Рассылка");
    EXPECT_EQ(book.activeSheet, 1);

    const auto& s = book.sheets[0];
    EXPECT_EQ(RowTexts(s, 0, 4), QStringList({"+79001234567", "Иванов", "Иван", "Иванович"}));
    EXPECT_EQ(RowTexts(s, 1, 4), QStringList({"79007654321", "Петров", "Пётр", ""}));
    EXPECT_EQ(RowTexts(s, 2, 4), QStringList({"0012", "", "пропуск в середине", ""}));
    EXPECT_TRUE(s.rows[3].empty());
    EXPECT_EQ(RowTexts(s, 4, 3), QStringList({"31.12.2014", "31.12.2014 18:05:00", "8:05:00"}));
    EXPECT_EQ(RowTexts(s, 5, 3), QStringList({"1,5", "3", "1,5E-5"}));
    EXPECT_EQ(s.rows.size(), 6u);
    EXPECT_EQ(s.rows[4][0].kind, workbook::Cell::Kind::Date);
    EXPECT_EQ(s.rows[1][0].kind, workbook::Cell::Kind::Number);
    EXPECT_TRUE(s.complete);

    const auto& mailing = book.sheets[1];
    ASSERT_EQ(mailing.rows.size(), 12u);
    EXPECT_EQ(RowTexts(mailing, 11, 3),
              QStringList({"+79000000012", "Текст 12", "01.01.2027 10:12"}));
}

// substr(12) drops "libreoffice.", which is twelve characters, leaving "xlsx" or "xls" as the
// suffix.
INSTANTIATE_TEST_SUITE_P(Formats, LibreOfficeBook,
                         ::testing::Values("libreoffice.xlsx", "libreoffice.xls"),
                         [](const auto& i) { return std::string(i.param).substr(12); });

TEST(WorkbookRead, BooleansAsARussianSpreadsheetShowsThem) {
    // LibreOffice keeps a boolean as a formatted number in .xls; the .xlsx keeps the type.
    EXPECT_EQ(Read(Fixture("libreoffice.xlsx")).sheets[0].Text(4, 3), "ИСТИНА");
}

TEST(WorkbookRead, BookWrittenByXlwt) {
    const WorkbookContent book = Read(Fixture("xlwt.xls"));
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.activeSheet, 1);
    EXPECT_EQ(RowTexts(book.sheets[0], 0, 2), QStringList({"+79001112233", "Сидоров"}));
    EXPECT_EQ(RowTexts(book.sheets[0], 1, 2), QStringList({"79004445566", "2,25"}));
    EXPECT_EQ(book.sheets[0].Text(2, 0), "29.02.2020");
    EXPECT_EQ(book.sheets[1].Text(0, 0), "активный лист");
    EXPECT_EQ(book.sheets[1].Text(3, 2), "C4");
}

// As the expectations show, {10, 2, -1} keeps 10 rows and 2 columns and reads every sheet. The
// mailing sheet's third column comes back "", and its complete flag turns false because rows were
// cut off. The first sheet has only 6 rows and stays complete. kActiveOnly leaves every sheet but
// the active one without rows.
TEST(WorkbookRead, RowAndColumnLimitsAndOneSheet) {
    for (const char* file : {"libreoffice.xlsx", "libreoffice.xls"}) {
        SCOPED_TRACE(file);
        WorkbookContent book = Read(Fixture(file), {10, 2, -1});
        const auto& mailing = book.sheets[1];
        ASSERT_EQ(mailing.rows.size(), 10u);
        EXPECT_FALSE(mailing.complete);
        EXPECT_EQ(RowTexts(mailing, 9, 3), QStringList({"+79000000010", "Текст 10", ""}));
        EXPECT_TRUE(book.sheets[0].complete);

        book = Read(Fixture(file), {-1, -1, workbook::kActiveOnly});
        EXPECT_TRUE(book.sheets[0].rows.empty());
        EXPECT_EQ(book.sheets[1].rows.size(), 12u);
    }
}

// The BIFF library reads a legacy book out of a container we make from the workbook stream:
// a container entry whose name length runs past the entry (which sent the library reading
// past its buffer and then refusing the file) changes nothing; a stream far larger than the
// header's list of FAT sectors, and one shorter than the mini stream's limit, read as well.
TEST(WorkbookRead, LegacyBookThroughAContainerOfOurOwn) {
    // The reading of the untouched file is the reference that every altered container is compared
    // with.
    const QByteArray original = testsupport::ReadFile(Fixture("libreoffice.xls"));
    WorkbookContent expected;
    QString error;
    ASSERT_TRUE(workbook::ReadWorkbookBytes(original, {}, &expected, &error))
        << error.toStdString();

    QByteArray lying = original;
    // In the compound file format, the header is 512 bytes and the directory's first sector number
    // is at offset 0x30. Each directory entry is 128 bytes. In the third entry, byte 0x42 is the
    // object type and 0x40–0x41 the name length, which is set to 0xFFFF here.
    const int directory = 512 + 512 * qFromLittleEndian<quint32>(lying.constData() + 0x30);
    ASSERT_EQ(lying[directory + 2 * 128 + 0x42], 2);  // "\1CompObj", a stream
    lying[directory + 2 * 128 + 0x40] = '\xFF';
    lying[directory + 2 * 128 + 0x41] = '\xFF';

    QByteArray stream;
    ASSERT_TRUE(workbook::ReadWorkbookStream(original, &stream));
    ASSERT_LT(stream.size(), 4096);  // kept in the mini stream
    // Padding by 8 MiB pushes the stream past 109 × 128 × 512 = 7,143,424 bytes. That is the most
    // that the 109 FAT sector numbers in the header can map at 128 sectors each, so the container
    // needs further FAT-list sectors. The stream must still come back byte for byte.
    QByteArray huge = stream;
    huge.append(8 * 1024 * 1024, '\0');  // empty records after the last one
    const QByteArray large = workbook::MakeCompoundFile(huge, "Workbook");
    ASSERT_GT(large.size(), 109 * 128 * 512);
    QByteArray back;
    ASSERT_TRUE(workbook::ReadWorkbookStream(large, &back));
    EXPECT_EQ(back, huge);

    // Each variant must give the same sheets, active sheet and first 12 columns of text as the
    // reference reading.
    for (const auto& [name, bytes] :
         {std::pair{"lying_entry", lying}, std::pair{"large", large},
          std::pair{"small", workbook::MakeCompoundFile(stream, "Workbook")}}) {
        SCOPED_TRACE(name);
        WorkbookContent book;
        ASSERT_TRUE(workbook::ReadWorkbookBytes(bytes, {}, &book, &error)) << error.toStdString();
        ASSERT_EQ(book.sheets.size(), expected.sheets.size());
        EXPECT_EQ(book.activeSheet, expected.activeSheet);
        for (std::size_t s = 0; s < book.sheets.size(); ++s) {
            EXPECT_EQ(book.sheets[s].name, expected.sheets[s].name);
            ASSERT_EQ(book.sheets[s].rows.size(), expected.sheets[s].rows.size());
            for (int r = 0; r < static_cast<int>(book.sheets[s].rows.size()); ++r)
                EXPECT_EQ(RowTexts(book.sheets[s], r, 12), RowTexts(expected.sheets[s], r, 12));
        }
    }
}

// BIFF records as the check before the BIFF library sees them: a text whose stated length
// runs past its record, a string table that ends inside a string or names strings it does not
// hold, a sheet size past the format's or without its fields, and a record cut off at the end
// of the stream are refused; continuations of the string table, rich text and phonetic bytes
// are read as the format lays them out.
QByteArray Record(std::uint16_t type, const QByteArray& data) {
    // A record is a two-byte type and a two-byte length, both little-endian, followed by the data.
    // Data longer than 65535 bytes would have its length truncated.
    QByteArray r(4, '\0');
    qToLittleEndian<quint16>(type, r.data());
    qToLittleEndian<quint16>(static_cast<quint16>(data.size()), r.data() + 2);
    return r + data;
}
QByteArray Le16(int v) {
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(static_cast<quint16>(v), b.data());
    return b;
}
QByteArray Le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}
QByteArray Byte(int v) { return QByteArray(1, static_cast<char>(v)); }

// ok says whether CheckBiffStream should accept the stream. biff8 selects the newer record
// layouts; with false, lengths are one byte, as the biff5 cases show.
struct BiffCase {
    const char* name;
    QByteArray stream;
    bool biff8;
    bool ok;
};
class BiffCheck : public ::testing::TestWithParam<BiffCase> {};
TEST_P(BiffCheck, RecordsAgainstTheirLengths) {
    QString why;
    EXPECT_EQ(workbook::CheckBiffStream(GetParam().stream, GetParam().biff8, &why), GetParam().ok)
        << why.toStdString();
    // A reason is given exactly when the stream is refused.
    EXPECT_EQ(why.isEmpty(), GetParam().ok);
}
const QByteArray kBof = Record(0x0809, QByteArray::fromHex("0006050000000000"));
// Six bytes that go in front of a cell record's own fields.
const QByteArray kCell = Le16(1) + Le16(2) + Le16(15);  // row, column, format
// Two strings: "абв" in two-byte characters, broken after "а" into a continuation that starts
// with a flags byte of its own, then "ok".
const QByteArray kSstSplit =
    Record(0x00FC, Le32(2) + Le32(2) + Le16(3) + Byte(1) + QByteArray::fromHex("3004")) +
    Record(0x003C, Byte(1) + QByteArray::fromHex("31043204") + Le16(2) + Byte(0) + "ok");
// Each pair differs by one byte or field. "General" has 7 characters, so a one-byte length of 7
// fits and 8 runs past. Flag 1 makes three characters take 6 bytes, but the name record holds 5.
// Flag 8 announces one rich-text run that the record lacks. 65536 rows pass, 65537 do not.
// chopped(1) cuts the last byte. String indexes 0–1 exist in a two-string table, and 2 does not.
// Six phonetic bytes span the continuation, while nine run past it.
INSTANTIATE_TEST_SUITE_P(
    Streams, BiffCheck,
    ::testing::Values(
        BiffCase{"format_fits", kBof + Record(0x041E, Le16(164) + Le16(7) + Byte(0) + "General"),
                 true, true},
        BiffCase{"format_too_long",
                 kBof + Record(0x041E, Le16(164) + Le16(0xFFEB) + Byte(0xFF) + "General"), true,
                 false},
        BiffCase{"biff5_format", kBof + Record(0x041E, Le16(164) + Byte(7) + "General"), false,
                 true},
        BiffCase{"biff5_format_too_long", kBof + Record(0x041E, Le16(164) + Byte(8) + "General"),
                 false, false},
        BiffCase{"sheet_name_fits",
                 kBof + Record(0x0085, Le32(0) + Le16(0) + Byte(3) + Byte(0) + "abc"), true, true},
        BiffCase{"sheet_name_wide_too_long",
                 kBof + Record(0x0085, Le32(0) + Le16(0) + Byte(3) + Byte(1) + "abcde"), true,
                 false},
        BiffCase{"label_fits", kBof + Record(0x0204, kCell + Le16(2) + Byte(0) + "ab"), true, true},
        BiffCase{"label_rich_runs_past",
                 kBof + Record(0x0204, kCell + Le16(2) + Byte(8) + Le16(1) + "ab"), true, false},
        BiffCase{"dimension",
                 kBof + Record(0x0200, Le32(0) + Le32(65536) + Le16(0) + Le16(256) + Le16(0)), true,
                 true},
        BiffCase{"dimension_too_many_rows",
                 kBof + Record(0x0200, Le32(0) + Le32(65537) + Le16(0) + Le16(4) + Le16(0)), true,
                 false},
        BiffCase{"dimension_short", kBof + Record(0x0200, QByteArray()), true, false},
        BiffCase{"biff5_dimension_too_many_columns",
                 kBof + Record(0x0200, Le16(0) + Le16(9) + Le16(0) + Le16(257) + Le16(0)), false,
                 false},
        BiffCase{"cut_record", kBof + Record(0x0204, kCell + Le16(2) + Byte(0) + "ab").chopped(1),
                 true, false},
        BiffCase{"sst_continued", kBof + kSstSplit + Record(0x00FD, kCell + Le32(1)), true, true},
        BiffCase{"sst_index_past", kBof + kSstSplit + Record(0x00FD, kCell + Le32(2)), true, false},
        BiffCase{"labelsst_without_sst", kBof + Record(0x00FD, kCell + Le32(0)), true, false},
        BiffCase{"sst_string_past_the_end",
                 kBof + Record(0x00FC, Le32(1) + Le32(1) + Le16(5) + Byte(0) + "abc"), true, false},
        BiffCase{"sst_fewer_than_declared",
                 kBof +
                     Record(0x00FC,
                            Le32(3) + Le32(3) + Le16(1) + Byte(0) + "a" + Le16(1) + Byte(0) + "b") +
                     Record(0x00FD, kCell + Le32(1)),
                 true, true},
        BiffCase{"sst_fewer_index_past",
                 kBof +
                     Record(0x00FC,
                            Le32(3) + Le32(3) + Le16(1) + Byte(0) + "a" + Le16(1) + Byte(0) + "b") +
                     Record(0x00FD, kCell + Le32(2)),
                 true, false},
        BiffCase{
            "sst_count_impossible",
            kBof + Record(0x00FC, Le32(0xFFFFFFFF) + Le32(0xFFFFFFFF) + Le16(1) + Byte(0) + "a"),
            true, false},
        BiffCase{"sst_phonetic_runs_on",
                 kBof +
                     Record(0x00FC, Le32(1) + Le32(1) + Le16(1) + Byte(4) + Le32(6) + "a" + "xyz") +
                     Record(0x003C, "xyz"),
                 true, true},
        BiffCase{
            "sst_phonetic_past_the_end",
            kBof + Record(0x00FC, Le32(1) + Le32(1) + Le16(1) + Byte(4) + Le32(9) + "a" + "xyz"),
            true, false}),
    [](const auto& i) { return std::string(i.param.name); });

// Our own writer: shared strings (in memory) and inline strings (streaming); a large sheet
// read for a preview stops at the rows asked for.
TEST(WorkbookRead, BooksOfOurOwnWriter) {
    // Each mode writes 20,000 rows and then reads them back. Row 19999 gives "+7900" + 1019999 and
    // 19999.25, shown as "19999,25". The sheet name with & and <> has to survive escaping, and the
    // newline has to survive in its cell. The preview limit of 10 rows must stop there with
    // complete false.
    QTemporaryDir dir;
    for (auto mode : {workbook::Workbook::Mode::InMemory, workbook::Workbook::Mode::Streaming}) {
        const QString path =
            dir.filePath(mode == workbook::Workbook::Mode::InMemory ? "m.xlsx" : "s.xlsx");
        workbook::Workbook book(path, mode);
        workbook::Sheet* sheet = book.AddSheet(QString::fromUtf8("Лист & <1>"));
        for (int r = 0; r < 20000; ++r) {
            sheet->WriteText(r, 0, QString("+7900%1").arg(1000000 + r));
            sheet->WriteText(r, 1, r % 2 ? QString(" с пробелами ") : QString("Строка\nвторая"));
            sheet->WriteNumber(r, 2, r + 0.25);
        }
        QString error;
        ASSERT_TRUE(book.Save(&error)) << error.toStdString();

        WorkbookContent full = Read(path);
        ASSERT_EQ(full.sheets.size(), 1u);
        EXPECT_EQ(full.sheets[0].name, QString::fromUtf8("Лист & <1>"));
        EXPECT_EQ(full.activeSheet, 0);
        ASSERT_EQ(full.sheets[0].rows.size(), 20000u);
        EXPECT_EQ(RowTexts(full.sheets[0], 19999, 3),
                  QStringList({"+79001019999", " с пробелами ", "19999,25"}));
        EXPECT_EQ(full.sheets[0].Text(0, 1), "Строка\nвторая");

        WorkbookContent preview = Read(path, {10, 10, -1});
        EXPECT_EQ(preview.sheets[0].rows.size(), 10u);
        EXPECT_FALSE(preview.sheets[0].complete);
    }
}

// Parts as other writers may lay them out: a namespace prefix, rows and cells without their
// positions, inline rich text with a phonetic run, a "str" formula result, an error value, a
// 1904 date system and a custom date format.
TEST(WorkbookRead, PackageLaidOutByAnotherWriter) {
    QTemporaryDir dir;
    const QString path = dir.filePath("other.xlsx");
    WriteZip(
        path,
        {{"[Content_Types].xml", "<Types/>"},
         {"_rels/.rels",
          "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>"
          "<Relationship Id='r1' "
          "Type='http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument' "
          "Target='/book/main.xml'/></Relationships>"},
         {"book/main.xml",
          "<x:workbook xmlns:x='urn:main' xmlns:r='urn:r'><x:workbookPr date1904='1'/>"
          "<x:sheets><x:sheet name='Один' sheetId='1' r:id='a'/></x:sheets></x:workbook>"},
         {"book/_rels/main.xml.rels",
          "<Relationships><Relationship Id='a' Type='x/worksheet' Target='sheets/one.xml'/>"
          "<Relationship Id='s' Type='x/styles' Target='../book/st.xml'/></Relationships>"},
         {"book/st.xml",
          "<styleSheet><numFmts><numFmt numFmtId='170' formatCode='[$-419]d\\ mmmm\\ "
          "yyyy'/></numFmts>"
          "<cellXfs><xf numFmtId='0'/><xf numFmtId='170'/></cellXfs></styleSheet>"},
         {"book/sheets/one.xml",
          "<?xml version='1.0'?><!-- written by hand --><x:worksheet "
          "xmlns:x='urn:main'><x:sheetData>"
          "<x:row><x:c t='inlineStr'><x:is><x:r><x:t>Пол</x:t></x:r><x:r><x:t "
          "xml:space='preserve'>ный </x:t></x:r>"
          "<x:rPh><x:t>фонетика</x:t></x:rPh></x:is></x:c><x:c "
          "t='str'><x:f>A1&amp;\"!\"</x:f><x:v>Полный !</x:v></x:c>"
          "<x:c t='e'><x:v>#DIV/0!</x:v></x:c></x:row>"
          "<x:row><x:c s='1'><x:v>0</x:v></x:c><x:c "
          "t='b'><x:v>0</x:v></x:c><x:c><x:v><![CDATA[12]]></x:v></x:c></x:row>"
          "</x:sheetData></x:worksheet>"}});
    const WorkbookContent book = Read(path);
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0].name, "Один");
    EXPECT_EQ(RowTexts(book.sheets[0], 0, 3), QStringList({"Полный ", "Полный !", "#DIV/0!"}));
    // Day 0 of the 1904 system is 01.01.1904.
    EXPECT_EQ(RowTexts(book.sheets[0], 1, 3), QStringList({"01.01.1904", "ЛОЖЬ", "12"}));
}

struct NumberCase {
    const char* name;
    double value;
    QString text;
};
class NumberText : public ::testing::TestWithParam<NumberCase> {};
// The general format with a comma decimal separator. 0.1+0.2 shows as 0,3 and 1234567890123456789
// as 1,23456789012346E18, which points to 15 significant digits. Exponents carry no '+' sign: 1e20
// gives 1E20.
TEST_P(NumberText, AsGeneralFormatShows) {
    EXPECT_EQ(workbook::NumberText(GetParam().value), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberText,
    ::testing::Values(NumberCase{"zero", 0, "0"}, NumberCase{"fraction", 1.5, "1,5"},
                      NumberCase{"phone", 79001234567.0, "79001234567"},
                      NumberCase{"negative", -2.25, "-2,25"},
                      NumberCase{"float_noise", 0.1 + 0.2, "0,3"},
                      NumberCase{"large", 1e20, "1E20"}, NumberCase{"small", 1.5e-7, "1,5E-7"},
                      NumberCase{"sixteen_digits", 1234567890123456789.0, "1,23456789012346E18"}),
    [](const auto& i) { return std::string(i.param.name); });

struct ShapeCase {
    const char* name;
    const char* code;
    workbook::NumberShape shape;
};
class FormatShape : public ::testing::TestWithParam<ShapeCase> {};
// Only the first section counts, so "0.00;dd.mm" is General. Quoted text and backslash-escaped
// letters are not date parts. "mm" next to h or ss means minutes, giving Time. Bracketed parts
// such as [Red], [h] and [$-419] are not letters of the code.
TEST_P(FormatShape, FromTheFirstSection) {
    EXPECT_EQ(workbook::ShapeOfFormatCode(GetParam().code), GetParam().shape);
}
using workbook::NumberShape;
INSTANTIATE_TEST_SUITE_P(
    Codes, FormatShape,
    ::testing::Values(ShapeCase{"date", "DD.MM.YYYY", NumberShape::Date},
                      ShapeCase{"time", "h:mm", NumberShape::Time},
                      ShapeCase{"minutes_seconds", "mm:ss", NumberShape::Time},
                      ShapeCase{"month_year", "mmm yy", NumberShape::Date},
                      ShapeCase{"elapsed_hours", "[h]:mm", NumberShape::Time},
                      ShapeCase{"locale_and_date", "[$-419]d mmmm yyyy", NumberShape::Date},
                      ShapeCase{"decimals", "0.00", NumberShape::General},
                      ShapeCase{"coloured", "[Red]0.00", NumberShape::General},
                      ShapeCase{"quoted_letters", "\"dy\"0", NumberShape::General},
                      ShapeCase{"escaped_letter", "0\\d", NumberShape::General},
                      ShapeCase{"general", "General", NumberShape::General},
                      ShapeCase{"second_section_ignored", "0.00;dd.mm", NumberShape::General}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- the pull reader ----

struct PullToken {
    workbook::xml::PullReader::Token token;
    // Elements are recorded by local name, so a prefix such as x: is dropped. Start elements have
    // their attributes appended as " name=value".
    std::string value;  // local name or text
    bool operator==(const PullToken&) const = default;
};

// The callback hands out at most chunk bytes per call and 0 once the text is used up, so every
// token can be split across reads. Empty text tokens are skipped. On an error, one Error token is
// added, the message is stored and reading stops.
std::vector<PullToken> Tokens(const std::string& text, std::int64_t chunk,
                              std::string* error = nullptr) {
    std::size_t at = 0;
    workbook::xml::PullReader reader([&](char* buffer, std::int64_t capacity) -> std::int64_t {
        const std::size_t n =
            std::min<std::size_t>({static_cast<std::size_t>(capacity),
                                   static_cast<std::size_t>(chunk), text.size() - at});
        std::memcpy(buffer, text.data() + at, n);
        at += n;
        return static_cast<std::int64_t>(n);
    });
    std::vector<PullToken> tokens;
    for (;;) {
        const auto t = reader.Next();
        if (t == workbook::xml::PullReader::Token::End) break;
        if (t == workbook::xml::PullReader::Token::Error) {
            if (error) *error = reader.Error();
            tokens.push_back({t, ""});
            break;
        }
        if (t == workbook::xml::PullReader::Token::Text) {
            if (!reader.Text().empty()) tokens.push_back({t, reader.Text()});
        } else {
            std::string v(reader.LocalName());
            if (t == workbook::xml::PullReader::Token::StartElement)
                for (const auto& [n, val] : reader.Attributes()) v += " " + n + "=" + val;
            tokens.push_back({t, v});
        }
    }
    return tokens;
}

TEST(XmlPull, SameTokensWhateverTheChunkSize) {
    const std::string text =
        "<?xml version='1.0'?><!-- a > comment --><x:a k=\"1 &gt; 0\" j='&#1046;&#x436;'>"
        "t&amp;t<b/><![CDATA[<raw>]]></x:a>";
    using T = workbook::xml::PullReader::Token;
    // The prolog and the comment give no tokens, even with a '>' inside the comment. Entities and
    // the character references &#1046; and &#x436; are decoded, and CDATA comes through as raw
    // text. "t&t" stays a single text token even when it arrives one byte at a time.
    const std::vector<PullToken> expected = {{T::StartElement, "a k=1 > 0 j=Жж"},
                                             {T::Text, "t&t"},
                                             {T::StartElement, "b"},
                                             {T::EndElement, "b"},
                                             {T::Text, "<raw>"},
                                             {T::EndElement, "a"}};
    for (std::int64_t chunk : {1, 2, 3, 7, 1 << 20})
        EXPECT_EQ(Tokens(text, chunk), expected) << chunk;
}

TEST(XmlPull, RefusesWhatNoWorkbookPartHolds) {
    // A DOCTYPE with an entity declaration, an unterminated or unquoted attribute value, an
    // unknown entity, an unclosed comment and a reference to character 0. Each must end in an
    // Error token with a message, read in pieces of 3 bytes.
    for (const char* bad : {"<!DOCTYPE x [<!ENTITY e 'boom'>]><x>&e;</x>", "<a b='1>",
                            "<a>&bogus;</a>", "<a><!-- never closed", "<a b=1/>", "<a>&#0;</a>"}) {
        std::string error;
        const auto tokens = Tokens(bad, 3, &error);
        ASSERT_FALSE(tokens.empty()) << bad;
        EXPECT_EQ(tokens.back().token, workbook::xml::PullReader::Token::Error) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
