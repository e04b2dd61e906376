// Rows written into the active sheet of an existing .xlsx: references that follow the content
// down, and a package where only that sheet's part (and the dropped calculation chain) change.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "account/workbook/RowShift.h"
#include "account/workbook/SheetRewrite.h"
#include "account/workbook/WorkbookReader.h"
#include "account/workbook/ZipPackage.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/workbook/ZipParts.h"

namespace {

// Each case pairs an input formula with the text ShiftFormula is expected to return after moving
// references by 3 rows for the sheet "Лист1". The name becomes the test's suffix, so it stays
// ASCII.
struct FormulaCase {
    const char* name;
    const char* formula;
    const char* moved;  // after 3 rows at the top of the sheet "Лист1"
};
class ShiftFormula : public ::testing::TestWithParam<FormulaCase> {};
// Only references that resolve to "Лист1" move, whether they are unqualified or carry that sheet's
// name, quoted or not. References to other sheets, sheet ranges and external books stay as they
// are, as do whole columns, table columns, names and numbers. For example, A1 becomes A4 and
// SUM(A1:A10) becomes SUM(A4:A13). In past_last_row, 1048575 + 3 = 1048578 lies beyond the last
// row, 1048576, so the expected text is #REF!.
TEST_P(ShiftFormula, MovesReferencesToTheSheetOnly) {
    EXPECT_EQ(workbook::ShiftFormula(GetParam().formula, 3, "Лист1"), GetParam().moved);
}
INSTANTIATE_TEST_SUITE_P(
    Formulas, ShiftFormula,
    ::testing::Values(
        FormulaCase{"cells", "A1+B2*2", "A4+B5*2"},
        FormulaCase{"range", "SUM(A1:A10)", "SUM(A4:A13)"},
        FormulaCase{"absolute", "$A$1+A$2+$B3", "$A$4+A$5+$B6"},
        FormulaCase{"whole_rows", "SUM(1:2)", "SUM(4:5)"},
        FormulaCase{"whole_columns", "SUM(A:B)", "SUM(A:B)"},
        FormulaCase{"function_like_ref", "LOG10(A1)+ATAN2(B1,C1)", "LOG10(A4)+ATAN2(B4,C4)"},
        FormulaCase{"string_literal", "\"A1 \"\"B2\"\"\"&A1", "\"A1 \"\"B2\"\"\"&A4"},
        FormulaCase{"other_sheet", "Sheet2!A1+Sheet2!A1:B2", "Sheet2!A1+Sheet2!A1:B2"},
        FormulaCase{"own_sheet_by_name", "'Лист1'!A1+Лист1!B2", "'Лист1'!A4+Лист1!B5"},
        FormulaCase{"quoted_other_sheet", "'Другой лист'!A1", "'Другой лист'!A1"},
        FormulaCase{"sheet_range", "SUM(Sheet1:Sheet3!A1)", "SUM(Sheet1:Sheet3!A1)"},
        FormulaCase{"external", "[1]Sheet1!A1+A1", "[1]Sheet1!A1+A4"},
        FormulaCase{"structured", "SUM(Table1[Col1])+A1", "SUM(Table1[Col1])+A4"},
        FormulaCase{"defined_name", "Rate2020*A1", "Rate2020*A4"},
        FormulaCase{"numbers", "1.5E+10+2", "1.5E+10+2"},
        FormulaCase{"past_last_row", "A1048575", "#REF!"}),
    [](const auto& i) { return std::string(i.param.name); });

// ShiftRange returns a value that compares to text and tests false on failure. A single cell past
// the last row fails, as with A1048576 + 3. In a range, an end already at row 1048576 stays there,
// so A1:A1048576 becomes A4:A1048576. ColumnLetters counts from zero: 26 is AA, so 27 is AB, and
// 16383 is XFD, the last column.
TEST(ShiftRange, AttributesOfCellsAndRanges) {
    EXPECT_EQ(workbook::ShiftRange("B7", 3), "B10");
    EXPECT_EQ(workbook::ShiftRange("A1:C9", 3), "A4:C12");
    EXPECT_EQ(workbook::ShiftRange("A:C", 3), "A:C");
    EXPECT_EQ(workbook::ShiftRange("$A$1:$B$2", 3), "$A$4:$B$5");
    EXPECT_EQ(workbook::ShiftRange("A1:A1048576", 3), "A4:A1048576");
    EXPECT_FALSE(workbook::ShiftRange("A1048576", 3));
    EXPECT_FALSE(workbook::ShiftRange("nonsense", 3));
    // Each space-separated item is shifted on its own: A1:B2 becomes A3:B4 and D4 becomes D6.
    EXPECT_EQ(workbook::ShiftRangeList("A1:B2 D4", 2), "A3:B4 D6");
    EXPECT_EQ(workbook::ColumnLetters(0), "A");
    EXPECT_EQ(workbook::ColumnLetters(27), "AB");
    EXPECT_EQ(workbook::ColumnLetters(16383), "XFD");
}

using Parts = testsupport::ZipParts;
using testsupport::WriteZip;

// Returns an empty string when the package does not open, the part is absent or the read fails,
// and it drops the error. The tests use the empty result to show that a part was removed.
std::string Part(const QString& path, const std::string& name) {
    QString error;
    const auto package = workbook::ZipPackage::OpenFile(path, &error);
    std::string text;
    if (package && package->Find(name) >= 0) package->Read(name, &text, &error);
    return text;
}

// A cell on the other sheet whose formula points into "Лист1". The rewrite test expects this part
// back byte for byte, so references from other sheets are not shifted.
const std::string kOtherSheet =
    "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><sheetData>"
    "<row r='1'><c r='A1' s='1' "
    "t='str'><f>Лист1!A1&amp;\"!\"</f><v>old!</v></c></row></sheetData></worksheet>";
// Two cell formats; the other sheet's cell uses the second one (s='1').
const std::string kStyles =
    "<styleSheet><cellXfs><xf numFmtId='0'/><xf numFmtId='0' fontId='1'/></cellXfs></styleSheet>";

// A book whose second tab, "Лист1", is active: two rows, a formula over them, a merged range,
// a selection and a row break; a calculation chain; another sheet with a formula and a style.
Parts Book(const std::string& activeSheet) {
    // The order matters to the failure test: index 3 is workbook.xml.rels, and back() is the
    // active sheet. activeTab='1' counts from zero, so it picks "Лист1", whose relationship 'a'
    // leads to worksheets/active.xml.
    return {
        {"[Content_Types].xml",
         "<Types xmlns='http://schemas.openxmlformats.org/package/2006/content-types'>"
         "<Override PartName='/xl/workbook.xml' ContentType='main'/>"
         "<Override PartName='/xl/calcChain.xml' ContentType='calc'/></Types>"},
        {"_rels/.rels",
         "<Relationships><Relationship Id='r' Type='x/officeDocument' "
         "Target='xl/workbook.xml'/></Relationships>"},
        {"xl/workbook.xml",
         "<workbook xmlns:r='urn:r'><bookViews><workbookView activeTab='1'/></bookViews><sheets>"
         "<sheet name='Другой' sheetId='1' r:id='o'/><sheet name='Лист1' sheetId='2' "
         "r:id='a'/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id='o' Type='x/worksheet' Target='worksheets/other.xml'/>"
         "<Relationship Id='a' Type='x/worksheet' Target='worksheets/active.xml'/>"
         "<Relationship Id='s' Type='x/styles' Target='styles.xml'/>"
         "<Relationship Id='c' Type='x/calcChain' Target='calcChain.xml'/></Relationships>"},
        {"xl/styles.xml", kStyles},
        {"xl/calcChain.xml", "<calcChain><c r='A3' i='2'/></calcChain>"},
        {"xl/worksheets/other.xml", kOtherSheet},
        {"xl/worksheets/active.xml", activeSheet}};
}

// The second row and its cells have no r attributes, so they take row 2 and columns A and B from
// their position. The OnTop test finds "старое 2" there at row index 3. The row break and the
// column break both use id 2, so the test can show that only the row break moves.
const std::string kActiveSheet =
    "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>"
    "<dimension ref='A1:B3'/><sheetViews><sheetView><selection activeCell='B3' "
    "sqref='B3'/></sheetView></sheetViews>"
    "<cols><col min='1' max='1' width='20'/></cols><sheetData>"
    "<row r='1'><c r='A1' t='inlineStr'><is><t>старое 1</t></is></c><c r='B1'><v>1</v></c></row>"
    "<row><c t='inlineStr'><is><t>старое 2</t></is></c><c><v>2</v></c></row>"
    "<row r='3'><c r='B3'><f>SUM(B1:B2)</f><v>3</v></c></row></sheetData>"
    "<mergeCells count='1'><mergeCell ref='C1:D2'/></mergeCells>"
    "<rowBreaks count='1'><brk id='2' max='16383'/></rowBreaks>"
    "<colBreaks count='1'><brk id='2' max='1048575'/></colBreaks></worksheet>";

// Each test gets a fresh book in its own temporary directory.
class SheetRewrite : public ::testing::Test {
protected:
    void SetUp() override {
        // An assertion in SetUp ends the test before WriteZip runs if the directory could not be
        // made.
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("book.xlsx");
        WriteZip(path_, Book(kActiveSheet));
    }
    workbook::WorkbookContent ReadBack() {
        workbook::WorkbookContent content;
        QString error;
        EXPECT_TRUE(workbook::ReadWorkbook(path_, {}, &content, &error)) << error.toStdString();
        return content;
    }
    QTemporaryDir dir_;
    QString path_;
    // Two rows of four columns, which widens the dimension to column D. They cover a phone number
    // with '+' that must stay text and an empty cell. They also have spaces at both ends, which
    // need xml:space="preserve", and XML special characters. A literal "_x0041_" has to be escaped
    // as _x005F_x0041_ so it is not read back as an escape. The control character 0x0B is written
    // as _x000B_.
    const std::vector<QStringList> rows_ = {{"+79001234567", "Иванов", "", "Иванович"},
                                            {" пробел ", "<&>", "_x0041_", QString(QChar(0x0B))}};
};

// Two new rows go on top, so every old row moves down by 2. The dimension A1:B3 becomes A1:D5,
// SUM(B1:B2) becomes SUM(B3:B4), the merge C1:D2 becomes C3:D4, activeCell B3 becomes B5 and row
// break 2 becomes 4. The progress callback reports after each written row: 1, then 2.
TEST_F(SheetRewrite, OnTopMovesTheSheetDownAndKeepsEveryOtherPart) {
    std::vector<int> progress;
    QString error;
    ASSERT_TRUE(workbook::WriteRowsToActiveSheet(
        path_, rows_, workbook::Placement::OnTop, [&](int done) { progress.push_back(done); },
        &error))
        << error.toStdString();
    EXPECT_EQ(progress, (std::vector<int>{1, 2}));

    const auto book = ReadBack();
    ASSERT_EQ(book.sheets.size(), 2u);
    const auto& s = book.sheets[1];
    ASSERT_EQ(s.rows.size(), 5u);
    EXPECT_EQ(s.Text(0, 0), "+79001234567");
    EXPECT_EQ(s.rows[0][0].kind, workbook::Cell::Kind::Text);
    EXPECT_EQ(s.Text(0, 2), "");
    EXPECT_EQ(s.Text(1, 0), " пробел ");
    EXPECT_EQ(s.Text(1, 1), "<&>");
    EXPECT_EQ(s.Text(2, 0), "старое 1");
    EXPECT_EQ(s.Text(3, 0), "старое 2");
    EXPECT_EQ(s.Text(3, 1), "2");
    EXPECT_EQ(s.Text(4, 1), "3");

    // The double-quoted strings are attributes that were rewritten. The single-quoted ones (the
    // column break and the col element) show that untouched elements are copied as they were.
    const std::string sheet = Part(path_, "xl/worksheets/active.xml");
    for (const char* kept :
         {"<dimension ref=\"A1:D5\"/>", "<f>SUM(B3:B4)</f>", "mergeCell ref=\"C3:D4\"",
          "activeCell=\"B5\"", "<brk id=\"4\" max=\"16383\"/>", "<brk id='2' max='1048575'/>",
          "<col min='1' max='1' width='20'/>", "_x005F_x0041_", "_x000B_",
          "xml:space=\"preserve\""})
        EXPECT_NE(sheet.find(kept), std::string::npos) << kept << "\n" << sheet;
    // The other parts as they were; the calculation chain gone with its references.
    EXPECT_EQ(Part(path_, "xl/worksheets/other.xml"), kOtherSheet);
    EXPECT_EQ(Part(path_, "xl/styles.xml"), kStyles);
    // Part returns "" for a missing part, so this checks that the calculation chain was removed.
    EXPECT_EQ(Part(path_, "xl/calcChain.xml"), "");
    EXPECT_EQ(Part(path_, "[Content_Types].xml").find("calcChain"), std::string::npos);
    EXPECT_NE(Part(path_, "[Content_Types].xml").find("/xl/workbook.xml"), std::string::npos);
    EXPECT_EQ(Part(path_, "xl/_rels/workbook.xml.rels").find("calcChain"), std::string::npos);
    EXPECT_NE(Part(path_, "xl/_rels/workbook.xml.rels").find("styles.xml"), std::string::npos);
}

// Only the two new rows remain. The other sheet still reads "old!" from its stored value. The
// dimension shrinks to A1:D2, while the merged range C1:D2 stays in its original single-quoted
// form, neither shifted nor dropped.
TEST_F(SheetRewrite, ReplaceAllLeavesNoOldCell) {
    QString error;
    ASSERT_TRUE(
        workbook::WriteRowsToActiveSheet(path_, rows_, workbook::Placement::ReplaceAll, {}, &error))
        << error.toStdString();
    const auto book = ReadBack();
    ASSERT_EQ(book.sheets[1].rows.size(), 2u);
    EXPECT_EQ(book.sheets[1].Text(0, 1), "Иванов");
    EXPECT_EQ(book.sheets[0].Text(0, 0), "old!");
    const std::string sheet = Part(path_, "xl/worksheets/active.xml");
    EXPECT_EQ(sheet.find("старое"), std::string::npos);
    EXPECT_EQ(sheet.find("SUM"), std::string::npos);
    EXPECT_NE(sheet.find("<dimension ref=\"A1:D2\"/>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("mergeCell ref='C1:D2'"), std::string::npos) << sheet;
}

// Each case must fail with a message, leave the book's bytes unchanged and leave exactly one file
// in the directory, with hidden files counted, so no temporary file is left behind.
TEST_F(SheetRewrite, FailuresLeaveTheFileAsItWas) {
    struct Case {
        const char* name;
        Parts parts;
        workbook::Placement placement;
    };
    Parts chartActive = Book(kActiveSheet);
    // The active sheet's relationship is given a chartsheet type, and the styles and calcChain
    // relationships are dropped.
    chartActive[3].second =
        "<Relationships><Relationship Id='o' Type='x/worksheet' Target='worksheets/other.xml'/>"
        "<Relationship Id='a' Type='x/chartsheet' Target='worksheets/active.xml'/></Relationships>";
    Parts malformed = Book("<worksheet><sheetData><row r='1'><c r='A1'><v>1</v></c></sheetData>");
    // back() replaces the active sheet with one whose row number is not a number.
    malformed.back().second = "<worksheet><sheetData><row r='x'></row></sheetData></worksheet>";
    // A cell at row 1048575 would reach 1048577 after two rows on top, past the last row.
    Parts full = Book(
        "<worksheet><sheetData><row r='1048575'><c "
        "r='A1048575'><v>1</v></c></row></sheetData></worksheet>");
    const Case cases[] = {{"chart_sheet_active", chartActive, workbook::Placement::OnTop},
                          {"bad_row_number", malformed, workbook::Placement::OnTop},
                          {"no_room_below", full, workbook::Placement::OnTop}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteZip(path_, c.parts);
        const QByteArray before = testsupport::ReadFile(path_);
        QString error;
        EXPECT_FALSE(workbook::WriteRowsToActiveSheet(path_, rows_, c.placement, {}, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(testsupport::ReadFile(path_), before);
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

}  // namespace
