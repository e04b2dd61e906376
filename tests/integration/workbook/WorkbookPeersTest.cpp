// Workbooks shaped like the report workbooks, read back by real peers: LibreOffice Calc,
// headless, converts them to CSV, which must show every row; openpyxl reads the fonts (red,
// green, black rows, bold headers), the cell values and the fitted column widths. Each peer is
// skipped when it is not installed. Both writing modes give the same file content.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

#include "account/workbook/FontColor.h"
#include "account/workbook/Workbook.h"
#include "tests/support/SpreadsheetPeers.h"
#include "tests/support/TestSupport.h"

namespace {

using workbook::CellStyle;
using workbook::Workbook;

// One sheet row: its cells from column A, which of them are numbers, the row's font.
struct Row {
    QStringList cells;
    CellStyle style;
    int numberColumn = -1;
};

int StatusColor(const QString& status) {
    static const QStringList red = {"Ошибка", "Неизвестен", "Отклонено", "Просрочено"};
    if (red.contains(status)) return workbook::kRed;
    return status == QString::fromUtf8("Доставлено") ? workbook::kGreen : workbook::kBlack;
}

const QStringList kStatuses = {"Доставлено", "Ошибка",     "Неизвестен",  "Отклонено",
                               "Просрочено", "Отправлено", "Доставляется"};

// Date, phone, status, signature, SMS, text per row; texts with a comma, quotes, a line break.
QList<Row> GeneralReport(int count) {
    QList<Row> rows;
    for (int i = 0; i < count; ++i) {
        const QString status = kStatuses[i % kStatuses.size()];
        const QString text = i % 3 == 0 ? QString("Скидка %1%, \"код\" до пятницы").arg(i)
                             : i % 3 == 1 ? QString("Строка первая\nи вторая %1").arg(i)
                                          : QString("Сообщение %1").arg(i);
        rows.append({{QString("12.12.2026 10:%1:00").arg(i % 60, 2, 10, QChar('0')),
                      QString("+7900%1").arg(1000000 + i), status, "Vestrel",
                      QString::number(1 + i % 3), text},
                     CellStyle{StatusColor(status), false},
                     4});
    }
    return rows;
}

// Per phone a bold header "phone (name) отправлено N СМС", then its rows: date, status,
// signature, SMS, text.
QList<Row> ContactsReport(int phones, int perPhone) {
    QList<Row> rows;
    for (int p = 0; p < phones; ++p) {
        const QString phone = QString("+7911%1").arg(2000000 + p);
        const QString name = p % 2 ? QString("Петров Пётр Петрович") : QString();
        QList<Row> group;
        int sms = 0;
        for (int i = 0; i < perPhone; ++i) {
            const QString status = kStatuses[(p + i) % kStatuses.size()];
            sms += 1 + i % 2;
            group.append({{QString("1%1.12.2026 09:00:00").arg(i % 10), status, "Vestrel",
                           QString::number(1 + i % 2), QString("Напоминание %1-%2").arg(p).arg(i)},
                          CellStyle{StatusColor(status), false},
                          3});
        }
        rows.append({{QString("%1 (%2) отправлено %3 СМС").arg(phone, name).arg(sms)},
                     CellStyle{workbook::kBlack, true}});
        rows.append(group);
    }
    return rows;
}

void WriteRows(Workbook& book, const QList<Row>& rows, int fitFrom, int fitTo) {
    workbook::Sheet* sheet = book.AddSheet();
    ASSERT_NE(sheet, nullptr);
    for (int r = 0; r < rows.size(); ++r) {
        ASSERT_TRUE(sheet->SetRowStyle(r, rows[r].style)) << book.Error().toStdString();
        for (int c = 0; c < rows[r].cells.size(); ++c) {
            const bool ok = c == rows[r].numberColumn
                                ? sheet->WriteNumber(r, c, rows[r].cells[c].toDouble())
                                : sheet->WriteText(r, c, rows[r].cells[c]);
            ASSERT_TRUE(ok) << book.Error().toStdString();
        }
    }
    sheet->FitColumns(fitFrom, fitTo);
    // A second sheet, so readers look at the first one only.
    ASSERT_TRUE(book.AddSheet("Прочее")->WriteText(0, 0, "not a report row"));
}

struct Written {
    QString path;
    QList<Row> rows;
    QList<double> widths;  // fitted width per column A..F, 0 where not fitted or empty
};

class WorkbookPeers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        struct SheetCase {
            const char* name;
            QList<Row> rows;
            int fitFrom, fitTo;
            Workbook::Mode mode;
        };
        // The streaming file is long enough to be flushed many times while written.
        const SheetCase cases[] = {
            {"general", GeneralReport(12), 0, 5, Workbook::Mode::InMemory},
            {"general_streamed", GeneralReport(3000), 0, 5, Workbook::Mode::Streaming},
            {"contacts", ContactsReport(3, 4), 1, 5, Workbook::Mode::InMemory},
            {"contacts_streamed", ContactsReport(300, 5), 1, 5, Workbook::Mode::Streaming},
        };
        for (const SheetCase& s : cases) {
            Written w{dir_.filePath(QString(s.name) + ".xlsx"), s.rows, {}};
            Workbook book(w.path, s.mode);
            WriteRows(book, s.rows, s.fitFrom, s.fitTo);
            for (int c = 0; c < 6; ++c) {
                w.widths << (c >= s.fitFrom && c <= s.fitTo ? book.SheetAt(0)->FittedColumnWidth(c)
                                                            : 0.0);
            }
            QString error;
            ASSERT_TRUE(book.Save(&error)) << error.toStdString();
            written_.append(w);
        }
    }

    QTemporaryDir dir_;
    QList<Written> written_;
};

