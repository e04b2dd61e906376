// The job piece: a value in, a value out on the owner's thread, one job at a time, nothing
// handed to an owner that is gone.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>

#include <memory>

#include "tests/support/TestSupport.h"
#include "ui/Job.h"

namespace {

// Runs the event loop until `done` holds or five seconds pass.
template <class Done>
bool EventsUntil(Done done) {
    // Processes events in 10 ms slices with a 1 ms sleep between them, so a result queued from the
    // worker thread can arrive. The final call to done() means a condition that turns true right
    // at the deadline still counts.
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return done();
}

// Lets queued events run for a while.
void Settle() {
    // There is no condition to wait for here, because callers expect nothing to happen. A fixed
    // 100 ms of event processing gives any wrongly queued hand-over the chance to run and show up.
    QDeadlineTimer deadline(100);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(Job, workerTurnsTheValueIntoAResultHandedOverOnTheOwnersThread) {
    QObject page;
    Job<QString> job(&page);
    QThread* workerThread = nullptr;
    QThread* doneThread = nullptr;
    QString result;
    // The work lambda records the thread it runs on, and so does the done lambda. The checks below
    // then prove that done runs on the test's own thread and the work runs elsewhere.
    ASSERT_TRUE(job.Start(
        QStringLiteral("abc"),
        [&](QString in) {
            workerThread = QThread::currentThread();
            return in.toUpper();
        },
        [&](QString r) {
            doneThread = QThread::currentThread();
            result = r;
        }));
    EXPECT_TRUE(job.Running());
    ASSERT_TRUE(EventsUntil([&] { return !job.Running(); }));
    EXPECT_EQ(result, "ABC");
    EXPECT_EQ(doneThread, QThread::currentThread());
    EXPECT_NE(workerThread, QThread::currentThread());
}

TEST(Job, oneJobAtATimeAndMoveOnlyValuesTravel) {
    QObject page;
    Job<int> job(&page);
    // The semaphore keeps the first worker blocked inside work, so the second Start finds a job
    // still running.
    QSemaphore release;
    int results = 0;
    auto work = [&](std::unique_ptr<int> v) {
        release.acquire();
        return *v;
    };
    ASSERT_TRUE(job.Start(std::make_unique<int>(7), work, [&](int r) { results += r; }));
    // This Start is refused while the first job is blocked, so its value 100 is never added and
    // results stays 7.
    EXPECT_FALSE(job.Start(std::make_unique<int>(100), work, [&](int r) { results += r; }));
    release.release();
    ASSERT_TRUE(EventsUntil([&] { return !job.Running(); }));
    EXPECT_EQ(results, 7);
    // Once handed over, the next one starts.
    release.release();
    ASSERT_TRUE(job.Start(std::make_unique<int>(1), work, [&](int r) { results += r; }));
    ASSERT_TRUE(EventsUntil([&] { return !job.Running(); }));
    EXPECT_EQ(results, 8);
}

TEST(Job, finishWaitsAndHandsTheResultOverOnce) {
    QObject page;
    Job<int> job(&page);
    int handed = 0;
    ASSERT_TRUE(job.Start(
        5,
        [](int v) {
            QThread::msleep(50);
            return v;
        },
        [&](int r) { handed += r; }));
    // Finish blocks until the worker ends and hands the result over itself. Settle then shows the
    // worker's queued end does not hand it over a second time, which would make handed 10.
    job.Finish();
    EXPECT_EQ(handed, 5);
    EXPECT_FALSE(job.Running());
    Settle();  // the queued signal of the worker's end changes nothing
    EXPECT_EQ(handed, 5);
}

TEST(Job, nothingIsHandedToAnOwnerThatIsGone) {
    QSemaphore release;
    bool handed = false;
    {
        auto page = std::make_unique<QObject>();
        Job<int> job(page.get());
        ASSERT_TRUE(job.Start(
            1,
            [&](int v) {
                release.acquire();
                return v;
            },
            [&](int) { handed = true; }));
        // The owner is destroyed while the worker is still blocked. From then on Running is false
        // and Start refuses new jobs.
        page.reset();
        EXPECT_FALSE(job.Running());
        EXPECT_FALSE(job.Start(
            2, [](int v) { return v; }, [&](int) { handed = true; }));
        release.release();
        // Waits for every task of the global pool, so the released worker has returned before the
        // Job leaves scope.
        QThreadPool::globalInstance()->waitForDone();
    }
    // Any hand-over queued for the dead owner would run here, so handed must still be false
    // afterwards.
    Settle();
    EXPECT_FALSE(handed);
}

}  // namespace
