// Contact exports and the workbook reader against real spreadsheet programs: LibreOffice Calc
// (headless, CSV) and openpyxl read what the export writes — every row, in order, phones as text
// cells; a book made by another program keeps its second sheet, formulas and styles when the
// export goes into its active sheet; "Да" over 15 000 rows leaves none of them; a file that is
// no workbook is refused as it is. The reader opens books that LibreOffice (.xlsx, .xls) and
// xlwt (.xls) wrote. Each peer is skipped when it is not installed.
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "account/workbook/WorkbookReader.h"
#include "contacts/export/WorkbookExport.h"
#include "tests/support/SpreadsheetPeers.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds count contacts whose phones are prefix plus 1000000 + i, so Contacts(2, "+7900") gives
// +79001000000 and +79001000001. Every third surname (i = 0, 3, 6 …) is "Ёлкин". The others hold a
// comma and double quotes, which a CSV reader must unquote. Odd i leave the middle name empty.
ContactList Contacts(int count, const QString& prefix) {
    ContactList list;
    for (int i = 0; i < count; ++i) {
        auto c = std::make_shared<TContact>();
        c->Phon = prefix + QString("%1").arg(1000000 + i);
        c->LName = i % 3 ? QString("Фамилия, \"%1\"").arg(i) : QString("Ёлкин");
        c->FName = QString("Имя%1").arg(i);
        c->MName = i % 2 ? QString() : QString("Отчество");
        list.push_back(c);
    }
    return list;
}

