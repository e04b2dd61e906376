#pragma once
// The one shape of a long operation: a job on a worker (ui/Job.h: a value in, a value out, one
// at a time, dropped when its owner goes), watched on the main thread by the owner's watch
// timer (100 ms), with the session's send guard when the operation needs it, the progress
// panel with its caption and bar, the status pane's text, and the Cnt protocol below. The
// outcome is applied and shown on the main thread only.
//
//   ui::WatchedOperation<int> delete_{this, session_, &shell_, timer9_};   // owner's members
//   ui::Watch w;
//   w.caption = "Удаление запланированной отправки ...";   // the panel (first tick)
//   w.status = "Удаление запланированных отправок ...";    // the status pane while it runs
//   w.guard = true;                                        // one send/poll/delete at a time
//   w.pendingCnt = 0;                                      // Cnt while it runs
//   delete_.Start(w, job, [](DeleteJob j) { return RunDelete(j); },   // worker
//                 {.done = [this](int r) { Show(r); },                 // main thread
//                  .cnt = [](int r) { return r; }});                   // Cnt at the end
//
// Sequence. Start(): the guard is taken (refused while another operation holds it: nothing
// starts and Start() is false), the status pane shows `status`, Cnt takes its pending value,
// the worker starts and the watch timer runs. The panel shows at once (`panelAtOnce`) or on the
// first tick while the outcome is pending, as does the wait cursor (`hourglass`: a dialog that
// is disabled instead of covered). When the result arrives: the watch ends (timer
// stopped, panel removed, guard given back, status pane cleared) unless the owner ends it
// itself (`ownerEnds`: the panel and the guard stay for an outcome shown step by step, and
// End() finishes); Cnt takes the outcome code; then `done` applies and shows the result.
//
// The Cnt protocol (TSession::Cnt, written on the main thread only, never by a worker):
// - An operation with an outcome code sets `pendingCnt`: Cnt holds that value while it runs
//   (-1 for a send, 0 for the others) and, once the result is there, the code `cnt` reads
//   from it (a send: the lines recorded or -2; a report: 1 or -1; a status poll: 1, 2 or -1;
//   a scheduled delete: -1 done or -2; the credentials check: -1 or -2; the credentials
//   change: 1, -1 or -2). Logic functions return the code and never write Cnt themselves.
// - An operation without an outcome code (scheduled check, resend, spreadsheet report,
//   balance check, version check, periodic save) leaves Cnt as it is: an Apply function that
//   writes it inside `done` is undone right after `done`.
// Nothing reads Cnt while an operation runs; pages show the outcome from the result.
//
// Give-up: with `giveUpTicks`, a result that has not come after that many ticks ends the watch
// and `gaveUp` runs; the worker's result is then dropped, and Running() stays true until the
// worker has finished, so a new start waits for it. A result that `isOutcome` rejects is handed
// to `partial` and the watch goes on (to its give-up).
//
// The owner's destruction removes the panel and gives the guard back; a running worker is
// detached (Job). Main thread only.
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

#include "model/TSession.h"
#include "service/SendGuard.h"
#include "ui/Job.h"
#include "ui/ProgressPanel.h"
#include "ui/Shell.h"

namespace ui {

// How an operation is watched; see the header comment.
struct Watch {
    QString caption;                // the progress panel's caption; empty: no panel
    QString status;                 // the status pane while it runs; empty: the pane is left alone
    bool panelAtOnce = false;       // the panel at the start instead of on the first pending tick
    int bar = -1;                   // >= 0: the panel's bar is shown with this maximum
    bool guard = false;             // holds the session's send guard while it runs
    std::optional<int> pendingCnt;  // the Cnt protocol; nothing: Cnt is left as it was
    bool ownerEnds = false;         // the watch stays after `done` until End()
    bool hourglass = false;         // the wait cursor from the first pending tick to the end
    int giveUpTicks = 0;            // > 0: the watch gives up after this many ticks
    // The window the panel covers (a dialog with panels of its own); null: the shell's.
    ProgressHost* panelHost = nullptr;
};

// What the owner does with the result, all on the main thread.
template <class Result>
struct Outcome {
    std::function<void(Result)> done{};              // applies and shows the result
    std::function<int(const Result&)> cnt{};         // the outcome code for Cnt (with pendingCnt)
    std::function<void(int tick)> tick{};            // every tick while the outcome is pending
    std::function<void()> gaveUp{};                  // the watch gave up (Watch::giveUpTicks)
    std::function<bool(const Result&)> isOutcome{};  // false: `partial`; the watch goes on
    std::function<void(Result)> partial{};
};

template <class Result>
class WatchedOperation {
public:
    // `owner`: the page or dialog (its thread is the main thread); `shell`: where the panel
    // (unless a watch names its own host) and the status pane are (null: neither is shown
    // there); `timer`: the owner's named watch timer (made here when null), stopped whenever
    // no operation is watched.
    WatchedOperation(QObject* owner, TSession& session, Shell* shell, QTimer* timer = nullptr)
        : session_(session), shell_(shell), job_(owner), timer_(timer) {
        if (!timer_) timer_ = new QTimer(owner);
        timer_->setInterval(100);
        QObject::connect(timer_, &QTimer::timeout, owner, [this] { Tick(); });
    }
    // The same with a watch timer of its own, a child of `owner` named `timerName` ("Timer2").
    WatchedOperation(QObject* owner, TSession& session, Shell* shell, const char* timerName)
        : WatchedOperation(owner, session, shell, new QTimer(owner)) {
        timer_->setObjectName(QString::fromLatin1(timerName));
    }
    // The panel and the guard go with the owner; the status pane is left alone (the window
    // may be going away as well).
    ~WatchedOperation() {
        if (panel_ && PanelHost()) PanelHost()->FreeProgressPanel(panel_);
        if (holdsGuard_) service::GuardOf(session_).Finish();
        RestoreCursor();
    }
    WatchedOperation(const WatchedOperation&) = delete;
    WatchedOperation& operator=(const WatchedOperation&) = delete;

