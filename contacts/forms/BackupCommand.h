#pragma once
// The backup of all address books to the vendor service ("Сохранить в облако") and their
// restore from it as new books ("Восстановить из облака").
//
// After the question, the backup text is made on the main thread and the request goes out on
// a worker under the progress panel, with the vendor centre's own login (never a gateway's);
// a downloaded backup is read on the worker too and becomes new books on the main thread.
// The save reports success only when the service took the text; a restore that brings
// nothing back is an error and changes nothing. One exchange at a time. Main thread only.
#include <QObject>
#include <QString>

#include <functional>

#include "messaging/BackupRequests.h"
#include "ui/WatchedOperation.h"

class TSession;

namespace contacts {

class BackupCommand : public QObject {
    Q_OBJECT
public:
    BackupCommand(TSession& session, ui::Shell& shell, QObject* parent);

    // Tests: the transport requests go through (the web request libraries when none is set).
    void SetTransport(service::Post post) { post_ = std::move(post); }

    void Save();
    // `restored` runs on the main thread after books were added (the section rebuilds its tree).
    void Restore(std::function<void()> restored);
    bool Running() const { return upload_.Running() || download_.Running(); }

private:
    struct Uploaded {
        bool accepted = false;
        std::vector<backup::BookTotal> books;
    };
    struct Upload {
        messaging::BackupJob job;
        backup::BackupText backup;
    };
    messaging::BackupJob Job() const;

    TSession& session_;
    ui::Shell& shell_;
    service::Post post_;
    std::function<void()> restored_;
    ui::WatchedOperation<Uploaded> upload_;
    ui::WatchedOperation<backup::ReadResult> download_;
};

}  // namespace contacts
