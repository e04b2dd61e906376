// The workbook layer on its own: fitted widths, colours, and the failures a caller must see.
// What the written file shows is checked by real readers (tests/integration/workbook).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "account/workbook/ColumnWidth.h"
#include "account/workbook/FontColor.h"
#include "account/workbook/OpenWorkbook.h"
#include "account/workbook/Workbook.h"
#include "tests/support/TestSupport.h"

namespace {

using workbook::CellStyle;
using workbook::Sheet;
using workbook::Workbook;

// One row of the width table: the case name used in the test's name, the text, whether it is bold,
// and the exact width FittedWidth must return for it.
struct WidthCase {
    const char* name;
    QString text;
    bool bold;
    double width;
};

class FittedWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(FittedWidth, ShowsTheTextWhole) {
    EXPECT_DOUBLE_EQ(workbook::FittedWidth(GetParam().text, GetParam().bold), GetParam().width);
}

// Width = (pixels + 2) / 7 rounded up to hundredths; digits are 7 pixels.
INSTANTIATE_TEST_SUITE_P(
    Texts, FittedWidth,
    ::testing::Values(
        WidthCase{"empty_leaves_default", "", false, 0},
        WidthCase{"ten_digits", "0123456789", false, 10.29},
        WidthCase{"bold_is_wider", "0123456789", true, 11.0},  // 70 + 5 pixels
        WidthCase{"phone", "+79001234567", false, 12.29},
        WidthCase{"narrow_letters", "iiii", false, 2.0},
        WidthCase{"broad_cyrillic", QString::fromUtf8("ШЩЖ"), false, 5.43},
        WidthCase{"status", QString::fromUtf8("Доставлено"), false, 10.43},
        WidthCase{"widest_line_counts", "00\r\n0000\n0", false, 4.29},
        WidthCase{"combining_mark_adds_nothing", QString::fromUtf8("e\u0301"), false, 1.29},
        WidthCase{"double_width_sign", QString::fromUtf8("漢"), false, 2.43},
        WidthCase{"pictograph_is_one_sign", QString::fromUtf8("\U0001F600"), false, 2.43},
        WidthCase{"capped", QString(400, QChar('0')), false, workbook::kMaxColumnWidth}),
    [](const auto& i) { return std::string(i.param.name); });

// Adding a letter or switching to bold may keep the width or widen it, but never narrow it. Each
// case checks both rules, and the streamed text names the failing input.
TEST(FittedWidth, WiderTextNeverGetsNarrowerColumn) {
    const QString texts[] = {"0",
                             "00",
                             "0i",
                             "Ш",
                             "0Ш",
                             QString::fromUtf8("Отклонено"),
                             QString::fromUtf8("Отклонено!")};
    for (const QString& a : texts) {
        EXPECT_LE(workbook::FittedWidth(a, false), workbook::FittedWidth(a + "a", false)) << a.toStdString();
        EXPECT_LE(workbook::FittedWidth(a, false), workbook::FittedWidth(a, true)) << a.toStdString();
    }
}

// The general format shows integers without a decimal point, even at 13 digits. It falls back to
// exponent form for 1e20, and it cuts 2/3 to ten significant digits with the last one rounded up.
TEST(GeneralNumberText, AsTheCellShowsIt) {
    const std::pair<double, const char*> cases[] = {
        {3, "3"},        {-12, "-12"},
        {0.5, "0.5"},    {1234567890123.0, "1234567890123"},
        {1e20, "1e+20"}, {2.0 / 3.0, "0.6666666667"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(workbook::GeneralNumberText(value), QString(text)) << value;
    }
}

// The program's colour keeps red in the low byte and blue in the third. So 0x00800000 has its 0x80
// in the blue slot and becomes 0x000080. The top byte is dropped: 0x1F0000FF gives pure red.
TEST(FontColor, ProgramColourToFileColour) {
    const std::pair<int, std::uint32_t> cases[] = {
        {workbook::kRed, 0xFF0000},   {workbook::kGreen, 0x008000},
        {workbook::kBlack, 0x000000}, {0x00800000, 0x000080},  // navy
        {0x0080E311, 0x11E380},                                // the green of one operator
        {0x1F0000FF, 0xFF0000},                                // the top byte is not a colour
    };
    for (const auto& [bgr, rgb] : cases) EXPECT_EQ(workbook::RgbFromTColor(bgr), rgb) << bgr;
}

TEST(Sheet, ColumnWidthFollowsTheWidestTextWritten) {
    QTemporaryDir dir;
    Workbook book(dir.filePath("w.xlsx"));
    Sheet* sheet = book.AddSheet();
    ASSERT_NE(sheet, nullptr);
    // A column with no text yet reports 0, the same value FittedWidth gives for an empty string,
    // and the default width stays.
    EXPECT_EQ(sheet->FittedColumnWidth(1), 0);
    ASSERT_TRUE(sheet->WriteText(0, 1, "0123456789"));
    ASSERT_TRUE(sheet->WriteText(1, 1, "0"));
    // The width follows the longest text, not the last one: ten digits take 70 pixels, and (70 +
    // 2) / 7 = 10.2857, which rounds up to 10.29.
    EXPECT_DOUBLE_EQ(sheet->FittedColumnWidth(1), 10.29);
    // A bold row makes its unstyled cells bold; a number counts as the text it shows.
    ASSERT_TRUE(sheet->SetRowStyle(2, CellStyle{workbook::kRed, true}));
    ASSERT_TRUE(sheet->WriteText(2, 1, "0123456789"));
    ASSERT_TRUE(sheet->WriteNumber(2, 2, 12345));
    // The bold row adds 5 pixels to the same ten digits: (75 + 2) / 7 = 11.0, which is wider than
    // the earlier plain 10.29.
    EXPECT_DOUBLE_EQ(sheet->FittedColumnWidth(1), 11.0);
    EXPECT_DOUBLE_EQ(sheet->FittedColumnWidth(2), workbook::FittedWidth("12345", true));
    // Column 0 was never written, so it still reports 0.
    EXPECT_EQ(sheet->FittedColumnWidth(0), 0);
    QString error;
    EXPECT_TRUE(book.Save(&error)) << error.toStdString();
}

// Every failure ends in Save returning false with a reason, and leaves no file behind.
TEST(Workbook, FailuresReachSaveAndLeaveNoFile) {
    QTemporaryDir dir;
    // A plain file named "plain" takes the place where the folder_is_a_file case needs a folder.
    ASSERT_TRUE(QFile(dir.filePath("plain")).open(QIODevice::WriteOnly));
    struct Case {
        const char* name;
        QString path;
        Workbook::Mode mode;
        std::function<void(Workbook&)> write;
    };
    auto oneCell = [](Workbook& b) { ASSERT_TRUE(b.AddSheet()->WriteText(0, 0, "x")); };
    const Case cases[] = {
        {"missing_folder", dir.filePath("none/r.xlsx"), Workbook::Mode::InMemory, oneCell},
        {"folder_is_a_file", dir.filePath("plain/r.xlsx"), Workbook::Mode::Streaming, oneCell},
        {"target_is_a_folder", dir.path(), Workbook::Mode::InMemory, oneCell},
        {"row_out_of_order", dir.filePath("order.xlsx"), Workbook::Mode::Streaming,
         [](Workbook& b) {
             Sheet* s = b.AddSheet();
             ASSERT_TRUE(s->WriteText(5, 0, "x"));
             ASSERT_TRUE(s->WriteText(5, 3, "same row, any column"));
             // Streaming mode accepts any column within the current row. A row before the last one
             // written is refused, both for a cell and for a row style.
             EXPECT_FALSE(s->WriteText(4, 0, "earlier row"));
             EXPECT_FALSE(s->SetRowStyle(4, CellStyle{}));
         }},
        {"cell_off_the_sheet", dir.filePath("off.xlsx"), Workbook::Mode::InMemory,
         [](Workbook& b) {
             Sheet* s = b.AddSheet();
             // Row 1048576 lies past the last zero-based row of a sheet, and column -1 lies before
             // the first, so both writes are refused.
             EXPECT_FALSE(s->WriteText(1048576, 0, "x"));
             EXPECT_FALSE(s->WriteNumber(0, -1, 1));
         }},
        {"bad_sheet_name", dir.filePath("name.xlsx"), Workbook::Mode::InMemory,
         [](Workbook& b) {
             // A name with "/" is refused, and so is a second sheet with a name already in use.
             // The book still holds one good sheet, so the refused calls alone must be what makes
             // Save fail.
             EXPECT_EQ(b.AddSheet("a/b"), nullptr);
             ASSERT_NE(b.AddSheet(QString::fromUtf8("Отчет")), nullptr);
             EXPECT_EQ(b.AddSheet(QString::fromUtf8("Отчет")), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is listed before each case and again after the book has been destroyed, so
        // anything left behind by writing, Save or the destructor shows up as a difference.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
        {
            Workbook book(c.path, c.mode);
            c.write(book);
            QString error;
            EXPECT_FALSE(book.Save(&error));
            // The reason must name the target path, and Error() must still hold a message after
            // Save has returned.
            EXPECT_TRUE(error.contains(c.path)) << error.toStdString();
            EXPECT_FALSE(book.Error().isEmpty());
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }
}

TEST(Workbook, SaveReplacesTheOldFileOnceOnly) {
    QTemporaryDir dir;
    // A non-ASCII file name checks that the path reaches the file system intact.
    const QString path = dir.filePath(QString::fromUtf8("отчет.xlsx"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    Workbook book(path, Workbook::Mode::Streaming);
    ASSERT_TRUE(book.AddSheet()->WriteText(0, 0, "x"));
    // Writing a cell in streaming mode does not touch the existing file; only Save replaces it.
    EXPECT_EQ(testsupport::ReadFile(path), QByteArray("old content"));  // untouched until Save
    QString error;
    ASSERT_TRUE(book.Save(&error)) << error.toStdString();
    EXPECT_TRUE(testsupport::ReadFile(path).startsWith("PK"));  // a zip container
    // After the save only the target file remains, with no temporary file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"отчет.xlsx"});
    // A workbook saves once: a second Save fails, and writing to a sheet after the save is
    // refused.
    EXPECT_FALSE(book.Save(&error));
    EXPECT_FALSE(book.SheetAt(0)->WriteText(1, 0, "after save"));
}

TEST(Workbook, UnsavedWorkbookWritesNothing) {
    QTemporaryDir dir;
    {
        Workbook book(dir.filePath("never.xlsx"), Workbook::Mode::Streaming);
        Sheet* sheet = book.AddSheet();
        // A hundred streamed rows are written and then dropped without Save; the emptied folder
        // shows that no partial or temporary file was left.
        for (int r = 0; r < 100; ++r) ASSERT_TRUE(sheet->WriteNumber(r, 0, r));
    }
    EXPECT_TRUE(QDir(dir.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST(OpenWithSpreadsheetApplication, MissingFileFailsAndNoOpenOnlyLogs) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(workbook::OpenWithSpreadsheetApplication(dir.filePath("none.xlsx"), &error));
    // A missing file fails before anything is started, and the error names the file.
    EXPECT_TRUE(error.contains("none.xlsx"));
    // The test environment sets VESTREL_NO_OPEN: nothing is started.
    ASSERT_FALSE(qgetenv("VESTREL_NO_OPEN").isEmpty());
    const QString path = dir.filePath("r.xlsx");
    // A workbook with no sheets added still saves, which gives the later open call an existing
    // file to work with.
    Workbook book(path);
    ASSERT_TRUE(book.Save(&error)) << error.toStdString();
    // With the variable set, opening an existing file only logs and still reports success.
    EXPECT_TRUE(workbook::OpenWithSpreadsheetApplication(path, &error));
}

}  // namespace
