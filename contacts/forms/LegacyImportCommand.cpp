/*
 * Picks a database file, reads it on a worker through read_, and on the main thread passes the
 * result to the apply callback that Run stored. Then it reports either the read error or the
 * number of contacts added. As in the CSV import, a second Run during a read does nothing, and
 * apply_ is set only after a path is chosen.
 */
#include "contacts/forms/LegacyImportCommand.h"

#include "model/ProgramFolder.h"
#include "ui/Desktop.h"
#include "ui/FileChoice.h"
#include "ui/Shell.h"

namespace contacts {

LegacyImportCommand::LegacyImportCommand(TSession& session, ui::Shell& shell, QObject* parent)
    : QObject(parent), shell_(shell), read_(this, session, &shell, "LegacyReadTimer") {}

void LegacyImportCommand::Run(std::function<int(const legacydb::LegacyImport&)> apply) {
    if (read_.Running()) return;
    const QString path = ui::FileChoice::Open(
        shell_.Window(),
        ui::ApplicationTitle() + QStringLiteral(" :: Выбор файла сданными программы Drobnik"),
        QStringLiteral("Access files |*.mdb|Все файлы |*.*"),
        paths::FilesFolder());
    if (path.isEmpty()) return;
    apply_ = std::move(apply);
    ui::Watch watch;
    watch.caption = QStringLiteral("Загрузка данных ...");
    watch.panelAtOnce = true;
    read_.Start(watch, path, [](const QString& file) { return legacydb::ReadLegacyImport(file); },
                {.done = [this](legacydb::LegacyRead read) {
                    auto apply = std::move(apply_);
                    // Cleared before the callback runs, so a Run started from inside apply sees an
                    // empty slot.
                    apply_ = nullptr;
                    if (!read.ok) {
                        shell_.MMessageBox(2, 0, QStringLiteral("255=") + read.error);
                        return;
                    }
                    // With no callback the count shown is 0. The count message appears even when
                    // nothing was added.
                    const int added = apply ? apply(read.imported) : 0;
                    shell_.MMessageBox(0, 0,
                                       QStringLiteral("0=Количество загруженных контактов: ") +
                                           QString::number(added));
                }});
}

}  // namespace contacts
