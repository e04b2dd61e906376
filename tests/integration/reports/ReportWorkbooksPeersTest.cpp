// The two report workbooks read back by real peers: LibreOffice Calc (headless, to CSV) shows
// every row, the group headers with the contact's name and the group's SMS sum; openpyxl reads
// the red, green and black row fonts and the bold headers. Each peer is skipped when absent.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

#include "account/reports/SpreadsheetReports.h"
#include "account/workbook/FontColor.h"
#include "model/DateTime.h"
#include "tests/support/SpreadsheetPeers.h"
#include "tests/support/TestSupport.h"

namespace {

using reports::SheetReport;
using reports::SheetRow;

// Seven statuses; row i takes status i % 7, so every one of them occurs among the 400 rows.
const QStringList kStatuses = {"Доставлено", "Ошибка",     "Неизвестен",  "Отклонено",
                               "Просрочено", "Отправлено", "Доставляется"};

// Rows as a report list holds them: phones out of order, one phone's dates not in text order,
// texts with a comma, quotes and a line break.
std::vector<SheetRow> ListRows(int count) {
    std::vector<SheetRow> rows;
    for (int i = 0; i < count; ++i) {
        // For example, i = 1 gives month 8, day 12 at 01:13.
        const TDateTime when = datetime::EncodeDate(2026, 1 + (i * 7) % 12, 1 + (i * 11) % 28) +
                               datetime::EncodeTime(i % 24, (i * 13) % 60, 0);
        const QString text = i % 3 == 0 ? QString("Скидка %1%, \"код\" до пятницы").arg(i)
                             : i % 3 == 1 ? QString("Строка первая\nи вторая %1").arg(i)
                                          : QString("Сообщение %1").arg(i);
        // The phone's last digit is (i * 5) % 7, so the seven phones come in a shuffled order; the
        // SMS count cycles 1, 2, 3.
        rows.push_back({datetime::DateTimeToText(when), when,
                        QString("+7900000000%1").arg((i * 5) % 7), kStatuses[i % kStatuses.size()],
                        "Vestrel", QString::number(1 + i % 3), text});
    }
    return rows;
}

QString NameOf(const QString& phone) {
    // Only phones ending in 3 get a name (rows where i % 7 == 2); the other group headers carry
    // empty parentheses.
    return phone.endsWith('3') ? QString("Петров Пётр Петрович") : QString();
}

// One expected sheet row: its cells, the font colour of column A and whether that font is bold.
struct Expected {
    QStringList cells;
    int color;
    bool bold;
};

// One row per input row, in input order, with six columns and a colour chosen by status; none is
// bold.
std::vector<Expected> GeneralRows(const std::vector<SheetRow>& rows) {
    std::vector<Expected> out;
    for (const SheetRow& r : rows)
        out.push_back({{r.date, r.phone, r.status, r.sign, r.sms, r.text},
                       reports::SheetRowColor(r.status),
                       false});
    return out;
}

// std::map orders the groups by phone text. Each group is sorted by time, stably, so equal times
// keep their list order, and a bold black header with the group's SMS sum comes first. A group
// whose counts are 1, 2 and 3 shows a sum of 6. The 400 rows over seven phones give 407 rows.
std::vector<Expected> ContactRows(const std::vector<SheetRow>& rows) {
    std::map<QString, std::vector<SheetRow>> byPhone;
    for (const SheetRow& r : rows) byPhone[r.phone].push_back(r);
    std::vector<Expected> out;
    for (auto& [phone, group] : byPhone) {
        std::stable_sort(group.begin(), group.end(),
                         [](const SheetRow& a, const SheetRow& b) { return a.when < b.when; });
        int sum = 0;
        for (const SheetRow& r : group) sum += r.sms.toInt();
        out.push_back({{QString("%1 (%2) отправлено %3 СМС").arg(phone, NameOf(phone)).arg(sum)},
                       workbook::kBlack,
                       true});
        for (const SheetRow& r : group)
            out.push_back({{r.date, r.status, r.sign, r.sms, r.text},
                           reports::SheetRowColor(r.status),
                           false});
    }
    return out;
}

// A workbook written in SetUp and the rows it must read back as.
struct Written {
    QString path;
    std::vector<Expected> rows;
};

class ReportWorkbookPeers : public ::testing::Test {
protected:
    // Each test writes both workbooks afresh into its own temporary folder.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const std::vector<SheetRow> rows = ListRows(400);
        const struct {
            const char* name;
            SheetReport kind;
            std::vector<Expected> want;
        } cases[] = {
            {"general", SheetReport::General, GeneralRows(rows)},
            {"contacts", SheetReport::ByContacts, ContactRows(rows)},
        };
        for (const auto& s : cases) {
            Written w{dir_.filePath(QString(s.name) + ".xlsx"), s.want};
            QString error;
            // NameOf supplies the contact names for the group headers; on failure the error text
            // is printed.
            ASSERT_TRUE(reports::WriteSheetReport(s.kind, rows, w.path, NameOf, {}, &error))
                << error.toStdString();
            written_.push_back(w);
        }
    }

