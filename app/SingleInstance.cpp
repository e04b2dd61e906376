#include "app/SingleInstance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

namespace app {

namespace {
constexpr char kShow[] = "show\n";
}

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent), folder_(QDir(dataFolder).absolutePath()) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::ServerName(const QString& dataFolder) {
    const QByteArray key = QDir(dataFolder).absolutePath().toUtf8();
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
    // The user's runtime folder (private to the user) when the desktop session has one and
    // the socket path fits a socket address; else a name Qt keeps in the temporary folder,
    // with the user id to keep users apart there.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString inRuntime = runtime + QStringLiteral("/vestrel-") + hash;
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir() && inRuntime.size() < 100)
        return inRuntime;
    return QStringLiteral("vestrel-%1-%2").arg(::getuid()).arg(hash);
}

SingleInstance::Claim SingleInstance::Take(int waitMs) {
    QDir().mkpath(folder_);
    lock_ = std::make_unique<QLockFile>(QDir(folder_).filePath(QStringLiteral("vestrel.lock")));
    // No age makes a lock stale: only a holder that no longer runs gives it up.
    lock_->setStaleLockTime(0);
    const QString name = ServerName(folder_);
    if (lock_->tryLock(0)) return Listen(name);
    if (lock_->error() != QLockFile::LockFailedError) {
        qWarning("vestrel: no lock in %s (error %d): later starts are not kept out",
                 qUtf8Printable(folder_), int(lock_->error()));
        lock_.reset();
        return Claim::First;
    }
    // The running program may be still starting (it listens right after taking the lock) or
    // just ending (it gives the lock up after saving): connecting is retried for a while, and
    // a lock given up meanwhile is taken.
    const QDeadlineTimer deadline(waitMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(500)) {
            socket.write(kShow);
            const bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            if (sent) {
                lock_.reset();
                return Claim::AnotherShown;
            }
        }
        if (lock_->tryLock(0)) return Listen(name);
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    lock_.reset();
    return Claim::AnotherSilent;
}

SingleInstance::Claim SingleInstance::Listen(const QString& name) {
    // A socket file left by a program that died would make listen() fail.
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    if (!server_->listen(name))
        qWarning("vestrel: later starts cannot reach this one: %s",
                 qUtf8Printable(server_->errorString()));
    return Claim::First;
}

void SingleInstance::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine())
                if (socket->readLine() == kShow) emit showRequested();
        });
    }
}

}  // namespace app
