/*
 * Writes report rows to a new .xlsx workbook and asks a spreadsheet application to open it.
 * MakeSheetReport picks a free file name in the reports folder. WriteSheetReport streams either
 * the general layout, one sheet row per report row, or the by-contacts layout, where each phone's
 * rows sit under a bold header carrying the contact's name and the SMS sum. The result holds the
 * path, the user message and the error text. ContactNames must be built from the session
 * beforehand, and the progress callback reports a phase and a count of rows written.
 */
#include "account/reports/SpreadsheetReports.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "account/workbook/FontColor.h"
#include "account/workbook/OpenWorkbook.h"
#include "account/workbook/Workbook.h"
#include "messaging/ContactIndex.h"
#include "model/ProgramFolder.h"
#include "model/StableSort.h"
#include "model/TContact.h"
#include "model/TSession.h"
#include "model/TextRules.h"

namespace reports {

using workbook::CellStyle;
using workbook::Sheet;
using workbook::Workbook;

// Besides the error-like words, "Неизвестен" is also red in the sheet.
int SheetRowColor(const QString& status) {
    if (status == QStringLiteral("Ошибка") || status == QStringLiteral("Неизвестен") ||
        status == QStringLiteral("Отклонено") || status == QStringLiteral("Просрочено"))
        return workbook::kRed;
    if (status == QStringLiteral("Доставлено")) return workbook::kGreen;
    return workbook::kBlack;
}

std::vector<int> ContactsOrder(const std::vector<SheetRow>& rows) {
    const int n = static_cast<int>(rows.size());
    QStringList keys;
    keys.reserve(n);
    // Each key is the phone, a blank and the date text. Sorting by it brings a phone's rows
    // together.
    for (const SheetRow& r : rows) keys << r.phone + QLatin1Char(' ') + r.date;
    // The text key first (ordinal), then runs of equal 12-character prefixes by time: the date
    // text is day first, so as text it does not order the days.
    std::vector<int> order = model::StableOrder(keys, false);
    for (int begin = 0; begin < n;) {
        // For a phone like "+79001234567", which is 12 characters, the prefix is exactly the
        // phone. Each run is then one contact's rows, reordered by `when`.
        const QStringView head = QStringView(keys[order[begin]]).left(12);
        int end = begin + 1;
        while (end < n && QStringView(keys[order[end]]).left(12) == head) ++end;
        std::span<int> run(order.data() + begin, static_cast<std::size_t>(end - begin));
        // Runs of a single row need no sorting.
        if (run.size() > 1) model::StableSortBy(run, [&](int i) { return rows[i].when; }, false);
        begin = end;
    }
    return order;
}

namespace {

QString FullName(const TContact& c) {
    // Trimming removes the blanks left by empty name parts. Example: only LName "Иванов" gives
    // "Иванов".
    return text::Trim(c.LName + QLatin1Char(' ') + c.FName + QLatin1Char(' ') + c.MName);
}

// The SMS count as a number when it is one.
bool SmsValue(const QString& text, double* out) {
    bool ok = false;
    *out = text::Trim(text).toDouble(&ok);
    // Infinite and NaN values are rejected, so they are written as text and never enter a sum.
    return ok && std::isfinite(*out);
}

QString SumText(double sum) {
    // A whole sum under 1e15 prints without decimals, so 12.0 gives "12". Other sums use 15
    // significant digits, so 2.5 gives "2.5".
    return sum == std::floor(sum) && std::fabs(sum) < 1e15 ? QString::number(sum, 'f', 0)
                                                           : QString::number(sum, 'g', 15);
}

// A cell holding the SMS count: a number when it reads as one, so the sheet can sum it.
bool WriteSms(Sheet* sheet, int row, int column, const QString& sms) {
    double v = 0;
    return SmsValue(sms, &v) ? sheet->WriteNumber(row, column, v)
                             : sheet->WriteText(row, column, sms);
}

bool WriteGeneral(Sheet* sheet, const std::vector<SheetRow>& rows, const SheetProgress& progress) {
    bool ok = true;
    // Writing stops at the first failed call, but the columns are still fitted.
    for (int i = 0; i < static_cast<int>(rows.size()) && ok; ++i) {
        const SheetRow& r = rows[i];
        ok = sheet->SetRowStyle(i, CellStyle{SheetRowColor(r.status), false}) &&
             sheet->WriteText(i, 0, r.date) && sheet->WriteText(i, 1, r.phone) &&
             sheet->WriteText(i, 2, r.status) && sheet->WriteText(i, 3, r.sign) &&
             WriteSms(sheet, i, 4, r.sms) && sheet->WriteText(i, 5, r.text);
        // The count passed is 1-based: the number of rows written so far.
        if (progress) progress(kFormingReport, i + 1);
    }
    sheet->FitColumns(0, 5);
    return ok;
}

bool WriteByContacts(Sheet* sheet, const std::vector<SheetRow>& rows, const NameOfPhone& nameOf,
                     const SheetProgress& progress) {
    // The first phase covers the sorting; the count restarts at 0 once the writing begins.
    if (progress) progress(kPreparingData, 0);
    const std::vector<int> order = ContactsOrder(rows);
    if (progress) progress(kFormingReport, 0);
    const int n = static_cast<int>(order.size());
    const CellStyle headerStyle{workbook::kBlack, true};
    bool ok = true;
    int sheetRow = 0;
    int done = 0;
    for (int begin = 0; begin < n && ok;) {
        // The streaming sheet takes rows in order only, so the group's sum is known before
        // its header is written.
        const QString& phone = rows[order[begin]].phone;
        int end = begin;
        double sum = 0;
        // The group is the run of consecutive rows in `order` with exactly this phone. A
        // non-numeric SMS adds nothing to the sum.
        for (; end < n && rows[order[end]].phone == phone; ++end) {
            double v = 0;
            if (SmsValue(rows[order[end]].sms, &v)) sum += v;
        }
        // Without a lookup the header shows empty brackets. Example: "+79001234567 (Иванов)
        // отправлено 3 СМС".
        const QString name = nameOf ? nameOf(phone) : QString();
        const QString header = phone + QStringLiteral(" (") + name + QStringLiteral(")") +
                               QStringLiteral(" отправлено ") + SumText(sum) +
                               QStringLiteral(" СМС");
        ok = sheet->SetRowStyle(sheetRow, headerStyle) &&
             sheet->WriteText(sheetRow, 0, header, headerStyle);
        ++sheetRow;
        // Each header takes a sheet row of its own, so sheetRow runs ahead of k.
        for (int k = begin; k < end && ok; ++k, ++sheetRow) {
            const SheetRow& r = rows[order[k]];
            ok = sheet->SetRowStyle(sheetRow, CellStyle{SheetRowColor(r.status), false}) &&
                 sheet->WriteText(sheetRow, 0, r.date) && sheet->WriteText(sheetRow, 1, r.status) &&
                 sheet->WriteText(sheetRow, 2, r.sign) && WriteSms(sheet, sheetRow, 3, r.sms) &&
                 sheet->WriteText(sheetRow, 4, r.text);
            // `done` counts data rows only, not headers.
            if (progress) progress(kFormingReport, ++done);
        }
        begin = end;
    }
    // Column A too: it holds the dates under the headers, which would otherwise be cut.
    sheet->FitColumns(0, 4);
    return ok;
}

QString ReportFileName(SheetReport kind) {
    const QString title = kind == SheetReport::General ? QStringLiteral("Общий отчет")
                                                       : QStringLiteral("Отчет по контактам");
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    return title + QLatin1Char(' ') + stamp;
}

}  // namespace

NameOfPhone ContactNames(const TSession& session, const std::vector<SheetRow>& rows) {
    const messaging::ContactIndex index(session);
    // The lambda shares ownership of the map, so it stays valid after this function returns.
    auto names = std::make_shared<QHash<QString, QString>>();
    for (const SheetRow& r : rows) {
        // Each phone is looked up only once.
        if (names->contains(r.phone)) continue;
        const QString bare = r.phone.startsWith(QLatin1Char('+')) ? r.phone.mid(1) : r.phone;
        const TContact* c = index.GetContactBy(r.phone);
        // If the phone with "+" is not found, the bare number is tried.
        if (!c && bare != r.phone) c = index.GetContactBy(bare);
        // A phone that is not found gets an empty name, stored so it is not looked up again.
        names->insert(r.phone, c ? FullName(*c) : QString());
    }
    return [names](const QString& phone) { return names->value(phone); };
}

QString SheetReportNotOpened(const QString& path) {
    return QStringLiteral("0=Отчет сформирован и сохранен в файл:\n$000E9A0E=") +
           QDir::toNativeSeparators(path) +
           QStringLiteral("\n255=Открыть его приложением для работы с таблицами не удалось");
}

bool WriteSheetReport(SheetReport kind, const std::vector<SheetRow>& rows, const QString& path,
                      const NameOfPhone& nameOf, const SheetProgress& progress, QString* error) {
    // In streaming mode rows must be written in ascending order, which both writers follow.
    Workbook book(path, Workbook::Mode::Streaming);
    Sheet* sheet = book.AddSheet();
    if (sheet) {
        if (kind == SheetReport::General)
            WriteGeneral(sheet, rows, progress);
        else
            WriteByContacts(sheet, rows, nameOf, progress);
    }
    // Save reports the first failure of any call above.
    return book.Save(error);
}

QString ReportsFolder() {
    const QString folder = paths::ReportsFolder();
    // The result of mkpath is not checked here; MakeSheetReport checks the folder with isDir.
    QDir().mkpath(folder);
    return folder;
}

SheetReportResult MakeSheetReport(SheetReport kind, const std::vector<SheetRow>& rows,
                                  const NameOfPhone& nameOf, const SheetProgress& progress) {
    SheetReportResult result;
    // With no rows, nothing is written and the result keeps its defaults, with an empty message.
    if (rows.empty()) return result;
    const QString folder = ReportsFolder();
    if (!QFileInfo(folder).isDir()) {
        result.message = kSheetReportFailed;
        result.error = QStringLiteral("cannot create the folder %1").arg(folder);
        return result;
    }
    const QString base = folder + QLatin1Char('/') + ReportFileName(kind);
    QString path = base + QStringLiteral(".xlsx");
    // If "<base>.xlsx" exists, "<base> (2).xlsx" is tried, then (3), and so on until a name is
    // free.
    for (int k = 2; QFileInfo::exists(path); ++k) path = base + QStringLiteral(" (%1).xlsx").arg(k);
    if (!WriteSheetReport(kind, rows, path, nameOf, progress, &result.error)) {
        result.message = kSheetReportFailed;
        return result;
    }
    result.path = path;
    // The file is kept and its path reported even when it cannot be opened.
    if (!workbook::OpenWithSpreadsheetApplication(path, &result.error)) {
        result.message = SheetReportNotOpened(path);
        return result;
    }
    result.message = kSheetReportReady;
    return result;
}

}  // namespace reports
