/*
 * Decides where the program, its user data and its logs live, and creates those folders.
 * ResolveFolders makes the decision from its arguments alone; Current feeds it the executable's
 * folder and the environment, and every folder accessor calls Current again, so each reads the
 * environment afresh. PrepareUserFolders creates the folders the accessors name.
 */
#include "model/ProgramFolder.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace paths {

namespace {

QString XdgBase(const QString& value, const QString& home, const char* fallback) {
    // XDG folders must be absolute: a relative value counts as unset.
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
    // Example: with the variable unset or relative and home "/home/u", the data base is
    // "/home/u/.local/share".
    return QDir::cleanPath(home + QLatin1String(fallback));
}

QString ExeFolder() {
    // /proc/self/exe works before (and without) a QCoreApplication, and resolves the links
    // an installation puts in /usr/bin.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(exe).absolutePath();
}

// Makes every missing folder of the path with mode 0700 (the XDG base folders are meant to
// be private to their user) and leaves the last one 0700 as well.
bool MakePrivatePath(const QString& path, QString* error) {
    // The path is rebuilt from the root part by part, so it is expected to be absolute; folders
    // that already exist keep their mode.
    const QStringList parts = QDir::cleanPath(path).split(u'/', Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += u'/' + part;
        if (QFileInfo::exists(current)) continue;
        const QByteArray local = QFile::encodeName(current);
        // EEXIST is tolerated: the folder may appear between the exists check and mkdir.
        if (::mkdir(local.constData(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(current, QString::fromLocal8Bit(strerror(errno)));
            return false;
        }
    }
    const QByteArray local = QFile::encodeName(path);
    struct stat st {};
    if (::stat(local.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error) *error = path + QStringLiteral(": not a folder");
        return false;
    }
    // Only the last folder is forced to 0700, and chmod runs only when the permission bits differ.
    if ((st.st_mode & 0777) != 0700 && ::chmod(local.constData(), 0700) != 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    return true;
}

bool MakePath(const QString& path, QString* error) {
    if (QDir().mkpath(path)) return true;
    if (error) *error = path + QStringLiteral(": cannot be created");
    return false;
}

}  // namespace

Folders ResolveFolders(const QString& exeFolder, const QString& vestrelHome,
                       const QString& xdgDataHome, const QString& xdgStateHome,
                       const QString& home) {
    Folders f;
    // An explicit home wins: the folder is made absolute and `installed` keeps whatever value
    // Folders starts with.
    if (!vestrelHome.isEmpty()) {
        f.program = QDir(vestrelHome).absolutePath();
    } else {
        f.program = QDir::cleanPath(exeFolder);
        // Without a Data folder beside the executable the program counts as installed, so user
        // files and logs move under the XDG folders; with one, everything stays beside the
        // executable.
        f.installed = !QFileInfo(f.program + QStringLiteral("/Data")).isDir();
    }
    if (f.installed) {
        f.user = XdgBase(xdgDataHome, home, "/.local/share") + QStringLiteral("/vestrel");
        f.logs = XdgBase(xdgStateHome, home, "/.local/state") + QStringLiteral("/vestrel");
    } else {
        f.user = f.program;
        f.logs = f.program + QStringLiteral("/Data/Logs");
    }
    return f;
}

Folders Current() {
    return ResolveFolders(ExeFolder(), qEnvironmentVariable("VESTREL_HOME"),
                          qEnvironmentVariable("XDG_DATA_HOME"),
                          qEnvironmentVariable("XDG_STATE_HOME"), QDir::homePath());
}

QString ProgramFolder() { return Current().program; }
QString DllFolder() { return ProgramFolder() + QStringLiteral("/Dll/"); }
QString DataFolder() { return Current().user + QStringLiteral("/Data"); }
QString SessionsFolder() { return DataFolder() + QStringLiteral("/Sessions/"); }
QString ReportsFolder() { return Current().user + QStringLiteral("/Reports"); }
QString LogFolder() { return Current().logs; }

QString FilesFolder() {
    const Folders f = Current();
    // An installed layout points at the user's home, a portable one at its own Data folder.
    return f.installed ? QDir::homePath() : f.user + QStringLiteral("/Data");
}

bool PrepareUserFolders(QString* error) {
    const Folders f = Current();
    // Only the installed layout gets the private 0700 folders; the portable layout relies on
    // mkpath alone.
    if (f.installed && !(MakePrivatePath(f.user, error) && MakePrivatePath(f.logs, error)))
        return false;
    const QString data = f.user + QStringLiteral("/Data");
    return MakePath(data + QStringLiteral("/Sessions"), error) &&
           MakePath(data + QStringLiteral("/Acts"), error) && MakePath(f.logs, error);
}

}  // namespace paths