// Both peers drop empty cells at the end of a row: the CSV does, and so does the openpyxl script,
// which pops trailing None cells. So each expected row loses its trailing empty strings too, and
// {"a", "", "b", "", ""} is compared as {"a", "", "b"}. Each row is taken by value, so the
// caller's rows are not trimmed.
QList<QStringList> Expected(const std::vector<QStringList>& rows) {
    QList<QStringList> out;
    for (QStringList r : rows) {
        while (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
        out << r;
    }
    return out;
}

// Runs the interpreter with -c script, and the scripts see args as sys.argv[1:]. If the run takes
// more than 240 s or exits nonzero, its stderr goes into *failure and an empty object is returned.
// Otherwise stdout is parsed as one JSON object; output that is no JSON object also gives an empty
// one.
QJsonObject RunPython(const QString& script, const QStringList& args, QString* failure) {
    const QString python = testsupport::PythonWithOpenpyxl();
    QProcess p;
    p.start(python, QStringList{"-c", script} + args);
    if (!p.waitForFinished(240000) || p.exitCode() != 0) {
        *failure = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The active sheet of each file: values as strings with their openpyxl data type; a cell's
// formula, bold and fill by reference ("Sheet!A1") when asked.
const char kReadActive[] = R"py(
import json, sys
import openpyxl
out = {}
for path in sys.argv[1:]:
    wb = openpyxl.load_workbook(path)
    ws = wb.active
    rows = []
    for row in ws.iter_rows():
        cells = [c for c in row]
        while cells and cells[-1].value is None:
            cells.pop()
        rows.append([["" if c.value is None else str(c.value), c.data_type] for c in cells])
    out[path] = {"title": ws.title, "sheets": wb.sheetnames, "rows": rows}
json.dump(out, sys.stdout)
)py";

class ExportPeers : public ::testing::Test {
protected:
    // Skips only when both peers are missing. Each test then checks for the peer it needs, and the
    // first test compares with whichever of the two is present.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        haveOffice_ = !testsupport::Soffice().isEmpty();
        havePython_ = !testsupport::PythonWithOpenpyxl().isEmpty();
        if (!haveOffice_ && !havePython_)
            GTEST_SKIP() << "neither LibreOffice nor openpyxl is installed";
    }
    // The active sheet as LibreOffice shows it (its CSV export shows the active sheet).
    QList<QStringList> OfficeRows(const QString& path) {
        // LibreOffice writes its CSV into a folder of its own. It runs with a profile folder
        // inside the temporary directory rather than the user's.
        const QString out = dir_.filePath("csv");
        QString log;
        EXPECT_TRUE(testsupport::ConvertToCsv({path}, out, dir_.filePath("profile"), &log))
            << log.toStdString();
        // The CSV takes the book's base name, so "extended.xlsx" is read back as csv/extended.csv.
        // A failed conversion is only an EXPECT, so the test goes on to the row comparison.
        return testsupport::ParseCsv(QString::fromUtf8(
            testsupport::ReadFile(out + "/" + QFileInfo(path).completeBaseName() + ".csv")));
    }
    // Runs python with openpyxl; fails the test on an error.
    QJsonObject Python(const char* script, const QStringList& args) {
        QString failure;
        // A failure is reported with the interpreter's stderr but does not stop the test; the
        // caller then gets an empty object.
        const QJsonObject result = RunPython(script, args, &failure);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        return result;
    }
    // Holds every file the tests write, plus the csv and profile folders LibreOffice uses, and is
    // removed with the fixture.
    QTemporaryDir dir_;
    bool haveOffice_ = false;
    bool havePython_ = false;
};

TEST_F(ExportPeers, NewAndExtendedWorkbooksShowEveryRowInOrderWithPhonesAsText) {
    const QString path = dir_.filePath("export.xlsx");
    // The prefixes +7900 and +7911 keep the 3000-row batch and the 5-row batch apart in the
    // comparisons.
    const auto first = contactexport::ExportRows(Contacts(3000, "+7900"));
    const auto second = contactexport::ExportRows(Contacts(5, "+7911"));
    auto result = contactexport::SaveAsExcel({path, first, false});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const QString extended = dir_.filePath("extended.xlsx");
    ASSERT_TRUE(QFile::copy(path, extended));
    // The last field false makes the export add to an existing book. Saving the 5 new rows into a
    // copy of the 3000-row book must put them above the old rows.
    result = contactexport::SaveAsExcel({extended, second, false});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Expected order of the extended book: the 5 rows of the second export first, then the 3000 of
    // the first, 3005 in all.
    std::vector<QStringList> both = second;
    both.insert(both.end(), first.begin(), first.end());

    // Each file is checked against its own expected rows by every peer that is installed.
    for (const auto& [file, rows] : {std::pair{path, first}, std::pair{extended, both}}) {
        SCOPED_TRACE(file.toStdString());
        if (haveOffice_) {
            std::string why;
            EXPECT_TRUE(testsupport::SameRows(OfficeRows(file), Expected(rows), &why)) << why;
        }
        if (havePython_) {
            const QJsonArray read = Python(kReadActive, {file})[file].toObject()["rows"].toArray();
            // The row count must match exactly, so a stray or missing row fails before any cell is
            // compared.
            ASSERT_EQ(read.size(), static_cast<qsizetype>(rows.size()));
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const QJsonArray cells = read[static_cast<qsizetype>(r)].toArray();
                QStringList texts;
                for (const QJsonValue& c : cells) texts << c.toArray()[0].toString();
                ASSERT_EQ(texts, Expected({rows[r]})[0]) << "row " << r + 1;
                // openpyxl's data type "s" marks a string cell, so a phone like +79001000000 must
                // not have been written as a number.
                ASSERT_EQ(cells[0].toArray()[1].toString(), "s") << "phone of row " << r + 1;
            }
        }
    }
}

