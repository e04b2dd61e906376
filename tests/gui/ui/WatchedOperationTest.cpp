// The watched operation over a test shell: the Cnt convention, the guard, the panel and the
// status pane, the give-up, and an owner that goes while its worker runs.
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

#include <memory>

#include "service/SendGuard.h"
#include "tests/support/TestShell.h"
#include "ui/WatchedOperation.h"

class WatchedOperationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TSession> session;
    std::unique_ptr<testsupport::TestShell> shell;
    std::unique_ptr<QObject> owner;

    // A worker that waits until the test lets it go, then returns `value`.
    static auto Held(std::shared_ptr<QSemaphore> gate) {
        return [gate](int value) {
            gate->acquire();
            return value;
        };
    }

private slots:
    void init() {
        session = std::make_unique<TSession>();
        shell = std::make_unique<testsupport::TestShell>(*session);
        owner = std::make_unique<QObject>();
    }
    void cleanup() {
        owner.reset();
        QThreadPool::globalInstance()->waitForDone();
        shell.reset();
        session.reset();
    }

    // Cnt holds the pending value while the worker runs and the outcome code when `done` shows
    // the outcome; the status pane, the panel (first tick) and the guard go with the watch.
    void outcomeCodeAndWatchFollowTheOperation() {
        ui::WatchedOperation<int> op(owner.get(), *session, shell.get(), "Timer9");
        auto gate = std::make_shared<QSemaphore>();
        ui::Watch w;
        w.caption = "Удаление ...";
        w.status = "Удаление запланированных отправок ...";
        w.guard = true;
        w.pendingCnt = 0;
        session->Cnt = 7;
        int seenCnt = 99;
        bool guardFreeInDone = false;
        QVERIFY(op.Start(w, -1, Held(gate),
                         {.done =
                              [&](int) {
                                  seenCnt = session->Cnt;
                                  guardFreeInDone = !service::GuardOf(*session).Busy();
                              },
                          .cnt = [](int r) { return r; }}));
        QCOMPARE(session->Cnt, 0);
        QCOMPARE(shell->status, w.status);
        QVERIFY(service::GuardOf(*session).Busy());
        QCOMPARE(op.Timer()->objectName(), QString("Timer9"));
        QVERIFY(op.Timer()->isActive());
        QTRY_COMPARE(shell->panels, QStringList{w.caption});  // the first tick's panel
        ui::WatchedOperation<int> other(owner.get(), *session, shell.get());
        QVERIFY(!other.Start(w, 1, [](int v) { return v; }, {}));  // the guard is held
        gate->release();
        QTRY_VERIFY(!op.Running());
        QCOMPARE(seenCnt, -1);
        QVERIFY(guardFreeInDone);
        QCOMPARE(session->Cnt, -1);
        QVERIFY(shell->status.isEmpty());
        QVERIFY(!op.Panel());
        QVERIFY(!op.Timer()->isActive());
    }

    // An operation without an outcome code leaves Cnt as it is, also when its apply step
    // writes it; a quick one shows no panel unless asked to at once.
    void withoutAnOutcomeCodeCntStays() {
        ui::WatchedOperation<int> op(owner.get(), *session, shell.get());
        session->Cnt = 5;
        ui::Watch w;
        w.caption = "Проверка ...";
        bool done = false;
        QVERIFY(op.Start(w, 3, [](int v) { return v; }, {.done = [&](int v) {
                             session->Cnt = v;  // as an Apply does
                             done = true;
                         }}));
        QTRY_VERIFY(done);
        QCOMPARE(session->Cnt, 5);
        QVERIFY(shell->panels.isEmpty());
    }

    // The give-up ends the watch; the late result is dropped and no new start happens before
    // the worker has finished.
    void giveUpDropsTheLateResult() {
        ui::WatchedOperation<int> op(owner.get(), *session, shell.get());
        auto gate = std::make_shared<QSemaphore>();
        ui::Watch w;
        w.caption = "Проверка баланса ...";
        w.status = w.caption;
        w.panelAtOnce = true;
        w.giveUpTicks = 2;
        bool gaveUp = false, done = false;
        QVERIFY(op.Start(w, 1, Held(gate),
                         {.done = [&](int) { done = true; }, .gaveUp = [&] { gaveUp = true; }}));
        QCOMPARE(shell->panels.size(), 1);
        QTRY_VERIFY(gaveUp);
        QVERIFY(!op.Panel());
        QVERIFY(shell->status.isEmpty());
        QVERIFY(op.Running());  // the worker still runs
        QVERIFY(!op.Start(w, 2, [](int v) { return v; }, {}));
        gate->release();
        QTRY_VERIFY(!op.Running());
        QVERIFY(!done);
    }

    // The wait cursor of a dialog that is disabled instead of covered: from the first tick,
    // gone before `done` shows the outcome, after a give-up, and with an owner that goes.
    void theHourglassGoesWithTheWatch() {
        auto gate = std::make_shared<QSemaphore>();
        ui::Watch w;
        w.hourglass = true;
        bool cursorInDone = true;
        {
            ui::WatchedOperation<int> op(owner.get(), *session, shell.get());
            QVERIFY(op.Start(w, 1, Held(gate),
                             {.done = [&](int) { cursorInDone = QGuiApplication::overrideCursor(); }}));
            QVERIFY(!QGuiApplication::overrideCursor());
            QTRY_VERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            gate->release();
            QTRY_VERIFY(!op.Running());
            QVERIFY(!cursorInDone);
            QVERIFY(!QGuiApplication::overrideCursor());

            w.giveUpTicks = 3;
            QVERIFY(op.Start(w, 2, Held(gate), {}));
            QTRY_VERIFY(QGuiApplication::overrideCursor());
            QTRY_VERIFY(!QGuiApplication::overrideCursor());  // gave up
            gate->release();
            QTRY_VERIFY(!op.Running());

            w.giveUpTicks = 0;
            QVERIFY(op.Start(w, 3, Held(gate), {}));
            QTRY_VERIFY(QGuiApplication::overrideCursor());
        }  // the owner's operation goes while its worker runs
        QVERIFY(!QGuiApplication::overrideCursor());
        gate->release();
    }

    // The owner goes while the worker runs: the panel and the guard go with it, the worker
    // finishes on its own and its result reaches nobody.
    void anOwnerThatGoesDetachesItsWorker() {
        auto gate = std::make_shared<QSemaphore>();
        bool done = false;
        {
            auto page = std::make_unique<QObject>();
            auto op =
                std::make_unique<ui::WatchedOperation<QString>>(page.get(), *session, shell.get());
            ui::Watch w;
            w.caption = "Отправка ...";
            w.panelAtOnce = true;
            w.guard = true;
            QVERIFY(op->Start(w, QString("result"),
                              [gate](QString s) {
                                  gate->acquire();
                                  return s +
                                         QString(1000, u'x');  // a result of its own to hand over
                              },
                              {.done = [&](QString) { done = true; }}));
            op.reset();
            page.reset();
        }
        QVERIFY(!service::GuardOf(*session).Busy());
        QVERIFY(shell->window.isEnabled());
        gate->release();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!done);
    }
};

QTEST_MAIN(WatchedOperationTest)
#include "WatchedOperationTest.moc"