    QTemporaryDir dir_;
    std::vector<Written> written_;
};

TEST_F(ReportWorkbookPeers, LibreOfficeShowsEveryRowAndGroupSums) {
    if (testsupport::Soffice().isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QStringList files;
    for (const Written& w : written_) files << w.path;
    QString log;
    ASSERT_TRUE(
        testsupport::ConvertToCsv(files, dir_.filePath("csv"), dir_.filePath("profile"), &log))
        << log.toStdString();
    for (const Written& w : written_) {
        SCOPED_TRACE(w.path.toStdString());
        const QString csv = QString::fromUtf8(testsupport::ReadFile(
            dir_.filePath("csv/" + QFileInfo(w.path).completeBaseName() + ".csv")));
        QList<QStringList> expected;
        // CSV carries no fonts, so only the cell texts are compared here.
        for (const auto& row : w.rows) expected << row.cells;
        std::string why;
        EXPECT_TRUE(testsupport::SameRows(testsupport::ParseCsv(csv), expected, &why))
            << why << "\n"
            << log.toStdString();
    }
}

// Per file: each row's values and the font of its column A (colour as ARGB, bold).
const char kReadScript[] = R"(
import json, sys
import openpyxl
out = {}
for path in sys.argv[1:]:
    ws = openpyxl.load_workbook(path).worksheets[0]
    rows = []
    for row in ws.iter_rows():
        a = row[0].font
        rows.append({"a": "" if row[0].value is None else str(row[0].value),
                     "color": a.color.rgb if a.color is not None else None,
                     "bold": bool(a.b)})
    out[path] = rows
json.dump(out, sys.stdout)
)";

TEST_F(ReportWorkbookPeers, OpenpyxlReadsRowFontsAndBoldHeaders) {
    const QString python = testsupport::PythonWithOpenpyxl();
    if (python.isEmpty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    // The script goes in through -c and the workbook paths as its arguments; its JSON is keyed by
    // those same path strings, which the lookup below relies on.
    QStringList args{"-c", kReadScript};
    for (const Written& w : written_) args << w.path;
    QProcess read;
    read.start(python, args);
    ASSERT_TRUE(read.waitForFinished(120000));
    ASSERT_EQ(read.exitCode(), 0) << read.readAllStandardError().toStdString();
    const QJsonObject all = QJsonDocument::fromJson(read.readAllStandardOutput()).object();
    for (const Written& w : written_) {
        SCOPED_TRACE(w.path.toStdString());
        const QJsonArray rows = all[w.path].toArray();
        // Equal counts also make sure the sheet holds no extra rows.
        ASSERT_EQ(rows.size(), static_cast<qsizetype>(w.rows.size()));
        int red = 0, green = 0, bold = 0;
        for (std::size_t r = 0; r < w.rows.size(); ++r) {
            const QJsonObject row = rows[r].toObject();
            const Expected& want = w.rows[r];
            EXPECT_EQ(row["a"].toString(), want.cells[0]) << "row " << r + 1;
            // "FF" plus the RGB value as six upper-case hex digits padded with zeros; a value of
            // 0x8000 gives "FF008000".
            const QString argb = QString("FF%1")
                                     .arg(workbook::RgbFromTColor(want.color), 6, 16, QChar('0'))
                                     .toUpper();
            EXPECT_EQ(row["color"].toString(), argb) << "row " << r + 1;
            EXPECT_EQ(row["bold"].toBool(), want.bold) << "row " << r + 1;
            red += argb == "FFFF0000";
            green += argb == "FF008000";
            bold += want.bold;
        }
        // The files do hold every kind of row.
        EXPECT_GT(red, 0);
        EXPECT_GT(green, 0);
        // Bold rows must occur in the contacts workbook and in no other.
        EXPECT_EQ(bold > 0, w.path.endsWith("contacts.xlsx"));
    }
}

}  // namespace
