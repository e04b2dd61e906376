#include "model/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace paths {

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("VESTREL_HOME");
    if (!home.isEmpty()) return QDir(home).absolutePath();
    // /proc/self/exe works before (and without) a QCoreApplication.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(exe).absolutePath();
}

QString SessionsFolder() { return ProgramFolder() + QStringLiteral("/Data/Sessions/"); }
QString DllFolder() { return ProgramFolder() + QStringLiteral("/Dll/"); }

}  // namespace paths