// A book made by openpyxl: active sheet "Данные" with two rows, a formula under them and a bold
// cell; sheet "Итоги" with a formula over "Данные", a fill and a number format.
const char kMakeStyledBook[] = R"py(
import sys
import openpyxl
from openpyxl.styles import Font, PatternFill
wb = openpyxl.Workbook()
data = wb.active
data.title = "Данные"
data.append(["старое", 10])
data.append(["ещё", 20])
data["B3"] = "=SUM(B1:B2)"
data["A1"].font = Font(bold=True)
totals = wb.create_sheet("Итоги")
totals["A1"] = "=SUM(Данные!B1:B2)*2"
totals["B1"] = 1234.5
totals["B1"].number_format = "#,##0.00"
totals["B1"].fill = PatternFill("solid", fgColor="FFFF00")
totals["C1"] = "итог"
totals["C1"].font = Font(italic=True, color="FF0000")
wb.active = 0
wb.save(sys.argv[1])
)py";

const char kReadStyledBook[] = R"py(
import json, sys
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
d, t = wb["Данные"], wb["Итоги"]
json.dump({
  "sheets": wb.sheetnames, "active": wb.active.title,
  "moved_formula": d["B5"].value, "moved_bold": bool(d["A3"].font.b), "top": d["A1"].value,
  "totals_formula": t["A1"].value, "fill": t["B1"].fill.fgColor.rgb, "format": t["B1"].number_format,
  "italic": bool(t["C1"].font.i), "color": t["C1"].font.color.rgb, "text": t["C1"].value,
}, sys.stdout)
)py";

TEST_F(ExportPeers, ExportIntoActiveSheetKeepsOtherSheetsFormulasAndStyles) {
    if (!havePython_) GTEST_SKIP() << "python3 with openpyxl is not installed";
    const QString path = dir_.filePath("styled.xlsx");
    // The book comes from openpyxl, not from the export, so the export meets styles and a second
    // sheet that it did not write.
    Python(kMakeStyledBook, {path});
    const auto result =
        contactexport::SaveAsExcel({path, contactexport::ExportRows(Contacts(2, "+7900")), false});
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    const QJsonObject read = Python(kReadStyledBook, {path});
    EXPECT_EQ(read["sheets"].toArray(), QJsonArray({"Данные", "Итоги"}));
    EXPECT_EQ(read["active"].toString(), "Данные");
    EXPECT_EQ(read["top"].toString(), "+79001000001");
    // The moved formula still points at the moved data: SUM(B1:B2) shifted by two rows becomes
    // SUM(B3:B4).
    EXPECT_EQ(read["moved_formula"].toString(), "=SUM(B3:B4)");
    EXPECT_TRUE(read["moved_bold"].toBool());
    // The formula on the other sheet still reads Данные!B1:B2 as written; only the sheet written
    // into changes.
    EXPECT_EQ(read["totals_formula"].toString(), "=SUM(Данные!B1:B2)*2");
    // openpyxl reports colours as ARGB, so the fill FFFF00 and the font colour FF0000 come back
    // with a leading 00.
    EXPECT_EQ(read["fill"].toString(), "00FFFF00");
    EXPECT_EQ(read["format"].toString(), "#,##0.00");
    EXPECT_TRUE(read["italic"].toBool());
    EXPECT_EQ(read["color"].toString(), "00FF0000");
    EXPECT_EQ(read["text"].toString(), "итог");

    if (haveOffice_) {
        // LibreOffice computes the moved formula over the moved cells.
        const auto rows = OfficeRows(path);
        // Five CSV rows: the two new contacts, the two old rows and the formula row.
        ASSERT_EQ(rows.size(), 5);
        EXPECT_EQ(rows[0].mid(0, 2), QStringList({"+79001000001", "Фамилия, \"1\""}));
        EXPECT_EQ(rows[2].mid(0, 2), QStringList({"старое", "10"}));
        // 30 is 10 + 20, which LibreOffice computes from B3:B4 after the move.
        EXPECT_EQ(rows[4][1], "30");
    }
}

const char kMakeLargeBook[] = R"py(
import sys
import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
for i in range(15000):
    ws.append(["+7933%07d" % i, "Старый %d" % i, i])
wb.create_sheet("Второй")["A1"] = "остаётся"
wb.save(sys.argv[1])
)py";

