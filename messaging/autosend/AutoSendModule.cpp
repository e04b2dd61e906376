#include "messaging/autosend/AutoSendModule.h"

#include <algorithm>

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "model/ProgramFolder.h"

namespace autosend {

namespace {

QByteArray ReadProcFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QString BaseName(const QByteArray& path) { return QFileInfo(QFile::decodeName(path)).fileName(); }

bool Matches(const QString& pidFolder, const QString& name) {
    const QString exe = QFile::symLinkTarget(pidFolder + QStringLiteral("/exe"));
    if (!exe.isEmpty() && QFileInfo(exe).fileName() == name) return true;
    // A script runs as its interpreter: the kernel names the process after the script (cut to
    // 15 bytes) and the script stands first or second on the command line.
    const QByteArray comm = ReadProcFile(pidFolder + QStringLiteral("/comm")).trimmed();
    if (!name.toLocal8Bit().startsWith(comm) || comm.isEmpty()) return false;
    const QList<QByteArray> args = ReadProcFile(pidFolder + QStringLiteral("/cmdline")).split('\0');
    for (int i = 0; i < args.size() && i < 2; ++i)
        if (BaseName(args[i]) == name) return true;
    return false;
}

// The parent's pid from /proc/PID/status ("PPid:\t123"); 0 when it cannot be read.
pid_t ParentOf(const QString& pidFolder) {
    const QByteArray status = ReadProcFile(pidFolder + QStringLiteral("/status"));
    const qsizetype at = status.indexOf("\nPPid:");
    if (at < 0) return 0;
    const qsizetype end = status.indexOf('\n', at + 1);
    return static_cast<pid_t>(status.mid(at + 6, end < 0 ? -1 : end - at - 6).trimmed().toLongLong());
}

}  // namespace

QString ModulePath() { return paths::ProgramFolder() + u'/' + kModuleName; }

std::vector<pid_t> RunningProcesses(const QString& name) {
    std::vector<std::pair<pid_t, pid_t>> matched;  // pid, parent pid
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = static_cast<pid_t>(entry.toLongLong(&number));
        if (!number || pid <= 0) continue;
        if (Matches(proc.filePath(entry), name)) matched.push_back({pid, ParentOf(proc.filePath(entry))});
    }
    // A module that starts a helper program forks first: until the child runs the helper it
    // looks exactly like the module. Such a child is part of the module, not a second one.
    std::vector<pid_t> found;
    for (const auto& [pid, parent] : matched) {
        const bool child = std::any_of(matched.begin(), matched.end(),
                                       [parent = parent](const auto& m) { return m.first == parent; });
        if (!child) found.push_back(pid);
    }
    return found;
}

StartResult StartModule(const QString& program) {
    const QFileInfo info(program);
    if (!RunningProcesses(info.fileName()).empty())
        return {StartOutcome::AlreadyRunning, kModuleAlreadyRunning};
    if (!info.isFile()) {
        return {StartOutcome::Missing,
                QStringLiteral(
                    "255=Модуль автоматической отправки не найден:\n0=%1\n0=Установите модуль в "
                    "папку программы.")
                    .arg(QDir::toNativeSeparators(program))};
    }
    if (!qEnvironmentVariableIsEmpty("VESTREL_NO_OPEN")) {
        qInfo("vestrel: start %s", qUtf8Printable(program));
        return {StartOutcome::Started, {}};
    }
    if (!QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath())) {
        return {StartOutcome::Failed,
                QStringLiteral("255=Не удалось запустить модуль автоматической отправки:\n0=%1")
                    .arg(QDir::toNativeSeparators(program))};
    }
    return {StartOutcome::Started, {}};
}

int StopModule(const QString& name, QString* message) {
    int asked = 0;
    for (pid_t pid : RunningProcesses(name)) {
        if (pid != getpid() && ::kill(pid, SIGTERM) == 0) ++asked;
    }
    if (message) {
        *message = asked > 0 ? QStringLiteral("0=Модуль автоматической отправки остановлен")
                             : QStringLiteral("0=Модуль автоматической отправки не запущен");
    }
    return asked;
}

}  // namespace autosend
