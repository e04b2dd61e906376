/*
 * Sends every Qt log message to vestrel.log in the given folder, then to the handler that was
 * installed before. The file and the previous handler are shared globals guarded by a single
 * mutex, so one log file is active at a time. A new LogFile replaces the file held by an earlier
 * one.
 */
#include "app/LogFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <memory>

namespace app {

namespace {

// Messages come from worker threads too: one file, one lock.
QMutex gMutex;
QFile* gFile = nullptr;
QtMessageHandler gPrevious = nullptr;

// Returns "message" for any type value outside the five known ones.
const char* Kind(QtMsgType type) {
    switch (type) {
        case QtDebugMsg: return "debug";
        case QtInfoMsg: return "info";
        case QtWarningMsg: return "warning";
        case QtCriticalMsg: return "critical";
        case QtFatalMsg: return "fatal";
    }
    return "message";
}

void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    {
        QMutexLocker lock(&gMutex);
        if (gFile) {
            const QByteArray line =
                QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' +
                Kind(type) + ": " + message.toUtf8() + '\n';
            gFile->write(line);
            gFile->flush();
        }
    }
    // The previous handler is called after the lock is released, so it runs without holding the
    // mutex.
    if (gPrevious) gPrevious(type, context, message);
}

}  // namespace

LogFile::LogFile(const QString& folder) {
    if (folder.isEmpty() || !QDir().mkpath(folder)) return;
    path_ = QDir(folder).filePath(QStringLiteral("vestrel.log"));
    // Only one older log is kept: an oversized log replaces any existing ".1" file.
    if (QFileInfo(path_).size() > kRotateAt) {
        const QString kept = path_ + QStringLiteral(".1");
        QFile::remove(kept);
        QFile::rename(path_, kept);
    }
    auto file = std::make_unique<QFile>(path_);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append)) return;
    // Only the owner may read or write the file.
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QMutexLocker lock(&gMutex);
    delete gFile;
    gFile = file.release();
    gPrevious = qInstallMessageHandler(&Handler);
}

LogFile::~LogFile() {
    if (!IsOpen()) return;
    // Restores the previous handler before freeing the file. Once gFile is null, the handler skips
    // writing anyway.
    qInstallMessageHandler(gPrevious);
    QMutexLocker lock(&gMutex);
    delete gFile;
    gFile = nullptr;
    gPrevious = nullptr;
}

bool LogFile::IsOpen() const {
    QMutexLocker lock(&gMutex);
    // Compares the path as well, so a LogFile whose file was replaced by a later one reports
    // false, and its destructor does nothing.
    return gFile != nullptr && gFile->fileName() == path_;
}

}  // namespace app