TEST_F(ExportPeers, OverwriteOver15000RowsLeavesNoneOfThem) {
    if (!havePython_) GTEST_SKIP() << "python3 with openpyxl is not installed";
    const QString path = dir_.filePath("large.xlsx");
    // The 15 000 rows of three cells go on openpyxl's default first sheet "Sheet". The added
    // second sheet must survive the overwrite.
    Python(kMakeLargeBook, {path});
    const auto rows = contactexport::ExportRows(Contacts(3, "+7900"));
    // The last field true replaces the active sheet's content instead of adding above it.
    const auto result = contactexport::SaveAsExcel({path, rows, true});
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    const QJsonObject read = Python(kReadActive, {path})[path].toObject();
    // Exactly 3 rows means none of the 15 000 old rows remains below the new ones.
    EXPECT_EQ(read["rows"].toArray().size(), 3);
    // Both sheets remain, with their names and order unchanged.
    EXPECT_EQ(read["sheets"].toArray(), QJsonArray({"Sheet", "Второй"}));
    if (haveOffice_) {
        std::string why;
        EXPECT_TRUE(testsupport::SameRows(OfficeRows(path), Expected(rows), &why)) << why;
    }
}

TEST_F(ExportPeers, FilesThatAreNoWorkbookAreRefusedUntouched) {
    if (!haveOffice_) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    // A Word 97 document (a compound file, like a legacy .xls) and a text file.
    const QString text = dir_.filePath("letter.txt");
    // The text file is the source of the Word document and is also the second case that is no
    // workbook.
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Письмо клиентам\n");
    f.close();
    QProcess convert;
    // Runs with a profile folder inside the temporary directory, as OfficeRows does; soffice names
    // its output letter.doc in the same folder.
    convert.start(
        testsupport::Soffice(),
        {"-env:UserInstallation=" + QUrl::fromLocalFile(dir_.filePath("profile")).toString(),
         "--headless", "--norestore", "--convert-to", "doc:MS Word 97", "--outdir", dir_.path(),
         text});
    ASSERT_TRUE(convert.waitForFinished(240000));
    const QString doc = dir_.filePath("letter.doc");
    // On failure the message shows soffice's output.
    ASSERT_TRUE(QFileInfo::exists(doc)) << convert.readAll().toStdString();
    const QString named = dir_.filePath("letter.xls");
    // The copy gives the compound document an .xls name, so the extension alone cannot tell it
    // from a workbook; the sniffer must judge by the content.
    ASSERT_TRUE(QFile::copy(doc, named));
    EXPECT_EQ(workbook::SniffFile(named), workbook::FileKind::NotWorkbook);

    for (const QString& path : {named, text}) {
        // The bytes are read before the overwriting export, so the file can be shown to be
        // unchanged after the refusal.
        const QByteArray before = testsupport::ReadFile(path);
        const auto result = contactexport::SaveAsExcel(
            {path, contactexport::ExportRows(Contacts(2, "+7900")), true});
        EXPECT_FALSE(result.ok) << path.toStdString();
        EXPECT_EQ(testsupport::ReadFile(path), before) << path.toStdString();
    }
    // A refused export must not leave a letter.xlsx next to the input either.
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("letter.xlsx")));
}

// ---- the reader over books written by other programs ----

const char kMakeSource[] = R"py(
import datetime, sys
import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Получатели"
for i in range(600):
    ws.append(["+7944%07d" % i, "Текст «%d»; с запятой, и \"кавычками\"" % i, i * 1.25, 79440000000 + i])
other = wb.create_sheet("Прочее")
other["A1"] = "второй лист"
wb.active = 1
wb.save(sys.argv[1])
)py";

const char kMakeXlwt[] = R"py(
import sys
import xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("Получатели")
for i in range(600):
    ws.write(i, 0, "+7944%07d" % i)
    ws.write(i, 1, "Текст «%d»; с запятой, и \"кавычками\"" % i)
    ws.write(i, 2, i * 1.25)
    ws.write(i, 3, 79440000000 + i)
