// Reading semicolon-separated files: records and fields, encodings, the preview read.
#include <QDir>

#include "contacts/import/CsvReader.h"
#include "tests/support/TestSupport.h"

namespace {

using Rows = QList<QStringList>;

// The name also becomes the test's name suffix through the naming lambda below, so it may use only
// letters, digits and underscores.
struct TextCase {
    const char* name;
    QString text;
    Rows rows;
};

class ReadRows : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReadRows, splitsRecordsAndFields) {
    // With no row limit, the whole text is read.
    EXPECT_EQ(csvimport::ReadRows(GetParam().text), GetParam().rows);
}

// CRLF, LF and CR each end a record, and a final break adds no empty record. A quote opens a
// quoted field only at the start of a field. Text after a closing quote is appended to the field,
// and an unclosed quote takes in the rest of the text.
INSTANTIATE_TEST_SUITE_P(
    Csv, ReadRows,
    ::testing::Values(
        TextCase{"empty_text", "", {}},
        TextCase{"crlf_and_final_break", "a;b\r\nc;d\r\n", {{"a", "b"}, {"c", "d"}}},
        TextCase{"lf_and_cr", "a\nb\rc", {{"a"}, {"b"}, {"c"}}},
        TextCase{"trailing_delimiter_gives_empty_field", "a;\r\n;", {{"a", ""}, {"", ""}}},
        TextCase{"empty_line_is_a_record_without_fields", "a\n\nb\n", {{"a"}, {}, {"b"}}},
        TextCase{"quoted_delimiter", "\"x;y\";z", {{"x;y", "z"}}},
        TextCase{"doubled_quotes", "\"он сказал \"\"да\"\"\";1", {{"он сказал \"да\"", "1"}}},
        TextCase{"line_breaks_inside_quotes",
                 "\"one\r\ntwo\nthree\";b\r\nc",
                 {{"one\r\ntwo\nthree", "b"}, {"c"}}},
        TextCase{"tab_is_data", "a\tb;\tc\t", {{"a\tb", "\tc\t"}}},
        TextCase{"blanks_and_tilde_are_data", " a ; b~c ", {{" a ", " b~c "}}},
        TextCase{"quote_inside_unquoted_field", "a\"b;c", {{"a\"b", "c"}}},
        TextCase{"text_after_closing_quote", "\"ab\"c;d", {{"abc", "d"}}},
        TextCase{"unclosed_quote_runs_to_the_end", "\"x;y\nz", {{"x;y\nz"}}},
        TextCase{"empty_quoted_field", "\"\";\"\"\"\"", {{"", "\""}}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(ReadRows, stopsAfterTheRowsAskedForAndTellsWhetherTheTextWasUsedUp) {
    const QString text = "1;a\r\n2;\"b\r\nb\"\r\n3;c\r\n";
    // The quoted line break keeps row 2 as one record, though it spans two lines of text.
    EXPECT_EQ(csvimport::ReadRows(text, 2), (Rows{{"1", "a"}, {"2", "b\r\nb"}}));
    const csvimport::CsvTable two = csvimport::ReadCsvBytes(text.toUtf8(), 2);
    EXPECT_EQ(two.rows.size(), 2);
    // The read stopped with text left, so it is not complete. Asking for 3 rows reaches the end,
    // because the final break makes no fourth record.
    EXPECT_FALSE(two.complete);
    EXPECT_TRUE(csvimport::ReadCsvBytes(text.toUtf8(), 3).complete);
    EXPECT_TRUE(csvimport::ReadCsvBytes(text.toUtf8()).complete);
}

TEST(CsvTable, columnsAreTheWidestRow) {
    csvimport::CsvTable t;
    // A table without rows has 0 columns. Otherwise the count is the length of its longest row,
    // whatever row order.
    EXPECT_EQ(t.Columns(), 0);
    t.rows = {{}, {"a", "b"}, {"a", "b", "c"}, {"a"}};
    EXPECT_EQ(t.Columns(), 3);
}

// The same table saved in four encodings reads the same.
struct FileCase {
    const char* file;
    textfile::Encoding encoding;
};

class ContactFiles : public ::testing::TestWithParam<FileCase> {};

// The reader detects each file's encoding, reports it in the table, and decodes every file to the
// same rows.
TEST_P(ContactFiles, readInTheirEncoding) {
    csvimport::CsvTable t;
    QString error;
    ASSERT_TRUE(csvimport::ReadCsvFile(
        testsupport::DataFolder() + "/csv/" + GetParam().file, &t, &error))
        << error.toStdString();
    EXPECT_EQ(t.encoding, GetParam().encoding);
    EXPECT_EQ(t.rows,
              (Rows{{"Телефон", "Фамилия", "Имя", "Отчество", "Дата рождения"},
                    {"8 (900) 123-45-67", "Иванов", "Иван", "Иванович", "31.12.1980"},
                    {"+7 901 000 11 22", "Петрова", "Анна Мария", "", "05.03.1975"},
                    {"9020001122", "Ёлкин", "Семён", "Ильич", "нет"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, ContactFiles,
    ::testing::Values(FileCase{"contacts_cp1251.csv", textfile::Encoding::Windows1251},
                      FileCase{"contacts_utf8.csv", textfile::Encoding::Utf8},
                      FileCase{"contacts_utf8_bom.csv", textfile::Encoding::Utf8Bom},
                      FileCase{"contacts_utf16le_bom.csv", textfile::Encoding::Utf16LeBom}),
    [](const auto& i) { return QString(i.param.file).section('.', 0, 0).toStdString(); });

TEST(ReadCsvFile, quotingFileAsSpreadsheetProgramsWriteIt) {
    csvimport::CsvTable t;
    QString error;
    ASSERT_TRUE(
        csvimport::ReadCsvFile(testsupport::DataFolder() + "/csv/quoting.csv", &t, &error));
    // The empty line in the file stays as a record without fields, and it does not lower Columns
    // below 3.
    EXPECT_EQ(t.rows, (Rows{{"Номер", "ФИО", "Заметка"},
                            {"89001234567", "Иванов; Иван", "он сказал \"да\""},
                            {"89001234568", "Петров\r\nПётр", "a\tb"},
                            {},
                            {"89001234569", "Сидоров", ""}}));
    EXPECT_EQ(t.Columns(), 3);
}

TEST(ReadCsvFile, emptyFileIsATableWithoutRowsAndAMissingFileAnError) {
    csvimport::CsvTable t;
    QString error;
    ASSERT_TRUE(csvimport::ReadCsvFile(testsupport::DataFolder() + "/csv/empty.csv", &t, &error));
    EXPECT_TRUE(t.rows.isEmpty());
    EXPECT_TRUE(t.complete);
    EXPECT_EQ(t.Columns(), 0);
    EXPECT_TRUE(csvimport::ReadCsvBytes("\xEF\xBB\xBF").rows.isEmpty());  // a mark alone

    // A file in a folder that does not exist makes the read fail, with an error text naming the
    // file.
    EXPECT_FALSE(csvimport::ReadCsvFile(QDir::tempPath() + "/no-such-dir/x.csv", &t, &error));
    EXPECT_TRUE(error.contains("x.csv"));
}

}  // namespace
