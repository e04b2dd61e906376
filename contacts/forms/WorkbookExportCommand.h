#pragma once
// "Экспортировать" › "Microsoft Excel" of the contacts section: the selected address book's or
// group's own contacts into a workbook. The steps: (from a context menu) the question to close
// the spreadsheet program ("Далее >>" goes on); the checks (a book or group shown, contacts in
// it); the file-save dialog in the program's Data folder (".xls" added to a name without it);
// whether the active sheet of an existing workbook is overwritten or extended at the top; then
// the write on a worker under the progress panel "Экспортирование данных" with its bar, and
// the outcome in the message box: the file and the count, or why nothing was written (an
// error, never a count).
//
// The rows are taken from the model on the main thread when the write starts; the worker
// sees only them. One export at a time per owner: Run() while one is written does nothing.
#include <QObject>

#include <memory>

#include "contacts/BookEdits.h"
#include "contacts/export/WorkbookExport.h"
#include "ui/WatchedOperation.h"

class TSession;

namespace contacts {

class WorkbookExportCommand : public QObject {
    Q_OBJECT
public:
    WorkbookExportCommand(TSession& session, ui::Shell& shell, QObject* parent);

    // `selected`: the book or group the section shows (none at the root). `askToCloseExcel`:
    // the context menus' command asks first; the main menu's does not.
    void Run(const BookOrGroup& selected, bool askToCloseExcel);
    bool Running() const { return write_.Running(); }

private:
    struct Progress;
    void ShowProgress(int done);
    void WriteDone(const contactexport::ExportResult& result, const QString& requested);

    ui::Shell& shell_;
    std::shared_ptr<Progress> progress_;
    ui::WatchedOperation<contactexport::ExportResult> write_;
};

}  // namespace contacts
