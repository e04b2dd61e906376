#pragma once
// The send of an e-mail mailing: "Отправить" of the e-mail editor (RzButton38Click). Tells
// at once why a send cannot start (no SMTP server set, a sender address that fails the check),
// asks the question, takes the job when the user answers "Да" and sends the letters on a
// worker (account/email/EmailRun.h) while the watch timer covers the window with the progress
// panel, its bar following the recipients done. The outcome is recorded in SEmlMessages and
// shown as a summary of sent and failed, with "Отчеты" for the e-mail report; a run that could
// not go on (no connection, a certificate not trusted, a password refused) shows the error box.
//
// One send, poll or delete at a time per session (service::GuardOf): a start while one runs is
// refused without a question. Going away cancels a run under way: the worker stops before its
// next letter and its outcome is dropped. Main thread only.
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

#include "account/email/EmailRun.h"
#include "ui/WatchedOperation.h"

class QTimer;
class TMailing;
class TSession;

namespace ui {
class Shell;
}

class EmailSendFlow : public QObject {
    Q_OBJECT
public:
    using TransportMaker =
        std::function<std::unique_ptr<email::LetterTransport>(const email::EmailJob&)>;

    // `timer`: the page's send watch timer.
    EmailSendFlow(TSession& session, ui::Shell& shell, QTimer* timer, QObject* parent = nullptr);
    ~EmailSendFlow() override;

    // RzButton38Click for `mailing`. False when nothing was started.
    bool Send(TMailing* mailing);
    // A send of this flow runs, or the session's guard is taken.
    bool Busy() const;

    // The letters' way out (SmtpSender over the settings unless set) and the pause between two
    // letters (100 ms unless set).
    void SetTransport(TransportMaker transport) { transport_ = std::move(transport); }
    void SetPause(int ms) { pauseMs_ = ms; }

signals:
    // The outcome box was closed: letters sent and failed in the run.
    void finished(int sent, int failed);

private:
    void Arrived(const email::EmailOutcome& outcome);

    TSession& session_;
    ui::Shell& shell_;
    ui::WatchedOperation<email::EmailOutcome> run_;
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> done_ = std::make_shared<std::atomic<int>>(0);
    email::EmailJob job_;  // the run under way, for its record
    TransportMaker transport_;
    int pauseMs_ = -1;
};
