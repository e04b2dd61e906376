#pragma once
// The steps of an import command before its window: the question to close the spreadsheet
// program ("Далее >>" goes on), the file-open dialog in the program's Data folder, and the
// read of the chosen file on a worker while the main window shows the hourglass under the
// panel "Загрузка данных ..." (so nothing else starts meanwhile). The table
// then goes to `open` on the main thread; a file that cannot be read is reported instead.
// Used by the contact import (this section) and by the batch mailing (through the frame).
//
// One command at a time per owner; a second Run() while a read is going does nothing.
#include <QObject>
#include <QString>

#include <functional>

#include "contacts/import/CsvReader.h"
#include "ui/WatchedOperation.h"

class TSession;

namespace contacts {

class ImportCommand : public QObject {
    Q_OBJECT
public:
    ImportCommand(TSession& session, ui::Shell& shell, QObject* parent);

    // `subject` ends the dialog's title: "контактах" or "пакетной рассылке".
    void Run(const QString& subject, std::function<void(csvimport::CsvTable)> open);

private:
    struct Read {
        csvimport::CsvTable table;
        QString error;  // empty when the file was read
    };
    void ReadDone(Read read);

    ui::Shell& shell_;
    std::function<void(csvimport::CsvTable)> open_;
    ui::WatchedOperation<Read> read_;
};

}  // namespace contacts