    // Starts work(input) on a worker under `watch`. False (nothing starts, nothing changes)
    // while this operation runs or the guard is held elsewhere.
    template <class Input, class Work>
    bool Start(const Watch& watch, Input input, Work work, Outcome<Result> outcome) {
        if (Running()) return false;
        if (watch.guard && !service::GuardOf(session_).TryStart(watch.caption)) return false;
        watch_ = watch;
        outcome_ = std::move(outcome);
        holdsGuard_ = watch.guard;
        watching_ = true;
        ticks_ = 0;
        if (shell_ && !watch.status.isEmpty()) shell_->SetStatusText(watch.status);
        if (watch.pendingCnt) session_.Cnt = *watch.pendingCnt;
        if (watch.panelAtOnce) ShowPanel();
        const bool started = job_.Start(std::move(input), std::move(work),
                                        [this](Result r) { Arrived(std::move(r)); });
        if (!started) {
            EndWatch();
            return false;
        }
        timer_->start();
        return true;
    }

    // The worker runs or its result waits, or the watch is still up (ownerEnds).
    bool Running() const { return job_.Running() || watching_; }
    // The watch timer (it runs while the outcome is pending).
    QTimer* Timer() const { return timer_; }
    // The progress panel while it is shown (captions and bars of a step-by-step outcome).
    ProgressPanel* Panel() const { return panel_; }
    // Shows the panel now, when it is not shown yet (an outcome shown step by step).
    void ShowPanel() {
        if (panel_ || !PanelHost() || watch_.caption.isEmpty()) return;
        panel_ = PanelHost()->CreateProgressPanel(watch_.caption);
        if (panel_ && watch_.bar >= 0) panel_->ShowBar(watch_.bar);
    }
    // Removes the panel, before the watch ends (ownerEnds).
    void ClosePanel() {
        if (panel_ && PanelHost()) PanelHost()->FreeProgressPanel(panel_);
        panel_ = nullptr;
    }
    // Ends a watch kept up by `ownerEnds`: the panel goes, the guard is given back and the
    // status pane is cleared.
    void End() { EndWatch(); }
    // Waits for the worker, then hands its result over now. Main thread.
    void Finish() { job_.Finish(); }
    // Waits for the worker without handing its result over. Main thread.
    void Wait() const { job_.Wait(); }

private:
    ProgressHost* PanelHost() const {
        return watch_.panelHost ? watch_.panelHost : static_cast<ProgressHost*>(shell_);
    }

    void Tick() {
        if (!watching_) return;
        ++ticks_;
        if (ticks_ == 1) {
            ShowPanel();
            if (watch_.hourglass && !cursorSet_) {
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                cursorSet_ = true;
            }
        }
        if (outcome_.tick) outcome_.tick(ticks_);
        if (watch_.giveUpTicks > 0 && ticks_ >= watch_.giveUpTicks) {
            gaveUp_ = true;
            EndWatch();
            if (outcome_.gaveUp) outcome_.gaveUp();
        }
    }

    void Arrived(Result result) {
        if (gaveUp_) {  // the watch gave up: the result is dropped
            gaveUp_ = false;
            return;
        }
        if (outcome_.isOutcome && !outcome_.isOutcome(result)) {
            if (outcome_.partial) outcome_.partial(std::move(result));
            return;
        }
        timer_->stop();
        if (!watch_.ownerEnds) EndWatch();
        if (watch_.pendingCnt && outcome_.cnt) session_.Cnt = outcome_.cnt(result);
        const int cntBefore = session_.Cnt;
        const bool keepsCnt = !watch_.pendingCnt;
        if (outcome_.done) outcome_.done(std::move(result));
        if (keepsCnt) session_.Cnt = cntBefore;
    }

    void RestoreCursor() {
        if (cursorSet_) QGuiApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }

    void EndWatch() {
        if (timer_) timer_->stop();
        ClosePanel();
        RestoreCursor();
        if (holdsGuard_) service::GuardOf(session_).Finish();
        holdsGuard_ = false;
        if (watching_ && shell_ && !watch_.status.isEmpty()) shell_->SetStatusText({});
        watching_ = false;
    }

    TSession& session_;
    Shell* shell_;
    Job<Result> job_;
    QPointer<QTimer> timer_;
    Watch watch_;
    Outcome<Result> outcome_;
    QPointer<ProgressPanel> panel_;
    bool holdsGuard_ = false;
    bool watching_ = false;
    bool gaveUp_ = false;
    bool cursorSet_ = false;
    int ticks_ = 0;
};

}  // namespace ui
