#pragma once
// A long operation of one kind, run on a worker thread: the owner starts it with a value made on
// the main thread (the job: credentials, texts, a snapshot...), the worker turns that value into
// a result, and the result is handed to the owner on the main thread. Pages do not use it
// directly: ui/WatchedOperation.h builds the progress panel, the guard, the status text and the
// Cnt protocol on it.
//
//   Job<SendResult> send_{this};                          // a member of the owner
//   send_.Start(SendJob{phones, text},                    // refused while one runs
//               [](SendJob job) { return Send(job); },    // worker: values in, value out
//               [this](SendResult r) { Apply(r); });      // main thread, owner alive
//
// Contract:
// - The worker gets only the job value: it never touches the owner, the widgets or the live
//   session. It runs on Qt's global thread pool.
// - `done` runs on the owner's thread (the main thread) and only while both the owner and the
//   Job live; a result that arrives later is dropped.
// - One job at a time: Start() returns false while a job runs or its result has not been
//   handed over yet.
// - Destroying the Job (or its owner) detaches a running worker: the worker finishes on its own
//   and drops its result itself. The result passes from the worker to the main thread through
//   a slot under a std::mutex, and the slot is shared by a std::shared_ptr, so the hand-over
//   and whichever side frees the result last are synchronised where ThreadSanitizer sees it
//   (Qt's future keeps no result of ours). Wait() and Finish() wait for the worker instead.
// QtCore and QtConcurrent only.
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

template <class Result>
class Job {
public:
    // `owner` is the object of the main thread that waits for the results.
    explicit Job(QObject* owner) : owner_(owner) {}
    ~Job() { delete watcher_.data(); }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Runs work(input) on a worker, then done(result) on the owner's thread. Main thread.
    // False (and nothing runs) while another job of this Job is running.
    template <class Input, class Work, class Done>
    bool Start(Input input, Work work, Done done) {
        if (Running() || !owner_) return false;
        // Held by a shared pointer so that a job of move-only values (a snapshot) can travel.
        auto job = std::make_shared<Input>(std::move(input));
        auto slot = std::make_shared<Slot>();
        slot_ = slot;
        auto future = QtConcurrent::run([job, slot, work = std::move(work)]() {
            Result result = work(std::move(*job));
            std::lock_guard<std::mutex> lock(slot->mutex);
            slot->result.emplace(std::move(result));
        });
        done_ = std::move(done);
        watcher_ = new QFutureWatcher<void>(owner_);
        QObject::connect(watcher_.data(), &QFutureWatcherBase::finished, watcher_.data(),
                         [this] { HandOver(); });
        watcher_->setFuture(future);
        return true;
    }

    // A job runs, or its result waits to be handed over.
    bool Running() const { return !watcher_.isNull(); }

    // Waits for a running job's worker, then hands its result over now, on this thread.
    // Main thread; nothing happens when no job runs.
    void Finish() {
        if (!watcher_) return;
        watcher_->waitForFinished();
        HandOver();
    }

    // Waits for a running job's worker without handing its result over (it is handed over
    // later by the event loop, if the owner still lives). Main thread.
    void Wait() const {
        if (watcher_) watcher_->waitForFinished();
    }

private:
    struct Slot {
        std::mutex mutex;
        std::optional<Result> result;
    };

    void HandOver() {
        QFutureWatcher<void>* watcher = watcher_.data();
        if (!watcher) return;
        watcher_.clear();
        watcher->disconnect();
        watcher->deleteLater();  // also drops a finished signal still queued for it
        std::optional<Result> result;
        if (std::shared_ptr<Slot> slot = std::move(slot_)) {
            std::lock_guard<std::mutex> lock(slot->mutex);
            result = std::move(slot->result);
        }
        std::function<void(Result)> done = std::move(done_);
        done_ = nullptr;
        // No result: the worker ended with an exception, and nothing is handed over.
        if (done && result) done(std::move(*result));
    }

    QPointer<QObject> owner_;
    QPointer<QFutureWatcher<void>> watcher_;  // a child of the owner while a job runs
    std::shared_ptr<Slot> slot_;
    std::function<void(Result)> done_;
};