other = wb.add_sheet("Прочее")
other.write(0, 0, "второй лист")
wb.set_active_sheet(1)
other.set_selected(True)
ws.set_selected(False)
wb.save(sys.argv[1])
)py";

// Expected numbers come from the reader's own NumberText, so the check of i * 1.25 does not depend
// on how this test would print a double.
QString Decimal(double v) { return workbook::NumberText(v); }

TEST_F(ExportPeers, ReaderOpensBooksOfLibreOfficeAndXlwt) {
    if (!havePython_) GTEST_SKIP() << "python3 with openpyxl is not installed";
    QStringList books;
    const QString source = dir_.filePath("source.xlsx");
    // openpyxl writes the source: 600 rows on "Получатели", with the second sheet "Прочее" active.
    Python(kMakeSource, {source});
    if (haveOffice_) {
        // Both filters convert the same source. The output goes to office/, so the .xlsx result
        // cannot overwrite source.xlsx. soffice keeps the base name, which gives
        // office/source.xlsx and office/source.xls.
        for (const char* filter : {"xlsx:Calc MS Excel 2007 XML", "xls:MS Excel 97"}) {
            QProcess convert;
            convert.start(testsupport::Soffice(),
                          {"-env:UserInstallation=" +
                               QUrl::fromLocalFile(dir_.filePath("profile")).toString(),
                           "--headless", "--norestore", "--convert-to", filter, "--outdir",
                           dir_.filePath("office"), source});
            ASSERT_TRUE(convert.waitForFinished(240000));
        }
        books << dir_.filePath("office/source.xlsx") << dir_.filePath("office/source.xls");
    }
    QString failure;
    const QString xlwtBook = dir_.filePath("xlwt.xls");
    // xlwt writes the same content as .xls. The book is read only if the script ran, and a failure
    // here is not reported.
    RunPython(kMakeXlwt, {xlwtBook}, &failure);
    if (failure.isEmpty()) books << xlwtBook;  // python3-xlwt may be missing

    for (const QString& book : books) {
        SCOPED_TRACE(book.toStdString());
        workbook::WorkbookContent content;
        QString error;
        ASSERT_TRUE(workbook::ReadWorkbook(book, {}, &content, &error)) << error.toStdString();
        ASSERT_EQ(content.sheets.size(), 2u);
        EXPECT_EQ(content.sheets[0].name, "Получатели");
        // activeSheet is a zero-based index: 1 is "Прочее", the sheet each writer made active.
        EXPECT_EQ(content.activeSheet, 1);
        EXPECT_EQ(content.sheets[1].Text(0, 0), "второй лист");
        const auto& s = content.sheets[0];
        ASSERT_EQ(s.rows.size(), 600u);
        for (int i = 0; i < 600; ++i) {
            // Row i: the phone with i padded to seven digits (i = 5 gives +79440000005), then text
            // with guillemets, a semicolon, a comma and quotes. Then comes i * 1.25, and
            // 79440000000 + i, which must come back as plain integer digits.
            const QStringList want = {QString("+7944%1").arg(i, 7, 10, QChar('0')),
                                      QString("Текст «%1»; с запятой, и \"кавычками\"").arg(i),
                                      Decimal(i * 1.25), QString::number(79440000000LL + i)};
            ASSERT_EQ(QStringList({s.Text(i, 0), s.Text(i, 1), s.Text(i, 2), s.Text(i, 3)}), want)
                << "row " << i + 1;
        }
        workbook::WorkbookContent preview;
        // With the options {10, 10, -1}, the same book must come back with 10 rows on its first
        // sheet instead of 600.
        ASSERT_TRUE(workbook::ReadWorkbook(book, {10, 10, -1}, &preview, &error))
            << error.toStdString();
        EXPECT_EQ(preview.sheets[0].rows.size(), 10u);
    }
}

}  // namespace
