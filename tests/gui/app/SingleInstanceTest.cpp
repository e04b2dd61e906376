// One program per data folder, and the program's log file.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/LogFile.h"
#include "app/SingleInstance.h"

// Each slot uses its own QTemporaryDir as the data folder, so claims and logs from one case never
// meet another's.
class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void aLaterStartOnTheSameFolderAsksTheFirstToShowItself() {
        QTemporaryDir dir;
        app::SingleInstance first(dir.path());
        QCOMPARE(first.Take(), app::SingleInstance::Claim::First);
        // The spy is attached before the second start so the request it triggers cannot be missed.
        QSignalSpy shown(&first, &app::SingleInstance::showRequested);

        app::SingleInstance second(dir.path());
        QCOMPARE(second.Take(), app::SingleInstance::Claim::AnotherShown);
        // wait runs the event loop for up to 5 s, giving the first instance the chance to act on
        // the request and emit showRequested.
        QVERIFY(shown.wait(5000));

        // Another data folder is another program.
        QTemporaryDir other;
        app::SingleInstance third(other.path());
        QCOMPARE(third.Take(), app::SingleInstance::Claim::First);
    }

    // In a desktop session the socket is in the user's private runtime folder.
    void theSocketIsInTheRuntimeFolderWhenThereIsOne() {
        QTemporaryDir dir, runtime;
        // Restored after the test; an empty saved value is unset rather than put back.
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const QString name = app::SingleInstance::ServerName(dir.path());
        QVERIFY(name.startsWith(runtime.path() + "/vestrel-"));
        {
            app::SingleInstance first(dir.path());
            QCOMPARE(first.Take(), app::SingleInstance::Claim::First);
            QVERIFY(QFileInfo::exists(name));
            app::SingleInstance second(dir.path());
            QCOMPARE(second.Take(), app::SingleInstance::Claim::AnotherShown);
        }
        if (saved.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", saved);
    }

    void theFolderIsFreeAgainOnceTheFirstEnds() {
        QTemporaryDir dir;
        {
            app::SingleInstance first(dir.path());
            QCOMPARE(first.Take(), app::SingleInstance::Claim::First);
        }
        app::SingleInstance next(dir.path());
        QCOMPARE(next.Take(), app::SingleInstance::Claim::First);
    }

    void aLockAndSocketLeftByAProgramThatDiedAreTakenOver() {
        QTemporaryDir dir;
        // What a killed program leaves: its lock file naming a process that is gone, and the
        // socket file of its server.
        QFile lock(dir.filePath("vestrel.lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // Uses the pid, app name and host layout of a QLockFile, with this machine's host name so
        // the holder is checked as a local process.
        lock.write("999999\nvestrel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        const QString name = app::SingleInstance::ServerName(dir.path());
        const QByteArray socketPath =
            QFile::encodeName(name.startsWith('/') ? name : QDir::tempPath() + '/' + name);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The zero-initialised address keeps the last byte as the string terminator.
        std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // bind alone creates the socket file; without listen any later connection to it is
        // refused.
        QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        ::close(fd);  // the file stays, with nobody listening
        QVERIFY(QFileInfo::exists(QFile::decodeName(socketPath)));

        app::SingleInstance next(dir.path());
        QCOMPARE(next.Take(), app::SingleInstance::Claim::First);
        app::SingleInstance later(dir.path());
        // The second claim proves the taken-over instance really serves the socket.
        QCOMPARE(later.Take(), app::SingleInstance::Claim::AnotherShown);
    }

    void aHolderThatNeverAnswersIsReportedNotJoined() {
        QTemporaryDir dir;
        // The lock is held by a live process (this one) but nobody listens.
        QLockFile held(dir.filePath("vestrel.lock"));
        // The lock now names a live process, so it cannot be treated as stale.
        QVERIFY(held.tryLock(0));
        app::SingleInstance next(dir.path());
        // After 300 ms with no answer, Take gives up with AnotherSilent instead of First.
        QCOMPARE(next.Take(300), app::SingleInstance::Claim::AnotherSilent);
    }

    // A start while the running program is still saving on its way out: once the lock is
    // given up, the new start is the program, not "already running".
    void aLockGivenUpWhileWaitingIsTaken() {
        QTemporaryDir dir;
        QLockFile held(dir.filePath("vestrel.lock"));
        QVERIFY(held.tryLock(0));
        // The unlock comes at 700 ms, well inside Take's 5000 ms limit, so Take has to keep
        // retrying the lock.
        std::thread ending([&held] {
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            held.unlock();
        });
        app::SingleInstance next(dir.path());
        const auto claim = next.Take(5000);
        // Joined before any check, because a failing QCOMPARE returns and a still-joinable
        // std::thread would end the program.
        ending.join();
        QCOMPARE(claim, app::SingleInstance::Claim::First);
        app::SingleInstance later(dir.path());
        QCOMPARE(later.Take(), app::SingleInstance::Claim::AnotherShown);
    }

    void theLogKeepsMessagesAndStartsAnewPastItsSize() {
        QTemporaryDir dir;
        const QString folder = dir.filePath("logs");
        {
            app::LogFile log(folder);
            QVERIFY(log.IsOpen());
            qInfo("vestrel: first message");
            qWarning("vestrel: second message");
            // 0x0077 covers every group and other permission bit, so the log must be readable and
            // writable by its owner only.
            QCOMPARE(QFile(log.Path()).permissions() & 0x0077, QFileDevice::Permissions());
        }
        QFile file(folder + "/vestrel.log");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains(" info: vestrel: first message\n"));
        QVERIFY(text.contains(" warning: vestrel: second message\n"));
        file.close();
        // Written after the LogFile was destroyed; it must not reach the file.
        qInfo("vestrel: after the log closed");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("after the log closed"));
        file.close();

        QVERIFY(file.open(QIODevice::Append));
        // Padding the file to at least kRotateAt bytes makes the next LogFile rotate it.
        file.write(QByteArray(app::LogFile::kRotateAt, 'x'));
        file.close();
        {
            app::LogFile log(folder);
            qInfo("vestrel: new run");
        }
        // The rotated file holds the padding plus the earlier messages, so it is larger than
        // kRotateAt.
        QVERIFY(QFileInfo(folder + "/vestrel.log.1").size() > app::LogFile::kRotateAt);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray fresh = file.readAll();
        // The new file holds only this run's few lines.
        QVERIFY(fresh.size() < 200);
        QVERIFY(fresh.contains("new run"));
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
