#pragma once
// One send, status poll or scheduled delete at a time per session: every page that starts one
// asks the session's guard first and is refused while another runs, so no request goes out.
// Main thread only; the guard is a plain flag, no lock.
#include <QString>

class TSession;

namespace service {

class SendGuard {
public:
    // Takes the guard for the operation `what` (its caption); false while another holds it.
    bool TryStart(const QString& what);
    // Gives the guard back; harmless when it is free.
    void Finish();
    bool Busy() const { return busy_; }
    QString Current() const { return what_; }

private:
    bool busy_ = false;
    QString what_;
};

// The guard of a session: one object per session, made on first use and kept for the life of
// the program (a session lives as long as the program).
SendGuard& GuardOf(const TSession& session);

}  // namespace service