TEST_F(WorkbookPeers, LibreOfficeShowsEveryRow) {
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
        ASSERT_FALSE(csv.isEmpty()) << log.toStdString();
        QList<QStringList> expected;
        for (const Row& row : w.rows) expected << row.cells;
        std::string why;
        EXPECT_TRUE(testsupport::SameRows(testsupport::ParseCsv(csv), expected, &why)) << why;
    }
}

// Prints, per file, the first sheet's values, the font of each row (colour as ARGB, bold) taken
// from column A and from the row's own style, and the width of each column A..F.
const char kReadScript[] = R"(
import json, sys
import openpyxl
out = {}
for path in sys.argv[1:]:
    ws = openpyxl.load_workbook(path).worksheets[0]
    rows = []
    for row in ws.iter_rows():
        cells = [c.value for c in row]
        while cells and cells[-1] is None:
            cells.pop()
        a = row[0].font
        rd = ws.row_dimensions[row[0].row]
        rows.append({
            "cells": ["" if v is None else (str(int(v)) if isinstance(v, float) and v.is_integer()
                      else str(v)) for v in cells],
            "color": a.color.rgb if a.color is not None else None,
            "bold": bool(a.b),
            "rowColor": rd.font.color.rgb if rd.font is not None and rd.font.color is not None
                        else None,
            "rowBold": bool(rd.font.b) if rd.font is not None else False,
        })
    widths = []
    for letter in "ABCDEF":
        d = ws.column_dimensions.get(letter)
        widths.append(d.width if d is not None and d.customWidth else 0)
    out[path] = {"rows": rows, "widths": widths}
json.dump(out, sys.stdout)
)";

TEST_F(WorkbookPeers, OpenpyxlReadsFontsValuesAndWidths) {
    const QString python = testsupport::PythonWithOpenpyxl();
    if (python.isEmpty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    QStringList args{"-c", kReadScript};
    for (const Written& w : written_) args << w.path;
    QProcess read;
    read.start(python, args);
    ASSERT_TRUE(read.waitForFinished(120000));
    ASSERT_EQ(read.exitCode(), 0) << read.readAllStandardError().toStdString();
    const QJsonObject all = QJsonDocument::fromJson(read.readAllStandardOutput()).object();

    for (const Written& w : written_) {
        SCOPED_TRACE(w.path.toStdString());
        const QJsonObject file = all[w.path].toObject();
        const QJsonArray rows = file["rows"].toArray();
        ASSERT_EQ(rows.size(), w.rows.size());
        for (int r = 0; r < w.rows.size(); ++r) {
            const QJsonObject row = rows[r].toObject();
            const Row& want = w.rows[r];
            QStringList cells;
            for (const QJsonValue& v : row["cells"].toArray()) cells << v.toString();
            ASSERT_EQ(cells, want.cells) << "row " << r + 1;
            const QString argb =
                QString("FF%1")
                    .arg(workbook::RgbFromTColor(want.style.fontColor), 6, 16, QChar('0'))
                    .toUpper();
            EXPECT_EQ(row["color"].toString(), argb) << "row " << r + 1;
            EXPECT_EQ(row["rowColor"].toString(), argb) << "row " << r + 1;
            EXPECT_EQ(row["bold"].toBool(), want.style.bold) << "row " << r + 1;
            EXPECT_EQ(row["rowBold"].toBool(), want.style.bold) << "row " << r + 1;
        }
        // The file keeps a width with the 5 pixel cell margin added, whole pixels, in 1/256 of
        // a character.
        const QJsonArray widths = file["widths"].toArray();
        for (int c = 0; c < 6; ++c) {
            const double stored =
                w.widths[c] == 0 ? 0 : std::floor((w.widths[c] * 7 + 5) / 7 * 256) / 256;
            EXPECT_NEAR(widths[c].toDouble(), stored, 2.0 / 256) << "column " << c + 1;
        }
    }
}

}  // namespace
