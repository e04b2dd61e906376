#pragma once
// A long operation of one kind, run on a worker thread: the page that owns the Job starts it
// with a value made on the main thread (the job: credentials, texts, a snapshot...), the worker
// turns that value into a result, and the result is handed to the page on the main thread.
//
//   Job<SendResult> send_{this};                          // a member of the page
//   send_.Start(SendJob{phones, text},                    // refused while one runs
//               [](SendJob job) { return Send(job); },    // worker: values in, value out
//               [this](SendResult r) { Apply(r); });      // main thread, page alive
//
// Contract:
// - The worker gets only the job value: it never touches the page, the widgets or the live
//   session. It runs on Qt's global thread pool.
// - `done` runs on the owner's thread (the main thread) and only while both the owner and the
//   Job live; a result that arrives later is dropped.
// - One job at a time: Start() returns false while a job runs or its result has not been
//   handed over yet.
// - Destroying the Job does not wait for the worker (Wait() does); the worker finishes on its
//   own and its result is dropped.
// QtCore and QtConcurrent only.
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <memory>
#include <utility>

template <class Result>
class Job {
public:
    // `owner` is the page (a QObject of the main thread) that waits for the results.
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
        auto future = QtConcurrent::run(
            [job, work = std::move(work)]() -> Result { return work(std::move(*job)); });
        done_ = std::move(done);
        watcher_ = new QFutureWatcher<Result>(owner_);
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
    void HandOver() {
        QFutureWatcher<Result>* watcher = watcher_.data();
        if (!watcher) return;
        watcher_.clear();
        watcher->disconnect();
        watcher->deleteLater();  // also drops a finished signal still queued for it
        Result result = watcher->result();
        std::function<void(Result)> done = std::move(done_);
        done_ = nullptr;
        if (done) done(std::move(result));
    }

    QPointer<QObject> owner_;
    QPointer<QFutureWatcher<Result>> watcher_;  // a child of the owner while a job runs
    std::function<void(Result)> done_;
};
