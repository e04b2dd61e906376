#pragma once
// Writes the session as "last.vsx": the periodic save on a worker thread and the save at exit
// (closing, logout, the end of the desktop session) on the calling thread.
//
// Every save starts with a snapshot taken on the main thread (sessionfile::TakeSnapshot), which
// is then sorted and written with no lock held: a periodic save writes it on a worker while the
// window goes on changing the session; the file holds the session as it was at the snapshot.
// The lists in memory are never reordered. TSession::Save writes through a temporary file, so a
// failed write leaves the previous file intact.
//
// Saves never overlap: a periodic save is refused while one is still running, and SaveNow()
// waits for a running periodic save (and hands its result over) before it writes.
//
// Nothing is saved until SetLoaded(): a session file that failed to load is never replaced by
// the empty session of that run.
#include <QObject>
#include <QString>

#include "ui/WatchedOperation.h"

class TSession;

class SessionSaver : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kFileName = "last.vsx";

    explicit SessionSaver(TSession& session, QObject* parent = nullptr);
    ~SessionSaver() override;  // waits for a running periodic save

    void SetLoaded(bool loaded) { loaded_ = loaded; }
    bool Loaded() const { return loaded_; }

    // Takes a snapshot and writes it on a worker thread, unless a periodic save is running or
    // nothing was loaded. Main thread. Returns whether a save was started.
    bool StartPeriodicSave();
    // Started and not yet finished (periodicSaveFinished not yet emitted).
    bool PeriodicSaveRunning() const;
    // Waits for a running periodic save, then saves on this thread. Main thread.
    // 0 on success, -1 on failure or when nothing was loaded.
    int SaveNow();

signals:
    // Main thread; the worker itself touches no widget. A failed save has shown its message
    // (the session's OnError) before periodicSaveFinished(-1).
    void periodicSaveStarted();
    void periodicSaveFinished(int result);

private:
    QString FilePath() const;

    TSession& session_;
    bool loaded_ = false;
    // On a worker, unwatched (no panel: the user goes on working); result: the error text,
    // empty on success.
    ui::WatchedOperation<QString> periodic_{this, session_, nullptr};
};
