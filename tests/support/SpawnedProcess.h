#pragma once
// A helper program a test runs beside itself (a service, a proxy), started with posix_spawn and
// stopped with SIGTERM. Not QProcess, which forks the test: a test that already runs threads
// (an in-process service, Qt's own) must not fork, since the child may find a lock another
// thread held, and ThreadSanitizer stops such a child. posix_spawn starts the program without
// a copy of the test. Header-only (POSIX and QtCore).
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

class SpawnedProcess {
public:
    SpawnedProcess() = default;
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;
    ~SpawnedProcess() { Stop(); }

    // Starts `program` with `args` in the test's environment. Its standard output goes to a
    // pipe that ReadLine reads (a program that writes more than the pipe holds unread waits);
    // its standard error is the test's. False when the program cannot be started.
    bool Start(const QString& program, const QStringList& args) {
        Stop();
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::vector<QByteArray> texts{QFile::encodeName(program)};
        for (const QString& a : args) texts.push_back(a.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& t : texts) argv.push_back(t.data());
        argv.push_back(nullptr);
        const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (failed != 0) {
            close(fds[0]);
            pid_ = 0;
            return false;
        }
        out_ = fds[0];
        return true;
    }

    // The next line of the program's standard output without its line end; empty when none
    // comes within `timeoutMs` or the output ended.
    QString ReadLine(int timeoutMs) {
        QElapsedTimer t;
        t.start();
        while (out_ >= 0 && !pending_.contains('\n')) {
            const int left = timeoutMs - static_cast<int>(t.elapsed());
            pollfd p{out_, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, left) <= 0) break;
            char chunk[4096];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            pending_.append(chunk, n);
        }
        const qsizetype end = pending_.indexOf('\n');
        if (end < 0) return {};
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        return QString::fromUtf8(line).trimmed();
    }

    // SIGTERM, then SIGKILL if the program has not ended within five seconds.
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            QElapsedTimer t;
            t.start();
            int status = 0;
            while (waitpid(pid_, &status, WNOHANG) == 0) {
                if (t.elapsed() > 5000) {
                    kill(pid_, SIGKILL);
                    waitpid(pid_, &status, 0);
                    break;
                }
                usleep(10000);
            }
        }
        if (out_ >= 0) close(out_);
        pid_ = 0;
        out_ = -1;
        pending_.clear();
    }

private:
    pid_t pid_ = 0;
    int out_ = -1;
    QByteArray pending_;
};

}  // namespace testsupport
