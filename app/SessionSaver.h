#pragma once
// Writes the session as "last.vsx": the periodic save on a worker thread and the save at exit
// (or at the end of the desktop session) on the calling thread.
//
// Saves never overlap: a periodic save is skipped while one is still running, and SaveNow()
// waits for a running periodic save before it writes. Every save holds the session lock, so
// it sees a consistent session, and TSession::Save writes through a temporary file, so a
// failed write leaves the previous file intact.
//
// Nothing is saved until SetLoaded(): a session file that failed to load is never replaced by
// the empty session of that run.
#include <QFuture>
#include <QObject>

class TSession;

class SessionSaver : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kFileName = "last.vsx";

    explicit SessionSaver(TSession& session, QObject* parent = nullptr);
    ~SessionSaver() override;  // waits for a running periodic save

    void SetLoaded(bool loaded) { loaded_ = loaded; }
    bool Loaded() const { return loaded_; }

    // Starts a save on a worker thread unless one is running or nothing was loaded.
    // Main thread. Returns whether a save was started.
    bool StartPeriodicSave();
    bool PeriodicSaveRunning() const;
    // Waits for a running periodic save, then saves on this thread. Main thread.
    // 0 on success, -1 on failure or when nothing was loaded.
    int SaveNow();

signals:
    // Main thread; the worker itself touches no widget.
    void periodicSaveStarted();
    void periodicSaveFinished(int result);

private:
    int SaveLocked();

    TSession& session_;
    bool loaded_ = false;
    QFuture<int> running_;
};
