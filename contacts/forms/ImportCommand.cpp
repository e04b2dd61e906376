/*
 * Runs the first half of a file import: a confirmation, a file choice, then a read of the CSV on a
 * worker through read_. ReadDone then either hands the table to the callback that Run stored in
 * open_, or reports the error. Run stores the callback only once a path has been chosen, and
 * ReadDone takes it out before calling it, so each read delivers to the callback it was started
 * with.
 */
#include "contacts/forms/ImportCommand.h"


#include "model/ProgramFolder.h"
#include "ui/Desktop.h"
#include "ui/FileChoice.h"
#include "ui/Shell.h"

namespace contacts {

ImportCommand::ImportCommand(TSession& session, ui::Shell& shell, QObject* parent)
    : QObject(parent), shell_(shell), read_(this, session, &shell, "ImportReadTimer") {}

void ImportCommand::Run(const QString& subject, std::function<void(csvimport::CsvTable)> open) {
    // A read still in progress makes this call a no-op, so open_ is never replaced while that
    // read's result is pending.
    if (read_.Running()) return;
    // Any answer other than 0 cancels before the file dialog opens.
    if (shell_.MMessageBox(1, 3,
                           QStringLiteral("0=Необходимо завершить работу MS Excel перед "
                                          "выполнением данного действия")) != 0)
        return;
    const QString path = ui::FileChoice::Open(
        shell_.Window(),
        ui::ApplicationTitle() + QStringLiteral(" :: Выбор файла Excel с информацией о ") + subject,
        QStringLiteral("Excel files (.csv) |*.csv|Все файлы |*.*"),
        paths::FilesFolder());
    if (path.isEmpty()) return;
    open_ = std::move(open);
    // The panel keeps the main window still while the file is read: the import window opens
    // over it, never over a question or a dialog started meanwhile.
    ui::Watch watch;
    watch.caption = QStringLiteral("Загрузка данных ...");
    watch.panelAtOnce = true;
    watch.hourglass = true;
    read_.Start(
        watch, path,
        [](const QString& file) {
            Read r;
            // A failed read that produced no message still gets an error, the file path. Without
            // it, ReadDone would treat the empty error as success.
            if (!csvimport::ReadCsvFile(file, &r.table, &r.error) && r.error.isEmpty())
                r.error = file;
            return r;
        },
        {.done = [this](Read r) { ReadDone(std::move(r)); }});
}

void ImportCommand::ReadDone(Read read) {
    // The callback is moved out and open_ is set to null explicitly, because a moved-from
    // std::function is not guaranteed to be empty.
    auto open = std::move(open_);
    open_ = nullptr;
    if (!read.error.isEmpty()) {
        shell_.MMessageBox(2, 0, QStringLiteral("255=") + read.error);
        return;
    }
    if (open) open(std::move(read.table));
}

}  // namespace contacts
