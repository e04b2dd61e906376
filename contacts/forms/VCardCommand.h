#pragma once
// The vCard commands of the contacts section: writing contacts to a .vcf file and reading the
// cards of one into the selected address book or group.
//
// The file dialog runs on the main thread; the file itself is written or read on a worker
// under the progress panel (the export gets copies of the contacts, the import hands the
// cards' contacts back), and the contacts join the session on the main thread. One command at
// a time: a second one while a file is being written or read does nothing. Main thread only.
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

#include "contacts/vcard/VCard.h"
#include "model/TContact.h"
#include "ui/WatchedOperation.h"

class TSession;

namespace contacts {

class VCardCommand : public QObject {
    Q_OBJECT
public:
    VCardCommand(TSession& session, ui::Shell& shell, QObject* parent);

    // Asks for the file name and writes the cards of `contacts` (copies, in order) into it;
    // the result, or why the file was not written, is shown in a message box.
    void Export(std::vector<TContact> contacts);

    // Asks for a .vcf file and reads its cards; `apply` adds them on the main thread and
    // returns how many it added, which is then reported. A file that cannot be read is
    // reported instead and `apply` is not called.
    void Import(std::function<int(const std::vector<TContact>&)> apply);

    bool Running() const { return write_.Running() || read_.Running(); }

    // "Name |*.ext|..." of both dialogs.
    static QString Filter();

private:
    struct Written {
        QString path;
        int count = 0;
        QString error;  // empty when the file was written
    };
    struct ExportJob {
        QString path;
        std::vector<TContact> contacts;
    };

    ui::Shell& shell_;
    std::function<int(const std::vector<TContact>&)> apply_;
    ui::WatchedOperation<Written> write_;
    ui::WatchedOperation<vcard::CardFile> read_;
};

}  // namespace contacts
