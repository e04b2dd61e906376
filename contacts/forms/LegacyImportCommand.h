#pragma once
// The import of a Drobnik database ("Drobnik 3.x"): the file dialog, the read of the whole
// database on a worker under the progress panel "Загрузка данных ...", and the hand-over of
// what was read to the main thread, which adds it to the session. A file that cannot be read
// is reported and changes nothing. One import at a time. Main thread only.
#include <QObject>
#include <QString>

#include <functional>

#include "contacts/legacydb/LegacyImport.h"
#include "ui/WatchedOperation.h"

class TSession;

namespace contacts {

class LegacyImportCommand : public QObject {
    Q_OBJECT
public:
    LegacyImportCommand(TSession& session, ui::Shell& shell, QObject* parent);

    // Asks for the database file and reads it; `apply` adds what was read and returns the
    // number of contacts added, which is then reported.
    void Run(std::function<int(const legacydb::LegacyImport&)> apply);
    bool Running() const { return read_.Running(); }

private:
    ui::Shell& shell_;
    std::function<int(const legacydb::LegacyImport&)> apply_;
    ui::WatchedOperation<legacydb::LegacyRead> read_;
};

}  // namespace contacts
