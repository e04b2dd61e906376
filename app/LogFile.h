#pragma once
// The program's log: every message (qInfo, qWarning, qCritical...) goes on to the terminal as
// before and is also appended, with its time and kind, to vestrel.log of the log folder, so a
// user started from the desktop menu (no terminal) still has a record to send to support.
// A log that passed 1 MiB is kept as vestrel.log.1 at the next start and a new one begun.
#include <QString>

namespace app {

class LogFile {
public:
    // Opens (creates 0600) the log in folder and starts copying messages into it; without a
    // writable folder messages only reach the terminal.
    explicit LogFile(const QString& folder);
    ~LogFile();  // stops copying, restores the previous message handler
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool IsOpen() const;
    QString Path() const { return path_; }

    static constexpr qint64 kRotateAt = 1024 * 1024;

private:
    QString path_;
};

}  // namespace app
