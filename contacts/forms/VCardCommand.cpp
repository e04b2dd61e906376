/*
 * Runs the vCard export and import. Each asks for a file on the main thread, then hands the file
 * work to a WatchedOperation (write_ or read_) whose done callback reports the outcome in a
 * message box. Export moves its contact copies into the job the worker reads, while Import keeps
 * the caller's apply function in apply_ until the read finishes. Both return at once while either
 * operation is running.
 */
#include "contacts/forms/VCardCommand.h"

#include <QFileInfo>

#include "model/ProgramFolder.h"
#include "ui/Desktop.h"
#include "ui/FileChoice.h"
#include "ui/Shell.h"

namespace contacts {

namespace {


// Builds a watch whose progress panel appears at once with the given caption.
ui::Watch PanelWatch(const QString& caption) {
    ui::Watch watch;
    watch.caption = caption;
    watch.panelAtOnce = true;
    return watch;
}

}  // namespace

VCardCommand::VCardCommand(TSession& session, ui::Shell& shell, QObject* parent)
    : QObject(parent),
      shell_(shell),
      write_(this, session, &shell, "VCardWriteTimer"),
      read_(this, session, &shell, "VCardReadTimer") {}

QString VCardCommand::Filter() { return QStringLiteral("vCard files |*.vcf|Все файлы |*.*"); }

void VCardCommand::Export(std::vector<TContact> contacts) {
    if (Running()) return;
    QString path =
        ui::FileChoice::Save(shell_.Window(), ui::ApplicationTitle(), Filter(), paths::FilesFolder());
    if (path.isEmpty()) return;
    // Only a name with no ".vcf" anywhere in it gets the extension: "list" becomes "list.vcf",
    // while "a.vcf.txt" is kept as chosen.
    if (!path.contains(QStringLiteral(".vcf"))) {
        path += QStringLiteral(".vcf");
        // The dialog asked about the name as typed; the file about to be replaced is this one.
        if (QFileInfo::exists(path) &&
            shell_.MMessageBox(1, 1,
                               QStringLiteral("0=Файл \"") + path +
                                   QStringLiteral("\" уже существует.\n0=Заменить его?")) != 0)
            return;
    }
    write_.Start(
        PanelWatch(QStringLiteral("Сохранение данных ...")),
        ExportJob{path, std::move(contacts)},
        [](const ExportJob& job) {
            Written w{job.path, static_cast<int>(job.contacts.size()), {}};
            // A failed write that left no message reports the path instead, so done always sees a
            // non-empty error on failure.
            if (!vcard::WriteCardFile(job.path, job.contacts, &w.error) && w.error.isEmpty())
                w.error = job.path;
            return w;
        },
        {.done = [this](Written w) {
            if (!w.error.isEmpty()) {
                shell_.MMessageBox(2, 0, QStringLiteral("255=") + w.error);
                return;
            }
            shell_.MMessageBox(0, 0,
                               QStringLiteral("0=Результаты сохранения:\n0=в файл: \"") + w.path +
                                   QStringLiteral("\"\n0=сохранено номеров: ") +
                                   QString::number(w.count));
        }});
}

void VCardCommand::Import(std::function<int(const std::vector<TContact>&)> apply) {
    if (Running()) return;
    const QString path = ui::FileChoice::Open(
        shell_.Window(),
        ui::ApplicationTitle() + QStringLiteral(" :: Выбор файла vCard с информацией о контактах"),
        Filter(), paths::FilesFolder());
    if (path.isEmpty()) return;
    // Kept as a member because the done callback runs later. The Running() check above keeps a
    // second import from replacing it in the meantime.
    apply_ = std::move(apply);
    read_.Start(PanelWatch(QStringLiteral("Загрузка данных ...")), path,
                [](const QString& file) { return vcard::ReadCardFile(file); },
                {.done = [this](vcard::CardFile read) {
                    // The function is moved out and the member cleared before any other step, so
                    // it is released even when the read failed.
                    auto apply = std::move(apply_);
                    apply_ = nullptr;
                    if (!read.ok) {
                        shell_.MMessageBox(2, 0, QStringLiteral("255=") + read.error);
                        return;
                    }
                    // With no apply function, the count reported is 0.
                    const int added = apply ? apply(read.contacts) : 0;
                    shell_.MMessageBox(0, 0,
                                       QStringLiteral("0=Контактов импортированно: ") +
                                           QString::number(added));
                }});
}

}  // namespace contacts
