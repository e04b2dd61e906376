// "Распечатать (Microsoft Excel)" of the "Отчеты" section: the workbook of the list shown,
// written on a worker as a watched operation whose panel follows the rows written.
#include <QProgressBar>

#include "account/forms/ReportsPage.h"
#include "account/reports/SpreadsheetReports.h"
#include "model/TSession.h"
#include "ui/ProgressPanel.h"
#include "ui/ReportList.h"

void ReportsPage::PrintReport(reports::SheetReport kind) {
    // Only the sent and scheduled tabs can be printed; any other tab gets a message box.
    const int tab = pages_->currentIndex();
    if (tab != kSentTab && tab != kScheduledTab) {
        // The infographics page has no list to print.
        shell_.MMessageBox(2, 0, reports::kSheetReportFailed);
        return;
    }
    if (Busy()) return;
    ui::ReportList* lv = tab == kScheduledTab ? scheduled_ : sent_;
    const ui::ReportListModel& m = lv->Model();
    // An empty list returns without a message.
    if (m.Count() == 0) return;
    std::vector<reports::SheetRow> rows;
    rows.reserve(static_cast<std::size_t>(m.Count()));
    // Copies each shown row into a SheetRow: the caption is both the date text and, parsed by
    // TextToDateTime, row.when; QStringList::value gives an empty string for a missing column.
    for (int i = 0; i < m.Count(); ++i) {
        const ui::ReportListModel::Row& r = m.At(i);
        reports::SheetRow row;
        row.date = r.caption;
        datetime::TextToDateTime(r.caption, &row.when);
        row.phone = r.subItems.value(reports::kPhoneColumn);
        row.status = r.subItems.value(reports::kStatusColumn);
        row.sign = r.subItems.value(2);
        row.sms = r.subItems.value(reports::kSmsColumn);
        row.text = r.subItems.value(reports::kTextColumn);
        rows.push_back(std::move(row));
    }
    // Everything the worker needs travels in Input by move, so it never touches the list model;
    // progress is shared with the tick and done handlers.
    struct Input {
        reports::SheetReport kind;
        std::vector<reports::SheetRow> rows;
        reports::NameOfPhone names;
        std::shared_ptr<PrintProgress> progress;
    };
    auto progress = std::make_shared<PrintProgress>();
    // Stage 0 means data preparation, needed only for the contacts report; the general report
    // starts at stage 1.
    progress->stage = kind == reports::SheetReport::ByContacts ? 0 : 1;
    Input in{kind, std::move(rows), {}, progress};
    if (kind == reports::SheetReport::ByContacts)
        in.names = reports::ContactNames(session_, in.rows);
    ui::Watch watch;  // no outcome code
    watch.caption = progress->stage == 0 ? reports::kPreparingData : reports::kFormingReport;
    watch.panelAtOnce = true;
    // The bar's maximum is the number of rows.
    watch.bar = static_cast<int>(in.rows.size());
    watch.ownerEnds = true;  // the panel shows the last rows written before it goes
    print_.Start(watch, std::move(in),
                 [](Input job) {
                     auto progress = job.progress;
                     return reports::MakeSheetReport(
                         job.kind, job.rows, job.names,
                         [progress](const QString& caption, int row) {
                             // The worker only writes stage and row into the shared progress; the
                             // tick handler reads them.
                             progress->stage = caption == reports::kPreparingData ? 0 : 1;
                             progress->row = row;
                         });
                 },
                 {.done =
                      [this, progress](reports::SheetReportResult result) {
                          // A last tick before End shows the final row count before the panel
                          // goes.
                          PrintProgressTick(*progress);
                          print_.End();
                          PrintDone(result);
                      },
                  .tick = [this, progress](int) { PrintProgressTick(*progress); }});
}

void ReportsPage::PrintProgressTick(const PrintProgress& progress) {
    ui::ProgressPanel* panel = print_.Panel();
    // With no panel there is nothing to draw.
    if (!panel) return;
    const int row = progress.row;
    const QString caption = progress.stage == 0 ? reports::kPreparingData : reports::kFormingReport;
    // Example: stage 1 at row 120 reads as the forming caption followed by ": 120"; row 0 shows
    // the bare caption.
    panel->SetCaption(row == 0 ? caption : caption + QStringLiteral(": ") + QString::number(row));
    // Clamped so a row past the maximum cannot overrun the bar.
    panel->ProgressBar()->setValue(std::min(row, panel->ProgressBar()->maximum()));
}

void ReportsPage::PrintDone(const reports::SheetReportResult& result) {
    if (!result.error.isEmpty())
        qWarning("vestrel: report workbook: %s", qUtf8Printable(result.error));
    if (!result.message.isEmpty())
        shell_.MMessageBox(result.message.startsWith(QStringLiteral("255=")) ? 2 : 0, 0,
                           result.message);
    // Emitted whatever the outcome.
    emit reportShown();
}
