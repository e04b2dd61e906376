// Import files written by real peers, read back by the import reader: LibreOffice Calc,
// headless, saves a workbook with Cyrillic names and dates as semicolon-separated text in
// UTF-8 and in Windows-1251; Python's csv module writes every quoting case in several
// encodings and line ends. Each peer is skipped when it is not installed.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "contacts/import/CsvReader.h"
#include "contacts/import/ImportRecords.h"
#include "tests/support/SpreadsheetPeers.h"
#include "tests/support/TestSupport.h"

namespace {

using Rows = QList<QStringList>;

// Runs a Python script with arguments; its standard output, or a failure with its errors.
bool RunPython(const QString& python, const QString& script, const QStringList& args,
               QByteArray* out, std::string* why) {
    QProcess p;
    p.start(python, QStringList{"-c", script} + args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        *why = p.readAllStandardError().toStdString();
        return false;
    }
    *out = p.readAllStandardOutput();
    return true;
}

Rows RowsOf(const QJsonArray& array) {
    Rows rows;
    for (const QJsonValue& r : array) {
        QStringList row;
        for (const QJsonValue& cell : r.toArray()) row << cell.toString();
        rows << row;
    }
    return rows;
}

// Phone; surname; first name; birth date (a date cell shown DD.MM.YYYY); note. Text cells
// hold a semicolon, quotes and a line break.
const char kWorkbookScript[] = R"(
import datetime, sys
import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.append(["Телефон", "Фамилия", "Имя", "Дата рождения", "Заметка"])
ws.append(["8 (900) 123-45-67", "Ёлкин", "Семён", datetime.datetime(1980, 12, 31), "постоянный; VIP"])
ws.append(["89001234568", "Петрова-Водкина", "Анна \"Аня\"", datetime.datetime(1975, 3, 5), "строка\nвторая"])
ws.append(["+7 902 000-11-22", "Щукин", "Эдуард", datetime.datetime(2001, 1, 9), "Ъ ъ Ы ы Э э Ю ю Я я"])
for r in range(2, 5):
    ws.cell(r, 4).number_format = "DD.MM.YYYY"
wb.save(sys.argv[1])
)";

const Rows kWorkbookRows{
    {"Телефон", "Фамилия", "Имя", "Дата рождения", "Заметка"},
    {"8 (900) 123-45-67", "Ёлкин", "Семён", "31.12.1980", "постоянный; VIP"},
    {"89001234568", "Петрова-Водкина", "Анна \"Аня\"", "05.03.1975", "строка\nвторая"},
    {"+7 902 000-11-22", "Щукин", "Эдуард", "09.01.2001", "Ъ ъ Ы ы Э э Ю ю Я я"}};

TEST(ImportPeers, LibreOfficeCsvInUtf8AndWindows1251ReadsEveryRow) {
    if (testsupport::Soffice().isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const QString python = testsupport::PythonWithOpenpyxl();
    if (python.isEmpty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString book = dir.filePath("contacts.xlsx");
    QByteArray out;
    std::string why;
    ASSERT_TRUE(RunPython(python, kWorkbookScript, {book}, &out, &why)) << why;

    struct Export {
        const char* folder;
        int charset;
        textfile::Encoding encoding;
    };
    for (const Export& e : {Export{"utf8", 76, textfile::Encoding::Utf8},
                            Export{"cp1251", 34, textfile::Encoding::Windows1251}}) {
        SCOPED_TRACE(e.folder);
        QString log;
        ASSERT_TRUE(testsupport::ConvertToCsv({book}, dir.filePath(e.folder),
                                              dir.filePath("profile"), &log,
                                              testsupport::CsvFilter(59, e.charset)))
            << log.toStdString();
        csvimport::CsvTable t;
        QString error;
        ASSERT_TRUE(csvimport::ReadCsvFile(dir.filePath(QString(e.folder) + "/contacts.csv"), &t,
                                           &error))
            << error.toStdString();
        EXPECT_EQ(t.encoding, e.encoding);
        EXPECT_EQ(t.rows, kWorkbookRows);

        const csvimport::ImportChoice choice{
            .columns = {.phone = 1, .firstName = 3, .surname = 2, .date = 4}, .rowOffset = 1};
        const std::vector<csvimport::ImportRecord> records = csvimport::BuildRecords(t.rows, choice);
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[0].Phon, "+79001234567");
        EXPECT_EQ(records[0].LName, "Ёлкин");
        EXPECT_EQ(datetime::DateToText(records[0].BDate), "31.12.1980");
        EXPECT_EQ(records[1].FName, "Анна Аня");
        EXPECT_EQ(datetime::DateToText(records[2].BDate), "09.01.2001");
    }
}

// Writes the rows with each dialect into files named after it and prints the rows as JSON.
// (A field whose only special character is a lone CR is left unquoted by a writer whose line
// end is LF; every reader then takes that CR as a line end, so the CR here shares its field
// with a semicolon.)
const char kCsvScript[] = R"(
import csv, json, os, sys
rows = [
    ["Номер", "ФИО", "Заметка"],
    ["89001234567", "Иванов; Иван", "он сказал \"да\""],
    ["89001234568", "Петров\r\nПётр", "a\tb"],
    ["89001234569", "  пробелы  ", ""],
    [],
    [""],
    ["89001234570", "перевод\nстроки", "\"\""],
    ["89001234571", "возврат\rкаретки; и точка", ";"],
]
dialects = {
    "minimal_utf8_crlf": ("utf-8", csv.QUOTE_MINIMAL, "\r\n"),
    "all_utf8bom_lf": ("utf-8-sig", csv.QUOTE_ALL, "\n"),
    "minimal_cp1251_lf": ("cp1251", csv.QUOTE_MINIMAL, "\n"),
    "nonnumeric_cp1251_crlf": ("cp1251", csv.QUOTE_NONNUMERIC, "\r\n"),
}
for name, (encoding, quoting, end) in dialects.items():
    with open(os.path.join(sys.argv[1], name + ".csv"), "w", encoding=encoding, newline="") as f:
        csv.writer(f, delimiter=";", quoting=quoting, lineterminator=end).writerows(rows)
print(json.dumps({"files": list(dialects), "rows": rows}))
)";

TEST(ImportPeers, PythonCsvQuotingCasesReadAsWritten) {
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable()) GTEST_SKIP() << "/usr/bin/python3 is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray out;
    std::string why;
    ASSERT_TRUE(RunPython(python, kCsvScript, {dir.path()}, &out, &why)) << why;
    const QJsonObject written = QJsonDocument::fromJson(out).object();
    const Rows rows = RowsOf(written["rows"].toArray());
    ASSERT_EQ(rows.size(), 8);
    const QJsonArray files = written["files"].toArray();
    ASSERT_EQ(files.size(), 4);
    for (const QJsonValue& f : files) {
        SCOPED_TRACE(f.toString().toStdString());
        csvimport::CsvTable t;
        QString error;
        ASSERT_TRUE(csvimport::ReadCsvFile(dir.filePath(f.toString() + ".csv"), &t, &error))
            << error.toStdString();
        EXPECT_EQ(t.rows, rows);
    }
}

}  // namespace
