#include "contacts/forms/WorkbookExportCommand.h"

#include <QProgressBar>

#include <atomic>

#include "model/ProgramFolder.h"
#include "ui/Desktop.h"
#include "ui/FileChoice.h"
#include "ui/ProgressPanel.h"

namespace contacts {

// Rows laid out so far, written by the worker and read by the watch timer.
struct WorkbookExportCommand::Progress {
    std::atomic<int> done{0};
};

WorkbookExportCommand::WorkbookExportCommand(TSession& session, ui::Shell& shell, QObject* parent)
    : QObject(parent), shell_(shell), write_(this, session, &shell, "ExportWriteTimer") {}

void WorkbookExportCommand::Run(const BookOrGroup& selected, bool askToCloseExcel) {
    using namespace contactexport;
    if (write_.Running()) return;
    if (askToCloseExcel && shell_.MMessageBox(1, 3, kCloseExcelFirst) != 0) return;
    if (!selected) {
        shell_.MMessageBox(1, 0, kChooseBookOrGroup);
        return;
    }
    if (selected.Contacts()->empty()) {
        shell_.MMessageBox(1, 0, kNothingToExport);
        return;
    }
    // An existing workbook is a choice, not a mistake: the question after the dialog says
    // whether its active sheet is replaced or extended.
    const QString chosen =
        ui::FileChoice::Save(shell_.Window(), ui::ApplicationTitle(), kFileFilter,
                             paths::FilesFolder(), false);
    if (chosen.isEmpty()) return;

    ExportJob job;
    job.path = ExportFileName(chosen);
    job.overwrite = shell_.MMessageBox(1, 1, kOverwriteQuestion) == 0;
    // The rows as the list shows them now: the model may change while the file is written.
    job.rows = ExportRows(*selected.Contacts());

    progress_ = std::make_shared<Progress>();
    ui::Watch watch;  // no outcome code
    watch.caption = kProgressCaption;
    watch.panelAtOnce = true;
    watch.bar = static_cast<int>(job.rows.size());
    watch.ownerEnds = true;  // the panel shows the last row written before it goes
    const QString requested = job.path;
    write_.Start(watch, std::move(job),
                 [progress = progress_](const ExportJob& j) {
                     return SaveAsExcel(j, [progress](int done) { progress->done = done; });
                 },
                 {.done =
                      [this, requested](ExportResult result) {
                          ShowProgress(progress_->done);
                          write_.End();
                          WriteDone(result, requested);
                      },
                  .tick = [this](int) { ShowProgress(progress_->done); }});
}

void WorkbookExportCommand::ShowProgress(int done) {
    ui::ProgressPanel* panel = write_.Panel();
    if (!panel || done <= 0) return;
    // The row of contact i (from 0) is the i-th written.
    const int i = done - 1;
    panel->SetCaption(contactexport::ProgressText(i));
    panel->ProgressBar()->setValue(std::min(i, panel->ProgressBar()->maximum()));
}

void WorkbookExportCommand::WriteDone(const contactexport::ExportResult& result,
                                      const QString& requested) {
    if (!result.ok)
        qWarning("vestrel: export to %s: %s", qUtf8Printable(requested),
                 qUtf8Printable(result.error));
    shell_.MMessageBox(result.ok ? 0 : 2, 0, contactexport::ResultMessage(result, requested));
}

}  // namespace contacts
