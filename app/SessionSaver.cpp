#include "app/SessionSaver.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

#include "model/SessionErrors.h"
#include "model/SessionSnapshot.h"
#include "model/TSession.h"

SessionSaver::SessionSaver(TSession& session, QObject* parent)
    : QObject(parent), session_(session) {}

// The file is complete before the program goes on to exit; the result is not handed over
// (the window that listens is going away).
SessionSaver::~SessionSaver() { periodic_.Wait(); }

QString SessionSaver::FilePath() const {
    return QDir(session_.SessionsFolder()).filePath(QString::fromLatin1(kFileName));
}

bool SessionSaver::PeriodicSaveRunning() const { return periodic_.Running(); }

bool SessionSaver::StartPeriodicSave() {
    if (!loaded_ || periodic_.Running()) return false;
    std::shared_ptr<TSession> snapshot = sessionfile::TakeSnapshot(session_);
    const QString path = FilePath();
    const bool started = periodic_.Start(
        ui::Watch{}, std::move(snapshot),
        [path](std::shared_ptr<TSession> s) {
            QDir().mkpath(QFileInfo(path).absolutePath());  // a fresh program folder has none
            return sessionfile::WriteSnapshot(*s, path);
        },
        {.done = [this](QString error) {
            if (!error.isEmpty()) sessionerrors::Show(session_, error);
            emit periodicSaveFinished(error.isEmpty() ? 0 : -1);
        }});
    if (started) emit periodicSaveStarted();
    return started;
}

int SessionSaver::SaveNow() {
    if (!loaded_) return -1;
    periodic_.Finish();
    QDir().mkpath(session_.SessionsFolder());
    return session_.Save(QString::fromLatin1(kFileName));
}
