#include "app/SessionSaver.h"

#include <QDir>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <mutex>

#include "model/TSession.h"

SessionSaver::SessionSaver(TSession& session, QObject* parent)
    : QObject(parent), session_(session) {}

SessionSaver::~SessionSaver() {
    if (running_.isValid()) running_.waitForFinished();
}

int SessionSaver::SaveLocked() {
    std::lock_guard<std::recursive_mutex> lock(session_.Mutex());
    QDir().mkpath(session_.SessionsFolder());  // a fresh program folder has no Data/Sessions
    return session_.Save(QString::fromLatin1(kFileName));
}

bool SessionSaver::PeriodicSaveRunning() const {
    return running_.isValid() && !running_.isFinished();
}

bool SessionSaver::StartPeriodicSave() {
    if (!loaded_ || PeriodicSaveRunning()) return false;
    emit periodicSaveStarted();
    running_ = QtConcurrent::run([this] { return SaveLocked(); });
    auto* watcher = new QFutureWatcher<int>(this);
    connect(watcher, &QFutureWatcher<int>::finished, this, [this, watcher] {
        emit periodicSaveFinished(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(running_);
    return true;
}

int SessionSaver::SaveNow() {
    if (!loaded_) return -1;
    if (running_.isValid()) running_.waitForFinished();
    return SaveLocked();
}
